#pragma once

#include "catalogue/quicksearch.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
namespace rowscope {
class ColumnHeader;
class RowscopeCTL;
} // namespace rowscope

// The quick search: every placement of a track on a disc, filtered by artist, title, genre and
// hit year, shown as a sortable list and exported as a text file. It exists once and reads the
// catalogue only.
class frmSearchArtistsTitles : public QWidget {
    Q_OBJECT
public:
    explicit frmSearchArtistsTitles(QWidget* parent = nullptr);

    void RunSearch();
    void cmdSearch_Click() { RunSearch(); }
    void cmdCancel_Click();
    void cmdExport_Click();
    void ResultList_ColumnClick(rowscope::ColumnHeader* ColumnHeader);

    // The criteria as the boxes and options hold them.
    SearchCriteria Criteria() const;
    // The texts of the list's rows, in the order it shows them.
    QList<QStringList> ListedRows() const;
    QString StatusText() const;

    QLabel* lblArtist;
    QLineEdit* txtArtistKey;
    QLabel* lblTitle;
    QLineEdit* txtTitleKey;
    QLabel* lblGenre;
    QLineEdit* txtGenre;
    QLabel* lblHityearbetween;
    QLineEdit* txtHitjaarvan;
    QLabel* lblAnd;
    QLineEdit* txtHitjaartm;
    QGroupBox* frmSearchKey;
    QRadioButton* optPartWord;
    QRadioButton* optBeginWord;
    QRadioButton* optEndWord;
    QRadioButton* optFullWord;
    QGroupBox* frmSearch;
    QPushButton* cmdSearch;
    QPushButton* cmdCancel;
    QPushButton* cmdExport;
    rowscope::RowscopeCTL* ResultList;
    QStatusBar* StatusBar;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void Form_Resize();
    void SizeColumns();
    void SetStatus(const QString& text);
    // The window as the desktop sees it: the frame that holds this one inside the main window,
    // or this one itself.
    QWidget* frame();
    // The main window, whose drawing freezes while the list is rebuilt.
    QWidget* mainWindow();

    QLabel* statusPanel_;
    bool positioned_ = false;
};

// The maker the application registers for the window name "frmSearchArtistsTitles".
QWidget* NewSearchArtistsTitlesWindow();
