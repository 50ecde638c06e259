/*
 * Supports the disc editor tests with three pieces. A host window places the editor between two
 * fields and logs the editor's nine signals by name, in the order they fire. ShowActive shows a
 * window and waits until it is active. The DiscTest fixture seeds one artist and two titles, adds
 * discs of numbered tracks in one transaction, and opens a fresh host on the catalogue. It also
 * types or presses keys into whatever has focus and reads rsDisk records as joined text.
 */
#include "tests/disccontrols/dischost.h"

#include "platform/repeater/datarepeater.h"
#include "tests/support/message_recorder.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

DiscHost::DiscHost(bool album)
{
    auto* layout = new QVBoxLayout(this);
    before = new QLineEdit(this);
    before->setObjectName("before");
    // An album gets a DiskE, anything else a Disk; both are used only through DiskBase.
    disk = album ? static_cast<rondel::DiskBase*>(new rondel::DiskE(this)) : new rondel::Disk(this);
    after = new QLineEdit(this);
    after->setObjectName("after");
    layout->addWidget(before);
    layout->addWidget(disk);
    layout->addWidget(after);
    const char* names[] = {"AfterKeyboardAction", "BeforeKeyboardAction", "TabbedAtEndOfList",
                           "ShiftTabbedAtStartOfList", "CtrlSPressedAtList", "ShiftInsPressedAtList",
                           "ShiftEndPressedAtList", "GotFocus", "LostFocus"};
    using D = rondel::DiskBase;
    // The names and the signal pointers are paired by index, and the loop bound of 9 must match
    // both arrays.
    void (D::*notices[])() = {&D::AfterKeyboardAction, &D::BeforeKeyboardAction, &D::TabbedAtEndOfList,
                              &D::ShiftTabbedAtStartOfList, &D::CtrlSPressedAtList, &D::ShiftInsPressedAtList,
                              &D::ShiftEndPressedAtList, &D::GotFocus, &D::LostFocus};
    for (int i = 0; i < 9; ++i)
        QObject::connect(disk, notices[i], this, [this, name = QString(names[i])] { events << name; });
}

bool ShowActive(QWidget* window)
{
    window->show();
    // Waits for exposure first, then asks the window system for activation and also sets the
    // active window in QApplication directly.
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

void DiscTest::SetUp()
{
    CatalogueTest::SetUp();
    // Title 1 is a compilation (V) with no artist, and title 2 is an album (E) by artist 1.
    exec("insert into Artiesten (id, naam) values (1, 'Artist 1');"
         "insert into CDTitels (id, titel, artiest_id, cd_type) values (1, 'Compilation', NULL, 'V');"
         "insert into CDTitels (id, titel, artiest_id, cd_type) values (2, 'Album', 1, 'E')");
}

void DiscTest::TearDown()
{
    // The host and its editor, which holds a pointer to the fixture's connection, go before the
    // fixture's own teardown.
    host.reset();
    CatalogueTest::TearDown();
}

void DiscTest::addDisc(int cdId, int diskNo, int tracks, const char* type)
{
    conn().BeginTrans();
    for (int k = 1; k <= tracks; ++k) {
        // On an album every track uses artist 1. Otherwise track k gets artist k, so k = 3 gives
        // "Artist 3".
        const qint64 artist = QString(type) == "E" ? 1 : k;
        // Keys as the program's own writes store them.
        conn().Execute("insert or ignore into Artiesten (id, naam, zoeknaam) values (?1, ?2, foldkey(?2))",
                       {artist, QString("Artist %1").arg(artist)});
        // The next id is the largest plus one, which is 1 on an empty table.
        const qint64 track = conn().Scalar("select coalesce(max(id), 0) + 1 from Tracks").toLongLong();
        conn().Execute("insert into Tracks (id, artiest_id, titel, genre, hitjaar, zoektitel) "
                       "values (?1, ?2, ?3, 'Pop', ?4, foldkey(?3))",
                       {track, artist, QString("Song %1").arg(k), 1980 + k});
        const qint64 id = conn().Scalar("select coalesce(max(id), 0) + 1 from CompactDiscs").toLongLong();
        conn().Execute("insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (?, ?, ?, ?, ?)",
                       {id, cdId, diskNo, k, track});
    }
    conn().CommitTrans();
}

rondel::DiskBase& DiscTest::open(bool album, int cdId, int diskNo, int lngCode)
{
    // Replacing the host destroys the previous one with its editor, so each call starts from a new
    // editor.
    host = std::make_unique<DiscHost>(album);
    rondel::DiskBase& d = *host->disk;
    d.setLngCode(lngCode);
    d.setCdId(cdId);
    d.setDiskNo(diskNo);
    d.setConnection(&conn());
    EXPECT_TRUE(ShowActive(host.get()));
    // Refresh loads the disc only after all the properties are set and the window is shown.
    d.Refresh();
    // Events from showing and loading are dropped, so a test sees only what its own keys cause.
    host->events.clear();
    return d;
}

rondel::TrackRow& DiscTest::row(int record) { return *host->disk->Row(record); }

QWidget* DiscTest::focus() { return QApplication::focusWidget(); }

void DiscTest::type(const QString& text)
{
    for (QChar c : text) {
        // A key code of 0 with only the text makes each character, ASCII or not, arrive as typed
        // text. The focus is looked up again for every character.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(focus(), &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(focus(), &release);
    }
}

void DiscTest::key(int qtKey, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(focus(), Qt::Key(qtKey), modifiers);
}

QString DiscTest::record(int number) const
{
    const db::Recordset& rs = host->disk->rsDisk();
    QStringList values;
    for (int f = 0; f < rs.FieldCount(); ++f)
        values << rs.ValueAt(number - 1, f).toString();
    return values.join('|');
}
