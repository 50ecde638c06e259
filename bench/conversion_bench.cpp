// The conversion of a large older catalogue, beside the bare SQL copying the same rows.
#include "bench/catalogue_generator.h"

#include "import/catalogueconversion.h"
#include "platform/db/connection.h"
#include "platform/forms/handlers.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Replaces the target with a writable copy of the installed empty catalogue, so every run converts
// into the same starting state; returns false if either the copy or the permission change fails.
bool FreshCatalogue(const QString& path)
{
    QFile::remove(path);
    return QFile::copy(EmptyCataloguePath(), path) && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The layer and the bare SQL both read this generated file as the older catalogue.
    const QString old = dir.filePath("Roridur3.qvl");
    const QString current = dir.filePath("Dovovor4.qvl");
    if (!GenerateCatalogue(old)) {
        std::fprintf(stderr, "could not build the large catalogue\n");
        return 1;
    }

    double layer = 1e300, bare = 1e300;
    // Three rounds, keeping the fastest time of each side; each round rebuilds the target before
    // the layer run and again before the bare run.
    for (int run = 0; run < 3; ++run) {
        if (!FreshCatalogue(current))
            return 1;
        {
            // The inner block ends the connections' and the conversion's lifetime before the file
            // is copied over again.
            db::Connection catalogue, oldConnection;
            catalogue.Open(current);
            // As the window runs it: the events the conversion lets through go to the event loop.
            CatalogueConversion conversion(catalogue, oldConnection, {[] { forms::DoEvents(); }, {}, {}, {}});
            layer = std::min(layer, BestOfMs(1, [&] {
                // Only the Copied outcome counts as success; any other outcome is reported, and
                // its time is still kept.
                if (conversion.Run(old) != CatalogueConversion::Outcome::Copied)
                    std::fprintf(stderr, "conversion failed\n");
            }));
        }
        if (!FreshCatalogue(current))
            return 1;
        sqlite3* h = nullptr;
        sqlite3_open_v2(current.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        // The foldkey function and the UNICASE collation used in the script below come from these
        // registered functions.
        db::RegisterFunctions(h);
        // Attaches the old file under the schema name oud, which the inserts read as oud.* tables.
        const QByteArray attach = "attach database '" + old.toUtf8() + "' as oud";
        sqlite3_exec(h, attach.constData(), nullptr, nullptr, nullptr);
        bare = std::min(bare, BestOfMs(1, [&] {
            // One script in one transaction copies every table, computing the search keys with
            // foldkey, inserting names in UNICASE order and leaving opmerking NULL.
            sqlite3_exec(h,
                         "BEGIN;"
                         "insert into artiesten(id,naam,zoeknaam) select id,naam,foldkey(naam) from oud.artiesten "
                         "order by naam collate UNICASE;"
                         "insert into tracks(id,artiest_id,titel,genre,hitjaar,zoektitel) select id,artiest_id,titel,"
                         "genre,hitjaar,foldkey(titel) from oud.tracks order by titel collate UNICASE;"
                         "insert into cdtitels(id,titel,artiest_id,cd_type,genre,hitjaar,zoektitel) select id,titel,"
                         "artiest_id,cd_type,genre,hitjaar,foldkey(titel) from oud.cdtitels order by titel collate UNICASE;"
                         "insert into compactdiscs(id,cdtitels_id,diskno,trackno,track_id,opmerking) select id,"
                         "cdtitels_id,diskno,trackno,track_id,NULL from oud.compactdiscs;"
                         "insert into MP3Collections(id,map,album) select id,map,album from oud.MP3Collections;"
                         "insert into MP3Files(id,volgnummer,filename,collectionid) select id,volgnummer,filename,"
                         "collectionid from oud.MP3Files;"
                         "COMMIT;",
                         nullptr, nullptr, nullptr);
        }));
        sqlite3_close(h);
    }
    // A ratio above 1 means the conversion layer took longer than the bare copy.
    std::printf("Conversion of the large catalogue: layer %.1f ms, bare %.1f ms, ratio %.2f\n", layer, bare, layer / bare);
    return 0;
}
