// Opening the compilation editor on a title with many discs, at one size and at four times it,
// beside a plain tab bar given a tab per disc, as the editor once built its strip: the time per
// disc should not grow with the discs.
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
#include <cstdio>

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

struct Opened {
    double openMs;
    double lastDiscMs;
};

// The editor opened on the title and shown, then switched to the last disc.
Opened OpenEditor(int discs)
{
    StoreTitle(discs);
    QElapsedTimer t;
    t.start();
    auto* editor = new frmCDRoot;
    forms::SetMember(editor, "Mode", QStringLiteral("U"));
    forms::SetMember(editor, "CdId", 1);
    editor->show();
    forms::DoEvents();
    const double openMs = t.nsecsElapsed() / 1e6;
    if (editor->DiscsTab->DiscCount() != discs)
        std::fprintf(stderr, "the editor shows %d discs of %d\n", editor->DiscsTab->DiscCount(), discs);
    t.restart();
    editor->DiscsTab->SetCurrentDisc(discs - 1);
    forms::DoEvents();
    const double lastMs = t.nsecsElapsed() / 1e6;
    delete editor;
    return {openMs, lastMs};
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

    const int discs = 25000;
    const Opened one = OpenEditor(discs), four = OpenEditor(4 * discs);
    std::printf("editor: %d discs opened in %.0f ms (last disc %.0f ms), %d discs in %.0f ms (last disc %.0f ms)\n",
                discs, one.openMs, one.lastDiscMs, 4 * discs, four.openMs, four.lastDiscMs);
    std::printf("per-disc cost ratio, 4x discs to 1x: %.2f (1 or below: linear)\n",
                (four.openMs / (4 * discs)) / (one.openMs / discs));
    std::printf("editor with %d discs against the plain tab bar with %d tabs: ratio %.2f\n", 4 * discs, bareTabs,
                four.openMs / bare1);
    DbConnection().Close();
    return 0;
}
