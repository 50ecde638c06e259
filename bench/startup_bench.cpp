// The start-up from reading the settings to the main window and the catalogue window shown, on
// a large catalogue, beside a bare Qt main window that shows the catalogue window's lists filled
// by the same queries in plain QTreeWidgets.
#include "bench/catalogue_generator.h"

#include "app/windowmakers.h"
#include "catalogue/cataloguequeries.h"
#include "platform/db/connection.h"
#include "platform/forms/handlers.h"
#include "platform/forms/windowregistry.h"
#include "shell/cataloguefile.h"
#include "shell/mainscreen.h"
#include "shell/programfolder.h"
#include "shell/settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

namespace {

void waitUntilShown(const QString& windowName)
{
    for (int i = 0; i < 1000; ++i) {
        forms::DoEvents();
        QWidget* w = forms::FindWindow(windowName);
        if (w && w->isVisible())
            return;
    }
}

// Both sides are timed until their window is shown; closing the program (which tidies the
// catalogue) and tearing the windows down are not start-up and stay outside the time.
double songvaultStartUp()
{
    QElapsedTimer timer;
    timer.start();
    auto* main = new MainScreen;
    main->Form_Load();
    main->Timer1_Timer();
    waitUntilShown(QStringLiteral("frmCDList"));
    const double ms = timer.nsecsElapsed() / 1e6;
    main->close();
    delete main;
    for (QWidget* w : forms::LoadedWindows())
        delete w;
    forms::DoEvents();
    return ms;
}

QTreeWidget* bareList(db::Connection& conn, const QString& sql)
{
    auto* list = new QTreeWidget;
    db::Recordset rs = conn.OpenRecordset(sql);
    QStringList headers;
    for (int i = 0; i < rs.FieldCount(); ++i)
        headers << rs.FieldName(i);
    list->setHeaderLabels(headers);
    QList<QTreeWidgetItem*> items;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i)
            cells << rs.Value(i).toString();
        items << new QTreeWidgetItem(cells);
    }
    list->addTopLevelItems(items);
    return list;
}

double bareStartUp(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.show();
    db::Connection conn;
    conn.Open(path);
    auto* tabs = new QTabWidget;
    tabs->addTab(bareList(conn, CompilationListSql()), "V");
    tabs->addTab(bareList(conn, AlbumListSql()), "E");
    tabs->addTab(bareList(conn, CollectionListSql()), "MP3");
    conn.Scalar(TrackCountSql());
    QMdiSubWindow* sub = area->addSubWindow(tabs);
    sub->show();
    forms::DoEvents();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    forms::Application app(argc, argv);
    QTemporaryDir settings, folder;
    qputenv("SONGVAULT_SETTINGS_DIR", settings.path().toUtf8());
    SetProgramFolder(folder.path());
    if (!GenerateCatalogue(DatabasePath())) {
        std::fprintf(stderr, "could not build the large catalogue\n");
        return 1;
    }
    RegisterWindowMakers();
    ReadStartupSettings(); // the first run's values are written, so the runs below are alike
    // The first start-up finds no stamp of the program's on the generated file and checks every
    // stored key; its exit leaves the stamp, so the later ones trust the keys.
    const double first = songvaultStartUp();
    double program = 1e300, bare = 1e300;
    for (int run = 0; run < 3; ++run) {
        program = std::min(program, songvaultStartUp());
        bare = std::min(bare, bareStartUp(DatabasePath()));
    }
    std::printf("start-up to the catalogue window: program %.1f ms, bare Qt %.1f ms, ratio %.2f\n", program, bare,
                program / bare);
    std::printf("first start-up (file not yet stamped, keys checked): program %.1f ms, ratio %.2f to bare Qt\n", first,
                first / bare);
    return 0;
}
