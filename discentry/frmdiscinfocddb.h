#pragma once

#include "discentry/cddbimport.h"
#include "platform/cddb/cddbcontrol.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;
class QRadioButton;
namespace db {
class Recordset;
}
namespace rowscope {
class RowscopeCTL;
}

// The CDDB disc window: reads the audio CD in a drive, looks it up in CDDB, shows the disc's
// data, lets the user correct them in the CDDB editor, submits corrections and imports the disc
// into the catalogue. It only displays: the data are changed through the CDDB editor alone.
class frmDiscInfoCDDB : public QWidget {
    Q_OBJECT

public:
    explicit frmDiscInfoCDDB(QWidget* parent = nullptr);
    ~frmDiscInfoCDDB() override;

    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void cmdDownload_Click();
    void cmdUpdateInfo_Click();
    void cmdSubmitDisc_Click();
    void cmdImport_Click();
    void cmdCancel_Click();
    // Brings the window back to the front after another window has worked.
    void ReassertWindow();

    // The disc shown, the table of contents read last, the CDDB component in use.
    cddb::DiscInfoPtr Disc;
    QString toc;
    cddb::CDDBControl* Control = nullptr;

    // The shown disc's tracks, which the import writes.
    const std::shared_ptr<db::Recordset>& TrackRecordset() const { return trackRecordset_; }
    // Flags of the last editor dialog, 1 after a submission by cmdSubmitDisc.
    int EditResult() const { return editResult_; }

    QGroupBox* frmDrive;
    QLabel* lblIntroText;
    QLabel* lblDrive;
    QComboBox* TheDrive;
    QPushButton* cmdDownload;
    QPushButton* cmdCancel;
    QLabel* lblArtist;
    QLineEdit* txtArtist;
    QLabel* lblTitle;
    QLineEdit* txtTitle;
    QLabel* lblGenre;
    QLineEdit* txtGenre;
    QLabel* lblYear;
    QLineEdit* txtYear;
    QLabel* lblDisc;
    QLineEdit* txtDiscNo;
    QLabel* lblTotalDiscs;
    QLineEdit* txtTotalDiscs;
    QLabel* lblCompilation;
    QRadioButton* OptCmpYes;
    QRadioButton* OptCmpNo;
    QGroupBox* TrackInfo;
    rowscope::RowscopeCTL* DlvTracks;
    QPushButton* cmdUpdateInfo;
    QPushButton* cmdSubmitDisc;
    QPushButton* cmdImport;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void setCaptions();
    void placeWindow();
    QMdiSubWindow* subWindow() const;
    void defaultKey();
    void fillDrives();

    void InitCddb();
    void LookupDisc();
    void ShowDiscInfo(const cddb::DiscInfoPtr& disc);
    void ClearDiscInfo();
    void setActionsEnabled(bool enabled);
    // Sends the disc; false after a failure, which it shows.
    bool submitNewDisc();

    void ImportCompilation();
    void ImportAlbum();
    CddbImportData importData() const;
    LoadedTitle chooseTitle(const QString& searchKey, const QString& cdType);
    void afterImport();

    std::unique_ptr<cddb::CDDBControl> TheCDDB;
    cddb::GenreList GenreList;
    std::shared_ptr<db::Recordset> trackRecordset_;
    int editResult_ = 0;
    bool placed_ = false;
    // The frame's size in the normal state, which the user cannot change.
    QSize fixedSize_;
    bool unloaded_ = false;
};
