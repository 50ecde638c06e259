#pragma once

#include "listview/rowscopectl.h" // also makes the record set a member type
#include "platform/db/recordset.h"

#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;
namespace cddb {
class CDDBControl;
class FileTagHelper;
} // namespace cddb

// The tags processor: the tags of several files of a collection as rows of a list, filled from
// one CDDB or catalogue disc by Match and written into the files by Save. The collection window
// sets FilesToMatch (NewFilesToMatch, filestomatch.h) and TheDirectory (the collection folder
// and "/") and shows it modally; written tags set TagsSaved (mp3state.h).
class frmTagWizardPg1 : public QDialog {
    Q_OBJECT
    Q_PROPERTY(std::shared_ptr<db::Recordset> FilesToMatch READ FilesToMatch WRITE SetFilesToMatch)
    Q_PROPERTY(QString TheDirectory READ TheDirectory WRITE SetTheDirectory)

public:
    explicit frmTagWizardPg1(QWidget* parent = nullptr);
    ~frmTagWizardPg1() override;

    std::shared_ptr<db::Recordset> FilesToMatch() const { return filesToMatch_; }
    void SetFilesToMatch(std::shared_ptr<db::Recordset> files) { filesToMatch_ = std::move(files); }
    QString TheDirectory() const { return theDirectory_; }
    void SetTheDirectory(const QString& folder) { theDirectory_ = folder; }

    Q_INVOKABLE void InitializeCDDBControl();

    // Runs each time the window becomes the active one: when it shows, and when the catalogue
    // chooser opened from it closes. It rebuilds the list from FilesToMatch.
    void Form_Activate();
    void TheFileList_Click();
    void OKButton_Click();
    void cmdSaveTags_Click();
    void CancelButton_Click();

    bool MatchWithCDDB(const QString& path);
    bool MatchWithDatabase(int rowCount);
    bool AnyFileChecked() const;
    bool AnyTagPresent() const;

    QLabel* lblWhat;
    QRadioButton* optRelateToCDDB;
    QRadioButton* optRelateToDatabase;
    rowscope::RowscopeCTL* TheFileList;
    QPushButton* OKButton;
    QPushButton* cmdSaveTags;
    QPushButton* CancelButton;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    cddb::FileTagHelper& tagHelper();

    std::shared_ptr<db::Recordset> filesToMatch_;
    QString theDirectory_;
    std::unique_ptr<cddb::CDDBControl> CDDBControl;
    cddb::FileTagHelper* TagHelper = nullptr;
    bool unloaded_ = false;
};
