#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

// Asks what to do with disc data that lack an artist or a title: edit them first, or import
// them with "?" in their place. The answer is `Action`, read after the dialog closes.
class frmWhatNow : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Action MEMBER Action)

public:
    explicit frmWhatNow(QWidget* parent = nullptr);

    void Form_Load();
    void optEditCDDB_Click();
    void optInsertWithDummies_Click();
    void OKButton_Click();
    void CancelButton_Click();

    // "2" edit the CDDB data, "1" import with "?" for missing texts, "0" do nothing.
    QString Action;

    QLabel* lblWhatNowMsg;
    QRadioButton* optEditCDDB;
    QRadioButton* optInsertWithDummies;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    // The close box answers like CancelButton.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void unload();
    bool unloading_ = false;
};
