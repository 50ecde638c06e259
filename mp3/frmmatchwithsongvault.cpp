/*
 * Runs a modal chooser for catalogue discs, and optionally their tracks. The user ticks which
 * kinds to search, narrows the search by artist and title, searches, and picks a node from the
 * tree. A search copies the widgets' state and the opener's track count into a DiscSearch. It then
 * fills the tree with one top-level node per disc and, when the track level is shown, one child
 * node per track. Each node keeps a key string under KeyRole. Choosing parses the selected key
 * into ChosenCdId, ChosenDiscNo and ChosenTrackNo, sets ChoiceMade and accepts the dialog. done
 * then copies ChoiceMade into MatchChosen.
 */
#include "mp3/frmmatchwithsongvault.h"

#include "mp3/cataloguematch.h"
#include "mp3/chosenmatch.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/dialogs/errortext.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/cataloguefile.h"
#include "shell/errormessages.h"
#include "shell/uitext.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Each node's key is stored under this role. ParseSelectedNode reads it back to tell the hint node
// from disc and track nodes.
constexpr int KeyRole = Qt::UserRole;

// QIcon::fromTheme returns the style's CD drive icon when the theme has no icon of that name.
QIcon discIcon()
{
    return QIcon::fromTheme(QStringLiteral("media-optical"),
                            QApplication::style()->standardIcon(QStyle::SP_DriveCDIcon));
}

// Fills an item the caller has already made and returns it, so it can be used inline both for
// top-level items and for children created with a parent item. Every node, the hint node included,
// gets the same icon.
QTreeWidgetItem* addNode(QTreeWidgetItem* item, const QString& key, const QString& text)
{
    item->setText(0, text);
    item->setData(0, KeyRole, key);
    item->setIcon(0, discIcon());
    return item;
}

} // namespace

// Builds the widgets and layouts and connects the handlers. Form_Load runs last, so its texts and
// enabled states apply to widgets that already exist.
frmMatchWithSongvault::frmMatchWithSongvault(QWidget* parent) : QDialog(parent)
{
    forms::RegisterWindow(this, QStringLiteral("frmMatchWithSongvault"));
    frmMatchWith = new QGroupBox(this);
    chkCompilations = new QCheckBox(frmMatchWith);
    chkAlbums = new QCheckBox(frmMatchWith);
    auto* kinds = new QVBoxLayout(frmMatchWith);
    kinds->addWidget(chkCompilations);
    kinds->addWidget(chkAlbums);

    frmFindResults = new QGroupBox(this);
    lblArtist = new QLabel(frmFindResults);
    txtArtist = new QLineEdit(frmFindResults);
    lblTitle = new QLabel(frmFindResults);
    txtTitle = new QLineEdit(frmFindResults);
    auto* fields = new QGridLayout(frmFindResults);
    fields->addWidget(lblArtist, 0, 0);
    fields->addWidget(txtArtist, 0, 1);
    fields->addWidget(lblTitle, 1, 0);
    fields->addWidget(txtTitle, 1, 1);

    frmSearchOptions = new QGroupBox(this);
    chkExactMatchArtist = new QCheckBox(frmSearchOptions);
    chkExactMatchTitle = new QCheckBox(frmSearchOptions);
    auto* options = new QVBoxLayout(frmSearchOptions);
    options->addWidget(chkExactMatchArtist);
    options->addWidget(chkExactMatchTitle);

    TreeViewCD = new QTreeWidget(this);
    TreeViewCD->setObjectName(QStringLiteral("TreeViewCD"));
    TreeViewCD->setHeaderHidden(true);
    TreeViewCD->setMinimumSize(520, 260);

    cmdSearch = new QPushButton(this);
    cmdChoose = new QPushButton(this);
    cmdCancel = new QPushButton(this);
    // With no default or auto-default button, pressing Enter in the artist or title field presses
    // none of these buttons.
    cmdSearch->setAutoDefault(false);
    cmdChoose->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(frmMatchWith);
    top->addWidget(frmFindResults, 1);
    top->addWidget(frmSearchOptions);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSearch);
    buttons->addStretch();
    buttons->addWidget(cmdChoose);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(TreeViewCD, 1);
    layout->addLayout(buttons);

    connect(chkAlbums, &QCheckBox::clicked, this, &frmMatchWithSongvault::chkAlbums_Click);
    connect(chkCompilations, &QCheckBox::clicked, this, &frmMatchWithSongvault::chkCompilations_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmMatchWithSongvault::cmdSearch_Click);
    connect(cmdChoose, &QPushButton::clicked, this, &frmMatchWithSongvault::cmdChoose_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMatchWithSongvault::cmdCancel_Click);
    // A double-click goes through the Choose handler. ParseSelectedNode checks that Choose is
    // enabled, so double-clicking the hint node, or a tree left over after a failed search, does
    // nothing.
    connect(TreeViewCD, &QTreeWidget::itemDoubleClicked, this, [this] { cmdChoose_Click(); });

    Form_Load();
}

// The text fields stay disabled until a kind is ticked, and Choose stays disabled until a search
// lists at least one disc.
void frmMatchWithSongvault::Form_Load()
{
    ChoiceMade = false;
    setWindowTitle(UIText("frmMatchWithSongvaultCaption"));
    frmMatchWith->setTitle(UIText("FrmMatchFilesWith"));
    chkCompilations->setText(UIText("chkCompilations"));
    chkAlbums->setText(UIText("chkAlbums"));
    frmFindResults->setTitle(UIText("FrmFindResults"));
    lblArtist->setText(UIText("lblArtistMatch"));
    lblTitle->setText(UIText("lblTitleMatch"));
    frmSearchOptions->setTitle(UIText("FrmSearchOptions"));
    chkExactMatchArtist->setText(UIText("chkExactMatchArtist"));
    chkExactMatchTitle->setText(UIText("chkExactMatchTitle"));
    cmdSearch->setText(UIText("BtnSearch"));
    cmdChoose->setText(UIText("BtnChoose"));
    cmdCancel->setText(UIText("BtnCancel"));
    txtArtist->setEnabled(false);
    txtTitle->setEnabled(false);
    cmdChoose->setEnabled(false);
    move(forms::TwipsToPixels(5000), forms::TwipsToPixels(5000));
    FillTreeWithDefaultText(TreeViewCD);
}

// The hint node's key is "DefaultRoot", which ParseSelectedNode ignores, so the hint can never be
// chosen.
void frmMatchWithSongvault::FillTreeWithDefaultText(QTreeWidget* tree)
{
    tree->clear();
    tree->addTopLevelItem(addNode(new QTreeWidgetItem, QStringLiteral("DefaultRoot"), UIText("DefaultTreeText")));
}

// Artist is enabled only for albums, and title is enabled for either kind. For example, ticking
// compilations alone enables only the title field. A disabled field keeps its text, and
// cmdSearch_Click still copies that text into the search.
void frmMatchWithSongvault::EnableSearchFields()
{
    txtArtist->setEnabled(chkAlbums->isChecked());
    txtTitle->setEnabled(chkAlbums->isChecked() || chkCompilations->isChecked());
}

void frmMatchWithSongvault::chkAlbums_Click() { EnableSearchFields(); }

void frmMatchWithSongvault::chkCompilations_Click() { EnableSearchFields(); }

// Same as FillTreeWithDefaultText, with drawing frozen around the refill. It is used after an
// empty or failed search.
void frmMatchWithSongvault::resetTree()
{
    forms::FreezeDrawing(this);
    FillTreeWithDefaultText(TreeViewCD);
    forms::ReleaseDrawing();
}

void frmMatchWithSongvault::cmdSearch_Click()
{
    // With no kind ticked there is nothing to search. The tree goes back to the hint node.
    if (!chkAlbums->isChecked() && !chkCompilations->isChecked()) {
        dialogs::MsgBox(UIText("PleaseCheckMatchFilesWith"), dialogs::Icon::Exclamation);
        FillTreeWithDefaultText(TreeViewCD);
        return;
    }
    DiscSearch search;
    search.albums = chkAlbums->isChecked();
    search.compilations = chkCompilations->isChecked();
    search.artist = txtArtist->text();
    search.title = txtTitle->text();
    search.exactArtist = chkExactMatchArtist->isChecked();
    search.exactTitle = chkExactMatchTitle->isChecked();
    // numberOfTracks_ is -99 unless the opener has set it, and it is passed on as it stands.
    search.numberOfTracks = numberOfTracks_;

    // Every exit below sets the pointer back to default before showing any message box.
    forms::SetMousePointer(this, forms::vbHourglass);
    try {
        db::Connection& conn = DbConnection();
        db::Recordset discs = FindCatalogueDiscs(conn, search);
        // Choose is disabled here, so the hint tree left behind cannot be chosen.
        if (discs.RecordCount() == 0) {
            forms::SetMousePointer(this, forms::vbDefault);
            dialogs::MsgBox(UIText("NoMatchFound"), dialogs::Icon::Critical);
            resetTree();
            cmdChoose->setEnabled(false);
            return;
        }
        // Drawing is frozen before the tree is cleared. It is released after the loop or in the
        // catch block.
        forms::FreezeDrawing(this);
        TreeViewCD->clear();
        for (discs.MoveFirst(); !discs.IsEOF(); discs.MoveNext()) {
            const qint64 cdId = discs.Value(QStringLiteral("id")).toLongLong();
            const int discNo = discs.Value(QStringLiteral("diskno")).toInt();
            // The track keys below are built from this disc key. ParseNodeKey later turns the
            // selected key back into the CD id, disc number and track number.
            const QString key = DiscNodeKey(cdId, discNo);
            auto* disc = addNode(new QTreeWidgetItem, key,
                                 DiscNodeText(discs.Text(QStringLiteral("naam")), discs.Text(QStringLiteral("titel")),
                                              discNo, discs.Value(QStringLiteral("numtracks")).toInt()));
            TreeViewCD->addTopLevelItem(disc);
            // Without the track level, disc nodes have no children and no track query runs.
            if (!showTrackLevel_)
                continue;
            // One track query runs per disc, on the same connection as the disc query.
            db::Recordset tracks = DiscTrackList(conn, cdId, discNo);
            for (tracks.MoveFirst(); !tracks.IsEOF(); tracks.MoveNext()) {
                const int trackNo = tracks.Value(QStringLiteral("trackno")).toInt();
                addNode(new QTreeWidgetItem(disc), TrackNodeKey(key, trackNo),
                        TrackNodeText(trackNo, tracks.Text(QStringLiteral("artiest")), tracks.Text(QStringLiteral("titel"))));
            }
        }
        forms::ReleaseDrawing();
        forms::SetMousePointer(this, forms::vbDefault);
        // Choose is enabled only once at least one disc node exists.
        cmdChoose->setEnabled(true);
        TreeViewCD->setFocus();
    } catch (const db::DbError& e) {
        // A failed search leaves no half-filled tree to choose from.
        forms::ReleaseDrawing();
        forms::SetMousePointer(this, forms::vbDefault);
        // When ReportLockWaitEnded returns false, the error is shown as its number and
        // description.
        if (!ReportLockWaitEnded(e))
            dialogs::MsgBox(NumberDashText(e.number(), e.description()), dialogs::Icon::Critical);
        resetTree();
        cmdChoose->setEnabled(false);
    }
}

// Writes the chosen numbers for the first selected node. It sets ChoiceMade only when that node
// can be accepted.
void frmMatchWithSongvault::ParseSelectedNode()
{
    const QList<QTreeWidgetItem*> selected = TreeViewCD->selectedItems();
    // If nothing is selected or Choose is disabled, ChoiceMade and the chosen numbers are left
    // untouched.
    if (selected.isEmpty() || !cmdChoose->isEnabled())
        return;
    const QString key = selected.first()->data(0, KeyRole).toString();
    if (key == QLatin1String("DefaultRoot"))
        return;
    // ChosenTrackNo is written before the track-level check. A rejected key therefore still
    // overwrites it, while the disc number and CD id are written only for accepted keys.
    ChoiceMade = true;
    const NodeChoice choice = ParseNodeKey(key);
    ChosenTrackNo() = choice.trackNo;
    // When the track level is shown, a key that parses to track number 0 is not accepted and the
    // dialog stays open.
    if (showTrackLevel_ && choice.trackNo == 0) {
        ChoiceMade = false;
        return;
    }
    ChosenDiscNo() = choice.discNo;
    ChosenCdId() = choice.cdId;
}

// The dialog stays open unless ParseSelectedNode accepted the selection.
void frmMatchWithSongvault::cmdChoose_Click()
{
    ParseSelectedNode();
    if (ChoiceMade)
        accept();
}

void frmMatchWithSongvault::cmdCancel_Click()
{
    // Clearing ChoiceMade first makes done report no match.
    ChoiceMade = false;
    reject();
}

void frmMatchWithSongvault::done(int result)
{
    // done is reached by accept and reject alike. MatchChosen takes whatever ChoiceMade holds at
    // that moment: false from Form_Load unless a choice succeeded.
    MatchChosen() = ChoiceMade;
    QDialog::done(result);
}
