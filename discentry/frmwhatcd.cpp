/*
 * Lists the catalogue's CD titles of one type so the user can pick the one a disc belongs to. On
 * first show, Form_Load lists the titles matching the search key and falls back to all titles of
 * the type; cmdShowAll rereads all of them, and showTitles fills the list and sets its columns. OK
 * records the selected row's id and title with the write mark taken before the list was read.
 * Cancel, Esc and the close box clear them, and every path ends the dialog as accepted.
 */
#include "discentry/frmwhatcd.h"

#include "discentry/cdtitlechoice.h"
#include "listview/rowscopectl.h"
#include "platform/db/connection.h"
#include "platform/dialogs/errortext.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/cataloguefile.h"
#include "shell/errormessages.h"
#include "shell/uitext.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmWhatCD::frmWhatCD(QWidget* parent) : QDialog(parent)
{
    forms::RegisterWindow(this, QStringLiteral("frmWhatCD"));
    setWindowTitle(dialogs::ApplicationTitle());
    lblInstruction = new QLabel(this);
    lblInstruction->setWordWrap(true);
    CDList = new rowscope::RowscopeCTL(this);
    CDList->setObjectName(QStringLiteral("CDList"));
    CDList->SetGridLines(true);
    CDList->SetFullRowSelect(true);
    CDList->SetLabelEdit(rowscope::lvwManual);
    CDList->setFixedSize(440, 240);
    cmdShowAll = new QPushButton(this);
    OKButton = new QPushButton(this);
    CancelButton = new QPushButton(this);
    // Only OK is default, so Enter confirms the selected title rather than pressing Show all or
    // Cancel.
    cmdShowAll->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    OKButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdShowAll);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInstruction);
    layout->addWidget(CDList);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdShowAll, &QPushButton::clicked, this, &frmWhatCD::cmdShowAll_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmWhatCD::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmWhatCD::CancelButton_Click);
}

void frmWhatCD::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Captions and the list are loaded only on the first show; focus is set again on every show.
    if (!loaded_)
        Form_Load();
    Form_Activate();
}

bool frmWhatCD::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && loaded_)
        Form_Activate();
    return QDialog::event(event);
}

void frmWhatCD::Form_Load()
{
    loaded_ = true;
    lblInstruction->setText(dialogs::DisplayText(UIText("WhatCDInstruction")));
    cmdShowAll->setText(UIText("ShowAllButtonCaption"));
    OKButton->setText(UIText("OKButtonCaption"));
    CancelButton->setText(UIText("CancelButtonCaption"));
    try {
        db::Connection& conn = DbConnection();
        // The mark is taken before the query, so a write by others after it can be detected when
        // the chosen title is written.
        listedAt_ = conn.OthersWriteMark();
        db::Recordset titles = MatchingCdTitles(conn, cdType_, TitleSearchText(searchKey_));
        // When no title matches the search key, every title of the type is listed instead.
        if (titles.RecordCount() == 0)
            titles = AllCdTitles(conn, cdType_);
        showTitles(titles);
    } catch (const db::DbError& e) {
        if (!ReportLockWaitEnded(e))
            dialogs::MsgBox(NumberHyphenText(e.number(), e.description()), dialogs::Icon::Critical);
    }
}

void frmWhatCD::Form_Activate()
{
    if (CDList->Enabled())
        CDList->setFocus();
    else
        CancelButton->setFocus();
}

void frmWhatCD::cmdShowAll_Click()
{
    try {
        listedAt_ = DbConnection().OthersWriteMark();
        const db::Recordset titles = AllCdTitles(DbConnection(), cdType_);
        forms::FreezeDrawing(this);
        showTitles(titles);
        forms::ReleaseDrawing();
    } catch (const db::DbError& e) {
        forms::ReleaseDrawing();
        if (!ReportLockWaitEnded(e))
            dialogs::MsgBox(NumberHyphenText(e.number(), e.description()), dialogs::Icon::Critical);
    }
}

void frmWhatCD::showTitles(const db::Recordset& titles)
{
    CDList->SetDataSource(std::make_shared<db::Recordset>(titles));
    CDList->Refresh();
    const float width = float(forms::PixelsToTwips(CDList->width()));
    rowscope::ColumnHeaders& columns = CDList->ColumnHeaders();
    // Column 1 holds the id, which SetChosenCD reads from the item's text, and width 0 hides it.
    // For "V" the title fills the whole width; otherwise artist and title take half each.
    columns.Item(1)->SetWidth(0);
    if (cdType_ == QLatin1String("V")) {
        columns.Item(2)->SetWidth(width);
        columns.Item(2)->SetText(QStringLiteral("Titel"));
    } else {
        columns.Item(2)->SetWidth(width / 2);
        columns.Item(2)->SetText(QStringLiteral("Artiest"));
        columns.Item(3)->SetWidth(width / 2);
        columns.Item(3)->SetText(QStringLiteral("Titel"));
    }
    if (CDList->ListItems().Count() > 0) {
        CDList->SetEnabled(true);
        // The first title stands selected, so OK always has a row to take.
        CDList->SetSelectedItem(CDList->ListItems().Item(1));
    } else {
        CDList->SetEnabled(false);
        dialogs::MsgBox(UIText("MsgStillNoCDOfThisType"), dialogs::Icon::Critical);
        cdId_ = 0;
    }
}

void frmWhatCD::SetChosenCD()
{
    const rowscope::ListItem* chosen = CDList->Enabled() ? CDList->SelectedItem() : nullptr;
    // A disabled list (no rows) means nothing chosen: id 0 and an empty LoadedTitle. For "V" the
    // title is SubItems(1), the second column; for albums it is SubItems(2), the third column
    // after the artist.
    cdId_ = chosen ? chosen->Text().toLongLong() : 0;
    const bool compilation = cdType_ == QLatin1String("V");
    chosenTitle_ = chosen ? LoadedTitle::Listed(compilation ? LoadedTitle::Of::Compilation : LoadedTitle::Of::Album,
                                                 cdId_, chosen->SubItems(compilation ? 1 : 2), listedAt_)
                          : LoadedTitle();
}

void frmWhatCD::OKButton_Click()
{
    SetChosenCD();
    unload();
}

void frmWhatCD::CancelButton_Click()
{
    cdId_ = 0;
    chosenTitle_ = LoadedTitle();
    unload();
}

void frmWhatCD::unload()
{
    unloading_ = true;
    // OK and Cancel both end as Accepted; callers read CD_ID and ChosenTitle, not the result of
    // exec.
    done(QDialog::Accepted);
}

void frmWhatCD::reject()
{
    // After unload, reject goes straight to QDialog, so it cannot run CancelButton_Click and wipe
    // an answer already set by OK.
    if (unloading_)
        QDialog::reject();
    else
        CancelButton_Click();
}
