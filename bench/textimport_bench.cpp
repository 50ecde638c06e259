// The text import's write into a catalogue of the default size and into one four times as large:
// every row a CD of one track, so that each row looks its title up among the stored ones. An
// import costs the same per row whatever the catalogue's size.
#include "bench/catalogue_generator.h"

#include "import/importwrite.h"
#include "platform/catalogue/catalogueform.h"
#include "platform/db/connection.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRows = 4000;

// Milliseconds of the best of three imports of kRows one-track compilations into fresh copies of
// the catalogue at `path`.
double ImportMs(const QString& path, const QString& work)
{
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        QFile::remove(work);
        if (!QFile::copy(path, work))
            return -1;
        db::Connection catalogue;
        catalogue.Open(work);
        PrepareCatalogue(catalogue);
        // The rows as the reading leaves them, with ids past the stored ones.
        const qint64 titles = catalogue.Scalar("select max(id) from CDTitels").toLongLong();
        const qint64 placements = catalogue.Scalar("select max(id) from CompactDiscs").toLongLong();
        db::Recordset rows = catalogue.OpenRecordset(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
            "select 'Imported artist ' || (i % 500) as Artist, 'Imported compilation ' || i as MainTitle, "
            "? + i as MainTitleIndex, 'Imported song ' || i as TrackTitle, 'Pop' as Genre, '1999' as Hitjaar, "
            "? + i as ListIndex, '1' as DiskIndex, '1' as TrackIndex from n",
            {kRows, titles, placements});
        best = std::min(best, BestOfMs(1, [&] {
            if (WriteImport(catalogue, rows, true).outcome != ImportWriteResult::Outcome::Written)
                std::fprintf(stderr, "import failed\n");
        }));
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString small = dir.filePath("small.qvl"), large = dir.filePath("large.qvl");
    CatalogueSize four;
    four.titles *= 4;
    four.placements *= 4;
    four.artists *= 4;
    if (!GenerateCatalogue(small) || !GenerateCatalogue(large, four)) {
        std::fprintf(stderr, "could not build the catalogues\n");
        return 1;
    }
    const QString work = dir.filePath("work.qvl");
    const double one = ImportMs(small, work), fourTimes = ImportMs(large, work);
    std::printf("Text import of %d one-track CDs: into the 1x catalogue %.1f ms (%.1f us a row), into the 4x "
                "catalogue %.1f ms (%.1f us a row), ratio of the per-row costs %.2f\n",
                kRows, one, one * 1000 / kRows, fourTimes, fourTimes * 1000 / kRows, fourTimes / one);
    return 0;
}
