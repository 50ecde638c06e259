// A save's check of the title its window loaded, after another program deleted that title and gave
// its id to a new one: the check looks up what the title is known by and refuses it. At two sizes
// of the title (a CD title's placements on discs of 20 tracks, a collection's files), beside a bare
// read of the same stored rows: a cost linear in the title grows by about 2 per doubling; a CD
// title's check looks up a bounded number of placements, and should not grow at all.
#include "bench/catalogue_generator.h"

#include "platform/catalogue/cataloguerules.h"
#include "platform/catalogue/loadedtitle.h"
#include "platform/db/connection.h"
#include "shell/cataloguefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int kTracksPerDisc = 20;

void Run(sqlite3* handle, const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error);
        sqlite3_free(error);
        std::exit(1);
    }
}

// Every row of a bare query with the title's id bound, each value looked at.
void BareRead(sqlite3* handle, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, 1);
    qint64 bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int column = 0; column < sqlite3_column_count(stmt); ++column)
            bytes += sqlite3_column_bytes(stmt, column);
    sqlite3_finalize(stmt);
    if (bytes < 0)
        std::fprintf(stderr, "unreachable\n");
}

// Title 1 (a CD title and a collection) of `size` placements or files.
void Store(db::Connection& c, int size)
{
    c.Execute(QStringLiteral("delete from CompactDiscs"));
    c.Execute(QStringLiteral("delete from CDTitels"));
    c.Execute(QStringLiteral("delete from Tracks"));
    c.Execute(QStringLiteral("delete from MP3Files"));
    c.Execute(QStringLiteral("delete from MP3Collections"));
    c.Execute(QStringLiteral("insert or ignore into Artiesten (id, naam, zoeknaam) values (1, 'Artist', foldkey('Artist'))"));
    c.Execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                             "insert into Tracks (id, artiest_id, titel, zoektitel) "
                             "select i, 1, 'Song ' || i, foldkey('Song ' || i) from n"),
              {2 * size});
    c.Execute(QStringLiteral("insert into CDTitels (id, titel, cd_type) values (1, 'Box', 'V')"));
    c.Execute(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?1 - 1) "
                             "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) "
                             "select i + 1, 1, i / ?2 + 1, i % ?2 + 1, i + 1 from n"),
              {size, kTracksPerDisc});
    c.Execute(QStringLiteral("insert into MP3Collections (id, map, album) values (1, '/music/box', 'Box')"));
    c.Execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                             "insert into MP3Files (id, volgnummer, filename, collectionid) "
                             "select i, i, 'song ' || i || '.mp3', 1 from n"),
              {size});
}

// Another program deletes title 1 and gives its id to a new one that places none of the old
// one's tracks as it did (a collection of other files).
void Replace(sqlite3* other, LoadedTitle::Of of, int size)
{
    const QString n = QString::number(size), perDisc = QString::number(kTracksPerDisc);
    if (of == LoadedTitle::Of::Collection)
        Run(other, QStringLiteral("delete from MP3Files; delete from MP3Collections;"
                                  "insert into MP3Collections (id, map, album) values (1, '/music/new', 'New');"
                                  "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                  "insert into MP3Files (id, volgnummer, filename, collectionid) "
                                  "select i, i, 'other ' || i || '.mp3', 1 from n")
                       .arg(n));
    else
        Run(other, QStringLiteral("delete from CompactDiscs; delete from CDTitels;"
                                  "insert into CDTitels (id, titel, cd_type) values (1, 'New', 'V');"
                                  "with recursive n(i) as (select 0 union all select i + 1 from n where i < %1 - 1) "
                                  "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) "
                                  "select i + 1, 1, i / %2 + 1, i % %2 + 1, %1 + i + 1 from n")
                       .arg(n, perDisc));
}

struct Costs {
    double checkMs;
    double bareMs;
};

// The check inside a save's transaction, refusing the replaced title, beside a bare read of the
// stored rows it has to look at.
Costs Measure(db::Connection& c, sqlite3* other, LoadedTitle::Of of, int size)
{
    Store(c, size);
    const LoadedTitle loaded = LoadedTitle::Read(c, of, 1, 1);
    Replace(other, of, size);
    const char* bare = of == LoadedTitle::Of::Collection
                           ? "select mpc.map, mpc.album, mfs.volgnummer, mfs.filename, mfs.id from MP3Collections mpc "
                             "left join MP3Files mfs on mfs.collectionid = mpc.id where mpc.id = ?1"
                           : "select cdt.cd_type, cdt.titel, cds.id, cds.diskno, cds.trackno, art.naam, trk.titel "
                             "from CDTitels cdt left join CompactDiscs cds on cds.cdtitels_id = cdt.id "
                             "left join Tracks trk on trk.id = cds.track_id "
                             "left join Artiesten art on art.id = trk.artiest_id where cdt.id = ?1";
    const BestPair best = BestOfBothMs(
        5,
        [&] {
            c.BeginTrans();
            bool refused = false;
            try {
                CheckStoredTitle(c, loaded);
            } catch (const DeletedElsewhereError&) {
                refused = true;
            }
            c.RollbackTrans();
            if (!refused)
                std::fprintf(stderr, "the check took the replaced title for the loaded one\n");
        },
        [&] { BareRead(c.Handle(), bare); });
    return {best.first, best.second};
}

void Report(db::Connection& c, sqlite3* other, LoadedTitle::Of of, const char* what)
{
    const int small = 1000, large = 4000;
    const Costs a = Measure(c, other, of, small), b = Measure(c, other, of, large);
    // Four times the size is two doublings.
    const double perDoubling = std::sqrt(b.checkMs / a.checkMs), barePerDoubling = std::sqrt(b.bareMs / a.bareMs);
    std::printf("%s refused: %d placements %.2f ms (bare read %.2f ms), %d placements %.2f ms (bare read %.2f ms); "
                "per doubling %.2f (bare %.2f; 2 or below: linear); check to bare read %.1f at %d\n",
                what, small, a.checkMs, a.bareMs, large, b.checkMs, b.bareMs, perDoubling, barePerDoubling,
                b.checkMs / b.bareMs, large);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("identity.qvl"));
    if (!QFile::copy(EmptyCataloguePath(), path)) {
        std::fprintf(stderr, "could not copy the empty catalogue\n");
        return 1;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db::Connection c;
    c.Open(path, CatalogueTables());
    sqlite3* other = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
    Report(c, other, LoadedTitle::Of::Compilation, "CD title of another program");
    Report(c, other, LoadedTitle::Of::Collection, "MP3 collection of another program");
    sqlite3_close(other);
    c.Close();
    return 0;
}
