/*
 * Converts a disc's table of contents between its text form and Toc, checks it, and derives the
 * CDDB disc id and length from it. ParseToc reads the blank-separated numbers, takes the last one
 * as the lead-out, and returns the result only when IsValidToc accepts it. DiscId and DiscSeconds
 * reduce frame counts to whole seconds at 75 frames per second.
 */
#include "platform/cddb/toc.h"

#include "platform/cddb/cddberror.h"

#include <QStringList>

namespace cddb {

namespace {

constexpr int FramesPerSecond = 75;
constexpr int MaxTracks = 99;
// Far beyond any disc (about 100 minutes is the most a CD holds), small enough that the
// disc id's arithmetic stays in range.
constexpr int MaxFrames = 200 * 60 * FramesPerSecond;

// Sum of the decimal digits, 0 for zero or a negative number; 154 gives 1+5+4 = 10.
int digitSum(int n)
{
    int sum = 0;
    for (; n > 0; n /= 10)
        sum += n % 10;
    return sum;
}

} // namespace

QString TocText(const Toc& toc)
{
    QStringList parts;
    for (int offset : toc.offsets)
        parts << QString::number(offset);
    parts << QString::number(toc.leadOut);
    return parts.join(u' ');
}

bool IsValidToc(const Toc& toc)
{
    if (toc.offsets.isEmpty() || toc.offsets.size() > MaxTracks)
        return false;
    int previous = -1;
    for (int offset : toc.offsets) {
        if (offset <= previous || offset > MaxFrames)
            return false;
        previous = offset;
    }
    return toc.leadOut > previous && toc.leadOut <= MaxFrames;
}

Toc ParseToc(const QString& text)
{
    const QStringList parts = text.simplified().split(u' ', Qt::SkipEmptyParts);
    Toc toc;
    // At least one track start and the lead-out are needed.
    bool allNumbers = parts.size() >= 2;
    for (const QString& part : parts) {
        bool ok = false;
        // toInt fails for a part that is not a number and for one beyond int's range.
        const int value = part.toInt(&ok);
        if (!ok) {
            allNumbers = false;
            break;
        }
        toc.offsets << value;
    }
    if (allNumbers) {
        toc.leadOut = toc.offsets.takeLast();
        if (IsValidToc(toc))
            return toc;
    }
    Raise(InvalidTocError, QStringLiteral("Invalid table of contents: \"%1\"").arg(text.left(200)));
}

QString DiscId(const Toc& toc)
{
    // Worked example for offsets 150 11563 25174 45863 and lead-out 55370. The start seconds 2,
    // 154, 335 and 611 give digit sums 2+10+11+8 = 31 (0x1f). The span is 738-2 = 736 seconds
    // (0x2e0), with 4 tracks. The id is "1f02e004".
    int n = 0;
    for (int offset : toc.offsets)
        n += digitSum(offset / FramesPerSecond);
    const int first = toc.offsets.isEmpty() ? 0 : toc.offsets.first();
    // The span fills bits 8 to 23; MaxFrames keeps it at most 12000 seconds, well within 16 bits.
    const unsigned t = unsigned(toc.leadOut / FramesPerSecond - first / FramesPerSecond);
    const unsigned id = (unsigned(n % 255) << 24) | (t << 8) | unsigned(toc.offsets.size());
    return QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0'));
}

int DiscSeconds(const Toc& toc)
{
    // Truncated: a lead-out of 55370 frames gives 738.
    return toc.leadOut / FramesPerSecond;
}

} // namespace cddb
