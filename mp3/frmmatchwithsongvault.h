#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The catalogue disc and track chooser: the user searches CD titles by kind, artist and title
// and picks a disc (or, with ShowTrackLevel, a track of a disc). The opener sets NumberOfTracks
// and ShowTrackLevel, shows it modally and then reads MatchChosen and the Chosen* numbers
// (chosenmatch.h). It only reads the catalogue.
class frmMatchWithSongvault : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int NumberOfTracks READ NumberOfTracks WRITE SetNumberOfTracks)
    Q_PROPERTY(bool ShowTrackLevel READ ShowTrackLevel WRITE SetShowTrackLevel)

public:
    explicit frmMatchWithSongvault(QWidget* parent = nullptr);

    int NumberOfTracks() const { return numberOfTracks_; }
    void SetNumberOfTracks(int value) { numberOfTracks_ = qint16(value); }
    bool ShowTrackLevel() const { return showTrackLevel_; }
    void SetShowTrackLevel(bool value) { showTrackLevel_ = value; }

    // Empties the tree and puts the hint node in it.
    Q_INVOKABLE void FillTreeWithDefaultText(QTreeWidget* tree);

    void chkAlbums_Click();
    void chkCompilations_Click();
    void cmdSearch_Click();
    void cmdChoose_Click();
    void cmdCancel_Click();

    QGroupBox* frmMatchWith;
    QCheckBox* chkCompilations;
    QCheckBox* chkAlbums;
    QGroupBox* frmFindResults;
    QLabel* lblArtist;
    QLineEdit* txtArtist;
    QLabel* lblTitle;
    QLineEdit* txtTitle;
    QGroupBox* frmSearchOptions;
    QCheckBox* chkExactMatchArtist;
    QCheckBox* chkExactMatchTitle;
    QTreeWidget* TreeViewCD;
    QPushButton* cmdSearch;
    QPushButton* cmdChoose;
    QPushButton* cmdCancel;

    // Every way of closing (Choose, Cancel, Esc, the close box) ends here.
    void done(int result) override;

private:
    void Form_Load();
    void EnableSearchFields();
    void ParseSelectedNode();
    void resetTree();

    qint16 numberOfTracks_ = -99;
    bool showTrackLevel_ = false;
    bool ChoiceMade = false;
};
