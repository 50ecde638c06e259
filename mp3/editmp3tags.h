#pragma once

#include "platform/tags/id3tagobject.h"

#include <QDialog>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace cddb {
class CDDBControl;
class FileTagHelper;
} // namespace cddb

// The single-file tag editor: the ID3v2 tag of one MP3 file as eleven boxes, written back into
// the file on Save or OK. The collection window sets `filename`, calls LoadTagInfo, ShowTagItems
// and EnableTagItems and shows it modally; a written tag sets TagsSaved (mp3state.h).
class EditMP3Tags : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString filename READ filename WRITE setFilename)

public:
    explicit EditMP3Tags(QWidget* parent = nullptr);
    ~EditMP3Tags() override;

    QString filename() const { return filename_; }
    void setFilename(const QString& path) { filename_ = path; }

    Q_INVOKABLE void EnableTagItems();
    Q_INVOKABLE void ShowTagItems();
    // Reads the file's tag. A tag that cannot be read is reported; the editor then stays
    // read-only so that the file is not overwritten with empty fields.
    Q_INVOKABLE void LoadTagInfo();
    Q_INVOKABLE bool TagInfoChanged() const;

    void cmdSaveTag_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdMatchFileWithCDDB_Click();
    void cmdMatchFileWithSongVault_Click();

    QLabel* lblFilename;
    QLabel* txtFileName;
    QGroupBox* fraId3TagInfo;
    QLabel* lblTitle;
    QLineEdit* txtTitle;
    QLabel* lblArtist;
    QLineEdit* txtArtist;
    QLabel* lblTrackTitle;
    QLineEdit* txtTrackTitle;
    QLabel* lblTrack;
    QLineEdit* txtTrack;
    QLabel* lblPartOfSet;
    QLineEdit* txtPartOfSet;
    QLabel* lblYear;
    QLineEdit* txtYear;
    QLabel* lblGenre;
    QLineEdit* txtGenre;
    QLabel* lblCopyRightHolder;
    QLineEdit* txtCopyRightHolder;
    QLabel* lblLabel;
    QLineEdit* txtlabel;
    QPlainTextEdit* txtcomments;
    QLineEdit* txtFileID;
    QPushButton* cmdMatchFileWithCDDB;
    QPushButton* cmdMatchFileWithSongVault;
    QPushButton* cmdSaveTag;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;

    // The eleven box texts in tag field order (tagfields.h), and setting them.
    QStringList BoxTexts() const;
    void SetBoxTexts(const QStringList& texts);

    // Every way of closing (OK, Cancel, Esc, the close box) ends here.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void DisableTagItems();
    void SaveTag();
    void EnforceEmptiedBoxRule(int field);
    // The nine one-line tag boxes, Album to Label, in tag field order.
    QList<QLineEdit*> LineBoxes() const;
    cddb::FileTagHelper& tagHelper();

    QString filename_;
    std::unique_ptr<cddb::CDDBControl> CDDBControl;
    cddb::FileTagHelper* TagHelper = nullptr;
    cddb::Id3TagObject LoadedTag;
    bool ShowSaveMessages = true;
    bool CancelPressed = false;
    bool tagUnreadable_ = false;
    QString loadFailure_; // the message of a read that failed
    bool unloaded_ = false;
    int MatchedTrackNo = 0;
    // The comment last put into its box, and what the box made of it (its own line ends).
    QString commentPut_;
    QString commentShown_;
};
