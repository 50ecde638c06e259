#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

// The write of an import: modal while it writes the reviewed rows into the catalogue.
class frmImportDBBusy : public QDialog {
    Q_OBJECT

public:
    explicit frmImportDBBusy(QWidget* parent = nullptr);

    // Opens a new busy window modally without waiting for it; its timer starts the write.
    static frmImportDBBusy* Open(QWidget* parent);

    void Form_Load();
    void StartImporting_Timer();

    QLabel* lblRead;
    QProgressBar* DBImportProgressBar;
    QTimer* StartImporting;

public slots:
    void reject() override; // the write runs to its end

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pointers(int pointer);

    bool fired_ = false; // the timer fires once
};
