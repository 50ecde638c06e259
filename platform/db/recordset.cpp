/*
 * Keeps a record set's rows as fixed-width rows of cells in a store that copies of the set may
 * share. `rows_` lists the stored rows in the set's present order, and `pos_` is the current
 * position in it. Text stays as UTF-8 bytes in one buffer and is decoded on each read, while
 * edited values live as QVariants. Copies made by Rows share the store, and any edit first gives
 * the editing set a store of its own. Delete, KeepRows and Sort only change `rows_`;
 * dropUnheldRows later compacts the store once most stored rows are no longer held.
 */
#include "platform/db/recordset.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace db {

void CheckOneThread()
{
    // The first thread to call this becomes the only allowed one; the static is initialised once,
    // on that first call.
    static const std::thread::id first = std::this_thread::get_id();
    if (std::this_thread::get_id() != first)
        qFatal("A connection or record set was used on a thread other than the UI thread.");
}

namespace {

// The one decoding of stored text, whether a value is made or a caller's buffer is filled: as
// QString::fromUtf8 decodes, each text on its own, a leading byte order mark skipped.
void appendDecoded(QByteArrayView utf8, QString& units)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const qsizetype at = units.size();
    // requiredSpace is an upper bound; the resize below trims the buffer to what the decoder
    // actually wrote.
    units.resize(at + decoder.requiredSpace(utf8.size()));
    const QChar* end = decoder.appendToBuffer(units.data() + at, utf8);
    units.resize(end - units.constData());
}

// The length in characters (UTF-16 units) of UTF-8 text, told without decoding it: every byte
// that does not continue a character starts one, and those of four bytes take two units.
qsizetype utf16Length(QByteArrayView utf8)
{
    qsizetype units = 0;
    for (const char byte : utf8) {
        const auto b = static_cast<unsigned char>(byte);
        // For example, "é" (C3 A9) counts 1, because A9 is a continuation byte, and a four-byte
        // emoji starting with F0 counts 2.
        units += ((b & 0xC0) != 0x80) + (b >= 0xF0);
    }
    return units;
}

} // namespace

void Recordset::setColumns(QStringList names, std::vector<FieldType> types)
{
    names_ = std::move(names);
    types_ = std::move(types);
    // The old store is dropped rather than cleared, so copies that still hold it keep their rows.
    store_.reset();
    rows_.clear();
    pos_ = 0;
}

Recordset::Store& Recordset::writableStore()
{
    if (!store_)
        store_ = std::make_shared<Store>();
    else if (store_.use_count() > 1)
        store_ = std::make_shared<Store>(*store_);
    return *store_;
}

void Recordset::checkField(int index) const
{
    if (index < 0 || index >= names_.size())
        throw std::out_of_range("field index");
}

const Recordset::Cell& Recordset::cell(int row, int index) const
{
    // rows_.at throws std::out_of_range for a bad row; the field index is checked by the callers.
    const size_t stored = size_t(rows_.at(size_t(row)));
    return store_->row(stored, width())[index];
}

Recordset::Cell& Recordset::writableCell(int row, int index)
{
    checkField(index);
    const size_t stored = size_t(rows_.at(size_t(row)));
    // writableStore may replace store_ with a copy, so the cell is found in the new store only
    // after that.
    return writableStore().row(stored, width())[index];
}

void Recordset::Append(const QString& name, FieldType type)
{
    if (store_ && !store_->cells.empty()) {
        // Widen every stored row by one NULL cell (a set without fields keeps one unused cell).
        Store& store = writableStore();
        const size_t fields = size_t(names_.size());
        const size_t oldWidth = width();
        // Row count uses the old width, and each row copies only its `fields` real cells; the new
        // last cell stays as value-initialised.
        const size_t rows = store.rowCount(oldWidth);
        std::vector<Cell> wider(rows * (fields + 1));
        for (size_t r = 0; r < rows; ++r)
            std::copy_n(store.cells.cbegin() + qsizetype(r * oldWidth), fields, wider.begin() + qsizetype(r * (fields + 1)));
        store.cells = std::move(wider);
    }
    names_ << name;
    types_.push_back(type);
}

Recordset::Cell* Recordset::appendRow()
{
    Store& store = writableStore();
    const size_t cells = width();
    const size_t stored = store.rowCount(cells);
    // Resize value-initialises the new cells, so the row starts empty until its values are set.
    store.cells.resize(store.cells.size() + cells);
    rows_.push_back(int(stored));
    return store.row(stored, cells);
}

void Recordset::AddNew()
{
    appendRow();
    pos_ = int(rows_.size()) - 1;
}

void Recordset::setText(Cell* row, int index, const char* utf8, size_t size)
{
    // A catalogue repeats artists, titles and genres row after row: an equal value above keeps
    // its bytes once. The set is being filled, so the row above is the stored row before.
    Store& store = *store_;
    Cell& c = row[index];
    // The first stored row has no row above, so it always takes its own bytes.
    if (row != store.cells.data()) {
        const Cell& above = (row - width())[index];
        if (above.kind == Cell::Kind::Text && above.size == size &&
            std::memcmp(store.text.constData() + above.at, utf8, size) == 0) {
            // Copying the cell shares the same offset, which later lets SameValue match by pointer
            // without comparing bytes.
            c = above;
            return;
        }
    }
    c.kind = Cell::Kind::Text;
    c.size = quint32(size);
    c.at = quint64(store.text.size());
    store.text.append(utf8, qsizetype(size));
}

void Recordset::setVariant(Cell* row, int index, const QVariant& value) { storeVariant(row[index], value); }

void Recordset::storeVariant(Cell& c, const QVariant& value)
{
    // Reusing the slot keeps repeated edits of one cell from growing `variants`.
    if (c.kind == Cell::Kind::Variant) { // an edited cell is edited again in place
        store_->variants[c.at] = value;
        return;
    }
    c.kind = Cell::Kind::Variant;
    c.at = store_->variants.size();
    store_->variants.push_back(value);
}

void Recordset::Delete()
{
    checkCurrent();
    // pos_ stays put, so it names the row that followed, or no current record if the last row was
    // deleted.
    rows_.erase(rows_.begin() + pos_);
    dropUnheldRows();
}

void Recordset::KeepRows(std::vector<int> rows)
{
    // The given numbers are positions in the present order; storedRows turns them into stored rows
    // and throws std::out_of_range for one outside the set.
    rows_ = storedRows(std::move(rows));
    pos_ = 0;
    dropUnheldRows();
}

std::vector<int> Recordset::storedRows(std::vector<int> rows) const
{
    for (int& row : rows)
        row = rows_.at(size_t(row));
    return rows;
}

void Recordset::dropUnheldRows()
{
    // A row that leaves the set leaves only its order; its cells, texts and values stay in the
    // store, shared with any copy. An editor that drops and reorders rows many times over would
    // keep every old row, so the held rows move to a store of their own once they are fewer than
    // half the stored ones: the memory then follows the rows, at a cost paid for by the drops.
    const size_t cells = width();
    // For example, 10 stored rows with 4 held compacts (10 > 8), but with 5 held it does not (10 ≤
    // 10).
    if (!store_ || store_->rowCount(cells) <= 2 * rows_.size())
        return;
    const Store& from = *store_;
    auto held = std::make_shared<Store>();
    held->cells.reserve(rows_.size() * cells);
    std::unordered_map<quint64, quint64> textAt; // a text two cells share stays shared
    for (int& row : rows_) {
        const Cell* cell = from.row(size_t(row), cells);
        // The row is renumbered to its place in the new store, in the order held.
        row = int(held->rowCount(cells));
        for (size_t i = 0; i < cells; ++i) {
            Cell c = cell[i];
            if (c.kind == Cell::Kind::Text && c.size == 0) {
                // An empty text needs no bytes, so it points at offset 0 of the new buffer.
                c.at = 0;
            } else if (c.kind == Cell::Kind::Text) {
                // Keyed by the old offset, so cells that shared bytes in the old store share them
                // again, and each text is copied once.
                const auto [at, added] = textAt.try_emplace(c.at, quint64(held->text.size()));
                if (added)
                    held->text.append(from.text.constData() + c.at, qsizetype(c.size));
                c.at = at->second;
            } else if (c.kind == Cell::Kind::Variant) {
                held->variants.push_back(from.variants[c.at]);
                c.at = held->variants.size() - 1;
            }
            held->cells.push_back(c);
        }
    }
    // Copies still holding the old store keep it unchanged, because this set now owns a new one.
    store_ = std::move(held);
}

int Recordset::FieldIndex(const QString& name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Recordset::checkedIndex(const QString& name) const
{
    const int index = FieldIndex(name);
    if (index < 0)
        throw ItemNotFoundError(name);
    return index;
}

void Recordset::checkCurrent() const
{
    if (pos_ < 0 || pos_ >= int(rows_.size()))
        throw NoCurrentRecordError();
}

QVariant Recordset::valueOf(const Cell& c) const
{
    switch (c.kind) {
    case Cell::Kind::Null: return {};
    // Integers come back as qlonglong and text as a newly decoded QString on each call.
    case Cell::Kind::Integer: return QVariant(qlonglong(c.integer));
    case Cell::Kind::Real: return QVariant(c.real);
    case Cell::Kind::Text: {
        QString text;
        appendDecoded(textBytes(c), text);
        return QVariant(text);
    }
    case Cell::Kind::Variant: return store_->variants[c.at];
    }
    return {};
}

QVariant Recordset::ValueAt(int row, int index) const
{
    checkField(index);
    return valueOf(cell(row, index));
}

bool Recordset::SameValue(int row, int otherRow, int index) const { return SameValue(row, *this, otherRow, index); }

bool Recordset::SameValue(int row, const Recordset& other, int otherRow, int index) const
{
    checkField(index);
    other.checkField(index);
    const Cell& a = cell(row, index);
    const Cell& b = other.cell(otherRow, index);
    // Cells that are one and the same, as when both positions hold the same stored row, match
    // without reading them.
    if (&a == &b)
        return true;
    if (a.kind == Cell::Kind::Variant || b.kind == Cell::Kind::Variant) {
        const QVariant x = valueOf(a), y = other.valueOf(b);
        // A NULL variant equals only another NULL, whatever QVariant's == says of invalid values.
        return x.isValid() == y.isValid() && x == y;
    }
    // Kinds are compared strictly, so an integer 1 and a real 1.0 differ.
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case Cell::Kind::Integer: return a.integer == b.integer;
    case Cell::Kind::Real: return a.real == b.real;
    case Cell::Kind::Text: {
        const char* x = store_->text.constData() + a.at;
        const char* y = other.store_->text.constData() + b.at;
        // Texts shared by setText or a shared store have the same pointer and skip the byte
        // comparison.
        return a.size == b.size && (x == y || std::memcmp(x, y, a.size) == 0);
    }
    // Both cells NULL.
    default: return true;
    }
}

bool Recordset::AppendText(int row, int index, QString& units) const
{
    checkField(index);
    const Cell& c = cell(row, index);
    if (c.kind == Cell::Kind::Text) {
        appendDecoded(textBytes(c), units);
        return true;
    }
    if (c.kind == Cell::Kind::Variant && store_->variants[c.at].typeId() == QMetaType::QString) {
        units += *static_cast<const QString*>(store_->variants[c.at].constData());
        return true;
    }
    // For NULL, numbers and non-text variants, `units` is left untouched.
    return false;
}

qsizetype Recordset::TextLength(int row, int index, qsizetype atLeast) const
{
    checkField(index);
    const Cell& c = cell(row, index);
    if (c.kind == Cell::Kind::Text)
        return qsizetype(c.size) > atLeast ? std::max(atLeast, utf16Length(textBytes(c))) : atLeast;
    if (c.kind == Cell::Kind::Variant && store_->variants[c.at].typeId() == QMetaType::QString)
        return std::max(atLeast, static_cast<const QString*>(store_->variants[c.at].constData())->size());
    // -1 tells a caller that the cell holds no text.
    return -1;
}

Recordset Recordset::Rows(std::vector<int> rows) const
{
    Recordset subset;
    subset.names_ = names_;
    subset.types_ = types_;
    // The subset shares the store, so it costs no cell copies until one of the two sets is edited.
    subset.store_ = store_;
    subset.rows_ = storedRows(std::move(rows));
    return subset;
}

QVariant Recordset::Value(const QString& name) const { return Value(checkedIndex(name)); }

QVariant Recordset::Value(int index) const
{
    checkCurrent();
    return ValueAt(pos_, index);
}

void Recordset::SetValue(const QString& name, const QVariant& value) { SetValue(checkedIndex(name), value); }

void Recordset::SetValue(int index, const QVariant& value)
{
    checkCurrent();
    storeVariant(writableCell(pos_, index), value);
}

int Recordset::AbsolutePosition() const
{
    // Positions are 1-based; 0 means there is no current record.
    return pos_ >= 0 && pos_ < int(rows_.size()) ? pos_ + 1 : 0;
}

void Recordset::SetAbsolutePosition(int position)
{
    if (position < 1 || position > int(rows_.size()))
        throw DbError(kNoCurrentRecord, QStringLiteral("Position %1 is outside the record set.").arg(position));
    pos_ = position - 1;
}

int CompareValues(const QVariant& a, const QVariant& b)
{
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    const int ta = a.typeId(), tb = b.typeId();
    // Integers and reals are compared as doubles, so 2 and 2.5 order by value; any other pairing
    // compares as text.
    const bool numbers = (ta == QMetaType::LongLong || ta == QMetaType::Double || ta == QMetaType::Int) &&
                         (tb == QMetaType::LongLong || tb == QMetaType::Double || tb == QMetaType::Int);
    if (numbers) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return CompareNoCase(a.toString(), b.toString());
}

void Recordset::Sort(const QString& order)
{
    struct Key { int index; bool descending; };
    std::vector<Key> keys;
    for (const QString& part : order.split(u',', Qt::SkipEmptyParts)) {
        // Each part is a field name, then an optional DESC in any case. For "Artist, Year desc",
        // Artist sorts ascending and Year descending; an unknown name throws kItemNotFound.
        const QStringList words = part.simplified().split(u' ');
        if (words.isEmpty() || words.front().isEmpty())
            continue;
        keys.push_back({checkedIndex(words.front()),
                        words.size() > 1 && words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0});
    }
    // Every sort value made once, not once per comparison.
    const size_t count = rows_.size();
    std::vector<QVariant> values(count * keys.size());
    for (size_t r = 0; r < count; ++r)
        for (size_t k = 0; k < keys.size(); ++k)
            values[r * keys.size() + k] = ValueAt(int(r), keys[k].index);
    std::vector<int> byValue(count);
    std::iota(byValue.begin(), byValue.end(), 0);
    // A stable sort keeps rows with equal keys in their previous order, and with no keys the order
    // is unchanged.
    std::stable_sort(byValue.begin(), byValue.end(), [&](int r1, int r2) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const int c = CompareValues(values[size_t(r1) * keys.size() + k], values[size_t(r2) * keys.size() + k]);
            if (c != 0)
                return keys[k].descending ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<int> sorted(count);
    for (size_t i = 0; i < count; ++i)
        sorted[i] = rows_[size_t(byValue[i])];
    rows_ = std::move(sorted);
    pos_ = 0;
}

} // namespace db
