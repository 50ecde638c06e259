// The MP3 collection editor on a large folder, each step at two sizes (1x and 4x its files) to
// show its cost grows with the rows and no faster: a scan that selects every file it added, one
// Down key after it, deleting every other file and moving rows by dragging, with the memory a
// move keeps. Beside them the list component changing a scattered selection in one step, and a
// plain QTreeView given the same ranges in one select call.
#include "bench/catalogue_generator.h"
#include "bench/mp3frames.h"

#include "listview/rowscopectl.h"
#include "mp3/frmcdrootmp3.h"
#include "platform/db/connection.h"
#include "platform/forms/handlers.h"
#include "platform/forms/screen.h"
#include "shell/cataloguefile.h"
#include "shell/clsregistry.h"
#include "shell/settings.h"
#include "shell/uitext.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <cstdio>
#include <malloc.h>

namespace {

double Ms(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Bytes in use: small blocks from the heap, large ones mapped on their own.
qint64 HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// A folder of `count` small MP3 files without tags.
QString WriteFolder(const QString& parent, int count)
{
    const QString folder = parent + QStringLiteral("/music%1").arg(count);
    QDir().mkpath(folder);
    const QByteArray frames = SilentMp3Frames(4);
    for (int i = 0; i < count; ++i) {
        QFile file(folder + QStringLiteral("/%1.mp3").arg(i, 6, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(frames) != frames.size())
            return {};
    }
    return folder;
}

struct EditorCosts {
    double scanMsPerFile = 0;
    double downKeyUsPerRow = 0;
    double deleteMsPerFile = 0;
    double moveUsPerRow = 0;
    double moveBytesPerRow = 0; // kept after the moves, per row and move
};

// The middle of a shown row, in twips of the list control, as the mouse events give it.
QPointF RowPoint(frmCDRootMP3& window, int row)
{
    auto* view = window.TheMP3Collection->ListView();
    const QRect rect = view->visualRect(view->model()->index(row - 1, 1));
    const QPoint inControl = view->viewport()->mapTo(window.TheMP3Collection, rect.center());
    return {forms::PixelsToTwips(inControl.x()), forms::PixelsToTwips(inControl.y())};
}

EditorCosts MeasureEditor(const QString& folder, int files)
{
    constexpr int moves = 20;
    EditorCosts costs;
    auto* window = new frmCDRootMP3;
    window->setMode(QStringLiteral("I"));
    window->Form_Load();
    window->resize(window->sizeHint());
    window->show();
    window->Form_Resize();
    window->txtTitel->setText(QStringLiteral("Bench"));
    window->txtFolder->setText(folder);
    forms::DoEvents();

    costs.scanMsPerFile = Ms([&] { window->cmdScan_Click(); }) / files;
    auto* view = window->TheMP3Collection->ListView();
    view->setFocus();
    costs.downKeyUsPerRow = Ms([&] { QTest::keyClick(view, Qt::Key_Down); }) * 1000 / files;

    QItemSelection even;
    for (int row = 1; row < files; row += 2)
        even.append(QItemSelectionRange(view->model()->index(row, 0), view->model()->index(row, view->model()->columnCount() - 1)));
    view->selectionModel()->select(even, QItemSelectionModel::ClearAndSelect);
    costs.deleteMsPerFile = Ms([&] { window->cmdDelete_Click(); }) / (files / 2);

    const int rows = window->TheMP3Collection->ListItems().Count();
    auto drag = [&](int from, int onto) {
        const QPointF a = RowPoint(*window, from), b = RowPoint(*window, onto);
        window->TheMP3Collection_MouseDown(2, 0, float(a.x()), float(a.y()));
        window->TheMP3Collection_DragOver(float(b.x()), float(b.y()));
        window->TheMP3Collection_DragDrop();
    };
    drag(2, 4); // the first move makes the list's own copy of the rows
    const qint64 before = HeapBytes();
    const double ms = Ms([&] {
        for (int move = 0; move < moves; ++move)
            drag(2 + move % 2 * 2, 4 - move % 2 * 2);
    });
    costs.moveUsPerRow = ms * 1000 / moves / rows;
    costs.moveBytesPerRow = double(HeapBytes() - before) / moves / rows;
    window->close();
    delete window;
    forms::DoEvents();
    return costs;
}

// Nanoseconds a row for selecting every other row and deselecting them again, in the list
// component and in a plain QTreeView given the same ranges in one call.
struct SelectionCosts {
    double component = 0;
    double plain = 0;
};

SelectionCosts MeasureSelection(int rows)
{
    auto set = std::make_shared<db::Recordset>();
    for (const char* field : {"nr", "naam", "artiest"})
        set->Append(QLatin1String(field), db::FieldType::Text);
    QStandardItemModel model(rows, 3);
    for (int row = 0; row < rows; ++row) {
        set->AddNew();
        for (int column = 0; column < 3; ++column) {
            const QString text = QStringLiteral("%1-%2").arg(row).arg(column);
            set->SetValue(column, text);
            model.setItem(row, column, new QStandardItem(text));
        }
    }
    rowscope::RowscopeCTL list;
    list.SetMultiSelect(true);
    list.SetDataSource(set);
    list.Refresh();
    QTreeView plain;
    plain.setModel(&model);
    plain.setSelectionMode(QAbstractItemView::ExtendedSelection);
    plain.setSelectionBehavior(QAbstractItemView::SelectRows);

    auto even = [](const rowscope::ListItem& item) { return item.Index() % 2 == 0; };
    using Change = rowscope::InnerListView::SelectionChange;
    QItemSelection ranges;
    for (int row = 1; row < rows; row += 2)
        ranges.append(QItemSelectionRange(model.index(row, 0), model.index(row, 2)));
    const BestPair times = BestOfBothMs(
        9,
        [&] {
            list.ListView()->ChangeSelection(Change::Select, even);
            list.ListView()->ChangeSelection(Change::Deselect, even);
        },
        [&] {
            plain.selectionModel()->select(ranges, QItemSelectionModel::Select);
            plain.selectionModel()->clearSelection();
        });
    return {times.first * 1e6 / rows, times.second * 1e6 / rows};
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::Application app(argc, argv);
    QTemporaryDir dir;
    qputenv("SONGVAULT_SETTINGS_DIR", (dir.path() + QStringLiteral("/settings")).toUtf8());
    QDir().mkpath(dir.path() + QStringLiteral("/settings"));
    clsRegistry().CreateKey(SettingsKey);
    const QString catalogue = dir.filePath(QStringLiteral("bench.qvl"));
    if (!QFile::copy(EmptyCataloguePath(), catalogue) ||
        !QFile::setPermissions(catalogue, QFile::ReadOwner | QFile::WriteOwner)) {
        std::fprintf(stderr, "could not copy the empty catalogue\n");
        return 1;
    }
    SetLanguageCode(LanguageEnglish);
    DbConnection().Open(catalogue, CatalogueTables());

    constexpr int small = 2000, large = 4 * small;
    const QString smallFolder = WriteFolder(dir.path(), small), largeFolder = WriteFolder(dir.path(), large);
    if (smallFolder.isEmpty() || largeFolder.isEmpty()) {
        std::fprintf(stderr, "could not write the MP3 files\n");
        return 1;
    }
    const EditorCosts a = MeasureEditor(smallFolder, small), b = MeasureEditor(largeFolder, large);
    auto line = [&](const char* what, const char* unit, double x, double y) {
        std::printf("%s: %.3f %s at %d files, %.3f at %d, ratio %.2f\n", what, x, unit, small, y, large, y / x);
    };
    line("Scan, every added file selected", "ms a file", a.scanMsPerFile, b.scanMsPerFile);
    line("Down key after the scan", "us a row", a.downKeyUsPerRow, b.downKeyUsPerRow);
    line("Delete every other file", "ms a file", a.deleteMsPerFile, b.deleteMsPerFile);
    line("Move a row by dragging", "us a row", a.moveUsPerRow, b.moveUsPerRow);
    std::printf("Memory a move keeps: %+.0f bytes a row at %d files, %+.0f at %d\n", a.moveBytesPerRow, small / 2,
                b.moveBytesPerRow, large / 2);

    const SelectionCosts s = MeasureSelection(small * 4), l = MeasureSelection(large * 4);
    std::printf("Select and deselect every other row: component %.0f ns a row at %d rows, %.0f at %d, ratio %.2f; "
                "plain QTreeView %.0f and %.0f ns; component / plain %.2f\n",
                s.component, small * 4, l.component, large * 4, l.component / s.component, s.plain, l.plain,
                l.component / l.plain);
    DbConnection().Close();
    return 0;
}
