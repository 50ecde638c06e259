/*
 * The shared base of the title editor windows: it builds the header fields, a tab per disc, the
 * eleven-button disc toolbar and a hidden Cancel button, then loads on first show through
 * Form_Load in mode "I" (new title) or "U" (stored title `cdId_`). The disc editor `disk_` shows
 * the disc of the selected tab, and its focus and key signals drive the toolbar and the disc
 * commands. Every tab switch, disc addition and closing with "Yes" goes through SaveCdTitle, which
 * writes the header row and the shown disc in one transaction. A failed save sets SaveFailed_, and
 * the caller then keeps the old tab, disc or open window. Subclasses supply the header fields, the
 * header load, the checks, the row write and the window's left position.
 */
#include "discentry/cdtitleeditor.h"

#include "disccontrols/disk.h"
#include "disccontrols/genres.h"
#include "platform/catalogue/cataloguerules.h"
#include "platform/catalogue/loadedtitle.h"
#include "platform/db/connection.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/dropdown.h"
#include "platform/forms/handlers.h"
#include "platform/forms/keys.h"
#include "platform/forms/screen.h"
#include "platform/forms/wholetext.h"
#include "platform/forms/windowregistry.h"
#include "shell/cataloguefile.h"
#include "shell/purgeunreferenced.h"
#include "shell/errormessages.h"
#include "shell/mainscreen.h"
#include "shell/uitext.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Builds "number-description ( item - track)": error number 12 with description "Locked" at item
// 2, track 5 gives "12-Locked ( 2 - 5)".
QString FocusErrorText(const db::DbError& e, int item, int track)
{
    return QStringLiteral("%1-%2 ( %3 - %4)").arg(e.number()).arg(e.description()).arg(item).arg(track);
}

// The icon of toolbar button `button`, which must be 1 to 11 as the constructor's loop passes: the
// theme icon, or the style's standard pixmap where the theme lacks it. The table's order is the
// order of the tooltips in SetCaptions.
QIcon ToolbarIcon(int button, const QStyle* style)
{
    struct Picture {
        const char* theme;
        QStyle::StandardPixmap fallback;
    };
    static const Picture pictures[] = {
        {"media-optical", QStyle::SP_DriveCDIcon},        {"edit-delete", QStyle::SP_TrashIcon},
        {"document-save", QStyle::SP_DialogSaveButton},   {"list-add", QStyle::SP_FileDialogNewFolder},
        {"list-remove", QStyle::SP_DialogDiscardButton},  {"go-top", QStyle::SP_MediaSkipBackward},
        {"go-bottom", QStyle::SP_MediaSkipForward},       {"go-next", QStyle::SP_ArrowRight},
        {"go-previous", QStyle::SP_ArrowLeft},            {"go-down", QStyle::SP_ArrowDown},
        {"go-up", QStyle::SP_ArrowUp},
    };
    const Picture& p = pictures[button - 1];
    return QIcon::fromTheme(QLatin1String(p.theme), style->standardIcon(p.fallback));
}

} // namespace

// The editor takes `disk` as a child (setParent below), so Qt deletes the disc editor with the
// window; WA_DeleteOnClose deletes the window itself once it is closed.
CdTitleEditor::CdTitleEditor(rondel::DiskBase* disk, const QString& windowName, QWidget* parent)
    : QWidget(parent), disk_(disk)
{
    setAttribute(Qt::WA_DeleteOnClose);
    forms::RegisterWindow(this, windowName);
    lblTitle = new QLabel(this);
    txtTitel = new QLineEdit(this);
    txtTitel->setObjectName(QStringLiteral("txtTitel"));
    lblGenre = new QLabel(this);
    Genre = new QComboBox(this);
    Genre->setObjectName(QStringLiteral("Genre"));
    // Editable, so a genre outside the built-in list can be typed; NoInsert keeps such a typed
    // genre out of the item list when Enter is pressed.
    Genre->setEditable(true);
    Genre->setInsertPolicy(QComboBox::NoInsert);
    Genre->setCompleter(nullptr); // a typed genre is the text as typed
    forms::WidenDropDownList(Genre);
    lblYear = new QLabel(this);
    txtYear = new QLineEdit(this);
    txtYear->setObjectName(QStringLiteral("txtYear"));
    lblTitle->setBuddy(txtTitel);
    lblGenre->setBuddy(Genre);
    lblYear->setBuddy(txtYear);
    for (QLineEdit* box : {txtTitel, Genre->lineEdit(), txtYear})
        forms::KeepWholeText(box);

    DiscPage = new QFrame(this);
    DiscPage->setFrameShape(QFrame::StyledPanel);
    // DiscChanged reaches DiscsTab_currentChanged, which pairs the new tab with the one shown
    // before it.
    DiscsTab = new DiscTabBar(this);
    DiscsTab->setObjectName(QStringLiteral("DiscsTab"));
    DiscsTab->setExpanding(false);
    DiscsTab->setDrawBase(false);
    connect(DiscsTab, &DiscTabBar::DiscChanged, this, &CdTitleEditor::DiscsTab_currentChanged);

    TheDiskToolbar = new QToolBar(this);
    TheDiskToolbar->setObjectName(QStringLiteral("TheDiskToolbar"));
    TheDiskToolbar->setOrientation(Qt::Vertical);
    TheDiskToolbar->setIconSize(QSize(16, 16));
    // Button k triggers TheDiskToolbar_ButtonClick(k) and is stored at index k - 1 of
    // ToolbarButtons, the indexing that Form_Load, SetCaptions and the focus handlers rely on.
    for (int k = 1; k <= 11; ++k) {
        QAction* button = TheDiskToolbar->addAction(ToolbarIcon(k, style()), QString());
        connect(button, &QAction::triggered, this, [this, k] { TheDiskToolbar_ButtonClick(k); });
        ToolbarButtons << button;
        // The keystrokes the buttons send are meant for the field that has the focus.
        if (QWidget* w = TheDiskToolbar->widgetForAction(button))
            w->setFocusPolicy(Qt::NoFocus);
    }

    disk_->setParent(this);
    disk_->setObjectName(QStringLiteral("TheDisk"));
    connect(disk_, &rondel::DiskBase::GotFocus, this, &CdTitleEditor::TheDisk_GotFocus);
    connect(disk_, &rondel::DiskBase::LostFocus, this, &CdTitleEditor::TheDisk_LostFocus);
    // A keyboard action in the disc editor runs with this window's drawing frozen, and the freeze
    // is released once the action is over.
    connect(disk_, &rondel::DiskBase::BeforeKeyboardAction, this, [this] { forms::FreezeDrawing(this); });
    connect(disk_, &rondel::DiskBase::AfterKeyboardAction, this, [] { forms::ReleaseDrawing(); });
    // Tab past the last row of the list wraps to the first header field, and Shift+Tab before the
    // first row goes back to the year field.
    connect(disk_, &rondel::DiskBase::TabbedAtEndOfList, this, [this] { HeaderFields().front()->setFocus(); });
    connect(disk_, &rondel::DiskBase::ShiftTabbedAtStartOfList, this, [this] { txtYear->setFocus(); });
    // Ctrl+S, Shift+Insert and Shift+End in the list do what the same keys do in the header (see
    // HandleHeaderKey): save, add a disc, delete the disc.
    connect(disk_, &rondel::DiskBase::CtrlSPressedAtList, this, &CdTitleEditor::SaveAtUserRequest);
    connect(disk_, &rondel::DiskBase::ShiftInsPressedAtList, this, &CdTitleEditor::AddDisc);
    connect(disk_, &rondel::DiskBase::ShiftEndPressedAtList, this, &CdTitleEditor::DeleteDiscCommand);

    // Esc presses it; it lies under the disc editor and is not seen.
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // One pixel at the window's corner, never focused and lowered beneath the other children:
    // keyPressEvent clicks it on Esc.
    cmdCancel->setGeometry(0, 0, 1, 1);
    cmdCancel->setFocusPolicy(Qt::NoFocus);
    cmdCancel->lower();
    connect(cmdCancel, &QPushButton::clicked, this, &CdTitleEditor::cmdCancel_Click);
}

// A window destroyed while it still holds the drawing freeze releases it, so drawing does not stay
// frozen after the window is gone.
CdTitleEditor::~CdTitleEditor()
{
    if (forms::FrozenWindow() == this)
        forms::ReleaseDrawing();
}

// Runs only on the first show. HeaderFields is pure virtual, so the filters can only be installed
// once construction is over, and never from the base constructor.
void CdTitleEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        for (QWidget* field : HeaderFields())
            field->installEventFilter(this);
        Form_Load();
    }
}

void CdTitleEditor::SetDesignSize(int width, int height)
{
    // Kept in pixels for sizeHint and for PlaceWindow's frame size.
    designSize_ = QSize(forms::TwipsToPixels(width), forms::TwipsToPixels(height));
    resize(designSize_);
}

void CdTitleEditor::PlaceTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(forms::TwipsToPixels(left), forms::TwipsToPixels(top), forms::TwipsToPixels(width),
                        forms::TwipsToPixels(height));
}

// All arguments are in twips. The strip is 375 twips high, and the page starts on the first pixel
// row below the tab bar, with the bar's x and width, ending where tabTop + tabHeight does.
void CdTitleEditor::PlaceDiscArea(int tabLeft, int tabTop, int tabWidth, int tabHeight)
{
    // The tabs take the strip above the page, as high as the page's own top edge allows.
    constexpr int stripHeight = 375;
    PlaceTwips(DiscsTab, tabLeft, tabTop, tabWidth, stripHeight);
    // geometry().bottom() is y + height - 1, so the + 1 is the first row under the tabs.
    const int pageTop = DiscsTab->geometry().bottom() + 1;
    DiscPage->setGeometry(DiscsTab->x(), pageTop, DiscsTab->width(),
                          forms::TwipsToPixels(tabTop + tabHeight) - pageTop);
    // Lowered, so the toolbar and the disc editor placed over the page stay in front of it.
    DiscPage->lower();
}

void CdTitleEditor::PlaceToolbar(int left, int top, int width, int height)
{
    PlaceTwips(TheDiskToolbar, left, top, width, height);
    // Every one of the eleven buttons stays in view, whatever the style's button size.
    TheDiskToolbar->resize(TheDiskToolbar->width(),
                           std::max(TheDiskToolbar->height(), TheDiskToolbar->sizeHint().height()));
}

void CdTitleEditor::PlaceLabel(QLabel* label, QWidget* field, int width)
{
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Right-aligned and ending 6 pixels before the field: a field at x 200 with width 80 gives a
    // label from x 114 to 193.
    label->setGeometry(field->x() - width - 6, field->y(), width, field->height());
}

CdTitleHeader CdTitleEditor::FieldsHeader() const
{
    // Only title, genre and year come from the fields; the artist stays empty here.
    CdTitleHeader header;
    header.title = txtTitel->text();
    header.genre = Genre->currentText();
    header.year = txtYear->text();
    return header;
}

void CdTitleEditor::FreezeMain()
{
    // With no main screen, the editor's own top-level window is frozen instead.
    forms::FreezeDrawing(TheMainScreen() ? static_cast<QWidget*>(TheMainScreen()) : window());
}

// Does nothing without the main screen or a frame to place. The outer size adds the frame's border
// (frame size minus inner size) to the design size. The main window is resized only when
// MainWindowSizeFor asks for another size, and the frame sits at the top edge with x = round(main
// width × LeftFactor()): a main width of 1200 and a factor of 0.25 put it at 300.
void CdTitleEditor::PlaceWindow()
{
    MainScreen* main = TheMainScreen();
    QWidget* frame = forms::PlaceableFrame(this);
    if (!main || !frame)
        return;
    // The window at its design size, with the frame the main window's area puts around it.
    const QSize outer = designSize_ + (frame->size() - size());
    const QSize wanted = MainWindowSizeFor(main->size(), outer);
    if (wanted != main->size())
        main->resize(wanted);
    frame->resize(outer);
    frame->move(int(std::nearbyint(main->width() * LeftFactor())), 0);
}

// shownTab_ is reset with the tabs, so the next DiscChanged compares against the tab SetDiscs
// selected and not against one from the old tab list.
void CdTitleEditor::SetTabs(std::vector<int> discNumbers)
{
    DiscsTab->SetDiscs(std::move(discNumbers));
    shownTab_ = DiscsTab->CurrentDisc();
}

void CdTitleEditor::Form_Load()
{
    // Every flag starts cleared, and this also holds when DeleteDisc reloads the window, which is
    // why DeleteDisc sets DeletingDisc again afterwards.
    ListHasFocus_ = false;
    FocusSaved = false;
    SkipSaveQuestion = false;
    RevertingTab = false;
    DeletingDisc = false;
    try {
        PlaceWindow();
        // Buttons 4, 5 and 11 only act on the list, so they stay off until the list gets the focus
        // (TheDisk_GotFocus).
        for (int k : {4, 5, 11})
            ToolbarButtons[k - 1]->setEnabled(false);
        disk_->setLngCode(LanguageCode());
        // Mode "I" is a new title: no saved header, so every typed field counts as a change, and a
        // single tab for disc 1.
        if (mode_ == QLatin1String("I")) {
            ClearSavedHeader();
            disk_->setConnection(&DbConnection());
            SetTabs({1});
            disk_->setDiskNo(1);
            disk_->Refresh();
        } else if (mode_ != QLatin1String("U")) {
            dialogs::MsgBox(UIText("MsgModeFalse"), dialogs::Icon::Critical, dialogs::Buttons::OK, UIText("MsgSysErr"));
            UnloadSelf();
            return;
        } else if (cdId_ < 1) {
            dialogs::MsgBox(UIText("MsgInitFalse"), dialogs::Icon::Critical, dialogs::Buttons::OK, UIText("MsgSysErr"));
            UnloadSelf();
            return;
        } else {
            CdTitleHeader header;
            if (!LoadHeader(DbConnection(), &header))
                throw db::NoCurrentRecordError(); // a title whose header query finds no row
            ShowHeader(header);
            std::vector<int> discs = StoredDiscNumbers(DbConnection(), cdId_);
            // Discs numbered only where no editor can show them: an empty first disc to start on.
            if (discs.empty())
                discs = {1};
            SetTabs(std::move(discs));
            // The first tab's disc is shown, and its load fills the header (ShowLoadedHeader).
            ShowDisc(DiscsTab->DiscNumber(0));
        }
        Genre->clear();
        Genre->addItems(rondel::BuiltInGenres(LanguageCode()));
        // The edit text is set after the items are replaced, so the field shows the loaded genre
        // and not what the item change left in it.
        Genre->setEditText(SavedGenre_);
        SetCaptions();
    } catch (const db::DbError& e) {
        // ReportLockWaitEnded handles the error that ends a wait on another program; any other
        // database error is shown with its number and description.
        if (!ReportLockWaitEnded(e))
            dialogs::MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description(), dialogs::Icon::Critical,
                            dialogs::Buttons::OK, UIText("MsgSysErr"));
    }
}

void CdTitleEditor::ShowHeader(const CdTitleHeader& header)
{
    // The shown values become the baseline that HeaderChanged and ListedHeaderChanged compare the
    // fields against.
    SavedTitle_ = header.title;
    SavedGenre_ = header.genre;
    SavedYear_ = header.year;
    // A field that already shows its text keeps its cursor.
    if (txtTitel->text() != SavedTitle_)
        txtTitel->setText(SavedTitle_);
    if (Genre->currentText() != SavedGenre_)
        Genre->setEditText(SavedGenre_);
    if (txtYear->text() != SavedYear_)
        txtYear->setText(SavedYear_);
}

void CdTitleEditor::ShowLoadedHeader()
{
    // The header comes from the read the save compares against: a header read apart from it
    // would let a later save write back what another program changed in between, unasked.
    const LoadedTitle& loaded = disk_->LoadedDisc();
    if (loaded.Id() != cdId_ || !loaded.Found())
        return; // a failed load shows nothing new, and the save refuses
    auto text = [&](LoadedTitle::Field field) {
        // A null column becomes an empty string, so an empty field compares equal to a title
        // stored without that value.
        const QVariant value = loaded.Stored(field);
        return value.isNull() ? QString() : value.toString();
    };
    CdTitleHeader header;
    header.artist = text(LoadedTitle::Field::Artist);
    header.title = text(LoadedTitle::Field::Name);
    header.genre = text(LoadedTitle::Field::Genre);
    header.year = text(LoadedTitle::Field::HitYear);
    ShowHeader(header);
}

void CdTitleEditor::SetCaptions()
{
    lblTitle->setText(UIText("Titel") + QLatin1Char(':'));
    lblGenre->setText(UIText("Genre") + QLatin1Char(':'));
    lblYear->setText(UIText("HitYear") + QLatin1Char(':'));
    // Tooltips in button order 1 to 11, matching the icon table in ToolbarIcon.
    const char* tips[] = {"TTInsertCD",   "TTDeleteCD",  "TTSave",      "TTInsertTrack", "TTDeleteTrack", "TTFirstTrack",
                          "TTLastTrack", "TTNextField", "TTPrevField", "TTNextTrack",   "TTPrevTrack"};
    for (int k = 0; k < 11; ++k)
        ToolbarButtons[k]->setToolTip(UIText(tips[k]));
}

bool CdTitleEditor::HeaderChanged() const
{
    // True when any of the three fields differs from its baseline; subclasses extend this with
    // their own fields.
    return SavedYear_ != txtYear->text() || SavedGenre_ != Genre->currentText() || SavedTitle_ != txtTitel->text();
}

// Only the title counts here, so a change of genre or year alone does not refresh the catalogue
// lists.
bool CdTitleEditor::ListedHeaderChanged() const { return SavedTitle_ != txtTitel->text(); }

void CdTitleEditor::KeepSavedHeader()
{
    SavedTitle_ = txtTitel->text();
    SavedGenre_ = Genre->currentText();
    SavedYear_ = txtYear->text();
}

void CdTitleEditor::ClearSavedHeader()
{
    SavedTitle_.clear();
    SavedGenre_.clear();
    SavedYear_.clear();
}

void CdTitleEditor::ShowDisc(int discNumber)
{
    // Id, disc number and connection are set before Refresh, which loads with them; the header is
    // then read from that same load.
    disk_->setCdId(cdId_);
    disk_->setDiskNo(discNumber);
    disk_->setConnection(&DbConnection());
    disk_->Refresh();
    ShowLoadedHeader();
}

// Takes the list's focus position only while the list has the focus; otherwise FocusSaved is
// cleared, so the next RestoreDiscFocus does nothing. The event processing before each read lets
// the disc editor handle what is still queued.
void CdTitleEditor::RememberDiscFocus()
{
    if (ListHasFocus_) {
        forms::DoEvents();
        SavedFocusItem = disk_->FocusAtItem();
        forms::DoEvents();
        SavedFocusTrack = disk_->FocusAtTrack();
        forms::DoEvents();
        FocusSaved = true;
    } else {
        FocusSaved = false;
    }
}

void CdTitleEditor::RestoreDiscFocus()
{
    // A saved position is restored at most once.
    if (!FocusSaved)
        return;
    FocusSaved = false;
    // Both positions are at least 1: a saved track 0 and item 0 come back as track 1, item 1.
    SavedFocusTrack = std::max(SavedFocusTrack, 1);
    SavedFocusItem = std::max<qint16>(SavedFocusItem, 1);
    disk_->setFocusAtTrack(SavedFocusTrack);
    forms::DoEvents();
    disk_->setFocusAtItem(SavedFocusItem);
    forms::DoEvents();
}

void CdTitleEditor::ReassertWindow()
{
    // The editor stays the active window in front of the catalogue window it just refreshed.
    ActivateWindow(this);
}

void CdTitleEditor::PurgeThenRefresh(bool listsChanged)
{
    // Purged first, so that the rebuilt lists and counts leave out what the change left unused.
    PurgeUnreferenced(DbConnection());
    // The lists are rebuilt only when the change touches them, and the window is made active again
    // only when RefreshCatalogueLists reports that it refreshed.
    if (listsChanged && RefreshCatalogueLists()) {
        ReassertWindow();
        forms::DoEvents();
    }
}

void CdTitleEditor::UnloadSelf()
{
    // The closing gives no save question. It is queued, so the window closes after Form_Load has
    // returned and not while it is still being shown; inside the MDI area it is the subwindow that
    // is closed.
    SkipSaveQuestion = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
                sub->close();
            else
                close();
        },
        Qt::QueuedConnection);
}

void CdTitleEditor::DiscsTab_currentChanged(int index)
{
    // shownTab_ always holds the tab last shown, so DiscsTab_Click gets the tab being left.
    const int previous = shownTab_;
    shownTab_ = index;
    DiscsTab_Click(previous);
}

// Saves the disc being left before the new one is shown. When that save fails, the tab goes back
// to PreviousTab, and RevertingTab marks the tab change this makes, so that change restores the
// focus instead of saving again.
void CdTitleEditor::DiscsTab_Click(int PreviousTab)
{
    forms::SetMousePointer(this, forms::vbHourglass);
    FreezeMain();
    try {
        if (RevertingTab) {
            RevertingTab = false;
            RestoreDiscFocus();
        } else if (DiscsTab->CurrentDisc() != PreviousTab) {
            // The new disc's number is read from the tab selected now, before the save runs.
            const int newDisc = DiscsTab->DiscNumber(DiscsTab->CurrentDisc());
            RememberDiscFocus();
            SaveCdTitle(false);
            if (SaveFailed_) {
                RevertingTab = true;
                dialogs::MsgBox(UIText("MsgDiscNav"), dialogs::Icon::Information);
                DiscsTab->SetCurrentDisc(PreviousTab);
            } else {
                // The new disc opens at track 1, item 1.
                ShowDisc(newDisc);
                disk_->setFocusAtTrack(1);
                disk_->setFocusAtItem(1);
            }
        }
    } catch (const db::DbError& e) {
        if (!ReportLockWaitEnded(e))
            dialogs::MsgBox(FocusErrorText(e, SavedFocusItem, SavedFocusTrack), dialogs::Icon::Critical,
                            dialogs::Buttons::OK, UIText("MsgSysErr"));
    }
    // Reached after the try and after a caught database error alike, so the freeze and the
    // hourglass end on both paths.
    forms::ReleaseDrawing();
    forms::SetMousePointer(this, forms::vbDefault);
}

void CdTitleEditor::closeEvent(QCloseEvent* event)
{
    bool cancel = false;
    // Form_Unload decides whether the window may close; a cancelled close keeps it open without
    // unregistering it.
    Form_Unload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    forms::UnloadWindow(this);
}

// The question is asked only when SkipSaveQuestion is clear and the disc or the header changed;
// its default "No" discards the changes. With "Yes", a list that has the focus is synchronized
// first, so its current edit is part of the save. A failed save cancels the close and puts the
// focus back. While DeletingDisc is set, the "No" path keeps the freeze, which DeleteDiscCommand
// releases afterwards.
void CdTitleEditor::Form_Unload(bool& cancel)
{
    RememberDiscFocus();
    dialogs::Answer answer = dialogs::Answer::No;
    if (!SkipSaveQuestion) {
        FreezeMain();
        const bool changed = disk_->HasRecordSetChanged() || HeaderChanged();
        if (changed)
            answer = dialogs::MsgBox(UIText("QuestSaveChanges"), dialogs::Icon::Question, dialogs::Buttons::YesNo);
    }
    if (answer == dialogs::Answer::Yes) {
        if (ListHasFocus_)
            disk_->SynchronizeRsDisk();
        SaveCdTitle(false);
        if (SaveFailed_) {
            cancel = true;
            dialogs::MsgBox(UIText("MsgWindowCannotBeClosed"), dialogs::Icon::Critical);
            RestoreDiscFocus();
            forms::ReleaseDrawing();
            return;
        }
        forms::ReleaseDrawing();
    } else if (!DeletingDisc) {
        forms::ReleaseDrawing();
    }
}

void CdTitleEditor::keyPressEvent(QKeyEvent* event)
{
    // Esc presses the Cancel button wherever it is typed in the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCancel->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CdTitleEditor::cmdCancel_Click()
{
    // Cancel closes without the save question, so unsaved changes are dropped.
    SkipSaveQuestion = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// An empty year gives false without a message, so each caller treats an empty year as accepted on
// its own. A year that IsValidYearText refuses shows a message.
bool CdTitleEditor::IsValidYear()
{
    const QString year = txtYear->text();
    if (year.isEmpty())
        return false;
    if (IsValidYearText(year))
        return true;
    dialogs::MsgBox(UIText("MsgInvalidYear"), dialogs::Icon::Critical);
    return false;
}

bool CdTitleEditor::txtYear_Validate()
{
    // A window on its way out checks nothing.
    if (!isVisible() || txtYear->text().isEmpty() || IsValidYear())
        return true;
    txtYear->clear();
    txtYear->setFocus();
    return false;
}

// Saves the header and the shown disc, with SaveFailed_ as the result. hostLevel is the
// transaction level before the save, so each rollback undoes only the levels this save opened and
// leaves any enclosing transaction of the caller open.
void CdTitleEditor::SaveCdTitle(bool ReloadDisc)
{
    SaveFailed_ = false;
    forms::SetMousePointer(this, forms::vbHourglass);
    db::Connection& connection = DbConnection();
    const int hostLevel = connection.TransactionLevel();
    const bool inserting = mode_ == QLatin1String("I");
    try {
        if (!HeaderAccepted()) {
            forms::SetMousePointer(this, forms::vbDefault);
            SaveFailed_ = true;
            return;
        }
        const bool validYear = IsValidYear();
        // An empty year passes; a year given but refused stops the save before any transaction
        // begins.
        if (!txtYear->text().isEmpty() && !validYear) {
            forms::SetMousePointer(this, forms::vbDefault);
            SaveFailed_ = true;
            return;
        }
        qint64 newId = 0;
        // The subclass decides whether the new id is taken before BeginTrans or inside the
        // transaction; exactly one of the two branches runs.
        if (inserting && IdBeforeTransaction())
            newId = NextFreeId(connection, QStringLiteral("CDTitels"));
        connection.BeginTrans();
        if (inserting && !IdBeforeTransaction())
            newId = NextFreeId(connection, QStringLiteral("CDTitels"));
        // An update checks inside the transaction whether another program changed the title since
        // it was loaded; declining to replace it rolls back and fails the save.
        if (!inserting && !MayReplaceStoredTitle(connection)) {
            while (connection.TransactionLevel() > hostLevel)
                connection.RollbackTrans();
            SaveFailed_ = true;
            return;
        }
        WriteTitleRow(connection, inserting, newId);
        if (inserting) {
            disk_->setCdId(newId);
            cdId_ = newId;
        }
        // Read before SaveData, so it tells whether this save wrote disc data.
        const bool discChanged = disk_->HasRecordSetChanged();
        forms::DoEvents();
        disk_->SaveData();
        bool listsChanged = false;
        if (disk_->ErrorState()) {
            SaveFailed_ = true;
            while (connection.TransactionLevel() > hostLevel)
                connection.RollbackTrans();
            // A failed insert drops its new id from both the window and the disc editor.
            if (inserting) {
                // The id was never stored: an unsaved title must not pass for the title that
                // later takes that id.
                cdId_ = 0;
                disk_->setCdId(0);
            }
        } else {
            connection.CommitTrans();
            mode_ = QStringLiteral("U");
            // Computed before KeepSavedHeader, which makes the baseline equal to the fields and
            // would turn every header change into none.
            listsChanged = ListedHeaderChanged() || discChanged;
            KeepSavedHeader();
            if (ReloadDisc)
                ShowDisc(disk_->DiskNo());
        }
        // Runs after a failed save too, with listsChanged false, so only the purge happens then.
        PurgeThenRefresh(listsChanged);
        if (!SaveFailed_)
            ReassertWindow();
        forms::SetMousePointer(this, forms::vbDefault);
    } catch (const db::DbError& e) {
        forms::SetMousePointer(this, forms::vbDefault);
        forms::ReleaseDrawing();
        // A title gone elsewhere is reported after the rollback, and without the system error
        // message.
        const bool deletedElsewhere = dynamic_cast<const DeletedElsewhereError*>(&e) != nullptr;
        if (!deletedElsewhere)
            ShowSysError(e);
        try {
            while (connection.TransactionLevel() > hostLevel)
                connection.RollbackTrans();
        } catch (const db::DbError&) {
            // The message above reports the failure that matters.
        }
        // Told once nothing is held any more: the lists it refreshes read the rolled-back file.
        if (deletedElsewhere)
            ReportDeletedElsewhere(e);
        // Mode still "I" means the commit did not happen. After a commit that switched the mode to
        // "U", a later error keeps the stored title's id.
        if (inserting && mode_ == QLatin1String("I")) {
            cdId_ = 0;
            disk_->setCdId(0);
        }
        SaveFailed_ = true;
    }
}

bool CdTitleEditor::MayReplaceStoredTitle(db::Connection& connection)
{
    const LoadedTitle& loaded = disk_->LoadedDisc();
    // A disc editor whose load of this title failed has nothing to compare (and its own save
    // refuses): only the row must still be there.
    if (loaded.Id() != cdId_) {
        RequireStoredRow(connection, QStringLiteral("CDTitels"), cdId_);
        return true;
    }
    // A save that writes nothing reverts nothing: no question then.
    if (CheckStoredTitle(connection, loaded) == StoredTitle::AsLoaded ||
        !(HeaderChanged() || disk_->HasRecordSetChanged()))
        return true;
    // The hourglass ends before the question is shown.
    forms::SetMousePointer(this, forms::vbDefault);
    return AskToReplaceChangeElsewhere(false);
}

void CdTitleEditor::SaveAtUserRequest()
{
    FreezeMain();
    try {
        RememberDiscFocus();
        forms::DoEvents();
        // Unlike a tab switch, this save reloads the disc, so the list shows what was stored, and
        // the focus then returns to where it was.
        SaveCdTitle(true);
        forms::DoEvents();
        RestoreDiscFocus();
    } catch (const db::DbError& e) {
        if (!ReportLockWaitEnded(e))
            dialogs::MsgBox(FocusErrorText(e, SavedFocusItem, SavedFocusTrack), dialogs::Icon::Critical,
                            dialogs::Buttons::OK, UIText("MsgSysErr"));
    }
    forms::ReleaseDrawing();
}

void CdTitleEditor::AddDisc()
{
    FreezeMain();
    forms::DoEvents();
    RememberDiscFocus();
    SaveCdTitle(true);
    forms::DoEvents();
    // A disc is added only to a title that could be saved; otherwise the window keeps the disc it
    // shows.
    if (SaveFailed_) {
        dialogs::MsgBox(UIText("MsgAddDisc"), dialogs::Icon::Information);
        RestoreDiscFocus();
        forms::DoEvents();
        forms::DoEvents();
        forms::ReleaseDrawing();
        return;
    }
    // A title whose last disc has the highest number a disc can have takes no disc after it.
    if (DiscsTab->AppendDisc())
        DiscsTab->SetCurrentDisc(DiscsTab->DiscCount() - 1);
    // When AppendDisc adds no tab, the current tab stays selected and its disc is simply reloaded.
    ShowDisc(DiscsTab->DiscNumber(DiscsTab->CurrentDisc()));
    forms::DoEvents();
    forms::ReleaseDrawing();
}

void CdTitleEditor::DeleteDiscCommand()
{
    FreezeMain();
    DeleteDisc();
    forms::DoEvents();
    forms::ReleaseDrawing();
}

void CdTitleEditor::DeleteDisc()
{
    // The last remaining disc is never deleted; the message is shown and the list's focus is put
    // back.
    if (DiscsTab->DiscCount() == 1) {
        RememberDiscFocus();
        dialogs::MsgBox(UIText("MsgDiscDel"), dialogs::Icon::Critical);
        RestoreDiscFocus();
        return;
    }
    // Set for the whole rebuild, so Form_Unload keeps the freeze held by DeleteDiscCommand.
    DeletingDisc = true;
    try {
        disk_->DeleteData();
    } catch (const DeletedElsewhereError& e) {
        // The disc is no longer the one shown: nothing was deleted, and the reload below shows
        // what is stored now.
        ReportChangedBeforeDelete(e, true);
    } catch (const db::DbError& e) {
        // Only a wait on another program ends here: nothing was deleted, and the window stays as it
        // is rather than read the catalogue again while the other program may still hold it.
        DeletingDisc = false;
        if (!ReportLockWaitEnded(e))
            throw;
        return;
    }
    // Whatever the disc editor did, the window shows the title as the catalogue holds it now.
    QWidget* frame = forms::PlaceableFrame(this);
    const QPoint position = frame ? frame->pos() : QPoint();
    const int selected = DiscsTab->CurrentDisc();
    // The window is rebuilt without a question: Form_Unload with SkipSaveQuestion set, then
    // Form_Load, which reads the tabs again and resets DeletingDisc.
    SkipSaveQuestion = true;
    bool cancel = false;
    Form_Unload(cancel);
    Form_Load();
    DeletingDisc = true;
    // Form_Load's PlaceWindow moves the frame, so it goes back to where the user had it.
    if (frame)
        frame->move(position);
    // The tab index selected before is kept where it still exists, otherwise the last tab: index 2
    // with only two tabs left selects index 1.
    const int target = selected <= DiscsTab->DiscCount() - 1 ? selected : DiscsTab->DiscCount() - 1;
    if (target >= 0)
        DiscsTab->SetCurrentDisc(target);
    if (ListHasFocus_) {
        disk_->setFocusAtTrack(1);
        disk_->setFocusAtItem(1);
    }
    PurgeThenRefresh(true);
    DeletingDisc = false;
}

// The key is synthesized for the widget that has the focus, which is why the toolbar buttons never
// take the focus.
void CdTitleEditor::SendToFocus(int keyCode, int shift) { forms::SendKey(keyCode, shift); }

void CdTitleEditor::GoFirstTrack()
{
    // The list is given the focus first, so PageUp reaches it from a header field too; PageDown in
    // GoLastTrack works the same way.
    if (!ListHasFocus_)
        disk_->setFocus();
    SendToFocus(forms::key::PageUp);
}

void CdTitleEditor::GoLastTrack()
{
    if (!ListHasFocus_)
        disk_->setFocus();
    SendToFocus(forms::key::PageDown);
}

void CdTitleEditor::TheDiskToolbar_ButtonClick(int index)
{
    namespace key = forms::key;
    switch (index) {
    case 1: AddDisc(); break;
    case 2: DeleteDiscCommand(); break;
    case 3: SaveAtUserRequest(); break;
    case 4: SendToFocus(key::Insert); break;
    case 5: SendToFocus(key::End); break;
    case 6: GoFirstTrack(); break;
    case 7: GoLastTrack(); break;
    case 8: SendToFocus(key::Tab); break;
    case 9: SendToFocus(key::Tab, forms::ShiftMask); break;
    // When the list lacks the focus, the first press only moves the focus into it, without going
    // down a row.
    case 10:
        if (!ListHasFocus_)
            disk_->setFocus();
        else
            SendToFocus(key::Down);
        break;
    case 11: SendToFocus(key::Up); break;
    default: break;
    }
}

void CdTitleEditor::TheDisk_GotFocus()
{
    ListHasFocus_ = true;
    // Buttons 4, 5 and 11 are usable only while the list has the focus; TheDisk_LostFocus turns
    // them off again.
    for (int k : {4, 5, 11})
        ToolbarButtons[k - 1]->setEnabled(true);
}

void CdTitleEditor::TheDisk_LostFocus()
{
    ListHasFocus_ = false;
    for (int k : {4, 5, 11})
        ToolbarButtons[k - 1]->setEnabled(false);
}

bool CdTitleEditor::HandleHeaderKey(int KeyCode, int Shift)
{
    namespace key = forms::key;
    // PageUp and PageDown act with any modifiers; Insert and End act only with Shift alone, and
    // any other key goes on to the field.
    switch (KeyCode) {
    case key::PageUp: GoFirstTrack(); return true;
    case key::PageDown: GoLastTrack(); return true;
    case key::Insert:
        if (Shift != forms::ShiftMask)
            return false;
        AddDisc();
        return true;
    case key::End:
        if (Shift != forms::ShiftMask)
            return false;
        DeleteDiscCommand();
        return true;
    default: return false;
    }
}

bool CdTitleEditor::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QWidget*>(watched);
    // Only the header fields are handled; any other object goes to the base filter.
    if (!field || !HeaderFields().contains(field))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The header's own keys win over the main window's shortcuts (Shift+Insert there).
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = forms::KeyCodeFromQt(key->key());
        const int shift = forms::ShiftState(key->modifiers());
        // Accepting the override turns exactly the keys HandleHeaderKey acts on into a KeyPress
        // for the field instead of a shortcut.
        if (code == forms::key::PageUp || code == forms::key::PageDown ||
            ((code == forms::key::Insert || code == forms::key::End) && shift == forms::ShiftMask))
            event->accept();
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (HandleHeaderKey(forms::KeyCodeFromQt(key->key()), forms::ShiftState(key->modifiers())))
            return true;
        break;
    }
    case QEvent::FocusIn: {
        QLineEdit* edit = qobject_cast<QLineEdit*>(field);
        if (!edit)
            if (auto* combo = qobject_cast<QComboBox*>(field))
                edit = combo->lineEdit();
        if (edit)
            edit->setSelection(edit->cursorPosition(), edit->text().length());
        break;
    }
    case QEvent::FocusOut:
        if (field == txtYear) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Losing the focus to another application's window or to a popup is no reason to
            // check. The check is queued, so it runs after the focus change has finished.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                QMetaObject::invokeMethod(this, [this] { txtYear_Validate(); }, Qt::QueuedConnection);
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}
