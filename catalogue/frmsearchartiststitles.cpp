/*
 * Searches the catalogue by artist, title, genre and a range of hit years, matching the words in
 * one of four ways. The result fills a list that can be sorted by column and exported. The
 * criteria frame is laid out by Qt layouts. The frame, the list and the status bar are placed by
 * hand in Form_Resize, in twips. RunSearch checks the years, runs the quick search and binds its
 * recordset to the list. It then sizes the columns and enables the list and the export only when
 * rows came back. Enter searches and Escape closes the window.
 */
#include "catalogue/frmsearchartiststitles.h"

#include "catalogue/searchexport.h"
#include "listview/rowscopectl.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/columnwidths.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/cataloguefile.h"
#include "shell/errormessages.h"
#include "shell/uitext.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The window's least size, and the places of what its layout moves, in twips.
constexpr double kMinWidth = 10500;
// With the least height of 7000, the list is 7000 − 3600 = 3400 twips tall.
constexpr double kMinHeight = 7000;
constexpr double kEdge = 100;          // left of the frame and the list
constexpr double kFrameTop = 60;
// The frame is 3100 − 60 − 60 = 2980 twips tall, so it ends 60 twips above the list.
constexpr double kListTop = 3100;
constexpr double kListNarrower = 200;  // than the window
// The list runs from 3100 to the height minus 500, which leaves 400 twips for the status bar and
// 100 below it.
constexpr double kListLower = 3600;    // than the window
constexpr double kStatusHeight = 400;

// All geometry goes through this conversion, so the constants above stay in twips.
int px(double twips) { return forms::TwipsToPixels(twips); }

} // namespace

frmSearchArtistsTitles::frmSearchArtistsTitles(QWidget* parent) : QWidget(parent)
{
    // Registered under its name in the same registry that FindWindow searches for MainScreen.
    forms::RegisterWindow(this, QStringLiteral("frmSearchArtistsTitles"));

    frmSearch = new QGroupBox(this);
    auto* boxes = new QGridLayout;
    // Each label is its box's buddy, so the label's mnemonic moves the focus to the box. The box
    // spans columns 1 to 3.
    auto addBox = [&](int row, QLabel*& label, QLineEdit*& box) {
        label = new QLabel(frmSearch);
        box = new QLineEdit(frmSearch);
        label->setBuddy(box);
        boxes->addWidget(label, row, 0);
        boxes->addWidget(box, row, 1, 1, 3);
    };
    addBox(0, lblArtist, txtArtistKey);
    addBox(1, lblTitle, txtTitleKey);
    addBox(2, lblGenre, txtGenre);
    lblHityearbetween = new QLabel(frmSearch);
    txtHitjaarvan = new QLineEdit(frmSearch);
    lblAnd = new QLabel(frmSearch);
    txtHitjaartm = new QLineEdit(frmSearch);
    // Both year boxes are fixed at 720 twips. The stretch after them keeps them on the left.
    for (QLineEdit* year : {txtHitjaarvan, txtHitjaartm})
        year->setFixedWidth(px(720));
    lblHityearbetween->setBuddy(txtHitjaarvan);
    boxes->addWidget(lblHityearbetween, 3, 0);
    auto* years = new QHBoxLayout;
    years->addWidget(txtHitjaarvan);
    years->addWidget(lblAnd);
    years->addWidget(txtHitjaartm);
    years->addStretch();
    boxes->addLayout(years, 3, 1, 1, 3);
    boxes->setColumnStretch(1, 1);

    frmSearchKey = new QGroupBox(frmSearch);
    auto* options = new QVBoxLayout(frmSearchKey);
    optPartWord = new QRadioButton(frmSearchKey);
    optBeginWord = new QRadioButton(frmSearchKey);
    optEndWord = new QRadioButton(frmSearchKey);
    optFullWord = new QRadioButton(frmSearchKey);
    for (QRadioButton* option : {optPartWord, optBeginWord, optEndWord, optFullWord})
        options->addWidget(option);
    // Part word is the default. Criteria also falls back to it when no option is checked.
    optPartWord->setChecked(true);

    cmdSearch = new QPushButton(frmSearch);
    cmdSearch->setDefault(true);
    cmdCancel = new QPushButton(frmSearch);
    cmdExport = new QPushButton(frmSearch);
    // The theme's export icon, or the style's save icon where the theme has none.
    cmdExport->setIcon(QIcon::fromTheme(QStringLiteral("document-export"),
                                        style()->standardIcon(QStyle::SP_DialogSaveButton)));
    cmdExport->setIconSize(QSize(24, 24));
    cmdExport->setToolTip(QStringLiteral("Export"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdSearch);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    buttons->addWidget(cmdExport, 0, Qt::AlignRight);

    auto* criteria = new QHBoxLayout(frmSearch);
    criteria->addLayout(boxes, 1);
    criteria->addWidget(frmSearchKey, 0);
    criteria->addLayout(buttons, 0);
    criteria->setContentsMargins(8, 8, 8, 8);

    ResultList = new rowscope::RowscopeCTL(this);
    ResultList->setObjectName(QStringLiteral("ResultList"));
    ResultList->SetGridLines(true);
    ResultList->SetFullRowSelect(true);
    ResultList->SetLabelEdit(rowscope::lvwManual);
    // The list stays disabled until a search returns rows.
    ResultList->SetEnabled(false);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    statusPanel_ = new QLabel(StatusBar);
    StatusBar->addWidget(statusPanel_, 1);

    setTabOrder(txtArtistKey, txtTitleKey);
    setTabOrder(txtTitleKey, txtGenre);
    setTabOrder(txtGenre, txtHitjaarvan);
    setTabOrder(txtHitjaarvan, txtHitjaartm);
    // After the hit year boxes, Tab goes to the first matching option.
    setTabOrder(txtHitjaartm, optPartWord);

    connect(cmdSearch, &QPushButton::clicked, this, &frmSearchArtistsTitles::cmdSearch_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSearchArtistsTitles::cmdCancel_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmSearchArtistsTitles::cmdExport_Click);
    connect(ResultList, &rowscope::RowscopeCTL::ColumnClick, this, &frmSearchArtistsTitles::ResultList_ColumnClick);

    // The texts are set before the first resize to the least size.
    Form_Load();
    resize(px(kMinWidth), px(kMinHeight));
}

QWidget* NewSearchArtistsTitlesWindow() { return new frmSearchArtistsTitles; }

void frmSearchArtistsTitles::Form_Load()
{
    setWindowTitle(UIText("frmSearchArtistsTitlesCaption"));
    lblArtist->setText(UIText("Artiest") + u':');
    lblTitle->setText(UIText("Titel") + u':');
    lblGenre->setText(UIText("Genre") + u':');
    lblHityearbetween->setText(UIText("HitYearBetween") + u':');
    lblAnd->setText(UIText("And"));
    frmSearchKey->setTitle(UIText("frmSearchKeyCaption"));
    optPartWord->setText(UIText("optPartWordCaption"));
    optBeginWord->setText(UIText("optBeginWordCaption"));
    optEndWord->setText(UIText("optEndWordCaption"));
    optFullWord->setText(UIText("optFullWordCaption"));
    cmdSearch->setText(UIText("cmdSearchCaption"));
    cmdCancel->setText(UIText("cmdCancelCaption"));
    // Export stays off until a search has found rows.
    cmdExport->setEnabled(false);
}

QWidget* frmSearchArtistsTitles::frame()
{
    // Inside an MDI subwindow the frame is that subwindow. Closing and minimizing are checked on
    // whichever holds the window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return this;
}

QWidget* frmSearchArtistsTitles::mainWindow()
{
    // Drawing is frozen on this window while the list is rebuilt or laid out.
    if (QWidget* main = forms::FindWindow(QStringLiteral("MainScreen")))
        return main;
    return window();
}

void frmSearchArtistsTitles::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A frame that sized this window while it was hidden sent no resize notice that counted.
    Form_Resize();
    // Placed only on the first show: at the top, one fifth of the main screen's width from its
    // left.
    if (positioned_)
        return;
    positioned_ = true;
    QWidget* placeable = forms::PlaceableFrame(this);
    if (QWidget* main = forms::FindWindow(QStringLiteral("MainScreen")); main && placeable)
        placeable->move(main->width() / 5, 0);
}

void frmSearchArtistsTitles::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmSearchArtistsTitles::Form_Resize()
{
    // A minimized frame has no size worth laying out.
    if (frame()->isMinimized())
        return;
    const double width = forms::PixelsToTwips(this->width());
    const double height = forms::PixelsToTwips(this->height());
    QWidget* placeable = forms::PlaceableFrame(this);
    if (placeable && (width < kMinWidth || height < kMinHeight)) {
        // Both at once, even when only one of them was too small.
        const QSize wanted(px(kMinWidth), px(kMinHeight));
        // The frame grows by the widget's shortfall, and the difference covers the frame's own
        // borders. Both sides go to the least size, so a window too narrow but taller than 7000
        // twips also shrinks to 7000 in height. The resize this causes calls Form_Resize again,
        // and that call lays out.
        placeable->resize(placeable->size() + (wanted - size()));
        return;
    }
    forms::FreezeDrawing(mainWindow());
    // The list is 200 twips narrower than the window and starts at 100, leaving 100 on each side.
    // The frame and the status bar take the same width.
    const int listWidth = px(width - kListNarrower);
    const int listHeight = px(height - kListLower);
    ResultList->setGeometry(px(kEdge), px(kListTop), listWidth, listHeight);
    StatusBar->setGeometry(px(kEdge), ResultList->geometry().bottom() + 1, listWidth, px(kStatusHeight));
    frmSearch->setGeometry(px(kEdge), px(kFrameTop), listWidth, px(kListTop - kFrameTop - 60));
    // Columns are sized only once a search's data source has given the list its eight columns.
    if (ResultList->ColumnHeaders().Count() == 8)
        SizeColumns();
    forms::ReleaseDrawing();
}

void frmSearchArtistsTitles::SizeColumns()
{
    // The shares of the width inside the list's frame and scroll bar, so that the columns fill
    // the list without a horizontal scroll bar.
    const double inner = forms::ListInnerWidth(ResultList->ListView(), ResultList->width());
    // A column never narrower than its header or its widest fixed value ("Compilation").
    std::array<double, 8> least{};
    for (size_t c = 0; c < least.size(); ++c) {
        const SearchColumn& column = SearchColumns()[c];
        least[c] = forms::LeastColumnWidth(ResultList->ListView(), UIText(column.headerKey),
                                           column.widestValue ? QStringList{QString::fromUtf8(column.widestValue)}
                                                              : QStringList{});
    }
    // SearchColumnWidths shares out the inner width while keeping each column at its least width.
    const std::array<double, 8> widths = SearchColumnWidths(inner, least);
    for (size_t c = 0; c < widths.size(); ++c) {
        // Column headers count from 1, so column c is Item(c + 1). Their texts are set again on
        // each sizing.
        rowscope::ColumnHeader* header = ResultList->ColumnHeaders().Item(int(c) + 1);
        header->SetWidth(float(widths[c]));
        header->SetText(UIText(SearchColumns()[c].headerKey));
    }
}

void frmSearchArtistsTitles::SetStatus(const QString& text) { statusPanel_->setText(text); }

QString frmSearchArtistsTitles::StatusText() const { return statusPanel_->text(); }

SearchCriteria frmSearchArtistsTitles::Criteria() const
{
    SearchCriteria criteria;
    criteria.artist = txtArtistKey->text();
    criteria.title = txtTitleKey->text();
    criteria.genre = txtGenre->text();
    criteria.firstYear = txtHitjaarvan->text();
    criteria.lastYear = txtHitjaartm->text();
    // The options are tested in this order, and the first checked one wins.
    criteria.key = optBeginWord->isChecked() ? SearchKey::BeginWord
                   : optEndWord->isChecked() ? SearchKey::EndWord
                   : optFullWord->isChecked() ? SearchKey::FullWord
                                              : SearchKey::PartWord;
    return criteria;
}

void frmSearchArtistsTitles::RunSearch()
{
    // The hourglass and busy text are set before the year check, so a bad year restores the
    // pointer before returning.
    forms::SetMousePointer(this, forms::vbHourglass);
    SetStatus(UIText("BusySearching"));
    const SearchCriteria criteria = Criteria();

    QLineEdit* badYear = nullptr;
    const char* message = nullptr;
    // Both invalid years share one message, with the focus on the box at fault. A first year after
    // the last puts the focus on the first year.
    switch (CheckYears(criteria.firstYear, criteria.lastYear)) {
    case YearCheck::Passed: break;
    case YearCheck::InvalidFirstYear: badYear = txtHitjaarvan; message = "MsgInvalidYearBetween"; break;
    case YearCheck::InvalidLastYear: badYear = txtHitjaartm; message = "MsgInvalidYearBetween"; break;
    case YearCheck::FirstYearAfterLastYear: badYear = txtHitjaarvan; message = "MsgFirstYearBeforeLastYear"; break;
    }
    if (badYear) {
        dialogs::MsgBox(UIText(message), dialogs::Icon::Critical);
        badYear->setFocus();
        forms::SetMousePointer(this, forms::vbDefault);
        return;
    }

    try {
        forms::FreezeDrawing(mainWindow());
        // The recordset is shared with the list, so it stays alive for as long as the list shows
        // it.
        auto rows = std::make_shared<db::Recordset>(RunQuickSearch(DbConnection(), criteria));
        ResultList->SetDataSource(rows);
        ResultList->Refresh();
        SizeColumns();
        SetStatus(UIText("NumberFound") + QString::number(rows->RecordCount()));
        forms::SetMousePointer(this, forms::vbDefault);
        // With no rows, the focus goes back to the artist box for a new search.
        const bool found = rows->RecordCount() > 0;
        ResultList->SetEnabled(found);
        cmdExport->setEnabled(found);
        if (found)
            ResultList->setFocus();
        else
            txtArtistKey->setFocus();
        forms::ReleaseDrawing();
    } catch (const db::DbError& error) {
        // The status is cleared and the pointer and drawing are restored before any message. An
        // ended lock wait has its own report. Any other error shows its number and text, then the
        // connection's errors.
        SetStatus({});
        forms::SetMousePointer(this, forms::vbDefault);
        forms::ReleaseDrawing();
        if (!ReportLockWaitEnded(error)) {
            dialogs::MsgBox(NumberDashText(error.number(), error.description()));
            ShowAdoErrors(DbConnection());
        }
    }
}

// Closes the frame, so a subwindow closes together with this window.
void frmSearchArtistsTitles::cmdCancel_Click() { frame()->close(); }

void frmSearchArtistsTitles::cmdExport_Click() { ExportSearchRows(ListedRows(), this); }

// Each row lists its columns as shown: the first column's Text, then SubItems 1 to the column
// count minus 1. Items count from 1.
QList<QStringList> frmSearchArtistsTitles::ListedRows() const
{
    QList<QStringList> rows;
    rowscope::ListItems& items = ResultList->ListItems();
    const int columns = ResultList->ColumnHeaders().Count();
    for (int i = 1; i <= items.Count(); ++i) {
        const rowscope::ListItem* item = items.Item(i);
        QStringList texts{item->Text()};
        for (int c = 1; c < columns; ++c)
            texts << item->SubItems(c);
        rows << texts;
    }
    return rows;
}

void frmSearchArtistsTitles::ResultList_ColumnClick(rowscope::ColumnHeader* ColumnHeader)
{
    ResultList->SetSorted(true);
    // Header indexes count from 1 and the sort key from 0, so the third column gives key 2.
    ResultList->SetSortKey(qint16(ColumnHeader->Index() - 1));
}

void frmSearchArtistsTitles::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A button with the focus takes Enter itself; anywhere else it searches.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        else
            cmdSearch->click();
        return;
    case Qt::Key_Escape:
        // Escape closes the window through the cancel button.
        cmdCancel->click();
        return;
    default:
        // All other keys get the default handling.
        QWidget::keyPressEvent(event);
    }
}
