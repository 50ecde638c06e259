// The list component filling 100,000 rows of 8 columns from a record set, beside a plain
// QTreeWidget filled with the same strings; then host work over every row at two sizes, to
// show it grows linearly, and a sort by a text column.
#include "bench/catalogue_generator.h"

#include "listview/rowscopectl.h"

#include <QApplication>
#include <QTreeWidget>
#include <cstdio>

namespace {

constexpr int kColumns = 8;
const QStringList kFields = {"id", "titel", "artiest", "genre", "jaar", "map", "bestand", "tracks"};

QString Word(int seed, int length)
{
    static const QString letters = QStringLiteral("aàbcdeéëfghiïjklmnoöpqrstuüvwxyzAÄBCDEÉFGHIJKLMNOÖPQRSTUVWXYZ ");
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i) {
        seed = seed * 1103515245 + 12345;
        text += letters.at((seed >> 16 & 0x7fff) % letters.size());
    }
    return text;
}

// Two whole-number fields and six texts of catalogue-like lengths.
std::shared_ptr<db::Recordset> MakeRows(int count)
{
    auto set = std::make_shared<db::Recordset>();
    for (int field = 0; field < kColumns; ++field)
        set->Append(kFields[field], field == 0 || field == 7 ? db::FieldType::Integer : db::FieldType::Text);
    for (int row = 0; row < count; ++row) {
        set->AddNew();
        set->SetValue(0, qint64(row + 1));
        set->SetValue(1, Word(row, 8 + row % 30));
        set->SetValue(2, Word(row * 7, 5 + row % 20));
        set->SetValue(3, row % 5 ? QVariant(Word(row % 27, 6)) : QVariant()); // some NULLs
        set->SetValue(4, QString::number(1950 + row % 70));
        set->SetValue(5, Word(row * 3, 20 + row % 15));
        set->SetValue(6, Word(row * 5, 12 + row % 25) + QStringLiteral(".mp3"));
        set->SetValue(7, qint64(row % 24 + 1));
    }
    set->MoveFirst();
    return set;
}

// What the list shows for each row: the same strings the plain widget gets.
std::vector<QStringList> ShownTexts(const db::Recordset& set)
{
    std::vector<QStringList> texts;
    texts.reserve(size_t(set.RecordCount()));
    for (int row = 0; row < set.RecordCount(); ++row) {
        QStringList cells;
        for (int field = 0; field < kColumns; ++field)
            cells << set.ValueAt(row, field).toString();
        texts.push_back(cells);
    }
    return texts;
}

// Nanoseconds per row of a host loop that reads every row's index and selection.
double HostLoopNsPerRow(rowscope::RowscopeCTL& list, int rows)
{
    list.SetDataSource(MakeRows(rows));
    list.Refresh();
    constexpr int passes = 20;
    qint64 sum = 0;
    const double ms = BestOfMs(3, [&] {
        rowscope::ListItems& items = list.ListItems();
        for (int pass = 0; pass < passes; ++pass)
            for (int i = 1; i <= items.Count(); ++i) {
                rowscope::ListItem* item = items.Item(i);
                sum += item->Index() + (item->Selected() ? 1 : 0);
            }
    });
    return sum > 0 ? ms * 1e6 / rows / passes : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int rows = 100000;
    const auto set = MakeRows(rows);
    const std::vector<QStringList> texts = ShownTexts(*set);

    rowscope::RowscopeCTL list;
    list.resize(900, 600);
    list.show();
    QTreeWidget plain;
    plain.resize(900, 600);
    plain.show();
    QCoreApplication::processEvents();

    // Both are shown and painted once filled, as a window would be; turns alternate so that
    // both meet the same load on the machine.
    auto refresh = [&] {
        list.SetDataSource(set);
        list.Refresh();
        QCoreApplication::processEvents();
    };
    auto fill = [&] {
        plain.clear();
        plain.setColumnCount(kColumns);
        plain.setHeaderLabels(kFields);
        QList<QTreeWidgetItem*> items;
        items.reserve(rows);
        for (const QStringList& cells : texts) {
            auto* item = new QTreeWidgetItem;
            for (int column = 0; column < kColumns; ++column)
                item->setText(column, cells[column]);
            items.push_back(item);
        }
        plain.addTopLevelItems(items);
        QCoreApplication::processEvents();
    };
    const BestPair times = BestOfBothMs(7, refresh, fill);
    std::printf("Refresh %d rows x %d columns: component %.1f ms, plain QTreeWidget %.1f ms, ratio %.2f\n", rows,
                kColumns, times.first, times.second, times.ratio());

    list.SetDataSource(set);
    list.Refresh();
    list.SetSortKey(1);
    list.SetSorted(true);
    int order = rowscope::lvwAscending;
    const double sort = BestOfMs(4, [&] {
        order = order == rowscope::lvwAscending ? rowscope::lvwDescending : rowscope::lvwAscending;
        list.SetSortOrder(order);
    });
    std::printf("Sort %d rows by a text column in locale order: %.1f ms\n", rows, sort);
    list.SetSorted(false);

    const double small = HostLoopNsPerRow(list, rows / 10), large = HostLoopNsPerRow(list, rows);
    std::printf("Host loop over every row (Index, Selected): %.0f ns a row at %d rows, %.0f ns at %d rows, "
                "ratio %.2f\n", small, rows / 10, large, rows, large / small);
    return 0;
}
