// The catalogue rules on a large catalogue, beside the bare SQL doing the same work.
#include "bench/catalogue_generator.h"

#include "platform/catalogue/catalogueform.h"
#include "platform/db/connection.h"
#include "platform/catalogue/cataloguerules.h"
#include "shell/cataloguefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("large.qvl");
    if (!GenerateCatalogue(path)) {
        std::fprintf(stderr, "could not build the large catalogue\n");
        return 1;
    }
    db::Connection conn;
    conn.Open(path);
    // The check on every open that the stored keys still match the names (they do here).
    const double prepare = BestOfMs(3, [&] { PrepareCatalogue(conn); });
    const double scan = BestOfMs(3, [&] {
        sqlite3_exec(conn.Handle(), "select count(naam), count(zoeknaam) from Artiesten;"
                                    "select count(titel), count(zoektitel) from Tracks", nullptr, nullptr, nullptr);
    });
    std::printf("PrepareCatalogue on open: layer %.1f ms, bare scan of names and keys %.1f ms, ratio %.2f\n", prepare,
                scan, prepare / scan);
    // The lookups to repeat: existing artist/title pairs.
    db::Recordset pairs = conn.OpenRecordset("select artiest_id, titel from Tracks where id % 50 = 0");
    std::vector<std::pair<qint64, QString>> keys;
    for (; !pairs.IsEOF(); pairs.MoveNext())
        keys.emplace_back(pairs.Value(0).toLongLong(), pairs.Text("titel"));

    sqlite3* bare = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &bare, SQLITE_OPEN_READWRITE, nullptr);
    // Bare: the folded key bound straight into the indexed lookup.
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(bare, "select id, genre, hitjaar from Tracks where artiest_id = ? and zoektitel = ?", -1, &stmt,
                       nullptr);
    // Both sides inside one transaction, as every writer of the program looks names up; run by
    // turns, so that a busy machine weighs on both alike.
    const BestPair lookups = BestOfBothMs(
        7,
        [&] {
            conn.BeginTrans();
            for (const auto& [artist, title] : keys)
                FindOrAddTrack(conn, artist, title, QVariant(), QVariant());
            conn.CommitTrans();
        },
        [&] {
            sqlite3_exec(bare, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (const auto& [artist, title] : keys) {
                const QByteArray t = db::FoldedKey(title).toUtf8();
                sqlite3_bind_int64(stmt, 1, artist);
                sqlite3_bind_text(stmt, 2, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                }
                sqlite3_reset(stmt);
            }
            sqlite3_exec(bare, "COMMIT", nullptr, nullptr, nullptr);
        });
    sqlite3_finalize(stmt);
    const double layer = lookups.first, raw = lookups.second;
    std::printf("FindOrAddTrack x%zu: layer %.1f ms, bare %.1f ms, ratio %.2f\n", keys.size(), layer, raw, layer / raw);

    // The exit step (purge, stamp, close) with something to remove: every 100th title's tracks
    // unplaced before each exit, beside the purge's deletes in bare SQL on as much.
    auto unplace = [](sqlite3* h, int part) {
        const QByteArray sql = "delete from CompactDiscs where cdtitels_id % 100 = " + QByteArray::number(part);
        sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
    };
    auto bareDeletes = [&] {
        sqlite3_exec(bare,
                     "BEGIN IMMEDIATE;"
                     "delete from CompactDiscs as cds where not exists (select '1' from CDTitels where ID = cds.CDtitels_ID);"
                     "delete from tracks as trk where not exists (select '1' from CompactDiscs where Track_ID=trk.ID);"
                     "delete from CDTitels as cdt where not exists (select '1' from CompactDiscs where CDtitels_ID=cdt.ID);"
                     "delete from Artiesten as art where not exists (select '1' from Tracks where Artiest_ID = art.ID) "
                     "and not exists (select '1' from CDtitels where Artiest_ID = art.ID);"
                     "COMMIT;",
                     nullptr, nullptr, nullptr);
    };
    conn.Close();
    SetDatabasePath(path);
    // A run of the program: open, its own writes, exit. The first run finds the file as another
    // tool left it (not stamped), so its exit checks the tables; later runs find the stamp the
    // previous exit left, and no other writer since.
    auto exitOfARun = [&](int part) {
        OpenCatalogue();
        unplace(DbConnection().Handle(), part);
        return BestOfMs(1, [&] { CloseCatalogue(nullptr); });
    };
    const double checkedExit = exitOfARun(99);
    double knownSoundExit = 1e300, purgeBare = 1e300;
    for (int run = 1; run <= 3; ++run) {
        unplace(bare, 10 * run);
        purgeBare = std::min(purgeBare, BestOfMs(1, bareDeletes));
        // The bare deletes were another connection's writes: one exit to take them in and stamp.
        exitOfARun(10 * run + 1);
        knownSoundExit = std::min(knownSoundExit, exitOfARun(10 * run + 2));
    }
    sqlite3_close(bare);
    std::printf("Exit purge, file not known sound (tables checked): layer %.1f ms, bare deletes %.1f ms, ratio %.2f\n",
                checkedExit, purgeBare, checkedExit / purgeBare);
    std::printf("Exit purge, file known sound (stamped, no other writer since): layer %.1f ms, bare deletes %.1f ms, "
                "ratio %.2f\n",
                knownSoundExit, purgeBare, knownSoundExit / purgeBare);
    return 0;
}
