#pragma once

#include "platform/catalogue/loadedtitle.h"

#include <QDialog>

class QLabel;
class QPushButton;
namespace db {
class Recordset;
}
namespace rowscope {
class RowscopeCTL;
}

// The title chooser: the user picks the CD title that a later disc of a set belongs to. The
// caller sets SearchKey and CDType, shows it modally and reads CD_ID (0: no title) afterwards.
class frmWhatCD : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString CDType READ CDType WRITE SetCDType)
    Q_PROPERTY(QString SearchKey READ SearchKey WRITE SetSearchKey)
    Q_PROPERTY(qint64 CD_ID READ CD_ID WRITE SetCD_ID)

public:
    explicit frmWhatCD(QWidget* parent = nullptr);

    // "V" compilations; any other type: the albums of that type.
    QString CDType() const { return cdType_; }
    void SetCDType(const QString& value) { cdType_ = value; }
    QString SearchKey() const { return searchKey_; }
    void SetSearchKey(const QString& value) { searchKey_ = value; }
    qint64 CD_ID() const { return cdId_; }
    void SetCD_ID(qint64 value) { cdId_ = value; }
    // The chosen title as the list showed it (no id when none was chosen), for the check that the
    // disc is written onto that title and not onto another that took its id meanwhile.
    const LoadedTitle& ChosenTitle() const { return chosenTitle_; }

    // Runs when the dialog is shown (tests call it directly).
    void Form_Load();
    void Form_Activate();
    void cmdShowAll_Click();
    void OKButton_Click();
    void CancelButton_Click();

    QLabel* lblInstruction;
    rowscope::RowscopeCTL* CDList;
    QPushButton* cmdShowAll;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    // Esc and the close box answer like CancelButton.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void SetChosenCD();
    void showTitles(const db::Recordset& titles);
    void unload();

    QString cdType_;
    QString searchKey_;
    qint64 cdId_ = 0;
    LoadedTitle chosenTitle_;
    db::Connection::WriteMark listedAt_; // taken before the list was read
    bool loaded_ = false;
    bool unloading_ = false;
};
