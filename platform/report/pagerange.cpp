#include "platform/report/pagerange.h"

#include <algorithm>

namespace report {

namespace {

// The page `text` shows, or 0 when it shows none of the `pageCount` pages. Digits alone count:
// toInt would take a sign too.
int pageShown(const QString& text, int pageCount)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    bool ok = false;
    const int page = digits.toInt(&ok);
    return ok && page <= pageCount ? page : 0;
}

} // namespace

TypedPageRange ReadPageRange(const QString& from, const QString& to, int pageCount)
{
    TypedPageRange range;
    range.from = pageShown(from, pageCount);
    range.to = pageShown(to, pageCount);
    if (range.from == 0)
        range.fault = TypedPageRange::Fault::FromOutside;
    else if (range.to == 0)
        range.fault = TypedPageRange::Fault::ToOutside;
    else if (range.from > range.to)
        range.fault = TypedPageRange::Fault::Backwards;
    return range;
}

} // namespace report
