/*
 * A modal dialog reads the chosen import file. Form_Load disables import and places the window,
 * and its first show starts a single-shot timer, so the read begins only after the dialog has
 * appeared. The timer handler chooses the layout reader from the four flags set by the wizard and
 * runs ImportReading::Run, sending progress to the bar and label. It then acts on the outcome:
 * error messages and unload, a lock-wait report, an unload without rows, or storing the rows and
 * opening the review window. Closing and Esc have no effect while the dialog is open.
 */
#include "import/frmimportbusy.h"

#include "import/frmimport.h"
#include "import/importreading.h"
#include "import/importstate.h"
#include "import/importwindows.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/handlers.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/cataloguefile.h"
#include "shell/errormessages.h"
#include "shell/mainscreen.h"
#include "shell/uitext.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

frmImportBusy::frmImportBusy(QWidget* parent) : QDialog(parent)
{
    forms::RegisterWindow(this, QStringLiteral("frmImportBusy"));
    // Its work runs to the end: a close meanwhile is refused.
    forms::SetCloseWhileBusy(this, forms::CloseWhileBusy::Refuse);
    // The dialog deletes itself when UnloadWindow closes it, so nothing may use this after that,
    // only pending events.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    lblRead = new QLabel(this);
    ImportProgressBar = new QProgressBar(this);
    ImportProgressBar->setRange(0, 10000); // hundredths of a percent
    ImportProgressBar->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblRead);
    layout->addWidget(ImportProgressBar);
    // 6330 twips wide; the height is 825 twips plus 20 pixels.
    setFixedSize(forms::TwipsToPixels(6330), forms::TwipsToPixels(825) + 20);
    StartReading = new QTimer(this);
    // A 1 ms single shot lets the dialog paint before the read blocks the event loop.
    StartReading->setInterval(1);
    StartReading->setSingleShot(true);
    connect(StartReading, &QTimer::timeout, this, &frmImportBusy::StartReading_Timer);
    Form_Load();
}

frmImportBusy* frmImportBusy::Open()
{
    // Parented to the main screen, since the wizard that calls this is already closing.
    auto* window = new frmImportBusy(TheMainScreen());
    // open() shows the dialog window-modal and returns at once; the work starts from the timer.
    window->open();
    return window;
}

void frmImportBusy::Form_Load()
{
    // Import stays disabled until endReading, or, on success, until the review window re-enables
    // it when it closes.
    SetImportEnabled(false);
    PlaceAtMainThird(this);
    setWindowTitle(UIText("frmImportBusyCaption"));
}

void frmImportBusy::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show before the timer has fired starts it.
    if (!fired_)
        StartReading->start();
}

void frmImportBusy::StartReading_Timer()
{
    // A second timeout, for example from a show after the read began, does nothing.
    if (fired_)
        return;
    fired_ = true;
    StartReading->stop();
    forms::SetMousePointer(this, forms::vbHourglass);
    SetMainPointer(forms::vbHourglass);

    // The wizard sets exactly one flag. If none is set, ReadEnkelPlat is used.
    ImportReading::Layout layout = ImportVerzamelGenest ? ReadVerzamelGenest
        : ImportVerzamelPlat                            ? ReadVerzamelPlat
        : ImportEnkelGenest                             ? ReadEnkelGenest
                                                        : ReadEnkelPlat;
    // The rows of an earlier import are never shown again.
    ImportRecordset.reset();
    // The title names the full stored path, not the shortened one the wizard showed.
    setWindowTitle(UIText("BusyReadingFile") + ImportFileName);
    const ImportReading::Result result = ImportReading::Run(
        DbConnection(), ImportFileName, layout,
        [this](double percent) { ShowProgress(ImportProgressBar, lblRead, percent, "lblRead"); });

    if (result.outcome == ImportReading::Outcome::Failed) {
        // A failed check first shows its own text with the line number; errorEnd then shows the
        // general message as well. A run-time failure, with an empty checkText, shows only the
        // general message.
        if (!result.checkText.isEmpty())
            dialogs::MsgBox(UIText("ErrorAtLine") + QString::number(result.lineNumber) + QStringLiteral(": ") +
                                result.checkText,
                            dialogs::Icon::Critical, dialogs::Buttons::OK, UIText("FileError"));
        errorEnd(result.lineNumber);
        return;
    }
    // Pointers and the Import item are restored before the wait is reported.
    if (result.outcome == ImportReading::Outcome::WaitEnded) {
        endReading();
        ReportLockWaitEnded(*result.waitEnded);
        forms::UnloadWindow(this);
        return;
    }
    // Nothing further is shown here.
    if (result.outcome == ImportReading::Outcome::Refused) {
        endWithoutRows();
        return;
    }
    // Every other outcome, NoFile and NoLines included, stores result.rows, which is empty for
    // those, and goes on to the review window.
    ImportRecordset = result.rows;
    endStep();
}

void frmImportBusy::endReading()
{
    forms::SetMousePointer(this, forms::vbDefault);
    SetMainPointer(forms::vbDefault);
    SetImportEnabled(true);
}

// lineNumber is 0 when the read failed before its first line.
void frmImportBusy::errorEnd(int lineNumber)
{
    endReading();
    dialogs::MsgBox(UIText("ErrorAtLine") + QString::number(lineNumber) + UIText("InvalidFileFormat"),
                    dialogs::Icon::Critical);
    forms::UnloadWindow(this);
}

void frmImportBusy::endWithoutRows()
{
    endReading();
    forms::UnloadWindow(this);
}

void frmImportBusy::endStep()
{
    // The label is set and painted before the review window is built.
    lblRead->setText(UIText("BusyCreatingList"));
    forms::DoEvents();
    forms::UnloadWindow(this);
    // Pending events only: this window is deleted once its timer's handler has returned.
    forms::DoEvents();
    // The review window's Form_Load releases this freeze once its list is filled.
    if (MainScreen* main = TheMainScreen())
        forms::FreezeDrawing(main);
    ShowWindow(new frmImport);
}

// Esc would otherwise close the dialog in the middle of the read.
void frmImportBusy::reject() {}
