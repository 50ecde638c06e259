/*
 * Builds a reproducible benchmark catalogue by copying the installed empty catalogue and filling
 * it with random artists, titles, tracks, placements and MP3 collections, and times work for the
 * benchmarks. GenerateCatalogue draws every name and number from one mt19937 seeded by the caller,
 * so the same seed and size give the same rows. All inserts go through the Insert helper inside
 * one transaction, which is committed only if each step succeeded. The artist, title and track
 * rows use the catalogue rules' own insert statements, which need foldkey registered on the
 * handle. BestOfMs and BestOfBothMs keep the minimum wall time over several runs.
 */
#include "bench/catalogue_generator.h"

#include "platform/catalogue/cataloguerules.h"
#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <random>
#include <sqlite3.h>

namespace {
// Mixes plain syllables with ones carrying accents and strokes, so the names exercise key folding
// and collation; each is picked by rng() modulo the 16 entries.
const char* kSyllables[] = {"ka", "lo", "mi", "ré", "sö", "ta", "vu", "ne", "bé", "gr", "an", "el", "Øy", "za", "pi", "du"};

QString word(std::mt19937& rng, int syllables)
{
    QString w;
    for (int i = 0; i < syllables; ++i)
        w += QString::fromUtf8(kSyllables[rng() % std::size(kSyllables)]);
    // Every call passes 2 or 3 syllables, so w always has a first character to capitalise.
    w[0] = w[0].toUpper();
    return w;
}

bool run(sqlite3* h, const char* sql)
{
    return sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

struct Insert {
    sqlite3_stmt* stmt = nullptr;
    // The statement is prepared once and reused for every row: done() steps it and resets it, and
    // sqlite3_reset keeps the bindings until they are bound again.
    Insert(sqlite3* h, const char* sql) { sqlite3_prepare_v2(h, sql, -1, &stmt, nullptr); }
    ~Insert() { sqlite3_finalize(stmt); }
    void text(int i, const QString& s)
    {
        const QByteArray b = s.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, because b is freed when this method
        // returns.
        sqlite3_bind_text(stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    void num(int i, qint64 v) { sqlite3_bind_int64(stmt, i, v); }
    void null(int i) { sqlite3_bind_null(stmt, i); }
    bool done()
    {
        const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
        return ok;
    }
};
} // namespace

QString EmptyCataloguePath()
{
    // Resolved from the running executable's directory: one level up, then into bin.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Dovovor4.qvl");
}

bool GenerateCatalogue(const QString& path, const CatalogueSize& size, unsigned seed)
{
    // Removes an old file first, since QFile::copy does not overwrite an existing target.
    QFile::remove(path);
    if (!QFile::copy(EmptyCataloguePath(), path))
        return false;
    // The copy keeps the installed file's permissions, so the owner is given write access before
    // SQLite inserts.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3* h = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &h) != SQLITE_OK)
        return false;
    db::RegisterFunctions(h); // the writers' statements store folded keys through foldkey()
    std::mt19937 rng(seed);
    bool ok = run(h, "BEGIN");
    {
        Insert artist(h, InsertArtistSql().toUtf8().constData());
        // The && ok in each loop stops at the first failed insert, which then also skips the
        // COMMIT.
        for (int i = 1; i <= size.artists && ok; ++i) {
            artist.num(1, i);
            artist.text(2, word(rng, 2) + u' ' + word(rng, 3) + u' ' + QString::number(i));
            ok = artist.done();
        }
        Insert title(h, InsertCdTitleSql().toUtf8().constData());
        Insert track(h, InsertTrackSql().toUtf8().constData());
        Insert place(h, "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (?, ?, ?, ?, ?)");
        // Integer division: with the defaults, 300000 / 20000 gives 15 placements per title, and
        // any remainder is dropped.
        const int perTitle = size.placements / size.titles;
        qint64 trackId = 0, placeId = 0;
        for (int t = 1; t <= size.titles && ok; ++t) {
            // Every third title is a compilation: its album artist is NULL, its type is V, and
            // each of its tracks gets its own random artist.
            const bool compilation = t % 3 == 0;
            const int albumArtist = int(rng() % size.artists) + 1;
            title.num(1, t);
            title.text(2, word(rng, 3) + u' ' + word(rng, 2));
            if (compilation) title.null(3); else title.num(3, albumArtist);
            title.text(4, compilation ? QStringLiteral("V") : QStringLiteral("E"));
            title.text(5, QStringLiteral("Pop"));
            title.num(6, 1950 + int(rng() % 70));
            ok = title.done();
            // Every tenth title spans two discs.
            const int discs = t % 10 == 0 ? 2 : 1;
            for (int p = 0; p < perTitle && ok; ++p) {
                qint64 id;
                // One placement in twenty shares an earlier track, as compilations do.
                if (trackId > 100 && rng() % 20 == 0) {
                    // Picks an id in 1..trackId, one already inserted, so no new track row is
                    // written.
                    id = 1 + qint64(rng() % trackId);
                } else {
                    id = ++trackId;
                    track.num(1, id);
                    track.num(2, compilation ? int(rng() % size.artists) + 1 : albumArtist);
                    track.text(3, word(rng, 2) + u' ' + word(rng, 3));
                    track.text(4, QStringLiteral("Rock"));
                    track.num(5, 1950 + int(rng() % 70));
                    ok = track.done();
                }
                place.num(1, ++placeId);
                place.num(2, t);
                // Disc number: with 15 placements on two discs, p*2/15 gives disc 1 for p 0..7 and
                // disc 2 for p 8..14.
                place.num(3, 1 + p * discs / perTitle);
                place.num(4, 1 + p % (perTitle / discs));
                place.num(5, id);
                // The ok && keeps a failed track insert from being masked by a successful
                // placement.
                ok = ok && place.done();
            }
        }
        Insert coll(h, "insert into MP3Collections (id, map, album) values (?, ?, ?)");
        Insert file(h, "insert into MP3Files (id, volgnummer, filename, collectionid) values (?, ?, ?, ?)");
        qint64 fileId = 0;
        for (int c = 1; c <= size.collections && ok; ++c) {
            coll.num(1, c);
            coll.text(2, QStringLiteral("/music/") + word(rng, 2));
            coll.text(3, word(rng, 3));
            ok = coll.done();
            for (int f = 1; f <= size.filesPerCollection && ok; ++f) {
                file.num(1, ++fileId);
                file.num(2, f);
                file.text(3, word(rng, 3) + QStringLiteral(".mp3"));
                file.num(4, c);
                ok = file.done();
            }
        }
    }
    // COMMIT runs only if every insert succeeded; otherwise closing the handle with the
    // transaction open makes SQLite roll it back, and false is returned.
    ok = ok && run(h, "COMMIT");
    sqlite3_close(h);
    return ok;
}

double BestOfMs(int runs, const std::function<void()>& work)
{
    // Starts high so that the first run's time always replaces it.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

BestPair BestOfBothMs(int runs, const std::function<void()>& first, const std::function<void()>& second)
{
    BestPair best{1e300, 1e300};
    for (int i = 0; i < runs; ++i) {
        // Each pass times one run of each piece back to back, so both see the same machine state;
        // the minimum is kept for each piece.
        best.first = std::min(best.first, BestOfMs(1, first));
        best.second = std::min(best.second, BestOfMs(1, second));
    }
    return best;
}
