/*
 * Decides whether a text is a plain decimal number or a four-digit year, and converts an integral
 * numeric text to a 32-bit int by reusing the numeric check.
 */
#include "platform/text/numbertext.h"

namespace text {

bool IsNumericText(const QString& value)
{
    const QString t = value.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    // A lone sign or a lone point has no digit, so "+" and "." fail, while "5." and ".5" pass.
    return digits;
}

bool IsYearText(const QString& value)
{
    if (value.size() != 4)
        return false;
    for (QChar c : value)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool ToInt32(const QString& value, int* result)
{
    if (!IsNumericText(value) || value.contains(u'.'))
        return false;
    bool ok = false;
    const qlonglong n = value.trimmed().toLongLong(&ok);
    // toLongLong reads "3000000000" fine, so the bounds check is what refuses it.
    if (!ok || n < INT32_MIN || n > INT32_MAX)
        return false;
    *result = int(n);
    return true;
}

} // namespace text
