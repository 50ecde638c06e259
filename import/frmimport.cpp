/*
 * Shows the rows in ImportRecordset for review in a nine-column list, with a wrapped text above it
 * and a centred button below it that opens the write window. The constructor builds the controls
 * and calls Form_Load, which binds the rows, sets the captions and measures each column's least
 * width once. Form_Resize then places every control from the window's outer size in twips and
 * shares the list's inner width among the columns. On a window activation, on the first show, or
 * when the MDI frame becomes active, Form_Activate closes any reading window still registered and
 * resets the main pointer. Closing clears ImportRecordset and re-enables import, once only.
 */
#include "import/frmimport.h"

#include "import/frmimportdbbusy.h"
#include "import/importrules.h"
#include "import/importstate.h"
#include "import/importwindows.h"
#include "listview/rowscopectl.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/columnwidths.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/mainscreen.h"
#include "shell/uitext.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <cmath>

namespace {
// The columns' captions and their shares of the list's width, in 23rds; the number columns'
// values are measured too, the texts are left to their wide shares.
struct Column {
    // Used as the key for both the header caption and UIText.
    const char* key;
    int share;
    // True for the columns whose widest shown value is measured in Form_Load.
    bool numbers = false;
};
constexpr Column columns[] = {{"No", 1, true},       {"Artiest", 3},        {"Titel", 6},
                              {"Genre", 2},          {"HitYear", 2, true},  {"CD-Titel", 6},
                              {"CD-nr", 1, true},    {"Disknr", 1, true},   {"Track", 1, true}};
// The sum of all the shares: 1+3+6+2+2+6+1+1+1 = 23.
constexpr int kShares = 23;
constexpr int columnCount = int(std::size(columns));

// The window's outer size in twips: with its frame inside the main window.
QSize outerTwips(const QWidget* window)
{
    // Inside the main window the MDI frame is measured, so its border and title are part of the
    // size.
    const QWidget* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()) ? window->parentWidget() : window;
    // A top-level frame's frameGeometry includes the desktop's title bar and border; a child frame
    // has none, so its plain size is used.
    const QSize size = frame->isWindow() ? frame->frameGeometry().size() : frame->size();
    return {int(forms::PixelsToTwips(size.width())), int(forms::PixelsToTwips(size.height()))};
}
} // namespace

frmImport::frmImport(QWidget* parent) : QWidget(parent)
{
    forms::RegisterWindow(this, QStringLiteral("frmImport"));
    setAttribute(Qt::WA_DeleteOnClose);
    ImportListView = new rowscope::RowscopeCTL(this);
    ImportListView->SetAppearance(0);
    ImportListView->SetGridLines(true);
    ImportListView->SetFullRowSelect(true);
    ImportListView->SetLabelEdit(rowscope::lvwManual);
    ImportListView->SetSorted(false);
    lbltext = new QLabel(this);
    lbltext->setWordWrap(true);
    StartDBImport = new QPushButton(this);
    connect(StartDBImport, &QPushButton::clicked, this, &frmImport::StartDBImport_Click);
    // The design size, 8550 by 6885 twips, the same as sizeHint.
    resize(forms::TwipsToPixels(8550), forms::TwipsToPixels(6885));
    Form_Load();
}

QSize frmImport::sizeHint() const { return {forms::TwipsToPixels(8550), forms::TwipsToPixels(6885)}; }

void frmImport::Form_Load()
{
    forms::SetMousePointer(this, forms::vbHourglass);
    setWindowTitle(UIText("frmImportCaption"));
    // Without rows of a complete reading the list stays empty: never the rows of an earlier import.
    ImportListView->SetDataSource(ImportRecordset ? ImportRecordset : MakeImportRecordset());
    ImportListView->Refresh();
    leastWidths_.clear();
    // Stops at whichever is smaller, the table or the list's headers. Item is 1-based, so column c
    // is header c + 1. leastWidths_ then holds one entry per header that was captioned.
    for (int c = 0; c < columnCount && c < ImportListView->ColumnHeaders().Count(); ++c) {
        ImportListView->ColumnHeaders().Item(c + 1)->SetText(UIText(columns[c].key));
        // Text columns pass no values, so only their caption is measured.
        const QStringList values =
            columns[c].numbers ? QStringList{forms::WidestShownText(ImportListView->ListView(), c)} : QStringList{};
        leastWidths_.push_back(forms::LeastColumnWidth(ImportListView->ListView(), UIText(columns[c].key), values));
    }
    lbltext->setText(dialogs::DisplayText(UIText("lblImport")));
    StartDBImport->setText(UIText("StartDBImportCaption"));
    // Releases the drawing freeze that the reading window's endStep sets on the main window before
    // this window is constructed.
    forms::ReleaseDrawing();
    forms::SetMousePointer(this, forms::vbDefault);
}

bool frmImport::event(QEvent* event)
{
    // The event still goes on to QWidget so that Qt's own handling is kept.
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

void frmImport::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Without this guard every re-show would connect the frame's signal again and run each handler
    // once more per connection.
    if (shown_)
        return;
    shown_ = true;
    // Shown is activated, also while the program is not the desktop's active one.
    Form_Activate();
    // Inside the main window the frame, not this window, becomes active.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Only the change from inactive to active counts, so other state changes do not unload
        // windows or reset the pointer.
        connect(frame, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
            if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
                Form_Activate();
        });
        // Any state change, minimising and restoring included, places the controls again.
        // Form_Resize skips its work while the frame is minimised.
        connect(frame, &QMdiSubWindow::windowStateChanged, this, [this] { Form_Resize(); });
    }
}

void frmImport::Form_Activate()
{
    // The reading window may still be registered when the review window first activates; it is
    // unloaded here.
    if (QWidget* reading = forms::FindWindow(QStringLiteral("frmImportBusy")))
        forms::UnloadWindow(reading);
    SetMainPointer(forms::vbDefault);
}

void frmImport::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmImport::Form_Resize()
{
    // The main window's drawing stays frozen while the controls move, and is released on both ways
    // out.
    MainScreen* main = TheMainScreen();
    if (main)
        forms::FreezeDrawing(main);
    const QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    // While minimised nothing is placed: the outer size is the minimised one.
    if (frame->isMinimized()) {
        forms::ReleaseDrawing();
        return;
    }
    const QSize outer = outerTwips(this);
    // W and H are in twips; each control's offset is a fixed twip amount from them.
    const double W = outer.width(), H = outer.height();
    const int margin = forms::TwipsToPixels(75);
    const int textHeight = forms::TwipsToPixels(600);
    lbltext->setGeometry(margin, margin, forms::TwipsToPixels(W - 300), textHeight);
    // abs keeps the list's size non-negative on a small window. At the design size the list is
    // 8250 by 5185 twips; at H = 1000 its height is |1000 - 1700| = 700.
    const double listWidth = std::abs(W - 300), listHeight = std::abs(H - 1700);
    ImportListView->setGeometry(margin, margin + textHeight, forms::TwipsToPixels(listWidth),
                                forms::TwipsToPixels(listHeight));
    // Widths are set only when the list has exactly nine headers, so leastWidths_ then has one
    // entry per column.
    if (ImportListView->ColumnHeaders().Count() == columnCount) {
        std::vector<int> shares;
        for (const Column& column : columns)
            shares.push_back(column.share);
        // The shares of the width inside the list's frame and scroll bar: the last column is not
        // pushed out of sight.
        const double inner = forms::ListInnerWidth(ImportListView->ListView(), ImportListView->width());
        const std::vector<double> widths = forms::ShareColumnWidths(inner, shares, kShares, leastWidths_);
        for (int c = 0; c < columnCount; ++c)
            ImportListView->ColumnHeaders().Item(c + 1)->SetWidth(float(widths[size_t(c)]));
    }
    const QSize button = StartDBImport->sizeHint();
    // The button is centred on half the outer width and sits one margin below the list's bottom
    // edge, at its own hinted size.
    StartDBImport->setGeometry(forms::TwipsToPixels(W / 2) - button.width() / 2,
                               ImportListView->geometry().bottom() + margin, button.width(), button.height());
    // Releases only when a freeze was set above.
    if (main)
        forms::ReleaseDrawing();
}

void frmImport::StartDBImport_Click()
{
    if (!forms::FindWindow(QStringLiteral("frmImportDBBusy"))) // one write at a time
        frmImportDBBusy::Open(this);
}

void frmImport::closeEvent(QCloseEvent* event)
{
    // The close is always accepted; Form_Unload does its work only on the first call.
    Form_Unload();
    event->accept();
}

void frmImport::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    // The rows are not kept once the review window is gone, so a later review window starts empty
    // unless a new read has filled them.
    ImportRecordset.reset();
    SetImportEnabled(true);
}
