#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

// The reading window: reads the chosen file in the chosen layout, shows how far it is, and
// either stops at the first error with its line number or opens the review window. Modal; the
// read cannot be cancelled.
class frmImportBusy : public QDialog {
    Q_OBJECT

public:
    explicit frmImportBusy(QWidget* parent = nullptr);

    // Opens a new reading window modally without waiting for it; its timer starts the read.
    static frmImportBusy* Open();

    void Form_Load();
    void StartReading_Timer();

    QLabel* lblRead;
    QProgressBar* ImportProgressBar;
    QTimer* StartReading;

public slots:
    void reject() override; // no way to cancel the read

protected:
    void showEvent(QShowEvent* event) override;

private:
    void endReading(); // the pointers and the Import menu item as before the read
    void errorEnd(int lineNumber);
    void endWithoutRows(); // a file refused before reading: no review window
    void endStep();

    bool fired_ = false; // the timer fires once
};
