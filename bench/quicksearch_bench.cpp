// The quick search on the large catalogue beside the same query run bare, and the time the
// whole-collection report takes to produce.
#include "bench/catalogue_generator.h"

#include "catalogue/frmsearchartiststitles.h"
#include "catalogue/quicksearch.h"
#include "catalogue/reports.h"
#include "platform/db/connection.h"
#include "platform/report/datareport.h"
#include "shell/cataloguefile.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

// The same statement and values straight through SQLite, every value of every row read.
qint64 RunBare(sqlite3* handle, const BoundQuery& query)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = query.sql.toUtf8();
    sqlite3_prepare_v2(handle, sql.constData(), -1, &stmt, nullptr);
    int i = 1;
    for (const QVariant& value : query.params) {
        if (value.typeId() == QMetaType::Int) {
            sqlite3_bind_int(stmt, i++, value.toInt());
        } else {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(stmt, i++, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
    qint64 bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            bytes += sqlite3_column_type(stmt, c) == SQLITE_TEXT ? sqlite3_column_bytes(stmt, c)
                                                                 : sqlite3_column_int64(stmt, c);
    sqlite3_finalize(stmt);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("large.qvl");
    if (!GenerateCatalogue(path)) {
        std::fprintf(stderr, "could not build the large catalogue\n");
        return 1;
    }
    SetDatabasePath(path);
    db::Connection& conn = DbConnection();
    conn.Open(path, CatalogueTables());
    sqlite3* bare = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &bare, SQLITE_OPEN_READWRITE, nullptr);
    db::RegisterFunctions(bare); // the same collation and like(), so both run the same plan

    SearchCriteria all;
    SearchCriteria partial;
    partial.title = QStringLiteral("kalo");
    // A user's % stays a wildcard: a pattern of many of them must cost no more than a plain search.
    SearchCriteria wildcards;
    wildcards.title = QStringLiteral("a%a%a%a%a%a%b");
    const std::pair<const char*, SearchCriteria> searches[] = {
        {"all boxes empty", all}, {"title part \"kalo\"", partial}, {"title part \"a%a%a%a%a%a%b\"", wildcards}};
    double layers[std::size(searches)] = {};
    for (size_t i = 0; i < std::size(searches); ++i) {
        const auto& [name, criteria] = searches[i];
        int rows = 0;
        const BoundQuery query = QuickSearchQuery(criteria);
        const BestPair times = BestOfBothMs(
            5, [&] { rows = RunQuickSearch(conn, criteria).RecordCount(); }, [&] { RunBare(bare, query); });
        std::printf("quick search, %s (%d rows): layer %.1f ms, bare %.1f ms, ratio %.2f\n", name, rows, times.first,
                    times.second, times.ratio());
        layers[i] = times.first;
    }
    std::printf("quick search, wildcard pattern beside plain part word: %.1f ms vs %.1f ms, ratio %.2f\n", layers[2],
                layers[1], layers[2] / layers[1]);

    // What the user waits for in the window: the search with the list filled.
    {
        frmSearchArtistsTitles window;
        const BoundQuery query = QuickSearchQuery(all);
        const BestPair times = BestOfBothMs(3, [&] { window.RunSearch(); }, [&] { RunBare(bare, query); });
        std::printf("search window, all boxes empty, list filled: %.1f ms, ratio %.2f to the bare query\n",
                    times.first, times.ratio());
    }
    sqlite3_close(bare);

    // The whole collection's report: the grouped rows, then the laid-out pages.
    report::ShapedRecordset shaped;
    const double query = BestOfMs(3, [&] { shaped = OpenCatalogueReport(conn, 2); });
    report::DataReport* records = CatalogueReport(2);
    const double layout = BestOfMs(3, [&] { records->SetDataSource(shaped); });
    std::printf("records report: %d groups, %d lines, %d pages; rows %.1f ms, pages %.1f ms, total %.1f ms\n",
                shaped.GroupCount(), records->Pages().LineCount(), records->Pages().PageCount(), query, layout,
                query + layout);
    QString error;
    const BestPair pdf = BestOfBothMs(
        2, [&] { records->Pages().WritePdf(dir.filePath("records.pdf"), "Records", &error); },
        [&] { OpenCatalogueReport(conn, 2); });
    std::printf("records report as PDF: %.1f ms, ratio %.2f to the rows\n", pdf.first, pdf.ratio());
    delete records;
    conn.Close();
    return 0;
}
