#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The first step of a text import: the file, what it holds and how it is laid out. Import
// stores the choice and hands over to the reading window.
class frmImportWizard : public QWidget {
    Q_OBJECT

public:
    explicit frmImportWizard(QWidget* parent = nullptr);

    void Form_Load();
    void Verzamel_Click();
    void Enkel_Click();
    void Genest_Click();
    void Plat_Click();
    void cmdBrowse_Click();
    void txtFileName_Change();
    void cmdImport_Click();
    void cmdCancel_Click();
    void Form_Unload();

    QLabel* lblInstruction;
    QLabel* WizPict;
    QGroupBox* frmImpFileData;
    QLabel* lblLocName;
    QLineEdit* txtFileName;
    QPushButton* cmdBrowse;
    QLabel* lblImpType;
    QCheckBox* Verzamel;
    QCheckBox* Enkel;
    QLabel* lblImpFileFormat;
    QCheckBox* Genest;
    QCheckBox* Plat;
    QPushButton* cmdImport;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool placed_ = false;
    bool unloaded_ = false;
};

// A path as the file box shows it: whole up to 20 characters, else its first 3 characters,
// seven dots and its last 18 characters.
QString ShortFileName(const QString& path);
