// The catalogue window on a large catalogue: RefreshLists beside its four queries run bare, the
// album list filled with the same and with changed values, the load, the slowest tree expansion
// and the peak memory.
#include "bench/catalogue_generator.h"

#include "catalogue/cataloguequeries.h"
#include "catalogue/frmcdlist.h"
#include "platform/db/connection.h"
#include "platform/forms/handlers.h"
#include "shell/cataloguefile.h"
#include "shell/uitext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Steps through every row of a statement, reading each column as the lists read them.
void RunBare(sqlite3* h, const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int i = 0; i < columns; ++i)
            sqlite3_column_text(stmt, i);
    sqlite3_finalize(stmt);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::Application app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("large.qvl");
    if (!GenerateCatalogue(path)) {
        std::fprintf(stderr, "could not build the large catalogue\n");
        return 1;
    }
    SetLanguageCode(LanguageEnglish);
    DbConnection().Open(path, CatalogueTables());
    const long peakBefore = PeakKilobytes();

    QElapsedTimer load;
    load.start();
    auto* window = new frmCDList;
    window->show();
    forms::DoEvents();
    const double loadMs = load.nsecsElapsed() / 1e6;

    sqlite3* bare = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    db::RegisterFunctions(bare); // the same collation orders the titles
    const BestPair times = BestOfBothMs(
        7, [&] { window->RefreshLists(); },
        [&] {
            for (const QString& sql : {CompilationListSql(), AlbumListSql(), TrackCountSql(), CollectionListSql()})
                RunBare(bare, sql);
        });
    const double layer = times.first, raw = times.second;
    sqlite3_close(bare);
    // Where the difference goes: the queries through the catalogue connection, and the list
    // component filling and sorting the largest list on its own.
    db::Connection& connection = DbConnection();
    const double queries = BestOfMs(5, [&] {
        OpenCompilationList(connection);
        OpenAlbumList(connection);
        CountTracks(connection);
        OpenCollectionList(connection);
    });
    // Once with the artists it was sorted on, as after an edit of another list, and once with
    // one artist changed, so that the whole column is sorted again.
    auto albums = std::make_shared<db::Recordset>(OpenAlbumList(connection));
    const double albumFill = BestOfMs(5, [&] {
        window->SngList->SetDataSource(albums);
        window->SngList->Refresh();
    });
    int changes = 0;
    const double albumSort = BestOfMs(5, [&] {
        auto changed = std::make_shared<db::Recordset>(*albums);
        changed->SetValue(QStringLiteral("Artiest"), QStringLiteral("changed %1").arg(++changes));
        window->SngList->SetDataSource(changed);
        window->SngList->Refresh();
    });

    // The largest letter group, then its first artist and track: the slowest expansions.
    window->CDTab->setCurrentIndex(2);
    double expandMs = 0;
    QString slowest;
    for (int i = 0; i < window->Platenbak->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = window->Platenbak->topLevelItem(i);
        QElapsedTimer t;
        t.start();
        group->setExpanded(true);
        const double ms = t.nsecsElapsed() / 1e6;
        if (ms > expandMs) {
            expandMs = ms;
            slowest = frmCDList::NodeKey(group);
        }
    }
    QElapsedTimer tab;
    tab.start();
    window->CDTab->setCurrentIndex(1);
    const double tabMs = tab.nsecsElapsed() / 1e6;

    std::printf("catalogue: %d compilations, %d albums, %d collections, %d tracks\n", window->NumCompilations,
                window->NumAlbums, window->NumMP3Collections, window->NumTracks);
    std::printf("RefreshLists: layer %.1f ms, bare queries %.1f ms, ratio %.2f\n", layer, raw, layer / raw);
    std::printf("  queries through the connection %.1f ms; the album list alone filled and sorted %.1f ms, "
                "with one artist changed %.1f ms\n",
                queries, albumFill, albumSort);
    std::printf("window load %.1f ms, slowest group expansion (%s) %.1f ms, tab switch %.1f ms\n", loadMs,
                qPrintable(slowest), expandMs, tabMs);
    std::printf("peak memory: %ld KB before the window, %ld KB with it\n", peakBefore, PeakKilobytes());
    delete window;
    DbConnection().Close();
    return 0;
}
