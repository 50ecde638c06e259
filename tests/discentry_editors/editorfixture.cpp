/*
 * Test fixture helpers for the CD-title editors. They seed titles with their discs, tracks and
 * artists in one transaction, open an editor window in a given mode and wait until it is active,
 * type values into track rows, and read back the shown messages, the disc tabs and stored rows as
 * joined strings. SetUp must run before open, and TearDown removes the editor and the catalogue
 * double before releasing drawing and the base fixture.
 */
#include "tests/discentry_editors/editorfixture.h"

#include "platform/db/connection.h"
#include "platform/forms/handlers.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/cataloguefile.h"
#include "shell/uitext.h"
#include "tests/support/message_recorder.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <stdexcept>
#include <string>

void EditorTest::SetUp()
{
    CatalogueTest::SetUp();
    // Pins the language so message and caption texts can be compared against English strings.
    SetLanguageCode(LanguageEnglish);
    list = new CatalogueWindowDouble;
}

void EditorTest::TearDown()
{
    // editor is a QPointer, so if the window already deleted itself this deletes null, which does
    // nothing.
    delete editor.data();
    delete list;
    forms::ReleaseDrawing();
    CatalogueTest::TearDown();
}

void EditorTest::addTitle(qint64 cdId, const char* type, const QString& title, int discs, int tracks)
{
    // Type "E" is treated as an album: the title and all its tracks belong to artist 1; any other
    // type leaves the title's artist NULL and gives track k to "Artist k".
    const bool album = QString(type) == "E";
    conn().BeginTrans();
    // Ignored on repeat so several titles can be added in one test.
    conn().Execute("insert or ignore into Artiesten (id, naam) values (1, 'Artist 1')");
    conn().Execute("insert into CDTitels (id, titel, artiest_id, cd_type, genre, hitjaar) values (?, ?, ?, ?, 'Rock', 1999)",
                   {cdId, title, album ? QVariant(1) : QVariant(), type});
    for (int d = 1; d <= discs; ++d) {
        for (int k = 1; k <= tracks; ++k) {
            qint64 artist = 1;
            if (!album) {
                // An artist that comes back as 0 is treated as missing and created.
                artist = conn().Scalar("select id from Artiesten where naam = ?", {QString("Artist %1").arg(k)}).toLongLong();
                if (artist == 0) {
                    // Artist 1 always exists here, so max(id) is never NULL: with artists 1 and 2
                    // stored, "Artist 3" gets id 3.
                    artist = conn().Scalar("select max(id) + 1 from Artiesten").toLongLong();
                    conn().Execute("insert into Artiesten (id, naam) values (?, ?)", {artist, QString("Artist %1").arg(k)});
                }
            }
            // coalesce gives id 1 on an empty table.
            const qint64 track = conn().Scalar("select coalesce(max(id), 0) + 1 from Tracks").toLongLong();
            conn().Execute("insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (?, ?, ?, 'Pop', ?)",
                           {track, artist, QString("Song %1.%2").arg(d).arg(k), 1980 + k});
            const qint64 id = conn().Scalar("select coalesce(max(id), 0) + 1 from CompactDiscs").toLongLong();
            conn().Execute("insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (?, ?, ?, ?, ?)",
                           {id, cdId, d, k, track});
        }
    }
    conn().CommitTrans();
}

CdTitleEditor& EditorTest::open(bool album, const QString& mode, qint64 cdId)
{
    // Mode and id are set before show.
    editor = album ? static_cast<CdTitleEditor*>(new frmCDRootE) : new frmCDRoot;
    forms::SetMember(editor, "Mode", mode);
    forms::SetMember(editor, "CdId", cdId);
    // An editor loading another id than the one set would close itself or show another title.
    if (forms::GetMember(editor, "CdId").toLongLong() != cdId)
        throw std::runtime_error("the editor did not take id " + std::to_string(cdId));
    // The editor is waited for until exposed and active so simulated keys reach it, then pending
    // events are flushed.
    editor->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
    editor->activateWindow();
    QApplication::setActiveWindow(editor);
    EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
    forms::DoEvents();
    return *editor;
}

rondel::DiskBase& EditorTest::disk() const { return *editor->findChild<rondel::DiskBase*>(); }

rondel::TrackRow& EditorTest::row(int record) const { return *disk().Row(record); }

void EditorTest::fillRow(int record, const QString& artist, const QString& title, const QString& year)
{
    // Rows without an artist field skip the artist.
    if (row(record).HasArtist())
        row(record).setArtist(artist);
    row(record).setTitle(title);
    if (!year.isEmpty())
        row(record).setHityear(year);
    // Focusing the row and synchronizing hands the values to the disc editor as typing would.
    disk().setFocusAtTrack(record);
    disk().SynchronizeRsDisk();
}

QStringList EditorTest::messages() const
{
    QStringList texts;
    for (const dialogs::Message& m : Messages().shown)
        texts << m.text;
    return texts;
}

QStringList EditorTest::tabs() const
{
    QStringList captions;
    for (int i = 0; i < editor->DiscsTab->count(); ++i)
        captions << editor->DiscsTab->tabText(i);
    return captions;
}

QString EditorTest::titleRow(qint64 cdId)
{
    // A compilation without an artist reads as "Hits!|V|-|Rock|1999".
    return conn()
        .Scalar("select cdt.titel || '|' || cdt.cd_type || '|' || coalesce(art.naam, '-') || '|' || "
                "coalesce(cdt.genre, '-') || '|' || coalesce(cdt.hitjaar, '-') "
                "from CDTitels cdt left join Artiesten art on art.id = cdt.artiest_id where cdt.id = ?",
                {cdId})
        .toString();
}

QString EditorTest::placements(qint64 cdId, int diskNo)
{
    // Tracks are joined in track order, for example "Song 1.1@1 Song 1.2@2".
    return conn()
        .Scalar("select group_concat(x, ' ') from (select trk.titel || '@' || cds.trackno as x "
                "from CompactDiscs cds, Tracks trk where trk.id = cds.track_id and cds.cdtitels_id = ? "
                "and cds.diskno = ? order by cds.trackno)",
                {cdId, diskNo})
        .toString();
}
