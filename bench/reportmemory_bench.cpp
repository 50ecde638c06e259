// The memory the records report holds, per detail line, on a catalogue at two sizes (1/4 and 1x
// the default): shown once, shown again while open, and after its window closed; beside it the
// same query's texts held bare, one QStringList a line.
#include "bench/catalogue_generator.h"

#include "catalogue/reports.h"
#include "platform/db/connection.h"
#include "platform/forms/handlers.h"
#include "platform/report/datareport.h"
#include "shell/cataloguefile.h"
#include "shell/uitext.h"

#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>
#include <sqlite3.h>
#include <vector>

namespace {

// Bytes in use: small blocks from the heap, large ones mapped on their own.
qint64 HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// The records report's query, its texts held as plainly as Qt holds texts.
std::vector<QStringList> BareLines(const QString& path)
{
    sqlite3* bare = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    db::RegisterFunctions(bare);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(bare,
                       "select art.naam, trk.titel from artiesten as art, tracks as trk "
                       "where art.id = trk.artiest_id order by 1 collate UNICASE, 2 collate UNICASE",
                       -1, &stmt, nullptr);
    std::vector<QStringList> lines;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        lines.push_back({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))),
                         QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)))});
    sqlite3_finalize(stmt);
    sqlite3_close(bare);
    return lines;
}

struct ReportMemory {
    int lines = 0;
    double shown = 0, again = 0, closed = 0, bare = 0; // bytes a line
};

ReportMemory Measure(const QString& path)
{
    ReportMemory memory;
    DbConnection().Open(path, CatalogueTables());
    QWidget window;
    const qint64 before = HeapBytes();
    ShowCatalogueReport(2, &window);
    report::DataReport* records = CatalogueReport(2);
    forms::DoEvents();
    memory.lines = records->Pages().LineCount();
    memory.shown = double(HeapBytes() - before) / memory.lines;
    ShowCatalogueReport(2, &window);
    forms::DoEvents();
    memory.again = double(HeapBytes() - before) / memory.lines;
    records->close();
    forms::DoEvents();
    memory.closed = double(HeapBytes() - before) / memory.lines;
    DbConnection().Close();
    delete records;

    const qint64 bareBefore = HeapBytes();
    const std::vector<QStringList> lines = BareLines(path);
    memory.bare = double(HeapBytes() - bareBefore) / double(lines.size());
    return memory;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::Application app(argc, argv);
    SetLanguageCode(LanguageEnglish);
    QTemporaryDir dir;
    const CatalogueSize full;
    const CatalogueSize quarter{full.titles / 4, full.placements / 4, full.artists / 4, full.collections / 4,
                                full.filesPerCollection};
    const QString small = dir.filePath("quarter.qvl"), large = dir.filePath("full.qvl");
    if (!GenerateCatalogue(small, quarter) || !GenerateCatalogue(large, full)) {
        std::fprintf(stderr, "could not build the catalogues\n");
        return 1;
    }
    for (const auto& [path, name] : {std::pair{small, "1/4"}, std::pair{large, "1x"}}) {
        const ReportMemory m = Measure(path);
        std::printf("records report, %s catalogue, %d lines: %.0f bytes a line held once shown, %.0f shown "
                    "again, %.0f after closing; the bare texts %.0f, ratio %.2f\n",
                    name, m.lines, m.shown, m.again, m.closed, m.bare, m.shown / m.bare);
    }
    return 0;
}
