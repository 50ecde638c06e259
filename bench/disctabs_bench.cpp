// Opening the compilation editor on a title with many discs, and switching to its last disc, at
// one size and at eight times it, beside a plain tab bar given a tab per disc, as the editor once
// built its strip, and beside the bare reads the window needs (the disc numbers and the shown
// disc's rows): the time per disc should not grow with the discs, and what the open holds at its
// peak should grow no faster than the bare reads.
#include "bench/catalogue_generator.h"

#include "discentry/frmcdroot.h"
#include "platform/db/connection.h"
#include "platform/forms/handlers.h"
#include "platform/forms/windowregistry.h"
#include "shell/cataloguefile.h"
#include "shell/uitext.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>

namespace {

// A compilation (id 1) of `discs` discs of one track each.
void StoreTitle(int discs)
{
    db::Connection& c = DbConnection();
    c.Execute(QStringLiteral("delete from CompactDiscs"));
    c.Execute(QStringLiteral("delete from CDTitels"));
    c.Execute(QStringLiteral("insert or ignore into Artiesten (id, naam, zoeknaam) values (1, 'Artist', foldkey('Artist'))"));
    c.Execute(QStringLiteral(
        "insert or ignore into Tracks (id, artiest_id, titel, zoektitel) values (1, 1, 'Song', foldkey('Song'))"));
    c.Execute(QStringLiteral("insert into CDTitels (id, titel, cd_type) values (1, 'Box', 'V')"));
    c.Execute(QStringLiteral("with recursive d(n) as (select 1 union all select n + 1 from d where n < ?) "
                             "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) "
                             "select n, 1, n, 1, 1 from d"),
              {discs});
}

// The process's resident memory and its peak since the last reset, in megabytes (Linux).
double MemoryMb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Starts a new peak at the present resident memory.
void ResetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

struct Opened {
    double openMs;
    double lastDiscMs;
    double peakMb; // above the resident memory before the open
};

// The editor opened on the title and shown, then switched to the last disc.
Opened OpenEditor(int discs)
{
    StoreTitle(discs);
    ResetPeak();
    const double before = MemoryMb("VmRSS:");
    QElapsedTimer t;
    t.start();
    auto* editor = new frmCDRoot;
    forms::SetMember(editor, "Mode", QStringLiteral("U"));
    forms::SetMember(editor, "CdId", 1);
    editor->show();
    forms::DoEvents();
    const double openMs = t.nsecsElapsed() / 1e6;
    const double peakMb = MemoryMb("VmHWM:") - before;
    if (editor->DiscsTab->DiscCount() != discs)
        std::fprintf(stderr, "the editor shows %d discs of %d\n", editor->DiscsTab->DiscCount(), discs);
    t.restart();
    editor->DiscsTab->SetCurrentDisc(discs - 1);
    forms::DoEvents();
    const double lastMs = t.nsecsElapsed() / 1e6;
    delete editor;
    return {openMs, lastMs, peakMb};
}

// What the window has to read: the title's disc numbers and the rows of a disc, every value
// looked at, bare.
double BareReadsMs(int disc)
{
    sqlite3* handle = DbConnection().Handle();
    qint64 bytes = 0;
    const double ms = BestOfMs(3, [&] {
        for (const char* sql : {"select distinct diskno from CompactDiscs where cdtitels_id = 1 order by diskno",
                                "select cds.trackno, art.naam, trk.titel, trk.genre, trk.hitjaar "
                                "from CompactDiscs cds, Tracks trk, Artiesten art where art.id = trk.artiest_id "
                                "and cds.track_id = trk.id and cds.cdtitels_id = 1 and cds.diskno = ?1"}) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr);
            if (sqlite3_bind_parameter_count(stmt) > 0)
                sqlite3_bind_int(stmt, 1, disc);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                for (int column = 0; column < sqlite3_column_count(stmt); ++column)
                    bytes += sqlite3_column_bytes(stmt, column);
            sqlite3_finalize(stmt);
        }
    });
    return bytes < 0 ? 0 : ms;
}

// A plain tab bar in a shown window given a tab per disc, one after another.
double BareTabBarMs(int tabs)
{
    QWidget window;
    auto* bar = new QTabBar(&window);
    bar->setExpanding(false);
    bar->setDrawBase(false);
    bar->setGeometry(0, 0, 500, 30);
    window.show();
    forms::DoEvents();
    QElapsedTimer t;
    t.start();
    for (int i = 1; i <= tabs; ++i)
        bar->addTab(QStringLiteral("Disc &") + QString::number(i));
    forms::DoEvents();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::Application app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("discs.qvl"));
    if (!QFile::copy(EmptyCataloguePath(), path)) {
        std::fprintf(stderr, "could not copy the empty catalogue\n");
        return 1;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    SetLanguageCode(LanguageEnglish);
    DbConnection().Open(path, CatalogueTables());

    // The bare tab bar is quadratic: at a thousand tabs it already takes a second.
    const int bareTabs = 1000;
    const double bare1 = BareTabBarMs(bareTabs), bare2 = BareTabBarMs(2 * bareTabs);
    std::printf("plain tab bar, a tab per disc: %d tabs %.0f ms, %d tabs %.0f ms, per-tab cost ratio %.2f\n", bareTabs,
                bare1, 2 * bareTabs, bare2, (bare2 / (2 * bareTabs)) / (bare1 / bareTabs));

    // Eight times the discs is three doublings.
    const int discs = 12500, factor = 8;
    // The first window of its kind pays for what every later one shares: not counted.
    OpenEditor(10);
    const Opened one = OpenEditor(discs);
    const double bareOne = BareReadsMs(discs);
    const Opened eight = OpenEditor(factor * discs);
    const double bareEight = BareReadsMs(factor * discs);
    auto perDoubling = [](double small, double large) { return std::cbrt(large / small); };
    std::printf("editor: %d discs opened in %.0f ms (last disc %.0f ms, peak memory +%.0f MB), %d discs in %.0f ms "
                "(last disc %.0f ms, peak memory +%.0f MB); bare reads %.1f and %.1f ms\n",
                discs, one.openMs, one.lastDiscMs, one.peakMb, factor * discs, eight.openMs, eight.lastDiscMs,
                eight.peakMb, bareOne, bareEight);
    std::printf("per doubling of the discs (2 or below: linear): open %.2f, last disc %.2f, peak memory %.2f, "
                "bare reads %.2f\n",
                perDoubling(one.openMs, eight.openMs), perDoubling(one.lastDiscMs, eight.lastDiscMs),
                perDoubling(one.peakMb, eight.peakMb), perDoubling(bareOne, bareEight));
    std::printf("editor to bare reads (flat: no more per disc than the reads): open %.1f at %d discs, %.1f at %d; "
                "last disc %.1f, %.1f\n",
                one.openMs / bareOne, discs, eight.openMs / bareEight, factor * discs, one.lastDiscMs / bareOne,
                eight.lastDiscMs / bareEight);
    std::printf("editor with %d discs against the plain tab bar with %d tabs: ratio %.2f\n", factor * discs, bareTabs,
                eight.openMs / bare1);
    DbConnection().Close();
    return 0;
}
