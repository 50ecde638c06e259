/*
 * A modal dialog writes the reviewed rows into the catalogue. It is opened from the review
 * window's button and starts its work from a single-shot timer on its first show. The handler
 * writes ImportRecordset, or an empty record set, through WriteImport, sending percentages to its
 * bar and label. When the write succeeds it reports the number of placements, unloads itself and
 * closes the review window, then refreshes the catalogue lists. A cancelled write shows a message
 * and a failed one none; in both cases the dialog unloads itself.
 */
#include "import/frmimportdbbusy.h"

#include "import/importrules.h"
#include "import/importstate.h"
#include "import/importwindows.h"
#include "import/importwrite.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/handlers.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/cataloguefile.h"
#include "shell/uitext.h"
#include "shell/mainscreen.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

frmImportDBBusy::frmImportDBBusy(QWidget* parent) : QDialog(parent)
{
    forms::RegisterWindow(this, QStringLiteral("frmImportDBBusy"));
    // Its work runs to the end: a close meanwhile is refused.
    forms::SetCloseWhileBusy(this, forms::CloseWhileBusy::Refuse);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    lblRead = new QLabel(this);
    DBImportProgressBar = new QProgressBar(this);
    DBImportProgressBar->setRange(0, 10000); // hundredths of a percent
    DBImportProgressBar->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblRead);
    layout->addWidget(DBImportProgressBar);
    // 6285 twips wide; the height is 720 twips plus 20 pixels.
    setFixedSize(forms::TwipsToPixels(6285), forms::TwipsToPixels(720) + 20);
    StartImporting = new QTimer(this);
    StartImporting->setInterval(1);
    StartImporting->setSingleShot(true);
    connect(StartImporting, &QTimer::timeout, this, &frmImportDBBusy::StartImporting_Timer);
    Form_Load();
}

frmImportDBBusy* frmImportDBBusy::Open(QWidget* parent)
{
    // The parent is the review window that calls this.
    auto* window = new frmImportDBBusy(parent);
    window->open();
    return window;
}

void frmImportDBBusy::Form_Load()
{
    PlaceAtMainThird(this);
    setWindowTitle(UIText("frmImportDBBusyCaption"));
}

void frmImportDBBusy::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Starts the timer at each show until it has fired.
    if (!fired_)
        StartImporting->start();
}

void frmImportDBBusy::pointers(int pointer)
{
    // Sets the main window's pointer and this window's pointer together.
    SetMainPointer(pointer);
    forms::SetMousePointer(this, pointer);
}

void frmImportDBBusy::StartImporting_Timer()
{
    if (fired_)
        return;
    // Set before any work so that a second timeout returns at once.
    fired_ = true;
    StartImporting->stop();
    pointers(forms::vbHourglass);

    // With no rows held, an empty record set is written.
    const std::shared_ptr<db::Recordset> rows = ImportRecordset ? ImportRecordset : MakeImportRecordset();
    const ImportWriteResult result =
        WriteImport(DbConnection(), *rows, ImportIsCompilations(), [this](double percent) {
            ShowProgress(DBImportProgressBar, lblRead, percent, "PercentImported");
        });

    switch (result.outcome) {
    case ImportWriteResult::Outcome::Written: {
        forms::DoEvents();
        pointers(forms::vbDefault);
        // Shown with the default pointer; result.placements is the number the write reports.
        dialogs::MsgBox(UIText("MsgNumImpTracks") + QString::number(result.placements), dialogs::Icon::Information);
        forms::DoEvents();
        // Found before this window unloads, then closed after it.
        QWidget* review = forms::FindWindow(QStringLiteral("frmImport"));
        forms::UnloadWindow(this);
        if (review)
            CloseImportWindow(review);
        // Pending events only: this window is deleted once its timer's handler has returned.
        forms::DoEvents();
        // The extra DoEvents runs only when the refresh reports that it ran.
        if (RefreshCatalogueLists())
            forms::DoEvents();
        return;
    }
    case ImportWriteResult::Outcome::Cancelled:
        pointers(forms::vbDefault);
        dialogs::MsgBox(UIText("MsgImpCancel"), dialogs::Icon::Information);
        break;
    case ImportWriteResult::Outcome::Failed:
        pointers(forms::vbDefault);
        break;
    }
    // Reached only after Cancelled or Failed; Failed shows no message of its own here.
    forms::UnloadWindow(this);
}

// Esc would otherwise close the dialog during the write.
void frmImportDBBusy::reject() {}
