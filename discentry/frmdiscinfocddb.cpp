/*
 * A window that reads a disc's table of contents from a drive or disc image, looks it up through
 * the CDDB control, shows the header and tracks, and lets the user edit and submit the entry.
 * Download opens the device through OpenedCd, gets the TOC into toc, and hands it to LookupDisc.
 * LookupDisc handles an exact match, no match (offering a new entry) or several matches (letting
 * the user choose). ShowDiscInfo then fills the fields, binds a track recordset to the list and
 * shares out the column widths. Control points into TheCDDB, while Disc, GenreList and editResult_
 * are shared by the buttons. Form_Unload ends the session once, whether it runs from close or from
 * the destructor.
 */
#include "discentry/frmdiscinfocddb.h"

#include "discentry/cddbdiscdisplay.h"
#include "discentry/discimagetext.h"
#include "listview/controlerror.h"
#include "listview/rowscopectl.h"
#include "platform/cdaudio/cdaudio.h"
#include "platform/cddb/cddberror.h"
#include "platform/db/dberror.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/columnwidths.h"
#include "platform/forms/handlers.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/cddbsetup.h"
#include "shell/errormessages.h"
#include "shell/mainscreen.h"
#include "shell/uitext.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The audio CD opened through the multimedia layer, closed again on every way out.
class OpenedCd {
public:
    // refused_ is declared before id_, so it is already constructed when OpenDevice writes into
    // it. Swapping the two members would hand over an object that is not yet built.
    explicit OpenedCd(const QString& drive) : id_(cdaudio::OpenDevice(drive, &refused_)) {}
    ~OpenedCd() { Close(); }
    OpenedCd(const OpenedCd&) = delete;
    OpenedCd& operator=(const OpenedCd&) = delete;
    int DeviceId() const { return id_; }
    const cdaudio::ImageCheck& Refused() const { return refused_; }
    // Close can be called again: id 0 marks no open device, so the destructor does nothing after
    // an explicit Close.
    void Close()
    {
        if (id_ != 0)
            cdaudio::CloseDevice(id_);
        id_ = 0;
    }

private:
    cdaudio::ImageCheck refused_;
    int id_;
};

// Ends the drawing freeze on every way out.
struct DrawingFreeze {
    DrawingFreeze() = default;
    DrawingFreeze(const DrawingFreeze&) = delete;
    DrawingFreeze& operator=(const DrawingFreeze&) = delete;
    // Pairs each FreezeDrawing with a release, even when a list or column call throws.
    ~DrawingFreeze() { forms::ReleaseDrawing(); }
};

// The fields show the disc's data only; being disabled, they take no typing.
QLineEdit* displayField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setEnabled(false);
    return field;
}

} // namespace

frmDiscInfoCDDB::frmDiscInfoCDDB(QWidget* parent) : QWidget(parent), TheCDDB(std::make_unique<cddb::CDDBControl>())
{
    forms::RegisterWindow(this, QStringLiteral("frmDiscInfoCDDB"));
    // A handler that lets events through still needs the window and its CDDB session.
    forms::SetCloseWhileBusy(this, forms::CloseWhileBusy::Refuse);
    buildControls();
    Form_Load();
}

frmDiscInfoCDDB::~frmDiscInfoCDDB() { Form_Unload(); }

void frmDiscInfoCDDB::buildControls()
{
    frmDrive = new QGroupBox(this);
    lblIntroText = new QLabel(frmDrive);
    lblIntroText->setWordWrap(true);
    lblDrive = new QLabel(frmDrive);
    TheDrive = new QComboBox(frmDrive);
    TheDrive->setObjectName(QStringLiteral("TheDrive"));
    TheDrive->setMinimumWidth(260);
    cmdDownload = new QPushButton(frmDrive);
    cmdCancel = new QPushButton(frmDrive);
    lblDrive->setBuddy(TheDrive);
    auto* driveLine = new QHBoxLayout;
    driveLine->addWidget(lblDrive);
    driveLine->addWidget(TheDrive, 1);
    driveLine->addSpacing(12);
    driveLine->addWidget(cmdDownload);
    driveLine->addWidget(cmdCancel);
    auto* driveLayout = new QVBoxLayout(frmDrive);
    driveLayout->addWidget(lblIntroText);
    driveLayout->addLayout(driveLine);

    lblArtist = new QLabel(this);
    txtArtist = displayField(this);
    lblTitle = new QLabel(this);
    txtTitle = displayField(this);
    lblGenre = new QLabel(this);
    txtGenre = displayField(this);
    lblYear = new QLabel(this);
    txtYear = displayField(this);
    lblDisc = new QLabel(this);
    txtDiscNo = displayField(this);
    lblTotalDiscs = new QLabel(this);
    txtTotalDiscs = displayField(this);
    lblCompilation = new QLabel(this);
    OptCmpYes = new QRadioButton(this);
    OptCmpNo = new QRadioButton(this);
    OptCmpYes->setEnabled(false);
    OptCmpNo->setEnabled(false);
    // The year and the two disc counts are short values and get narrow fields.
    for (QLineEdit* small : {txtYear, txtDiscNo, txtTotalDiscs})
        small->setMaximumWidth(70);

    auto* data = new QGridLayout;
    data->addWidget(lblArtist, 0, 0);
    data->addWidget(txtArtist, 0, 1, 1, 3);
    data->addWidget(lblTitle, 1, 0);
    data->addWidget(txtTitle, 1, 1, 1, 3);
    data->addWidget(lblGenre, 2, 0);
    data->addWidget(txtGenre, 2, 1);
    data->addWidget(lblYear, 2, 2);
    data->addWidget(txtYear, 2, 3);
    data->addWidget(lblDisc, 3, 0);
    data->addWidget(txtDiscNo, 3, 1, Qt::AlignLeft);
    data->addWidget(lblTotalDiscs, 3, 2);
    data->addWidget(txtTotalDiscs, 3, 3);
    auto* compilation = new QHBoxLayout;
    compilation->addWidget(OptCmpYes);
    compilation->addWidget(OptCmpNo);
    compilation->addStretch();
    data->addWidget(lblCompilation, 4, 0);
    data->addLayout(compilation, 4, 1, 1, 3);
    data->setColumnStretch(1, 1);

    TrackInfo = new QGroupBox(QStringLiteral("TrackInfo"), this);
    DlvTracks = new rowscope::RowscopeCTL(TrackInfo);
    DlvTracks->setObjectName(QStringLiteral("DlvTracks"));
    DlvTracks->SetAppearance(rowscope::ccFlat);
    DlvTracks->SetGridLines(true);
    DlvTracks->SetFullRowSelect(true);
    DlvTracks->SetLabelEdit(rowscope::lvwManual);
    // The list's width is fixed here, and ShowDiscInfo shares its inner width among the columns.
    DlvTracks->setFixedSize(560, 250);
    auto* trackLayout = new QVBoxLayout(TrackInfo);
    trackLayout->addWidget(DlvTracks);

    cmdUpdateInfo = new QPushButton(this);
    cmdSubmitDisc = new QPushButton(this);
    cmdImport = new QPushButton(this);
    auto* actions = new QHBoxLayout;
    actions->addWidget(cmdUpdateInfo);
    actions->addStretch();
    actions->addWidget(cmdSubmitDisc);
    actions->addWidget(cmdImport);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frmDrive);
    layout->addLayout(data);
    layout->addWidget(TrackInfo);
    layout->addLayout(actions);
    // SetFixedSize makes the widget take its layout's size hint, which placeWindow reads through
    // the sub-window.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdDownload, &QPushButton::clicked, this, &frmDiscInfoCDDB::cmdDownload_Click);
    connect(cmdUpdateInfo, &QPushButton::clicked, this, &frmDiscInfoCDDB::cmdUpdateInfo_Click);
    connect(cmdSubmitDisc, &QPushButton::clicked, this, &frmDiscInfoCDDB::cmdSubmitDisc_Click);
    connect(cmdImport, &QPushButton::clicked, this, &frmDiscInfoCDDB::cmdImport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDiscInfoCDDB::cmdCancel_Click);
    // cmdDownload is the default button (Enter), cmdCancel the cancel button (Esc).
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(key, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut), &QShortcut::activated, this,
                &frmDiscInfoCDDB::defaultKey);
    // Esc goes through cmdCancel_Click, so it closes the sub-window when there is one.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut),
            &QShortcut::activated, cmdCancel, &QPushButton::click);
}

void frmDiscInfoCDDB::defaultKey()
{
    // Enter clicks the focused push button if there is one, otherwise Download. A disabled button
    // ignores the key.
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    QPushButton* button = focused ? focused : cmdDownload;
    if (button->isEnabled())
        button->click();
}

void frmDiscInfoCDDB::Form_Load()
{
    // The actions stay disabled until a disc has been shown.
    fillDrives();
    setActionsEnabled(false);
    InitCddb();
    setCaptions();
}

void frmDiscInfoCDDB::setCaptions()
{
    setWindowTitle(UIText("frmDiscInfoCDDBCaption"));
    lblIntroText->setText(dialogs::DisplayText(UIText("lblIntroText")));
    lblDrive->setText(UIText("lblDrive"));
    cmdDownload->setText(UIText("cmdDownloadCaption"));
    cmdCancel->setText(UIText("cmdCancelCaption"));
    lblArtist->setText(UIText("Artiest") + u':');
    lblTitle->setText(UIText("Titel") + u':');
    lblGenre->setText(UIText("Genre") + u':');
    lblYear->setText(UIText("HitYear") + u':');
    lblDisc->setText(UIText("lblDisc"));
    lblTotalDiscs->setText(UIText("lblTotalDiscs"));
    lblCompilation->setText(UIText("lblCompilation"));
    OptCmpYes->setText(UIText("Ja"));
    OptCmpNo->setText(UIText("Nee"));
    cmdUpdateInfo->setText(UIText("cmdUpdateInfoCaption"));
    cmdSubmitDisc->setText(UIText("cmdSubmitDiscCaption"));
    cmdImport->setText(UIText("cmdImportCaption"));
}

void frmDiscInfoCDDB::InitCddb()
{
    // Control points into TheCDDB. A setup failure is reported, but the window stays open with
    // Control still set.
    Control = TheCDDB.get();
    try {
        SetUpCddbClient(*Control, this, CddbClientKind::WithLanguage);
    } catch (const cddb::CddbError& e) {
        dialogs::MsgBox(e.description(), dialogs::Icon::Critical);
    }
}

QMdiSubWindow* frmDiscInfoCDDB::subWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

void frmDiscInfoCDDB::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // placed_ limits the placement to the first show, so later shows keep the position the user
    // chose.
    if (placed_)
        return;
    placed_ = true;
    // The main window puts its child into a frame after showing it: place the frame once it exists.
    QTimer::singleShot(0, this, &frmDiscInfoCDDB::placeWindow);
}

void frmDiscInfoCDDB::placeWindow()
{
    QMdiSubWindow* sub = subWindow();
    if (sub) {
        // A fixed border without minimize and maximize buttons.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint);
        // The frame's size is remembered so that eventFilter can restore it after a maximize or
        // minimize.
        fixedSize_ = sub->sizeHint();
        if (forms::PlaceableFrame(this))
            sub->setFixedSize(fixedSize_);
        sub->installEventFilter(this);
        connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
            if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
                Form_Activate();
        });
        sub->show();
    }
    QWidget* frame = forms::PlaceableFrame(this);
    if (const MainScreen* main = TheMainScreen(); main && frame)
        frame->move(int(std::nearbyint(0.42 * main->width())), 0);
}

bool frmDiscInfoCDDB::eventFilter(QObject* watched, QEvent* event)
{
    // The size is fixed in the normal state only: maximized, as a window opened while another one
    // is maximized becomes, the frame fills the area, and a restore brings back the fixed size.
    if (QMdiSubWindow* sub = subWindow(); watched == sub && event->type() == QEvent::WindowStateChange) {
        // Both limits are lifted so that the maximized frame can fill the area.
        if (sub->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) {
            sub->setMinimumSize(0, 0);
            sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        } else {
            // Once the area is done: switching between maximized windows passes through the
            // normal state for a moment.
            QTimer::singleShot(0, this, [this] {
                if (QMdiSubWindow* frame = subWindow(); frame && forms::PlaceableFrame(this))
                    frame->setFixedSize(fixedSize_);
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool frmDiscInfoCDDB::event(QEvent* event)
{
    // Inside a sub-window, activation arrives through the windowStateChanged connection instead,
    // so Form_Activate does not run twice.
    if (event->type() == QEvent::WindowActivate && !subWindow())
        Form_Activate();
    return QWidget::event(event);
}

void frmDiscInfoCDDB::Form_Activate() { fillDrives(); }

// The drives as they are now, keeping the chosen one when it is still there.
void frmDiscInfoCDDB::fillDrives()
{
    // When the list is unchanged the combo is left alone, so its selection is kept as it is.
    const QStringList drives = cdaudio::Drives();
    QStringList shown;
    for (int i = 0; i < TheDrive->count(); ++i)
        shown << TheDrive->itemText(i);
    if (drives == shown)
        return;
    const QString chosen = TheDrive->currentText();
    TheDrive->clear();
    TheDrive->addItems(drives);
    // If the chosen drive is gone, findText gives -1 and the combo keeps the first entry that
    // addItems selected.
    const int index = TheDrive->findText(chosen);
    if (index >= 0)
        TheDrive->setCurrentIndex(index);
}

void frmDiscInfoCDDB::closeEvent(QCloseEvent* event)
{
    // Form_Unload also runs from the destructor; the unloaded_ flag turns the second call into a
    // no-op.
    Form_Unload();
    QWidget::closeEvent(event);
    // Only a window still registered under a name is unloaded from the registry.
    if (!forms::WindowName(this).isEmpty())
        forms::UnloadWindow(this);
}

void frmDiscInfoCDDB::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    // The session is ended before TheCDDB is released, and Control is cleared because it points
    // into that object.
    if (Control)
        Control->EndSession();
    Control = nullptr;
    TheCDDB.reset();
    trackRecordset_.reset();
}

void frmDiscInfoCDDB::cmdCancel_Click()
{
    if (QMdiSubWindow* sub = subWindow())
        sub->close();
    else
        close();
}

void frmDiscInfoCDDB::ReassertWindow()
{
    if (QMdiSubWindow* sub = subWindow(); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    else
        raise();
    update();
}

void frmDiscInfoCDDB::setActionsEnabled(bool enabled)
{
    cmdUpdateInfo->setEnabled(enabled);
    cmdImport->setEnabled(enabled);
    cmdSubmitDisc->setEnabled(enabled);
}

void frmDiscInfoCDDB::cmdDownload_Click()
{
    forms::SetMousePointer(this, forms::vbHourglass);
    try {
        // Clearing first also disables the actions, so a failed read shows nothing of the previous
        // disc.
        ClearDiscInfo();
        forms::DoEvents();
        // The drive list's entry names the device (a drive or a disc image); none is "0".
        const QString drive = TheDrive->currentText().trimmed();
        // OpenedCd closes the device on every return and on a throw.
        OpenedCd cd(drive.isEmpty() ? QStringLiteral("0") : drive);
        const int tracks = cdaudio::TrackCount(cd.DeviceId());
        forms::DoEvents();
        // A count of zero or less means no audio disc. For a disc image, Refused says why it was
        // not read.
        if (tracks <= 0) {
            cd.Close();
            forms::SetMousePointer(this, forms::vbDefault);
            dialogs::MsgBox(NoDiscText(cd.Refused()), dialogs::Icon::Exclamation);
            return;
        }
        const QString discToc = Control->GetDiscToc(cd.DeviceId());
        // The device is closed before the lookup, which can wait on the network and on dialogs.
        cd.Close();
        forms::SetMousePointer(this, forms::vbDefault);
        if (discToc.isEmpty()) {
            dialogs::MsgBox(UIText("MsgInvalidTOC"), dialogs::Icon::Critical);
            return;
        }
        // toc is kept in a member, because LookupDisc and NewDiscForToc both read it.
        toc = discToc;
        LookupDisc();
    } catch (const cddb::CddbError& e) {
        forms::SetMousePointer(this, forms::vbDefault);
        ShowSysError(e.number(), e.description());
    }
}

void frmDiscInfoCDDB::LookupDisc()
{
    try {
        // The genre list is fetched on each lookup; ShowDiscInfo turns genre ids into names
        // through it.
        GenreList = Control->GetGenreList(0);
        const int code = Control->LookupByToc(toc, 0);
        // Any other result code falls through, leaving the display empty.
        if (code == cddb::LookupExact) {
            Disc = Control->GetLookupResult().disc;
            ShowDiscInfo(Disc);
        } else if (code == cddb::LookupNone) {
            if (dialogs::MsgBox(UIText("QuestNoMatchFound"), dialogs::Icon::Question, dialogs::Buttons::YesNo) !=
                dialogs::Answer::Yes)
                return;
            // The new disc starts from the TOC with empty texts. The edit dialog's result bits
            // then say whether a submit is wanted, and they later gate the Submit button.
            Disc = Control->NewDiscForToc(toc, QString(), QString());
            editResult_ = cddb::EditOfferSubmit;
            editResult_ = Control->EditDiscDialog(Disc, cddb::EditOfferSubmit);
            // The disc is sent only on request, and it is shown whether or not the send works.
            if ((editResult_ & cddb::EditSubmitWanted) && submitNewDisc())
                dialogs::MsgBox(UIText("MsgDiscSubmitted"), dialogs::Icon::Information);
            ShowDiscInfo(Disc);
        } else if (code == cddb::LookupSeveral) {
            const cddb::DiscInfoPtr chosen = Control->ChooseMatch(Control->GetLookupResult().matches);
            if (!chosen) {
                dialogs::MsgBox(UIText("MsgFuzzyMatchDialogCancelled"), dialogs::Icon::Information);
                return;
            }
            // A chosen match whose two id texts are both empty is shown as it is, without a fetch
            // of the full entry.
            const bool partial = chosen->IdText1().isEmpty() && chosen->IdText2().isEmpty();
            Disc = partial ? chosen : Control->FetchFullDisc(chosen, 0);
            ShowDiscInfo(Disc);
        }
    } catch (const cddb::CddbError& e) {
        // A refusal, a damaged entry or a candidate the server no longer holds ends the lookup
        // with the display empty; the user learns why.
        if (e.number() == cddb::HostNotFoundError)
            dialogs::MsgBox(UIText("MsgHostNotFound"), dialogs::Icon::Critical);
        else
            dialogs::MsgBox(e.description(), dialogs::Icon::Critical);
    } catch (const std::exception& e) {
        // A disc that cannot be shown; the program's errors carry their description as their text.
        dialogs::MsgBox(QString::fromStdString(e.what()), dialogs::Icon::Critical);
    }
}

// A new disc the user asked to send right after entering it. Its data stay shown whether or
// not the sending works, so a failure is told here and the user can send it again.
bool frmDiscInfoCDDB::submitNewDisc()
{
    try {
        // The user's registration is checked before each send.
        Control->CheckUserRegistration(1);
        Control->SubmitDisc(Disc, 0);
        return true;
    } catch (const cddb::CddbError& e) {
        if (e.number() == cddb::HostNotFoundError)
            dialogs::MsgBox(UIText("MsgHostNotFound"), dialogs::Icon::Critical);
        else
            dialogs::MsgBox(e.description());
        return false;
    }
}

void frmDiscInfoCDDB::ShowDiscInfo(const cddb::DiscInfoPtr& disc)
{
    // A null disc is refused through cddb::Raise before any field changes.
    if (!disc)
        cddb::Raise(cddb::InvalidArgumentError, QStringLiteral("There is no disc to show."));
    txtTitle->setText(disc->Title());
    txtArtist->setText(DiscArtistDisplay(*disc));
    txtYear->setText(disc->Year());
    // An empty genre id shows an empty field rather than being looked up.
    txtGenre->setText(disc->GenreId().isEmpty() ? QString() : GenreList.GenreName(disc->GenreId()));
    txtDiscNo->setText(disc->NumberInSet());
    txtTotalDiscs->setText(disc->TotalInSet());
    // A CompilationFlag of 1 selects the compilation layout, which has an extra artist column.
    const bool compilation = disc->CompilationFlag() == 1;
    (compilation ? OptCmpYes : OptCmpNo)->setChecked(true);

    trackRecordset_ = NewTrackRecordset(compilation);
    const cddb::DiscTrackList& tracks = disc->Tracks();
    // Track items are numbered from 1. DoEvents after each row keeps the window responsive on long
    // discs.
    for (int number = 1; number <= tracks.Count(); ++number) {
        AppendTrackRow(*trackRecordset_, tracks.Item(number), number, compilation, GenreList);
        forms::DoEvents();
    }
    // MoveFirst leaves the bound list starting at the first row.
    trackRecordset_->MoveFirst();

    {
        forms::FreezeDrawing(this);
        const DrawingFreeze release;
        DlvTracks->SetDataSource(trackRecordset_);
        DlvTracks->Refresh();
        // The parts of the width inside the list's frame and scroll bar, so that the last column
        // (the years) is in sight.
        const double w = forms::ListInnerWidth(DlvTracks->ListView(), DlvTracks->width());
        static const char* const compilationHeaders[] = {"Track", "Artiest", "Titel", "Genre", "HitYear"};
        static const char* const albumHeaders[] = {"Track", "Titel", "Genre", "HitYear"};
        // Both lists fill their width: the compilation's parts are 18ths.
        const std::vector<int> parts = compilation ? std::vector<int>{2, 4, 8, 2, 2} : std::vector<int>{2, 8, 2, 2};
        const char* const* headers = compilation ? compilationHeaders : albumHeaders;
        const double whole = compilation ? 18.0 : 14.0;
        // The captions are shown whole, and so are the track numbers, the genres (names from the
        // component's list) and the years; artists and titles keep their parts.
        std::vector<double> least;
        for (size_t c = 0; c < parts.size(); ++c) {
            // Only the first column and the last two are measured against their widest text. For a
            // compilation's five columns, c = 0, 3 and 4 are measured, while artist and title get
            // their caption's width as the least.
            const bool measured = c == 0 || c + 2 >= parts.size();
            least.push_back(forms::LeastColumnWidth(
                DlvTracks->ListView(), UIText(headers[c]),
                measured ? QStringList{forms::WidestShownText(DlvTracks->ListView(), int(c))} : QStringList{}));
        }
        const std::vector<double> widths = forms::ShareColumnWidths(w, parts, whole, least);
        for (size_t c = 0; c < parts.size(); ++c) {
            // Column headers are numbered from 1, hence c + 1.
            rowscope::ColumnHeader* header = DlvTracks->ColumnHeaders().Item(int(c) + 1);
            header->SetWidth(float(widths[c]));
            header->SetText(UIText(headers[c]));
        }
    }
    forms::DoEvents();
    setActionsEnabled(true);
}

void frmDiscInfoCDDB::ClearDiscInfo()
{
    for (QLineEdit* field : {txtArtist, txtTitle, txtGenre, txtYear, txtDiscNo, txtTotalDiscs})
        field->clear();
    // A one-field recordset with a single empty row is bound and refreshed, and its column's width
    // is set to 0. This leaves the list with one hidden column before the data source is dropped.
    auto dummy = std::make_shared<db::Recordset>();
    dummy->Append(QStringLiteral("Dummy"), db::FieldType::Text);
    dummy->AddNew();
    dummy->SetValue(QStringLiteral("Dummy"), QString());
    DlvTracks->SetDataSource(dummy);
    {
        forms::FreezeDrawing(this);
        const DrawingFreeze release;
        DlvTracks->Refresh();
        DlvTracks->ColumnHeaders().Item(1)->SetWidth(0);
    }
    DlvTracks->SetDataSource(nullptr);
    setActionsEnabled(false);
    forms::DoEvents();
}

void frmDiscInfoCDDB::cmdUpdateInfo_Click()
{
    try {
        // The edit works on the current Disc, which is shown again only when its data changed or a
        // submit was asked for.
        editResult_ = cddb::EditOfferSubmit;
        editResult_ = Control->EditDiscDialog(Disc, cddb::EditOfferSubmit);
        forms::DoEvents();
        if (editResult_ & (cddb::EditSubmitWanted | cddb::EditDataChanged))
            ShowDiscInfo(Disc);
    } catch (const cddb::CddbError& e) {
        ShowSysError(e.number(), e.description());
    } catch (const db::DbError& e) {
        ShowSysError(e);
    } catch (const rowscope::ControlError& e) {
        ShowSysError(e.number(), e.description());
    }
}

void frmDiscInfoCDDB::cmdSubmitDisc_Click()
{
    // Submit needs the last edit to have changed the data or asked for a submit; otherwise the
    // user is told that nothing was sent.
    if (!(editResult_ & (cddb::EditSubmitWanted | cddb::EditDataChanged))) {
        dialogs::MsgBox(UIText("DataNotSent"), dialogs::Icon::Information);
        return;
    }
    try {
        Control->CheckUserRegistration(1);
        Control->SubmitDisc(Disc, 0);
        dialogs::MsgBox(UIText("UpdatedDataSent"), dialogs::Icon::Information);
        editResult_ = 1;
    } catch (const cddb::CddbError& e) {
        // On a failure editResult_ stays as it was, so the user can try the send again.
        dialogs::MsgBox(e.description());
    }
}
