#include "platform/report/printboxes.h"

#include <algorithm>

namespace report {

namespace {

// The number from 1 to `most` that `text` shows, or 0 when it shows none. Digits alone count:
// toInt would take a sign too.
int numberShown(const QString& text, int most)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok && number <= most ? number : 0;
}

} // namespace

TypedPageRange ReadPageRange(const QString& from, const QString& to, int pageCount)
{
    TypedPageRange range;
    range.from = numberShown(from, pageCount);
    range.to = numberShown(to, pageCount);
    if (range.from == 0)
        range.fault = TypedPageRange::Fault::FromOutside;
    else if (range.to == 0)
        range.fault = TypedPageRange::Fault::ToOutside;
    else if (range.from > range.to)
        range.fault = TypedPageRange::Fault::Backwards;
    return range;
}

int ReadCopies(const QString& copies)
{
    return numberShown(copies, kMaxCopies);
}

} // namespace report
