/*
 * Turns record-set field values into the list's cell texts. Text and AppendText first let the
 * record set append its stored text directly. Otherwise they fall back to textOf, which formats by
 * the value's type and serves small non-negative integers from a shared cache. Widest measures a
 * column's longest text: it prefers lengths the record set reports and counts integer digits
 * arithmetically, so most cells never become a string.
 */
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
    // Negative values and values of 10000 or more are formatted each time; only 0 to 9999 are
    // cached.
    if (value < 0 || value >= kCachedNumbers)
        return QString::number(value);
    // Shared by every list for the program's life (all on the UI thread): the texts never change.
    static std::vector<QString> numbers(static_cast<size_t>(kCachedNumbers));
    QString& text = numbers[size_t(value)];
    // A null entry marks a slot not yet made. QString::number never returns a null string, so each
    // slot is filled at most once.
    if (text.isNull())
        text = QString::number(value);
    return text;
}

QString CellTexts::textOf(const QVariant& value) const
{
    switch (value.typeId()) {
    case QMetaType::UnknownType: return {};
    case QMetaType::LongLong: return number(*static_cast<const qlonglong*>(value.constData()));
    case QMetaType::Int: return number(*static_cast<const int*>(value.constData()));
    case QMetaType::Double: return locale_.toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate: return locale_.toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime: return locale_.toString(value.toDateTime(), QLocale::ShortFormat);
    // Booleans give the fixed texts "True" and "False" rather than words of the locale.
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return value.toString();
    }
}

QString CellTexts::Text(const db::Recordset& rows, int row, int field) const
{
    QString text;
    AppendText(rows, row, field, text);
    return text;
}

void CellTexts::AppendText(const db::Recordset& rows, int row, int field, QString& units) const
{
    // When the record set has not appended a stored text for this cell, the value is formatted and
    // appended instead.
    if (!rows.AppendText(row, field, units))
        units += textOf(rows.ValueAt(row, field));
}

qsizetype CellTexts::Widest(const db::Recordset& rows, int field) const
{
    qsizetype widest = 0;
    for (int row = 0; row < rows.RecordCount(); ++row) {
        // A negative result means no length was known from storage. Any other result is taken as
        // the new widest outright, not compared with it.
        const qsizetype text = rows.TextLength(row, field, widest);
        if (text >= 0) {
            widest = text;
            continue;
        }
        const QVariant value = rows.ValueAt(row, field);
        if (value.typeId() == QMetaType::LongLong) {
            const qlonglong integer = *static_cast<const qlonglong*>(value.constData());
            // For -305 the count starts at 2, for the sign and the last digit, and then 30 and 3
            // add one each, giving 4, the length of "-305". Dividing rather than negating also
            // counts the lowest qlonglong correctly.
            qsizetype digits = integer < 0 ? 2 : 1; // the sign and the last digit
            for (qlonglong rest = integer / 10; rest != 0; rest /= 10)
                ++digits;
            widest = std::max(widest, digits);
        } else if (value.isValid()) {
            widest = std::max(widest, textOf(value).size());
        }
    }
    return widest;
}

} // namespace rowscope
