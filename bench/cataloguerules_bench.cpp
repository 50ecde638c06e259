// The catalogue rules on a large catalogue, beside the bare SQL doing the same work.
#include "bench/catalogue_generator.h"

#include "platform/catalogue/catalogueform.h"
#include "platform/db/connection.h"
#include "platform/catalogue/cataloguerules.h"
#include "shell/purgeunreferenced.h"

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

    const double layer = BestOfMs(5, [&] {
        for (const auto& [artist, title] : keys)
            FindOrAddTrack(conn, artist, title, QVariant(), QVariant());
    });
    sqlite3* bare = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &bare, SQLITE_OPEN_READWRITE, nullptr);
    // Bare: the folded key bound straight into the indexed lookup.
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(bare, "select id, genre, hitjaar from Tracks where artiest_id = ? and zoektitel = ?", -1, &stmt,
                       nullptr);
    const double raw = BestOfMs(5, [&] {
        for (const auto& [artist, title] : keys) {
            const QByteArray t = db::FoldedKey(title).toUtf8();
            sqlite3_bind_int64(stmt, 1, artist);
            sqlite3_bind_text(stmt, 2, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
            }
            sqlite3_reset(stmt);
        }
    });
    sqlite3_finalize(stmt);
    std::printf("FindOrAddTrack x%zu: layer %.1f ms, bare %.1f ms, ratio %.2f\n", keys.size(), layer, raw, layer / raw);

    // Purge with something to remove: unplace every 100th title's tracks each time. The purge checks
    // the tables it reads when another connection wrote since it last found them sound (as at the
    // first exit after another tool changed the file), and skips the check when only the program
    // itself wrote since (every later exit).
    auto unplace = [](sqlite3* h, int part) {
        const QByteArray sql = "delete from CompactDiscs where cdtitels_id % 100 = " + QByteArray::number(part);
        sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
    };
    double purgeChecked = 1e300, purgeKnownSound = 1e300, purgeBare = 1e300;
    for (int run = 0; run < 3; ++run) {
        unplace(bare, run * 3);
        purgeBare = std::min(purgeBare, BestOfMs(1, [&] {
            sqlite3_exec(bare,
                         "BEGIN IMMEDIATE;"
                         "delete from CompactDiscs as cds where not exists (select '1' from CDTitels where ID = cds.CDtitels_ID);"
                         "delete from tracks as trk where not exists (select '1' from CompactDiscs where Track_ID=trk.ID);"
                         "delete from CDTitels as cdt where not exists (select '1' from CompactDiscs where CDtitels_ID=cdt.ID);"
                         "delete from Artiesten as art where not exists (select '1' from Tracks where Artiest_ID = art.ID) "
                         "and not exists (select '1' from CDtitels where Artiest_ID = art.ID);"
                         "COMMIT;",
                         nullptr, nullptr, nullptr);
        }));
        unplace(bare, run * 3 + 1); // another connection wrote: the tables are checked again
        purgeChecked = std::min(purgeChecked, BestOfMs(1, [&] { PurgeUnreferenced(conn); }));
        unplace(conn.Handle(), run * 3 + 2); // only the program wrote since the check
        purgeKnownSound = std::min(purgeKnownSound, BestOfMs(1, [&] { PurgeUnreferenced(conn); }));
    }
    sqlite3_close(bare);
    std::printf("PurgeUnreferenced, tables checked (another connection wrote): layer %.1f ms, bare deletes %.1f ms, "
                "ratio %.2f\n",
                purgeChecked, purgeBare, purgeChecked / purgeBare);
    std::printf("PurgeUnreferenced at exit, file known sound (no other writer since): layer %.1f ms, bare deletes "
                "%.1f ms, ratio %.2f\n",
                purgeKnownSound, purgeBare, purgeKnownSound / purgeBare);
    return 0;
}
