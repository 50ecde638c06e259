/*
 * Builds the empty record set an import fills and applies the per-field rules of a reading. Stored
 * texts are cut, have their quotes replaced and are capitalised word by word; years are validated;
 * disc and track counts are rounded. None of the functions keeps state, so they may be called in
 * any order.
 */
#include "import/importrules.h"

#include "platform/text/numbertext.h"

#include <QStringList>
#include <climits>
#include <cmath>
#include <stdexcept>

std::shared_ptr<db::Recordset> MakeImportRecordset()
{
    auto rs = std::make_shared<db::Recordset>();
    rs->Append(QStringLiteral("ListIndex"), db::FieldType::Integer);
    // ListIndex is the only integer field. The other eight, the title, disc and track indexes
    // among them, are text, so the write reads them back with text conversions.
    for (const char* name : {"Artist", "TrackTitle", "Genre", "Hitjaar", "MainTitle", "MainTitleIndex", "DiskIndex",
                             "TrackIndex"})
        rs->Append(QString::fromLatin1(name), db::FieldType::Text);
    return rs;
}

namespace {
bool isWordSeparator(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == QChar(0);
}
} // namespace

QString CleanImportText(const QString& text)
{
    QString cut = text.left(255);
    // The cut at 255 can split a surrogate pair. A text whose 255th unit starts a pair keeps 254
    // units.
    if (cut.size() == 255 && cut.back().isHighSurrogate())
        cut.chop(1); // never half a character
    cut.replace(u'"', QStringLiteral("''"));
    QString result;
    result.reserve(cut.size());
    bool wordStart = true;
    for (QChar c : cut) {
        if (isWordSeparator(c)) {
            result += c;
            wordStart = true;
            continue;
        }
        // Only the separators above restart a word, not punctuation: "mc DONALD" becomes "Mc
        // Donald" and "o'NEIL" becomes "O'neil".
        result += wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return result;
}

bool IsValidImportYear(const QString& year)
{
    if (year.isEmpty())
        return true;
    int value = 0;
    // "1900" is numeric and parses, but it fails the check for a value above 1900, so 1901 is the
    // first year accepted.
    return year.size() == 4 && text::IsNumericText(year) && text::ToInt32(year, &value) && value > 1900;
}

bool ImportCount(const QString& line, int* count)
{
    if (!text::IsNumericText(line))
        return false;
    // nearbyint rounds in the default mode, half to even: "2.5" gives 2 and "3.5" gives 4.
    const double value = std::nearbyint(line.trimmed().toDouble());
    if (value > INT_MAX || value < INT_MIN)
        throw std::runtime_error("Overflow");
    *count = int(value);
    return true;
}
