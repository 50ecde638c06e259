/*
 * The MP3 collection window holds a folder, a name and the list of the collection's files, with
 * buttons that act on the list and OK to store it. The constructor places the widgets at design
 * positions in twips and connects buttons and list events to the handlers; the first show runs
 * Form_Load, which sets captions, sizes the window and loads the collection. fileListRs_ holds the
 * list as edited and snapshotRs_ the list as loaded; together with loadedFolder_ and loadedTitle_
 * they tell OK what changed. formReady_ is false while the code itself sets the boxes, so
 * CheckFolderAndTitle runs only for the user's own edits.
 */
#include "mp3/frmcdrootmp3.h"

#include "listview/rowscopectl.h"
#include "mp3/collectionstore.h"
#include "mp3/filelist.h"
#include "mp3/mp3state.h"
#include "platform/db/dberror.h"
#include "platform/dialogs/fileservice.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/handlers.h"
#include "platform/forms/keys.h"
#include "platform/forms/screen.h"
#include "platform/forms/wholetext.h"
#include "platform/forms/windowregistry.h"
#include "shell/cataloguefile.h"
#include "shell/clsregistry.h"
#include "shell/fileservices.h"
#include "shell/errormessages.h"
#include "shell/mainscreen.h"
#include "shell/programfolder.h"
#include "shell/settings.h"
#include "shell/uitext.h"

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <cmath>

namespace {

// These are design sizes in twips: the window's width and height, and the width the button column
// was laid out for. sizeHint adds any extra button width to the window width.
constexpr int DesignWidth = 9975;
constexpr int DesignButtonWidth = 1575;
constexpr int DesignHeight = 8355;

// Positions and sizes are given in twips and converted to pixels.
void placeTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(forms::TwipsToPixels(left), forms::TwipsToPixels(top), forms::TwipsToPixels(width),
                        forms::TwipsToPixels(height));
}

// Pixels are converted to twips, rounded to the nearest whole twip.
int twips(int pixels) { return int(std::nearbyint(forms::PixelsToTwips(pixels))); }

} // namespace

// fileListRs_ starts as an empty list with the FileListFields columns; LoadCollection later
// replaces its contents.
frmCDRootMP3::frmCDRootMP3(QWidget* parent)
    : QWidget(parent), fileListRs_(std::make_shared<db::Recordset>(mp3::NewFileList()))
{
    forms::RegisterWindow(this, QStringLiteral("frmCDRootMP3"));
    setWindowTitle(QStringLiteral("MP3 Collection"));
    lblFolder = new QLabel(this);
    txtFolder = new QLineEdit(this);
    cmdBrowse = new QPushButton(this);
    lblTitle = new QLabel(this);
    txtTitel = new QLineEdit(this);
    for (QLineEdit* box : {txtFolder, txtTitel})
        forms::KeepWholeText(box);
    frmFiles = new QGroupBox(QStringLiteral("MP3-files"), this);
    TheMP3Collection = new rowscope::RowscopeCTL(frmFiles);
    cmdAdd = new QPushButton(frmFiles);
    cmdScan = new QPushButton(frmFiles);
    cmdUpdateID3 = new QPushButton(frmFiles);
    cmdTagWizard = new QPushButton(frmFiles);
    cmdDelete = new QPushButton(frmFiles);
    cmdRefreshList = new QPushButton(frmFiles);
    cmdRename = new QPushButton(frmFiles);
    cmdImportAsCD = new QPushButton(frmFiles);
    cmdCancel = new QPushButton(frmFiles);
    cmdOK = new QPushButton(frmFiles);
    // Enter also clicks OK through keyPressEvent when OK is enabled.
    cmdOK->setDefault(true);

    placeTwips(lblFolder, 120, 390, 1560, 255);
    placeTwips(txtFolder, 1350, 360, 6465, 315);
    placeTwips(cmdBrowse, 7920, 360, 1575, 315);
    placeTwips(lblTitle, 120, 735, 1200, 255);
    placeTwips(txtTitel, 1350, 720, 6465, 315);
    placeTwips(frmFiles, 120, 1200, 9615, 6495);
    placeTwips(TheMP3Collection, 240, 360, 7455, 5895);
    // These are the design tops; every button starts at left 7800 and is 1575 by 375 until
    // Form_Resize sets each button's left and width beside the list and moves OK and Cancel to the
    // list's bottom.
    const QList<QPair<QPushButton*, int>> column{{cmdAdd, 360},         {cmdScan, 802},    {cmdUpdateID3, 1244},
                                                 {cmdTagWizard, 1686},  {cmdDelete, 2128}, {cmdRefreshList, 2570},
                                                 {cmdRename, 3015},     {cmdImportAsCD, 3480},
                                                 {cmdCancel, 5400},     {cmdOK, 5880}};
    for (const auto& [button, top] : column)
        placeTwips(button, 7800, top, 1575, 375);

    TheMP3Collection->SetAppearance(0);
    TheMP3Collection->SetGridLines(true);
    TheMP3Collection->SetFullRowSelect(true);
    // The buttons beside the list act on its selected rows: they stay marked while the focus is
    // on a button or a box, as in the catalogue window's lists.
    TheMP3Collection->SetHideSelection(false);
    TheMP3Collection->SetLabelEdit(rowscope::lvwManual);
    TheMP3Collection->SetMultiSelect(true);
    TheMP3Collection->SetAllowColumnReorder(true);
    // The control does not sort, so rows keep the order in which they are added.
    TheMP3Collection->SetSorted(false);

    // The two drag pictures: over a row, and below the last row.
    dragIconAtEnd_ = QIcon::fromTheme(QStringLiteral("go-bottom"), style()->standardIcon(QStyle::SP_ArrowDown))
                         .pixmap(16, 16);
    // Both icons fall back to standard style arrows when the theme lacks them.
    dragIconOverItem_ = QIcon::fromTheme(QStringLiteral("go-jump"), style()->standardIcon(QStyle::SP_ArrowRight))
                            .pixmap(16, 16);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdScan, &QPushButton::clicked, this, [this] { cmdScan_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdRefreshList, &QPushButton::clicked, this, [this] { cmdRefreshList_Click(); });
    connect(cmdRename, &QPushButton::clicked, this, [this] { cmdRename_Click(); });
    connect(cmdImportAsCD, &QPushButton::clicked, this, [this] { cmdImportAsCD_Click(); });
    connect(cmdUpdateID3, &QPushButton::clicked, this, [this] { cmdUpdateID3_Click(); });
    connect(cmdTagWizard, &QPushButton::clicked, this, [this] { cmdTagWizard_Click(); });
    // While formReady_ is true, each change to either box rechecks folder and name; finishing an
    // edit in the folder box records its text as the one Ctrl+Z goes back to.
    connect(txtFolder, &QLineEdit::textChanged, this, [this] { txtFolder_Change(); });
    connect(txtTitel, &QLineEdit::textChanged, this, [this] { txtTitel_Change(); });
    connect(txtFolder, &QLineEdit::editingFinished, this, [this] { txtFolder_Validate(); });
    // The filter passes Ctrl+Z in both boxes to their KeyDown handlers.
    txtFolder->installEventFilter(this);
    txtTitel->installEventFilter(this);

    connect(TheMP3Collection, &rowscope::RowscopeCTL::Click, this, [this] { TheMP3Collection_Click(); });
    // A double click on a row does what the UpdateID3 button does.
    connect(TheMP3Collection, &rowscope::RowscopeCTL::DblClick, this, [this] { cmdUpdateID3_Click(); });
    connect(TheMP3Collection, &rowscope::RowscopeCTL::KeyUp, this,
            [this](int& KeyCode, int& Shift) { TheMP3Collection_KeyUp(KeyCode, Shift); });
    // MouseDown starts a drag, MouseMove shows the drop place while dragging_ is set, and the
    // release below ends the drag.
    connect(TheMP3Collection, &rowscope::RowscopeCTL::MouseDown, this,
            [this](int& Button, int& Shift, float& X, float& Y) { TheMP3Collection_MouseDown(Button, Shift, X, Y); });
    connect(TheMP3Collection, &rowscope::RowscopeCTL::MouseMove, this, [this](int&, int&, float& X, float& Y) {
        if (dragging_)
            TheMP3Collection_DragOver(X, Y);
    });
    connect(TheMP3Collection, &rowscope::RowscopeCTL::MouseUp, this, [this](int& Button, int&, float& X, float& Y) {
        // Only the release of button 2 during a drag ends it; other releases are ignored here.
        if (!dragging_ || Button != 2)
            return;
        const QRect area = TheMP3Collection->rect();
        // X and Y arrive in twips while the list's rect is in pixels, so they are converted before
        // the test.
        if (area.contains(forms::TwipsToPixels(X), forms::TwipsToPixels(Y)))
            TheMP3Collection_DragDrop();
        else
            dragging_ = false; // released outside the list: nothing moves
        TheMP3Collection->unsetCursor();
    });
}

QSize frmCDRootMP3::sizeHint() const
{
    // The width grows by exactly what the buttons were widened; for example, a 1900-twip column
    // gives 9975 + 325 = 10300 twips.
    return {forms::TwipsToPixels(DesignWidth + buttonWidth_ - DesignButtonWidth), forms::TwipsToPixels(DesignHeight)};
}

int frmCDRootMP3::windowWidthTwips() const { return twips(width()); }
int frmCDRootMP3::windowHeightTwips() const { return twips(height()); }

void frmCDRootMP3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Form_Load runs once, on the first show; later shows only pass the event on.
    if (loaded_)
        return;
    loaded_ = true;
    // Inside an MDI subwindow, activating that subwindow counts as activating this window; a
    // top-level window gets WindowActivate in event() instead.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (QMdiArea* area = sub->mdiArea())
            connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
                if (active == sub)
                    Form_Activate();
            });
    }
    Form_Load();
}

bool frmCDRootMP3::event(QEvent* event)
{
    // loaded_ keeps Form_Activate from running before the first show.
    if (event->type() == QEvent::WindowActivate && isWindow() && loaded_)
        Form_Activate();
    return QWidget::event(event);
}

void frmCDRootMP3::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmCDRootMP3::keyPressEvent(QKeyEvent* event)
{
    // Esc is the cancel button and Enter the default button, as on a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cmdCancel->isEnabled())
            cmdCancel->click();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && cmdOK->isEnabled()) {
        cmdOK->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmCDRootMP3::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == txtFolder || watched == txtTitel)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int code = forms::KeyCodeFromQt(key->key());
        const int shift = forms::ShiftState(key->modifiers());
        // Only Ctrl+Z with no other modifier is taken over.
        if (code == 'Z' && shift == forms::CtrlMask) {
            if (watched == txtFolder)
                txtFolder_KeyDown(code, shift);
            else
                txtTitel_KeyDown(code, shift);
            return true; // instead of the box's own undo
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Load, Activate, Resize -------------------------------------------------------------

void frmCDRootMP3::Form_Load()
{
    loaded_ = true;
    forms::FreezeDrawing(this);
    // formReady_ stays false while captions and loaded texts go into the boxes, so their change
    // signals do not check folder and name; it turns true only after LoadCollection.
    formReady_ = false;
    LockOnRefresh = false;
    selectedIndex_ = 1;
    lblFolder->setText(UIText(QStringLiteral("MP3Map")));
    cmdBrowse->setText(UIText(QStringLiteral("BrowseFolder")));
    lblTitle->setText(UIText(QStringLiteral("NaamTitel")));
    cmdAdd->setText(UIText(QStringLiteral("AddFile")));
    cmdScan->setText(QStringLiteral("&Scan"));
    cmdUpdateID3->setText(UIText(QStringLiteral("UpdateID3Tag")));
    cmdTagWizard->setText(UIText(QStringLiteral("TagWizard")));
    cmdDelete->setText(UIText(QStringLiteral("DeleteMP3FileFromCollection")));
    cmdRefreshList->setText(UIText(QStringLiteral("RefreshList")));
    cmdRename->setText(UIText(QStringLiteral("Rename")));
    cmdImportAsCD->setText(UIText(QStringLiteral("ImportAsCD")));
    cmdCancel->setText(UIText(QStringLiteral("CancelMP3collection")));
    cmdOK->setText(UIText(QStringLiteral("MP3CollectionGereed")));
    TheMP3Collection->SetToolTipText(dialogs::DisplayText(UIText(QStringLiteral("UseRightMouseButtonToDragDrop"))));

    // The button column widens for a caption longer than its designed width (the Dutch ones);
    // the window grows with it and the list keeps its width.
    buttonWidth_ = DesignButtonWidth;
    // The button width is that of the widest caption's size hint in twips, but never less than the
    // design width.
    for (QPushButton* button : buttons())
        buttonWidth_ = std::max(buttonWidth_, twips(button->sizeHint().width()));
    // The frame holding the window is resized by the difference between the wanted and the current
    // size, so its own border is kept. A frame other than the window itself is moved to a quarter
    // of the main screen's width.
    if (QWidget* frame = forms::PlaceableFrame(this)) {
        frame->resize(frame->size() - size() + sizeHint());
        if (MainScreen* main = TheMainScreen(); main && frame != this)
            frame->move(main->width() / 4, 0);
    }
    // A maximized frame keeps its size and sends no resize: the buttons take their width here.
    Form_Resize();

    // The twelve visible column widths are tenths of the list width in twips; for example, a
    // 7455-twip list gives a 4-tenths column 2982 twips. The last two columns, DoesFileExist and
    // ID in FileListFields order, get width 0.
    static constexpr std::array<int, 12> tenths{1, 4, 4, 3, 4, 1, 1, 1, 1, 1, 1, 1};
    const double listWidth = forms::PixelsToTwips(TheMP3Collection->width());
    for (size_t i = 0; i < tenths.size(); ++i)
        ColumnWidths[i] = int(std::nearbyint(listWidth * tenths[i] / 10.0));
    ColumnWidths[12] = ColumnWidths[13] = 0;

    firstRefresh_ = true;
    LoadCollection();
    formReady_ = true;
    justAdded_ = false;
    forms::ReleaseDrawing();
}

void frmCDRootMP3::Form_Activate()
{
    overItem_ = false;
    // Nothing is done on activation before Form_Load has finished or while the list is disabled.
    if (!formReady_ || !TheMP3Collection->Enabled())
        return;
    UpdateSelectionButtons();
    // TagsSaved tells that a tag editor wrote a tag, so the list is refreshed to show it.
    if (TagsSaved())
        RefreshAndHandleButtons();
    TheMP3Collection->setFocus();
}

void frmCDRootMP3::Form_Resize()
{
    forms::FreezeDrawing(this);
    const int width = windowWidthTwips();
    const int height = windowHeightTwips();
    // Each size loses its margin and is floored at 0, so a tiny window gives empty sizes rather
    // than negative ones; for example, a 10300 by 8355 window gives a 10000 by 6555 frame.
    const int frameWidth = width >= 300 ? width - 300 : 0;
    const int frameHeight = height >= 1800 ? height - 1800 : 0;
    placeTwips(frmFiles, 120, 735 + 500, frameWidth, frameHeight);
    const int buttonsWider = buttonWidth_ - DesignButtonWidth;
    // The list gives up 2200 twips plus the extra button width, so a 10000-twip frame with buttons
    // 325 twips wider leaves a 7475-twip list.
    const int listWidth = frameWidth >= 2200 + buttonsWider ? frameWidth - 2200 - buttonsWider : 0;
    const int listHeight = frameHeight >= 600 ? frameHeight - 600 : 0;
    placeTwips(TheMP3Collection, 240, 360, listWidth, listHeight);
    const int left = listWidth + 120 + 300;
    // The buttons keep their tops and heights; only their left and width change.
    for (QPushButton* button : buttons())
        button->setGeometry(forms::TwipsToPixels(left), button->y(), forms::TwipsToPixels(buttonWidth_), button->height());
    // OK's bottom is aligned with the list's bottom, and Cancel sits 445 twips higher, one button
    // height plus a 70-twip gap.
    const int okTop = 360 + listHeight - 375;
    cmdOK->move(cmdOK->x(), forms::TwipsToPixels(okTop));
    cmdCancel->move(cmdCancel->x(), forms::TwipsToPixels(okTop - 375 - 70));
    forms::ReleaseDrawing();
}

// ---- Loading and saving -----------------------------------------------------------------

void frmCDRootMP3::LoadCollection()
{
    const forms::HourglassGuard hourglass(this);
    // Mode "I" is a new collection: it gets NewCollectionId and an empty LoadedTitle.
    if (mode_ == QLatin1String("I"))
        collectionId_ = mp3::NewCollectionId;
    try {
        loadedCollection_ = mode_ == QLatin1String("I")
                                ? LoadedTitle()
                                : LoadedTitle::Read(DbConnection(), LoadedTitle::Of::Collection, collectionId_);
        const mp3::CollectionHeader header = mp3::LoadCollectionHeader(DbConnection(), collectionId_);
        if (header.found) {
            txtFolder->setText(header.folder);
            txtTitel->setText(header.title);
        }
        *fileListRs_ = mp3::LoadFileList(DbConnection(), collectionId_);
        // This copy is what OK compares against through HasRecordSetChanged.
        snapshotRs_ = *fileListRs_;
    } catch (const db::DbError& error) {
        // After a database error the window stays open with whatever was set before the failure,
        // and the row count below is taken from the list as it stands.
        if (!ReportLockWaitEnded(error))
            dialogs::MsgBox(QString::number(error.number()) + QStringLiteral(": ") + error.description(),
                            dialogs::Icon::Critical);
    }
    rowCount_ = fileListRs_->RecordCount();
    RefreshAndHandleButtons();
    // The texts now in the boxes are what OK compares against and what Ctrl+Z restores.
    loadedFolder_ = txtFolder->text();
    loadedTitle_ = txtTitel->text();
    lastValidFolder_ = loadedFolder_;
}

bool frmCDRootMP3::HasRecordSetChanged() const { return mp3::HasRecordSetChanged(*fileListRs_, snapshotRs_); }

void frmCDRootMP3::cmdOK_Click()
{
    mp3::CollectionSave save;
    save.inserting = mode_ == QLatin1String("I");
    save.collectionId = collectionId_;
    save.folder = txtFolder->text();
    save.title = txtTitel->text();
    // The header counts as changed when folder or name differs from what was loaded; filesChanged
    // compares only numbers and names with the snapshot.
    save.headerChanged = save.folder != loadedFolder_ || save.title != loadedTitle_;
    save.filesChanged = HasRecordSetChanged();
    save.loaded = loadedCollection_;
    {
        const forms::HourglassGuard hourglass(this);
        try {
            const std::optional<qint64> savedId = mp3::SaveCollection(DbConnection(), save, *fileListRs_);
            // An empty result means the save did not go ahead, and nothing of the window's state
            // is changed.
            if (!savedId)
                return; // the user keeps the window and its changes
            // Taken only once stored: after a failed first save the window still holds no collection.
            collectionId_ = *savedId;
            // The window now holds what is stored, so that an OK that reaches it before its close
            // (a second click, Enter behind a click) finds nothing to write.
            mode_ = QStringLiteral("U");
            snapshotRs_ = *fileListRs_;
            loadedFolder_ = save.folder;
            loadedTitle_ = save.title;
            loadedCollection_ = LoadedTitle::Read(DbConnection(), LoadedTitle::Of::Collection, collectionId_);
        } catch (const db::DbError& error) {
            forms::SetMousePointer(this, forms::vbDefault);
            if (!ReportDeletedElsewhere(error) && !ReportLockWaitEnded(error))
                dialogs::MsgBox(QString::number(error.number()) + QStringLiteral(": ") + error.description(),
                                dialogs::Icon::Critical);
            return;
        }
        // The catalogue window's lists are refreshed only when folder or name changed.
        if (save.headerChanged)
            RefreshCatalogueWindow();
    }
    CloseWindow();
}

void frmCDRootMP3::cmdCancel_Click() { CloseWindow(); }

void frmCDRootMP3::CloseWindow()
{
    // The close is queued, so it happens after the current handler has returned rather than during
    // the click.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Inside an MDI area the subwindow is closed; otherwise the window itself is.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
                sub->close();
            else
                close();
        },
        Qt::QueuedConnection);
}

void frmCDRootMP3::RefreshCatalogueWindow()
{
    // The window is brought back to the front only when RefreshCatalogueLists reports a refresh.
    if (RefreshCatalogueLists()) {
        ReassertWindow();
        forms::DoEvents();
    }
}

void frmCDRootMP3::ReassertWindow()
{
    // The collection window stays in front of the catalogue window it just refreshed.
    ActivateWindow(this);
}

// ---- The folder and the name ------------------------------------------------------------

void frmCDRootMP3::SetButtons(bool list, bool add, bool updateId3, bool tagWizard, bool importAsCd,
                              bool deleteRefresh, bool rename, bool ok)
{
    TheMP3Collection->SetEnabled(list);
    // Browse and Cancel are enabled whatever the arguments say.
    cmdBrowse->setEnabled(true);
    cmdAdd->setEnabled(add);
    // Scan follows Add, and Delete and Refresh share one flag.
    cmdScan->setEnabled(add);
    cmdUpdateID3->setEnabled(updateId3);
    cmdTagWizard->setEnabled(tagWizard);
    cmdImportAsCD->setEnabled(importAsCd);
    cmdDelete->setEnabled(deleteRefresh);
    cmdRefreshList->setEnabled(deleteRefresh);
    cmdRename->setEnabled(rename);
    cmdOK->setEnabled(ok);
    cmdCancel->setEnabled(true);
}

void frmCDRootMP3::CheckFolderAndTitle()
{
    rowCount_ = fileListRs_->RecordCount();
    const QString folder = txtFolder->text();
    // An empty folder text, or a folder that does not exist, counts as not valid.
    const bool folderOk = !folder.isEmpty() && FolderExists(folder);
    // For a list with files whose folder is not valid, the user either clears the list or gets the
    // last valid folder back.
    if (rowCount_ > 0 && !folderOk) {
        if (dialogs::MsgBox(UIText(QStringLiteral("QuestClearMP3List")), dialogs::Icon::Question,
                            dialogs::Buttons::YesNo)
            == dialogs::Answer::Yes)
            *fileListRs_ = mp3::NewFileList();
        else
            restoreFolder();
        RefreshAndHandleButtons();
        return;
    }
    // With files and an empty name, every button is disabled and the list keeps its enabled state.
    if (rowCount_ > 0 && txtTitel->text().isEmpty()) {
        dialogs::MsgBox(UIText(QStringLiteral("NameTitleNotOptional")), dialogs::Icon::Critical);
        const bool list = TheMP3Collection->Enabled();
        SetButtons(list, false, false, false, false, false, false, false);
        return;
    }
    if (rowCount_ > 0) {
        // With files, a valid folder and a name, every button except the tag wizard's is enabled.
        SetButtons(true, true, true, false, true, true, true, true);
        return;
    }
    // For an empty list only Add and Scan can be enabled, and only when there is a name and an
    // existing folder.
    SetButtons(false, !txtTitel->text().isEmpty() && folderOk, false, false, false, false, false, false);
}

void frmCDRootMP3::setFolderText(const QString& text) { txtFolder->setText(text); }

void frmCDRootMP3::restoreFolder()
{
    // The folder put back is not checked again: when it too has gone, the user would be asked
    // the same question once more.
    const bool ready = formReady_;
    // The earlier formReady_ is put back after the folder is set, so the box's change signal makes
    // no check.
    formReady_ = false;
    setFolderText(lastValidFolder_);
    formReady_ = ready;
}
void frmCDRootMP3::setTitleText(const QString& text) { txtTitel->setText(text); }

void frmCDRootMP3::txtFolder_Change()
{
    if (formReady_)
        CheckFolderAndTitle();
    // The length is checked on every change, even while the window is not ready; more than 255
    // characters shows a message, but the text stays.
    if (txtFolder->text().size() > mp3::MaxNameLength)
        dialogs::MsgBox(UIText(QStringLiteral("NumberOfCharactersExceeded")), dialogs::Icon::Critical);
}

void frmCDRootMP3::txtFolder_KeyDown(int KeyCode, int Shift)
{
    // Ctrl+Z goes back to the last folder recorded, not to the box's own undo step.
    if (KeyCode == 'Z' && Shift == forms::CtrlMask)
        setFolderText(lastValidFolder_);
}

// The folder is recorded when editing finishes, whether or not it exists.
void frmCDRootMP3::txtFolder_Validate() { lastValidFolder_ = txtFolder->text(); }

void frmCDRootMP3::txtTitel_Change()
{
    if (formReady_)
        CheckFolderAndTitle();
}

void frmCDRootMP3::txtTitel_KeyDown(int KeyCode, int Shift)
{
    // Ctrl+Z in the name box goes back to the name as loaded.
    if (KeyCode == 'Z' && Shift == forms::CtrlMask)
        setTitleText(loadedTitle_);
}

void frmCDRootMP3::cmdBrowse_Click()
{
    const QString remembered = txtFolder->text();
    clsRegistry registry;
    // The last browsed folder comes from the settings, or the program folder when none is stored;
    // the box's own folder is used first when it has one.
    QString lastDir = SettingText(registry.GetValue(SettingsKey, QStringLiteral("LastDir")));
    if (lastDir.isEmpty())
        lastDir = ProgramFolder();
    const QString chosen =
        BrowseForFolder(UIText(QStringLiteral("MapSelecteren")), remembered.isEmpty() ? lastDir : remembered);
    // A cancelled browse, or choosing the same folder, leaves the box and the list as they are.
    if (!chosen.isEmpty() && chosen != remembered) {
        // Changing the folder of a list with files asks first; No puts the old folder back and
        // returns before LastDir is stored.
        if (fileListRs_->RecordCount() > 0) {
            if (dialogs::MsgBox(UIText(QStringLiteral("QuestClearMP3List")), dialogs::Icon::Question,
                                dialogs::Buttons::YesNo)
                == dialogs::Answer::Yes) {
                const bool ready = formReady_;
                formReady_ = false; // the list goes anyway: no second question from the box
                setFolderText(chosen);
                formReady_ = ready;
                lastValidFolder_ = chosen;
                *fileListRs_ = mp3::NewFileList();
                RefreshAndHandleButtons();
            } else {
                setFolderText(remembered);
                lastValidFolder_ = remembered;
                RefreshAndHandleButtons();
                return;
            }
        } else {
            setFolderText(chosen);
            lastValidFolder_ = chosen;
            CheckFolderAndTitle();
        }
    }
    // The chosen folder is stored as LastDir for the next browse.
    registry.SetValue(SettingsKey, QStringLiteral("LastDir"), chosen);
}
