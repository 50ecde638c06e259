#include "listview/listorder.h"

#include <QLocale>

namespace rowscope {

bool IsWholeNumberText(const QString& text)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        const bool sign = i == 0 && (c == u'+' || c == u'-') && trimmed.size() > 1;
        if (!sign && (c < u'0' || c > u'9'))
            return false;
    }
    trimmed.toLongLong(&ok);
    return ok;
}

ListOrder::ListOrder(bool numeric) : numeric_(numeric), collator_(QLocale())
{
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

bool ListOrder::Less(const QString& a, const QString& b) const
{
    if (numeric_) {
        const bool emptyA = a.trimmed().isEmpty(), emptyB = b.trimmed().isEmpty();
        if (emptyA || emptyB)
            return emptyA && !emptyB;
        return a.trimmed().toLongLong() < b.trimmed().toLongLong();
    }
    return collator_.compare(a, b) < 0;
}

} // namespace rowscope
