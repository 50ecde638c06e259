#include "listview/celltexts.h"

#include <QDate>
#include <QDateTime>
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

qsizetype CellTexts::Length(const db::Recordset& rows, int row, int field)
{
    if (const qsizetype length = rows.TextLength(row, field); length >= 0)
        return length;
    const QVariant value = rows.ValueAt(row, field);
    if (value.typeId() != QMetaType::LongLong)
        return Text(rows, row, field).size();
    const qlonglong number = *static_cast<const qlonglong*>(value.constData());
    qsizetype digits = number < 0 ? 2 : 1; // the sign and the last digit
    for (qlonglong rest = number / 10; rest != 0; rest /= 10)
        ++digits;
    return digits;
}

} // namespace rowscope
