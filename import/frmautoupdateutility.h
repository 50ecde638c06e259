/*
 * Declares the conversion window. Its public handlers and accessors expose the state of its
 * CatalogueConversion, which works on the open catalogue and on oldConnection_. oldConnection_ is
 * a member of this window and is closed in Form_Unload.
 */
#pragma once

#include "import/catalogueconversion.h"
#include "platform/db/connection.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// Converts an older catalogue file into the current, still empty catalogue. Modal.
class frmAutoUpdateUtility : public QDialog {
    Q_OBJECT

public:
    explicit frmAutoUpdateUtility(QWidget* parent = nullptr);

    void Form_Load();
    void cmdBrowse_Click();
    void cmdStartConversion_Click();
    void cmdCancel_Click();
    void Form_Unload();

    // The path last proposed or started. Start rereads it from the text field before using it.
    QString OldDatabaseFileName;
    bool CancelRequested() const { return conversion_.CancelRequested(); }
    bool ConversionRunning() const { return conversion_.Running(); }
    bool Offered() const { return offered_; }
    const QString& ReportText() const { return conversion_.LogText(); }
    double ProgressValue() const { return conversion_.BarValue(); }
    const db::Connection& OldConnection() const { return oldConnection_; }

    QLabel* lblAutoUpdateUtilityText;
    QLabel* lblFileToConvert;
    QLineEdit* txtOldDatabaseFileName;
    QPushButton* cmdBrowse;
    QPushButton* cmdStartConversion;
    QPushButton* cmdCancel;
    QPlainTextEdit* ReportList;
    QProgressBar* TheProgressBar;

public slots:
    void reject() override; // Esc closes the window like its close box

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CancelConversion();
    void setOuterHeight(int twips);
    void showOldFile(const QString& path);
    void refreshCatalogueWindows();

    // Declared before conversion_, which holds a reference to it. Members are built in declaration
    // order, so swapping the two would hand the conversion a connection that is not yet built.
    db::Connection oldConnection_;
    CatalogueConversion conversion_;
    // True only when the catalogue was empty at load; Start does nothing while it is false.
    bool offered_ = false;
    bool unloaded_ = false;
    // Allows one copy per opening of the window.
    bool started_ = false;
    bool busy_ = false; // the copy's handler is on the stack
    // A close arrived while busy_ was set; the Start handler closes the window once Run returns.
    bool closeWhenDone_ = false;
};
