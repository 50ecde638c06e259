#include "listview/celltexts.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <vector>

namespace rowscope {
namespace {
constexpr qlonglong kCachedNumbers = 10000;
} // namespace

QString CellTexts::number(qlonglong value)
{
    if (value < 0 || value >= kCachedNumbers)
        return QString::number(value);
    // Shared by every list for the program's life: the texts never change.
    static std::vector<QString> numbers(static_cast<size_t>(kCachedNumbers));
    QString& text = numbers[size_t(value)];
    if (text.isNull())
        text = QString::number(value);
    return text;
}

QString CellTexts::Text(const db::Recordset& rows, int row, int field)
{
    const db::StoredCell& stored = rows.Stored(row, field);
    switch (stored.kind) {
    case db::StoredCell::Kind::Null: return {};
    case db::StoredCell::Kind::Text: return QString::fromUtf8(rows.StoredText(stored));
    case db::StoredCell::Kind::Integer: return number(stored.integer);
    default: break;
    }
    const QVariant value = rows.ValueAt(row, field);
    switch (value.typeId()) {
    case QMetaType::UnknownType: return {};
    case QMetaType::QString: return *static_cast<const QString*>(value.constData());
    case QMetaType::LongLong: return number(*static_cast<const qlonglong*>(value.constData()));
    case QMetaType::Int: return number(*static_cast<const int*>(value.constData()));
    case QMetaType::Double: return locale_.toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate: return locale_.toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime: return locale_.toString(value.toDateTime(), QLocale::ShortFormat);
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return value.toString();
    }
}

void CellTexts::AppendText(const db::Recordset& rows, int row, int field, QString& units)
{
    const db::StoredCell& stored = rows.Stored(row, field);
    if (stored.kind != db::StoredCell::Kind::Text) {
        units += Text(rows, row, field);
        return;
    }
    const QByteArrayView utf8 = rows.StoredText(stored);
    const qsizetype at = units.size();
    units.resize(at + utf8_.requiredSpace(utf8.size()));
    const QChar* end = utf8_.appendToBuffer(units.data() + at, utf8);
    units.resize(end - units.constData());
}

qsizetype CellTexts::Widest(const db::Recordset& rows, int field)
{
    qsizetype widest = 0;
    for (int row = 0; row < rows.RecordCount(); ++row) {
        const db::StoredCell& stored = rows.Stored(row, field);
        switch (stored.kind) {
        case db::StoredCell::Kind::Null: break;
        case db::StoredCell::Kind::Text: {
            // A text has no more characters than bytes: most need no counting.
            const QByteArrayView utf8 = rows.StoredText(stored);
            if (utf8.size() > widest)
                widest = std::max(widest, db::Utf16Length(utf8));
            break;
        }
        case db::StoredCell::Kind::Integer: {
            qsizetype digits = stored.integer < 0 ? 2 : 1; // the sign and the last digit
            for (qlonglong rest = stored.integer / 10; rest != 0; rest /= 10)
                ++digits;
            widest = std::max(widest, digits);
            break;
        }
        default: widest = std::max(widest, Text(rows, row, field).size());
        }
    }
    return widest;
}

} // namespace rowscope
