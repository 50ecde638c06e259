/*
 * Shows the conversion window and drives a CatalogueConversion from it. The constructor builds the
 * controls in twips and wires the conversion's hooks to the progress bar, the report box and the
 * Cancel button. Form_Load then decides whether to offer the copy at all, which it does only for
 * an empty catalogue. A path comes from the program folder or from the folder picker. Start runs
 * the whole copy inside its click handler while the conversion lets events through, so Cancel and
 * the close box reach the window with Run still on the stack; busy_ and closeWhenDone_ hold back
 * the window's going until Run returns.
 */
#include "import/frmautoupdateutility.h"

#include "platform/dialogs/messageservice.h"
#include "platform/files/heldfiles.h"
#include "platform/forms/handlers.h"
#include "platform/forms/multilinebox.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/cataloguefile.h"
#include "shell/errormessages.h"
#include "shell/fileservices.h"
#include "shell/programfolder.h"
#include "shell/uitext.h"
#include "shell/mainscreen.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

namespace {

// The window's layout in twips; the heights it takes include its caption and borders.
constexpr int kClientWidth = 9150;
// setOuterHeight takes kFrame off each outer height to get the client height: 2295 - 405 = 1890
// twips holds the Start and Cancel buttons, whose bottom edge is at 1440 + 390 = 1830.
constexpr int kFrame = 405;
constexpr int kOfferedHeight = 2295;
// While copying: 6060 - 405 = 5655 twips, room for the progress bar ending at 5250 + 240 = 5490.
constexpr int kRunningHeight = 6060;
// Refused: only the message is left in the window.
constexpr int kRefusedHeight = 1700;

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(forms::TwipsToPixels(left), forms::TwipsToPixels(top), forms::TwipsToPixels(width),
                   forms::TwipsToPixels(height));
}

void colour(QWidget* w, QPalette::ColorRole role, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
}

} // namespace

// The bar hook truncates the conversion's double to an int and clamps it to 0–100, so 99.7 shows
// as 99.
frmAutoUpdateUtility::frmAutoUpdateUtility(QWidget* parent)
    : QDialog(parent),
      conversion_(DbConnection(), oldConnection_,
                  {[] { forms::DoEvents(); },
                   [this](double value) { TheProgressBar->setValue(qBound(0, int(value), 100)); },
                   [this](const QString& text) {
                       // The conversion ends its log lines with \r\n; the box gets \n only. Each
                       // new text scrolls to the last line, so the latest step stays in view.
                       ReportList->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
                       ReportList->verticalScrollBar()->setValue(ReportList->verticalScrollBar()->maximum());
                   },
                   [this] {
                       // After the commit no copy is running, so this same button now reaches
                       // close() in cmdCancel_Click.
                       cmdCancel->setText(QStringLiteral("&OK"));
                       refreshCatalogueWindows();
                   }})
{
    forms::RegisterWindow(this, QStringLiteral("frmAutoUpdateUtility"));
    // A close during the copy cancels it at once and waits for it (closeEvent).
    forms::SetCloseWhileBusy(this, forms::CloseWhileBusy::Handle);
    // The window is deleted when a close is accepted, and closeEvent accepts only once Run has
    // returned, so the object outlives the copy.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);

    lblAutoUpdateUtilityText = new QLabel(this);
    lblAutoUpdateUtilityText->setWordWrap(true);
    lblAutoUpdateUtilityText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lblAutoUpdateUtilityText, 120, 120, 8910, 780);
    lblFileToConvert = new QLabel(this);
    place(lblFileToConvert, 120, 1005, 3150, 285);
    txtOldDatabaseFileName = new QLineEdit(this);
    place(txtOldDatabaseFileName, 3315, 960, 4380, 360);
    cmdBrowse = new QPushButton(this);
    place(cmdBrowse, 7815, 945, 1215, 390);
    cmdStartConversion = new QPushButton(this);
    place(cmdStartConversion, 5100, 1440, 2235, 390);
    cmdCancel = new QPushButton(this);
    place(cmdCancel, 7455, 1440, 1575, 390);
    // Cancel stops the copy, which lets events through while it runs.
    forms::OfferStop(cmdCancel);
    ReportList = new forms::MultiLineBox(this);
    ReportList->setReadOnly(true);
    ReportList->setAutoFillBackground(true);
    place(ReportList, 120, 1995, 8910, 3165);
    TheProgressBar = new QProgressBar(this);
    TheProgressBar->setRange(0, 100);
    TheProgressBar->setValue(0);
    place(TheProgressBar, 120, 5250, 8910, 240);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmAutoUpdateUtility::cmdBrowse_Click);
    connect(cmdStartConversion, &QPushButton::clicked, this, &frmAutoUpdateUtility::cmdStartConversion_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAutoUpdateUtility::cmdCancel_Click);

    // Runs last, once every control it sets exists.
    Form_Load();
}

void frmAutoUpdateUtility::setOuterHeight(int twips)
{
    setFixedSize(forms::TwipsToPixels(kClientWidth), forms::TwipsToPixels(twips - kFrame));
}

void frmAutoUpdateUtility::Form_Load()
{
    move(forms::TwipsToPixels(4000), forms::TwipsToPixels(4000));
    setOuterHeight(kOfferedHeight);

    setWindowTitle(UIText("frmAutoUpdateUtilityCaption"));
    lblAutoUpdateUtilityText->setText(dialogs::DisplayText(UIText("lblAutoUpdateUtilityText")));
    lblFileToConvert->setText(UIText("lblFileToConvertCaption"));
    cmdBrowse->setText(UIText("cmdBrowseCaption"));
    cmdStartConversion->setText(UIText("cmdStartConversionCaption"));
    cmdCancel->setText(UIText("cmdCancelCaption"));
    txtOldDatabaseFileName->setEnabled(true);
    // Start stays disabled until showOldFile puts a path in the field.
    cmdStartConversion->setEnabled(false);

    try {
        // The copy inserts every row with its old id, so it is offered only into a catalogue that
        // holds no rows.
        offered_ = CatalogueHoldsNoData(DbConnection());
    } catch (const db::DbError& e) {
        // Without a readable catalogue there is nothing to convert into.
        ShowSysError(e);
        offered_ = false;
    }

    if (offered_) {
        // The program folder's file is proposed first; if it is missing, the field stays empty and
        // Start stays disabled.
        OldDatabaseFileName = OldCatalogueInProgramFolder();
        if (FileExists(OldDatabaseFileName))
            showOldFile(OldDatabaseFileName);
        forms::SetMousePointer(this, forms::vbDefault);
        return;
    }
    // Refused: the text turns red, the window shrinks to the message (1700 - 405 - 180 = 1115
    // twips high), and every input control, Cancel included, is hidden, so only the close box or
    // Esc ends the window.
    lblAutoUpdateUtilityText->setText(dialogs::DisplayText(UIText("lblAutoUpdateUtilityErrorText")));
    colour(lblAutoUpdateUtilityText, QPalette::WindowText, QColor(255, 0, 0));
    setOuterHeight(kRefusedHeight);
    place(lblAutoUpdateUtilityText, 120, 120, kClientWidth - 200, kRefusedHeight - kFrame - 180);
    for (QWidget* w : {static_cast<QWidget*>(txtOldDatabaseFileName), static_cast<QWidget*>(lblFileToConvert),
                       static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(cmdStartConversion),
                       static_cast<QWidget*>(cmdBrowse)})
        w->hide();
}

void frmAutoUpdateUtility::showOldFile(const QString& path)
{
    txtOldDatabaseFileName->setText(path);
    cmdStartConversion->setEnabled(true);
}

void frmAutoUpdateUtility::cmdBrowse_Click()
{
    const QString folder = BrowseForFolder(UIText("MapSelecteren"), ProgramFolder());
    if (folder.isEmpty())
        return; // the user cancelled the picker
    // A folder that holds both files yields Roridur3.qvl.
    const QString found = FindOldCatalogue(folder);
    if (found.isEmpty()) {
        dialogs::MsgBox(UIText("cvtFileNotFindInThisFolder"), dialogs::Icon::Critical);
        return;
    }
    OldDatabaseFileName = found;
    showOldFile(found);
}

void frmAutoUpdateUtility::cmdStartConversion_Click()
{
    // One copy per opening of the window: a second one would meet the rows of the first.
    if (started_ || unloaded_ || !offered_)
        return;
    // The field can be edited by hand, so its text, not the last browsed path, is what gets
    // checked and copied.
    OldDatabaseFileName = txtOldDatabaseFileName->text();
    if (!FileExists(OldDatabaseFileName)) {
        dialogs::MsgBox(UIText("cvtInvalidFileName"), dialogs::Icon::Critical);
        return;
    }
    // Opened as a database, a file the open catalogue keeps beside it would lose the catalogue
    // connection its locks (the catalogue itself is safe: the engine shares its descriptor).
    if (HeldFileAt(OldDatabaseFileName) == HeldFile::Companion) {
        dialogs::MsgBox(UIText("cvtFileOfOpenCatalogue").arg(QDir::toNativeSeparators(OldDatabaseFileName)),
                        dialogs::Icon::Critical);
        return;
    }
    // Set before Run, so a click let through during the copy returns at the guard above.
    started_ = true;
    cmdBrowse->setEnabled(false);
    cmdStartConversion->setEnabled(false);
    txtOldDatabaseFileName->setEnabled(false);
    setOuterHeight(kRunningHeight);

    busy_ = true;
    // Returns only when the copy has ended; anything the user does meanwhile arrives through the
    // doEvents hook.
    const CatalogueConversion::Outcome outcome = conversion_.Run(OldDatabaseFileName);
    busy_ = false;

    if (outcome == CatalogueConversion::Outcome::Failed) {
        colour(ReportList, QPalette::Text, QColor(255, 0, 0));
        colour(ReportList, QPalette::Base, QColor(0, 0, 0));
    }
    // Closed while the copy ran: the window waited for it to end before going.
    if (closeWhenDone_)
        close();
}

void frmAutoUpdateUtility::refreshCatalogueWindows()
{
    if (RefreshCatalogueLists())
        forms::DoEvents();
}

void frmAutoUpdateUtility::cmdCancel_Click()
{
    // The request comes first, so a copy that is between two rows stops at its next check.
    conversion_.RequestCancel();
    forms::DoEvents();
    // A copy with an open transaction is rolled back now. Otherwise, before Start or after the
    // commit, the button closes the window.
    if (conversion_.Running())
        CancelConversion();
    else
        close();
}

void frmAutoUpdateUtility::CancelConversion()
{
    forms::DoEvents();
    conversion_.CancelConversion();
    forms::DoEvents();
}

void frmAutoUpdateUtility::Form_Unload()
{
    // Close and Esc can both arrive; only the first unload cancels the copy and closes the old
    // file.
    if (unloaded_)
        return;
    unloaded_ = true;
    conversion_.RequestCancel();
    if (conversion_.Running())
        CancelConversion();
    oldConnection_.Close();
}

// QDialog's own reject would only hide the dialog; this sends Esc through closeEvent so that it
// cancels the copy and waits for it.
void frmAutoUpdateUtility::reject() { close(); }

void frmAutoUpdateUtility::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    // Ends any exec loop with Rejected and hides the window at once, even when the close itself
    // must wait.
    QDialog::done(QDialog::Rejected);
    // Trace: a close during Run sets closeWhenDone_ and is ignored. When Run returns, the Start
    // handler calls close() again: Form_Unload returns early, busy_ is false, and the accepted
    // close deletes the window.
    if (busy_) {
        // The copy's handler is still on the stack: the window goes once it has returned.
        closeWhenDone_ = true;
        event->ignore();
        return;
    }
    event->accept();
}
