/*
 * Implements the catalogue window: a tab widget whose first, second and fourth tabs show a
 * RowscopeCTL list (compilations, albums, MP3 collections) and whose third shows the Platenbak
 * tree, with tool buttons to the left and a status bar below. The constructor builds and wires the
 * widgets, then Form_Load sizes them, fills them and runs each tab switch once. FillAll rebuilds
 * every list from the database and stores the counts that LayoutOfTab, ButtonsAfterFill and the
 * status text read. Each list remembers its selected 1-based row on a click or key release and
 * restores it when it gets the focus. All geometry is designed in twips and converted to pixels.
 */
#include "catalogue/frmcdlist.h"

#include "catalogue/catalogueicons.h"
#include "catalogue/cataloguequeries.h"
#include "catalogue/platenbak.h"
#include "catalogue/reports.h"
#include "platform/db/connection.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/handlers.h"
#include "platform/forms/keys.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/cataloguefile.h"
#include "shell/errormessages.h"
#include "shell/mainscreen.h"
#include "shell/uitext.h"

#include <QEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>
#include <utility>

using rowscope::RowscopeCTL;

namespace {

// Px and Twips convert between design units and pixels. RoundTwips rounds to the nearest integer
// in the current rounding mode, where a tie goes to the even neighbour.
int Px(double twips) { return forms::TwipsToPixels(twips); }
double Twips(int pixels) { return forms::PixelsToTwips(pixels); }
int RoundTwips(double twips) { return int(std::nearbyint(twips)); }

void SetTwipsGeometry(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

void SetTwipsSize(QWidget* w, double width, double height) { w->resize(Px(width), Px(height)); }

// Hands the rows to the list, which keeps copies of its own.
void FillList(RowscopeCTL* list, db::Recordset records)
{
    // The list takes shared ownership of the recordset, and Refresh then loads its rows.
    list->SetDataSource(std::make_shared<db::Recordset>(std::move(records)));
    list->Refresh();
}

int ColumnCount(RowscopeCTL* list) { return list->ColumnHeaders().Count(); }

template <size_t N>
void ApplyWidths(RowscopeCTL* list, const std::array<int, N>& widths)
{
    // Columns are 1-based. The loop stops at whichever is shorter, the width array or the list's
    // columns, so a list with fewer columns leaves the extra widths unused.
    for (int column = 1; column <= int(N) && column <= ColumnCount(list); ++column)
        list->ColumnHeaders().Item(column)->SetWidth(float(widths[column - 1]));
}

template <size_t N>
void KeepWidths(RowscopeCTL* list, std::array<int, N>& widths)
{
    // A list with fewer columns than N, such as one not yet filled, leaves the stored widths
    // untouched instead of overwriting them with part of a set.
    if (ColumnCount(list) < int(N))
        return;
    for (int column = 1; column <= int(N); ++column)
        widths[column - 1] = RoundTwips(list->ColumnHeaders().Item(column)->Width());
}

void SetHeader(RowscopeCTL* list, int column, const QString& text) { list->ColumnHeaders().Item(column)->SetText(text); }

// Sorted, by column `key`: the list sorts itself at every change of these, and a refreshed list
// that is sorted already has its rows in order, so only a change is made.
void SortByColumn(RowscopeCTL* list, qint16 key)
{
    if (list->SortKey() != key)
        list->SetSortKey(key);
    if (!list->Sorted())
        list->SetSorted(true);
}

// Design geometry, in twips.
constexpr double kListLeft = 570, kListTop = 645, kListWidth = 8025, kListHeight = 6585;
constexpr double kWindowWidth = 9105, kWindowHeight = 8400;

} // namespace

frmCDList::frmCDList(QWidget* parent) : QWidget(parent)
{
    forms::RegisterWindow(this, QStringLiteral("frmCDList"));
    setWindowTitle(QStringLiteral("Zodarer Discs"));

    CDTab = new QTabWidget(this);
    for (int tab = 0; tab < 4; ++tab)
        CDTab->addTab(new QWidget, QString());
    SetTwipsGeometry(CDTab, 60, 60, 8835, 7800);

    // The lists and the tree are children of the tab widget, not of its pages, so the page switch
    // does not show or hide them; ApplyTabLayout does.
    ColList = new RowscopeCTL(CDTab);
    SngList = new RowscopeCTL(CDTab);
    Platenbak = new QTreeWidget(CDTab);
    MP3List = new RowscopeCTL(CDTab);
    // The first column holds the hidden record number, so the whole row shows the selection,
    // and it stays marked while the focus is on the buttons beside the list.
    for (RowscopeCTL* list : {ColList, SngList, MP3List}) {
        list->SetFullRowSelect(true);
        list->SetHideSelection(false);
    }
    Platenbak->setHeaderHidden(true);
    Platenbak->setColumnCount(1);
    Platenbak->setUniformRowHeights(true);
    for (QWidget* w : {static_cast<QWidget*>(ColList), static_cast<QWidget*>(SngList), static_cast<QWidget*>(Platenbak),
                       static_cast<QWidget*>(MP3List)}) {
        SetTwipsGeometry(w, kListLeft, kListTop, kListWidth, kListHeight);
        // All four share one rectangle and are raised above the tab pages.
        w->raise();
    }
    ImgPlatenbak[ImageArtist] = CatalogueIconOf(CatalogueIcon::Artist);
    ImgPlatenbak[ImageTrack] = CatalogueIconOf(CatalogueIcon::Track);
    ImgPlatenbak[ImageDisc] = CatalogueIconOf(CatalogueIcon::Disc);
    ImgPlatenbak[ImageGroup] = CatalogueIconOf(CatalogueIcon::Group);

    TheStatusBar = new QStatusBar(this);
    TheStatusBar->setSizeGripEnabled(false);
    statusPanel_ = new QLabel(TheStatusBar);
    TheStatusBar->addWidget(statusPanel_, 1);
    SetTwipsGeometry(TheStatusBar, 636, 7320, 8025, 330);
    TheStatusBar->raise();

    cmdCancel = new QPushButton(this);
    SetTwipsGeometry(cmdCancel, 210, 2640, 390, 390);
    cmdCancel->setFocusPolicy(Qt::NoFocus);
    // The cancel button sits beneath the other widgets and never takes the focus. It is reached
    // through Escape, whose shortcut clicks it and closes the window.
    cmdCancel->lower();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, cmdCancel, &QPushButton::click);

    auto button = [this](double top, CatalogueIcon icon) {
        auto* b = new QToolButton(this);
        SetTwipsGeometry(b, 210, top, 390, 390);
        b->setIcon(CatalogueIconOf(icon));
        // The icon is 8 pixels smaller than the button, which leaves a margin around it.
        b->setIconSize(QSize(Px(390) - 8, Px(390) - 8));
        b->raise();
        return b;
    };
    cmdStartReport = button(735, CatalogueIcon::Report);
    cmdDelete = button(1215, CatalogueIcon::Delete);
    cmdInsert = button(1680, CatalogueIcon::Insert);
    cmdUpdate = button(2160, CatalogueIcon::Update);
    cmdStartReport->setToolTip(QStringLiteral("Report"));

    connect(cmdStartReport, &QToolButton::clicked, this, &frmCDList::cmdStartReport_Click);
    connect(cmdDelete, &QToolButton::clicked, this, &frmCDList::cmdDelete_Click);
    connect(cmdInsert, &QToolButton::clicked, this, &frmCDList::cmdInsert_Click);
    connect(cmdUpdate, &QToolButton::clicked, this, &frmCDList::cmdUpdate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCDList::cmdCancel_Click);
    connect(Platenbak, &QTreeWidget::itemExpanded, this, &frmCDList::Platenbak_Expand);
    // The lambda drops itemClicked's column argument, which Platenbak_NodeClick does not take.
    connect(Platenbak, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { Platenbak_NodeClick(node); });

    connect(ColList, &RowscopeCTL::Click, this, &frmCDList::ColList_Click);
    // The key arguments are passed by reference; KeyUp ignores both, and KeyDown passes the code
    // on.
    connect(ColList, &RowscopeCTL::KeyUp, this, [this](int&, int&) { ColList_KeyUp(); });
    connect(ColList, &RowscopeCTL::KeyDown, this, [this](int& code, int& shift) { ColList_KeyDown(code, shift); });
    connect(ColList, &RowscopeCTL::DblClick, this, &frmCDList::ColList_DblClick);
    connect(ColList, &RowscopeCTL::ColumnClick, this, &frmCDList::ColList_ColumnClick);
    connect(SngList, &RowscopeCTL::Click, this, &frmCDList::SngList_Click);
    connect(SngList, &RowscopeCTL::KeyUp, this, [this](int&, int&) { SngList_KeyUp(); });
    connect(SngList, &RowscopeCTL::KeyDown, this, [this](int& code, int& shift) { SngList_KeyDown(code, shift); });
    connect(SngList, &RowscopeCTL::DblClick, this, &frmCDList::SngList_DblClick);
    connect(SngList, &RowscopeCTL::ColumnClick, this, &frmCDList::SngList_ColumnClick);
    connect(MP3List, &RowscopeCTL::Click, this, &frmCDList::MP3List_Click);
    connect(MP3List, &RowscopeCTL::KeyUp, this, [this](int&, int&) { MP3List_KeyUp(); });
    connect(MP3List, &RowscopeCTL::KeyDown, this, [this](int& code, int& shift) { MP3List_KeyDown(code, shift); });
    connect(MP3List, &RowscopeCTL::DblClick, this, &frmCDList::MP3List_DblClick);
    connect(MP3List, &RowscopeCTL::ColumnClick, this, &frmCDList::MP3List_ColumnClick);
    // The filters watch the inner list views and the tab bar, which is where focus events arrive,
    // and eventFilter turns them into the GotFocus and LostFocus handlers.
    for (RowscopeCTL* list : {ColList, SngList, MP3List})
        list->ListView()->installEventFilter(this);
    CDTab->tabBar()->installEventFilter(this);

    // currentTab_ still holds the old tab when the signal fires. It is updated before CDTab_Click,
    // which receives the previous index but does not use it.
    connect(CDTab, &QTabWidget::currentChanged, this, [this](int) {
        const int previous = currentTab_;
        currentTab_ = CDTab->currentIndex();
        CDTab_Click(previous);
    });

    Form_Load();
}

void frmCDList::Form_Load()
{
    forms::FreezeDrawing(this);
    IsLoading = true;

    move(0, 0);
    SetTwipsSize(this, kWindowWidth, kWindowHeight);
    // Form_Resize sizes the tab widget from the outer size; the lists then get their design size
    // back.
    Form_Resize();
    for (QWidget* w : {static_cast<QWidget*>(ColList), static_cast<QWidget*>(SngList), static_cast<QWidget*>(Platenbak),
                       static_cast<QWidget*>(MP3List)})
        SetTwipsSize(w, kListWidth, kListHeight);

    CDTab->show();
    CDTab->setCurrentIndex(TabCompilations);
    ColList->show();
    SngList->hide();
    Platenbak->hide();
    MP3List->hide();
    setTabOrder(CDTab, ColList);
    setTabOrder(ColList, SngList);
    setTabOrder(SngList, Platenbak);
    setTabOrder(Platenbak, MP3List);
    ColListHasFocus = false;

    // The remembered rows are 1-based, and every list starts at its first row.
    ColListIndex = SngListIndex = MP3ListIndex = 1;

    const auto half = [](QWidget* w) { return RoundTwips(Twips(w->width()) / 2); };
    // Widths are in twips, and column 1 (the record number) gets 0. A list measuring 8025 twips
    // gives halves of 4012.5, which RoundTwips makes 4012.
    ColListWidths = {0, RoundTwips(Twips(ColList->width()))};
    SngListWidths = {0, half(SngList), half(SngList)};
    MP3ListWidths = {0, half(MP3List), half(MP3List)};

    // IsLoading is still set, so SaveColumnWidths does nothing and FillAll applies the widths just
    // set.
    FillAll();

    // Every change of the current tab runs the tab switch, as a user's click would; the first
    // one ends the freeze above.
    CDTab->setTabText(TabCompilations, UIText("VerzamelCDs"));
    CDTab->setCurrentIndex(TabAlbums);
    CDTab->setTabText(TabAlbums, UIText("EnkelCDs"));
    CDTab->setCurrentIndex(TabRecords);
    CDTab->setTabText(TabRecords, UIText("Platenbak"));
    CDTab->setCurrentIndex(TabMP3Collections);
    CDTab->setTabText(TabMP3Collections, UIText("MP3Collections"));
    CDTab->setCurrentIndex(TabCompilations);

    cmdDelete->setToolTip(UIText("TTDeleteCD"));
    cmdInsert->setToolTip(UIText("TTInsertCD"));
    cmdUpdate->setToolTip(UIText("TTUpdateCD"));

    IsLoading = false;
    forms::ReleaseDrawing();
}

// ---- Rebuild -------------------------------------------------------------------------------

void frmCDList::RefreshLists() { FillAll(); }

void frmCDList::FillAll()
{
    // The hourglass goes on the main screen when there is one, else on this window's top level.
    QWidget* main = TheMainScreen() ? static_cast<QWidget*>(TheMainScreen()) : window();
    forms::SetMousePointer(main, forms::vbHourglass);
    try {
        db::Connection& connection = DbConnection();
        listedAt_ = connection.OthersWriteMark();
        // Widths the user has dragged are kept before the refill rebuilds the columns.
        SaveColumnWidths();

        FillList(ColList, OpenCompilationList(connection));
        ApplyWidths(ColList, ColListWidths);
        SetHeader(ColList, 2, UIText("Titel"));
        // Sort keys are zero-based, so key 1 is the second column: Titel here, Artiest for albums,
        // Map for collections.
        SortByColumn(ColList, 1);
        NumCompilations = ColList->ListItems().Count();
        ColList->SetEnabled(NumCompilations != 0);

        FillList(SngList, OpenAlbumList(connection));
        ApplyWidths(SngList, SngListWidths);
        SetHeader(SngList, 2, UIText("Artiest"));
        SetHeader(SngList, 3, UIText("Titel"));
        SortByColumn(SngList, 1);
        NumAlbums = SngList->ListItems().Count();
        SngList->SetEnabled(NumAlbums != 0);

        // The record tab has no list, so the track count is read only for its status text.
        NumTracks = CountTracks(connection);

        BuildTreeGroups();

        FillList(MP3List, OpenCollectionList(connection));
        ApplyWidths(MP3List, MP3ListWidths);
        SetHeader(MP3List, 2, UIText("Map"));
        SetHeader(MP3List, 3, UIText("Titel"));
        SortByColumn(MP3List, 1);
        NumMP3Collections = MP3List->ListItems().Count();
        MP3List->SetEnabled(NumMP3Collections != 0);

        // A list that has just got its first rows shows them at once, and its Edit button then
        // has a row to open; an emptied list is hidden by the next tab switch.
        const TabLayout layout = LayoutOfTab(currentTab_, Counts());
        // Only lists the layout would show are shown here; none is hidden.
        for (const auto& [list, shown] : {std::pair{ColList, layout.colListShown},
                                          std::pair{SngList, layout.sngListShown},
                                          std::pair{MP3List, layout.mp3ListShown}})
            if (shown)
                list->show();

        // Uses the fill rule rather than LayoutOfTab's, so the report button also follows the row
        // count.
        const ButtonStates buttons = ButtonsAfterFill(currentTab_, Counts());
        cmdDelete->setEnabled(buttons.deleteEnabled);
        cmdUpdate->setEnabled(buttons.updateEnabled);
        cmdStartReport->setEnabled(buttons.reportEnabled);
        SetStatusText(currentTab_);
    } catch (const db::DbError& e) {
        forms::SetMousePointer(main, forms::vbDefault);
        // A catalogue that did not open was reported by the start-up; the lists stay empty quietly.
        if (!DbConnection().IsOpen()) {
            forms::ReleaseDrawing();
            return;
        }
        dialogs::MsgBox(UIText("UFL"), dialogs::Icon::Critical, dialogs::Buttons::OK, UIText("MsgSysErr"));
        // Unless ReportLockWaitEnded handles the error, the error number and description follow,
        // then the connection's own errors.
        if (!ReportLockWaitEnded(e)) {
            dialogs::MsgBox(NumberDashText(e.number(), e.description()));
            ShowAdoErrors(DbConnection());
        }
        forms::ReleaseDrawing();
        return;
    }
    // Reached only on success; the error path restores the pointer itself before its messages.
    forms::SetMousePointer(main, forms::vbDefault);
}

void frmCDList::SaveColumnWidths()
{
    // While the window loads, the stored widths are the design values and the lists are not filled
    // yet.
    if (IsLoading)
        return;
    KeepWidths(ColList, ColListWidths);
    KeepWidths(SngList, SngListWidths);
    KeepWidths(MP3List, MP3ListWidths);
}

CatalogueCounts frmCDList::Counts() const
{
    CatalogueCounts counts;
    counts.compilations = NumCompilations;
    counts.albums = NumAlbums;
    counts.collections = NumMP3Collections;
    counts.tracks = NumTracks;
    return counts;
}

QString frmCDList::StatusText() const { return statusPanel_->text(); }
void frmCDList::SetStatusText(int tab) { statusPanel_->setText(TabStatusText(tab, Counts())); }

// ---- Tabs, layout, focus ---------------------------------------------------------------------

void frmCDList::ApplyTabLayout(int tab)
{
    // Each visibility and enabled state comes from LayoutOfTab for the current counts, and then
    // the status text follows the tab.
    const TabLayout layout = LayoutOfTab(tab, Counts());
    ColList->setVisible(layout.colListShown);
    SngList->setVisible(layout.sngListShown);
    Platenbak->setVisible(layout.platenbakShown);
    MP3List->setVisible(layout.mp3ListShown);
    cmdDelete->setVisible(layout.deleteShown);
    cmdInsert->setVisible(layout.insertShown);
    cmdUpdate->setVisible(layout.updateShown);
    cmdDelete->setEnabled(layout.enabled.deleteEnabled);
    cmdUpdate->setEnabled(layout.enabled.updateEnabled);
    cmdStartReport->setEnabled(layout.enabled.reportEnabled);
    SetStatusText(tab);
}

void frmCDList::CDTab_Click(int)
{
    forms::FreezeDrawing(this);
    ApplyTabLayout(CDTab->currentIndex());
    // DoEvents processes pending input before the focus is placed.
    forms::DoEvents();
    // Input handled meanwhile may have picked another tab: the focus follows the current one.
    FocusCurrentList();
    forms::ReleaseDrawing();
}

void frmCDList::CDTab_GotFocus() { ApplyTabLayout(CDTab->currentIndex()); }

bool frmCDList::MoveFocusTo(QWidget* target)
{
    // A widget with a focus proxy hands the focus to it, so the proxy is the one that must be
    // enabled.
    const QWidget* taker = target->focusProxy() ? target->focusProxy() : target;
    // Returns false without moving the focus when the window or the target is hidden, for example
    // a list an empty count keeps hidden.
    if (!isVisible() || !target->isVisible() || !taker->isEnabled())
        return false;
    target->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmCDList::FocusCurrentList()
{
    switch (CDTab->currentIndex()) {
    case TabCompilations:
        if (NumCompilations != 0)
            MoveFocusTo(ColList);
        break;
    case TabAlbums:
        if (NumAlbums != 0)
            MoveFocusTo(SngList);
        break;
    case TabRecords: MoveFocusTo(Platenbak); break;
    case TabMP3Collections:
        if (NumMP3Collections != 0)
            MoveFocusTo(MP3List);
        break;
    }
}

void frmCDList::Form_Activate()
{
    // The compilation list keeps its current row instead of jumping back to the remembered one.
    if (CDTab->currentIndex() == TabCompilations && ColListHasFocus)
        return; // the list keeps its focus and its current row
    FocusCurrentList();
}

void frmCDList::Form_Resize()
{
    SaveColumnWidths();
    // The top is read before anything is resized; all lists share ColList's top.
    const double listTop = Twips(ColList->y());
    const QSize outer = OuterSize();
    // For example, an outer size of 9105 by 8400 twips gives a tab widget of 8953 by 8220 and
    // lists of 7953 by 6320. The tab width never drops below 8000 twips, and no size below 0.
    double w = std::nearbyint(Twips(outer.width()) - 152);
    if (w < 8000)
        w = 8000;
    double h = std::nearbyint(Twips(outer.height()) - 180);
    if (h < 0)
        h = 0;
    SetTwipsSize(CDTab, w, h);
    const double listWidth = std::max(0.0, w - 1000);
    const double listHeight = std::max(0.0, h - 1900);
    for (QWidget* list : {static_cast<QWidget*>(ColList), static_cast<QWidget*>(SngList), static_cast<QWidget*>(Platenbak),
                          static_cast<QWidget*>(MP3List)})
        SetTwipsSize(list, listWidth, listHeight);
    // The bar width follows the tab widget's actual width, read back from pixels.
    const double barWidth = std::max(0.0, Twips(CDTab->width()) - 1000);
    const double barTop = std::max(0.0, listTop + listHeight + 720);
    TheStatusBar->setGeometry(TheStatusBar->x(), Px(barTop), Px(barWidth), TheStatusBar->height());
    // Stored widths are applied only when a list has its full set of columns, that is after a
    // fill.
    if (ColumnCount(ColList) == 2)
        ApplyWidths(ColList, ColListWidths);
    if (ColumnCount(SngList) == 3)
        ApplyWidths(SngList, SngListWidths);
    if (ColumnCount(MP3List) == 3)
        ApplyWidths(MP3List, MP3ListWidths);
}

QSize frmCDList::OuterSize() const
{
    // In an MDI area the sub-window's frame is the outer size; otherwise the window's own size is.
    if (const auto* sub = qobject_cast<const QMdiSubWindow*>(parentWidget()))
        return sub->size();
    return size();
}

void frmCDList::resizeEvent(QResizeEvent*)
{
    Form_Resize();
}

void frmCDList::changeEvent(QEvent* event)
{
    // This handles top-level activation only; a hosted window learns of activation through the
    // sub-window hook set up in showEvent.
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow())
        Form_Activate();
    QWidget::changeEvent(event);
}

void frmCDList::showEvent(QShowEvent* event)
{
    // Hosted in the main window, the sub-window is the window's frame: it takes the outer size
    // at the top left corner, and tells when this window becomes the active one.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !subWindowHooked_) {
        // The flag makes the sub-window get placed and connected only once, however often the
        // window is shown.
        subWindowHooked_ = true;
        // The frame is placed at the top left only when forms::PlaceableFrame says it may be.
        if (forms::PlaceableFrame(this))
            sub->setGeometry(0, 0, Px(kWindowWidth), Px(kWindowHeight));
        // The sub-window puts the focus back on its last focused child once it is active: the
        // activation rule runs after that.
        connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
            if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
                QMetaObject::invokeMethod(this, &frmCDList::Form_Activate, Qt::QueuedConnection);
        });
        // Showing the sub-window may already have made it the active one.
        if (sub->windowState() & Qt::WindowActive)
            QMetaObject::invokeMethod(this, &frmCDList::Form_Activate, Qt::QueuedConnection);
    }
    QWidget::showEvent(event);
}

bool frmCDList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == ColList->ListView())
            ColList_GotFocus();
        else if (watched == SngList->ListView())
            SngList_GotFocus();
        else if (watched == MP3List->ListView())
            MP3List_GotFocus();
        else if (watched == CDTab->tabBar())
            CDTab_GotFocus();
    } else if (event->type() == QEvent::FocusOut && watched == ColList->ListView()) {
        ColList_LostFocus();
    }
    // Nothing is consumed: every event goes on to the watched widget.
    return QWidget::eventFilter(watched, event);
}

// ---- Remembered rows -------------------------------------------------------------------------

void frmCDList::RememberSelection(RowscopeCTL* list, int& index)
{
    // When no item is selected, the remembered index stays as it was.
    if (const rowscope::ListItem* selected = list->SelectedItem())
        index = selected->Index();
}

void frmCDList::RestoreListSelection(short ListNo)
{
    RowscopeCTL* list = nullptr;
    int* index = nullptr;
    int count = 0;
    switch (ListNo) {
    // List numbers 1, 2 and 3 pick the compilation, album and MP3 lists; any other number does
    // nothing.
    case 1: list = ColList, index = &ColListIndex, count = NumCompilations; break;
    case 2: list = SngList, index = &SngListIndex, count = NumAlbums; break;
    case 3: list = MP3List, index = &MP3ListIndex, count = NumMP3Collections; break;
    default: return;
    }
    // A rebuild that failed half-way may have left fewer rows than the last count.
    count = std::min(count, list->ListItems().Count());
    if (count == 0)
        return;
    const auto select = [list](int position) {
        rowscope::ListItem* item = list->ListItems().Item(position);
        list->SetSelectedItem(item);
        item->EnsureVisible();
    };
    // For example, a remembered row 7 in a list now holding 5 rows selects row 5 and stores 5. An
    // index below 1 selects nothing.
    if (*index > count) {
        select(count);
        *index = count;
    } else if (*index >= 1) {
        select(*index);
    }
}

void frmCDList::ColList_Click()
{
    if (ColList->Enabled())
        RememberSelection(ColList, ColListIndex);
}
void frmCDList::SngList_Click()
{
    if (SngList->Enabled())
        RememberSelection(SngList, SngListIndex);
}
void frmCDList::MP3List_Click()
{
    if (MP3List->Enabled())
        RememberSelection(MP3List, MP3ListIndex);
}
void frmCDList::ColList_KeyUp() { RememberSelection(ColList, ColListIndex); }
void frmCDList::SngList_KeyUp() { RememberSelection(SngList, SngListIndex); }
void frmCDList::MP3List_KeyUp() { RememberSelection(MP3List, MP3ListIndex); }

void frmCDList::ColList_GotFocus()
{
    // The flag is cleared on focus-out, so the remembered row is restored only once each time the
    // focus enters the list.
    if (!ColList->Enabled() || ColListHasFocus)
        return;
    RestoreListSelection(1);
    ColListHasFocus = true;
}
void frmCDList::ColList_LostFocus() { ColListHasFocus = false; }
void frmCDList::SngList_GotFocus()
{
    if (SngList->Enabled())
        RestoreListSelection(2);
}
void frmCDList::MP3List_GotFocus()
{
    if (MP3List->Enabled())
        RestoreListSelection(3);
}

// ---- Keys, double-clicks, header clicks --------------------------------------------------------

void frmCDList::ListKeyDown(int KeyCode, void (frmCDList::*deleteOp)(), void (frmCDList::*updateOp)(),
                            void (frmCDList::*insertOp)())
{
    switch (KeyCode) {
    // Delete deletes, Return opens the editor and Insert adds a record; any other key and the
    // shift state are ignored.
    case forms::key::Delete: (this->*deleteOp)(); break;
    case forms::key::Return: (this->*updateOp)(); break;
    case forms::key::Insert: (this->*insertOp)(); break;
    }
}

void frmCDList::ColList_KeyDown(int& KeyCode, int)
{
    // Compilations and albums are both deleted through DeleteCD.
    ListKeyDown(KeyCode, &frmCDList::DeleteCD, &frmCDList::UpdateCompilation, &frmCDList::InsertCompilation);
}
void frmCDList::SngList_KeyDown(int& KeyCode, int)
{
    ListKeyDown(KeyCode, &frmCDList::DeleteCD, &frmCDList::UpdateAlbum, &frmCDList::InsertAlbum);
}
void frmCDList::MP3List_KeyDown(int& KeyCode, int)
{
    ListKeyDown(KeyCode, &frmCDList::DeleteMP3Collection, &frmCDList::UpdateMP3Collection,
                &frmCDList::InsertMP3Collection);
}

void frmCDList::ColList_DblClick()
{
    if (ColList->Enabled())
        UpdateCompilation();
}
void frmCDList::SngList_DblClick()
{
    if (SngList->Enabled())
        UpdateAlbum();
}
void frmCDList::MP3List_DblClick()
{
    if (MP3List->Enabled())
        UpdateMP3Collection();
}

void frmCDList::ColList_ColumnClick(rowscope::ColumnHeader*)
{
    // The compilations stay sorted by title; a click on its header reverses the direction.
    ColList->SetSorted(true);
    // Whichever header is clicked, the key is always 1, the title column.
    ColList->SetSortKey(1);
}
void frmCDList::SngList_ColumnClick(rowscope::ColumnHeader* ColumnHeader)
{
    SngList->SetSorted(true);
    // The header index is 1-based and the sort key zero-based, so a click on column 3 (Titel)
    // sorts by key 2.
    SngList->SetSortKey(qint16(ColumnHeader->Index() - 1));
}
void frmCDList::MP3List_ColumnClick(rowscope::ColumnHeader* ColumnHeader)
{
    MP3List->SetSorted(true);
    MP3List->SetSortKey(qint16(ColumnHeader->Index() - 1));
}

// ---- Buttons ---------------------------------------------------------------------------------

void frmCDList::cmdStartReport_Click() { ShowCatalogueReport(CDTab->currentIndex(), this); }

void frmCDList::cmdDelete_Click()
{
    // Every tab other than the MP3 tab deletes through DeleteCD, including the record tab.
    if (CDTab->currentIndex() == TabMP3Collections)
        DeleteMP3Collection();
    else
        DeleteCD();
}

void frmCDList::cmdInsert_Click()
{
    // On the record tab nothing happens.
    switch (CDTab->currentIndex()) {
    case TabCompilations: InsertCompilation(); break;
    case TabAlbums: InsertAlbum(); break;
    case TabMP3Collections: InsertMP3Collection(); break;
    }
}

void frmCDList::cmdUpdate_Click()
{
    switch (CDTab->currentIndex()) {
    case TabCompilations: UpdateCompilation(); break;
    case TabAlbums: UpdateAlbum(); break;
    case TabMP3Collections: UpdateMP3Collection(); break;
    }
}

void frmCDList::cmdCancel_Click()
{
    // When the window is hosted, the sub-window is closed so that its frame goes as well.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}
