/*
 * Reads and writes disc entries in the xmcd format. ParseEntry walks the lines once. The "# xmcd"
 * header must come first, comment lines give the offsets, length, revision and submitter, and
 * keyword lines are appended per keyword, since a value may go on over several lines. Only after
 * the walk are values unescaped, cleaned by ServerText and checked for length and track coverage.
 * WriteEntry goes the other way: it escapes each value and splits it over lines of the same
 * keyword. ServerText is also used by the answer parser for the texts a server hands over.
 */
#include "platform/cddb/xmcdentry.h"

#include "platform/cddb/cddberror.h"

#include <QRegularExpression>
#include <map>

namespace cddb {

namespace {

// Counted in characters when reading and in bytes, before the line end, when writing.
constexpr int MaxLineLength = 256;
constexpr int MaxTracks = 99;
// The most a text box holds: a longer value could only be shown and stored cut.
constexpr int MaxValueLength = 32767;

[[noreturn]] void corrupt(const QString& why)
{
    Raise(CorruptEntryError, QStringLiteral("The disc entry is damaged: %1").arg(why));
}

QString unescape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value[i + 1];
            if (next == u'n') { out += u'\n'; ++i; continue; }
            if (next == u't') { out += u'\t'; ++i; continue; }
            if (next == u'\\') { out += u'\\'; ++i; continue; }
        }
        out += c;
    }
    return out;
}

// A value of the entry as it is kept, named by its keyword when it is too long to keep whole.
QString valueOf(const QString& keyword, const QString& escaped)
{
    // Unescaping comes first, so an escaped line break or tab ends up as a blank after ServerText.
    QString value = ServerText(unescape(escaped));
    // Length is counted in UTF-16 units.
    if (value.size() > MaxValueLength)
        corrupt(QStringLiteral("the value of %1 is longer than %2 characters").arg(keyword).arg(MaxValueLength));
    return value;
}

// The escaped value cut into pieces that each fit a line after `prefix`, never inside an
// escape or a character.
QList<QByteArray> escapedPieces(const QString& value, int prefixLength)
{
    // A unit is what must stay whole on a line: an escape pair, or the UTF-8 of one character with
    // a surrogate pair kept together.
    QList<QByteArray> units; // one escaped character each
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\')
            units << "\\\\";
        else if (c == u'\n')
            units << "\\n";
        else if (c == u'\t')
            units << "\\t";
        else if (c == u'\r')
            continue; // a line end of its own would split the entry; no escape exists for it
        else if (c.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
            units << value.mid(i, 2).toUtf8();
            ++i;
        } else
            units << QString(c).toUtf8();
    }
    // Room for the value's bytes after "KEYWORD=": "DTITLE=" is 7 bytes, leaving 249, so a
    // 300-byte value is written as 249 bytes and then 51.
    const int room = MaxLineLength - prefixLength;
    // Starting with one empty piece means an empty value still writes one bare "KEYWORD=" line.
    QList<QByteArray> pieces{QByteArray()};
    for (const QByteArray& unit : units) {
        // The widest unit is 4 bytes, far below any room, so a new piece always gets its unit.
        if (pieces.last().size() + unit.size() > room)
            pieces << QByteArray();
        pieces.last() += unit;
    }
    return pieces;
}

void writeKeyword(QByteArray& out, const QByteArray& keyword, const QString& value)
{
    const QByteArray prefix = keyword + '=';
    for (const QByteArray& piece : escapedPieces(value, int(prefix.size())))
        out += prefix + piece + '\n';
}

// "TTITLE12" -> 12; -1 for a number out of range.
int trackIndex(const QString& keyword, qsizetype prefixLength)
{
    bool ok = false;
    const QString digits = keyword.mid(prefixLength);
    const int index = digits.toInt(&ok);
    // One or two digits starting with a digit, from 0 to 98. "TTITLE+5", "TTITLE012" and
    // "TTITLE99" all give -1.
    if (!ok || digits.isEmpty() || digits.size() > 2 || !digits[0].isDigit() || index < 0 || index >= MaxTracks)
        return -1;
    return index;
}

} // namespace

QString ServerText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Working on code points judges a character outside the BMP by its own category rather than by
    // its surrogate halves.
    for (const char32_t c : QStringView(text).toUcs4()) {
        const QChar::Category category = QChar::category(c);
        const bool control = category == QChar::Other_Control || category == QChar::Other_Format ||
                             category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
        // The joiners are format characters themselves, so they have to be let through by name.
        if (!control || c == U'\u200C' || c == U'\u200D')
            out.append(QChar::fromUcs4(c));
        else if (QChar::isSpace(c))
            out += u' '; // a tab or a line break parts words
    }
    return out;
}

XmcdEntry ParseEntry(const QStringList& lines)
{
    static const QRegularExpression offsetsHeading(QStringLiteral("^#\\s*Track frame offsets"),
                                                   QRegularExpression::CaseInsensitiveOption);
    // Up to 7 digits, with any whitespace around them.
    static const QRegularExpression offsetLine(QStringLiteral("^#\\s*(\\d{1,7})\\s*$"));
    static const QRegularExpression lengthLine(QStringLiteral("^#\\s*Disc length:\\s*(\\d{1,7})"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression revisionLine(QStringLiteral("^#\\s*Revision:\\s*(\\d{1,7})"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression viaLine(QStringLiteral("^#\\s*Submitted via:\\s*(.*)$"),
                                            QRegularExpression::CaseInsensitiveOption);

    XmcdEntry entry;
    bool seenHeader = false;
    bool inOffsets = false;
    QStringList discIdLines;
    QString dtitle, dyear, dgenre, extd, playorder;
    bool hasDtitle = false;
    std::map<int, QString> ttitles, extts;

    for (const QString& line : lines) {
        // Checked before empty lines are skipped, so it applies to every line.
        if (line.size() > MaxLineLength)
            corrupt(QStringLiteral("a line is longer than %1 characters").arg(MaxLineLength));
        if (line.isEmpty())
            continue;
        if (!seenHeader) {
            if (!line.startsWith(QLatin1String("# xmcd"), Qt::CaseInsensitive))
                corrupt(QStringLiteral("it does not start with \"# xmcd\""));
            seenHeader = true;
            continue;
        }
        if (line.startsWith(u'#')) {
            if (offsetsHeading.match(line).hasMatch()) {
                inOffsets = true;
                continue;
            }
            // Offsets are read only in the run right after the heading. Any other line ends the
            // run, and a later bare "# 123" is passed over.
            if (inOffsets) {
                const auto m = offsetLine.match(line);
                if (m.hasMatch()) {
                    if (entry.offsets.size() >= MaxTracks)
                        corrupt(QStringLiteral("more than %1 track offsets").arg(MaxTracks));
                    entry.offsets << m.captured(1).toInt();
                    continue;
                }
                inOffsets = false;
            }
            // Other comments are passed over, and a later match overwrites an earlier one.
            if (auto m = lengthLine.match(line); m.hasMatch())
                entry.discSeconds = m.captured(1).toInt();
            else if (auto r = revisionLine.match(line); r.hasMatch())
                entry.revision = r.captured(1).toInt();
            else if (auto v = viaLine.match(line); v.hasMatch())
                entry.submittedVia = ServerText(v.captured(1)).trimmed();
            continue;
        }
        inOffsets = false;
        const qsizetype eq = line.indexOf(u'=');
        // Rejects lines with no "=" as well as lines that start with one.
        if (eq <= 0)
            corrupt(QStringLiteral("the line \"%1\" is not a keyword line").arg(line.left(60)));
        const QString keyword = line.left(eq).trimmed().toUpper();
        const QString value = line.mid(eq + 1);
        // Values are appended raw, so an escape split across two lines, such as "\" at one line's
        // end and "n" at the next line's start, is joined before unescaping.
        if (keyword == QLatin1String("DISCID"))
            discIdLines << value;
        else if (keyword == QLatin1String("DTITLE")) {
            dtitle += value;
            hasDtitle = true;
        } else if (keyword == QLatin1String("DYEAR"))
            dyear += value;
        else if (keyword == QLatin1String("DGENRE"))
            dgenre += value;
        else if (keyword == QLatin1String("EXTD"))
            extd += value;
        else if (keyword == QLatin1String("PLAYORDER"))
            playorder += value;
        else if (keyword.startsWith(QLatin1String("TTITLE")) || keyword.startsWith(QLatin1String("EXTT"))) {
            const bool title = keyword.startsWith(QLatin1String("TTITLE"));
            // 6 and 4 are the lengths of "TTITLE" and "EXTT".
            const int index = trackIndex(keyword, title ? 6 : 4);
            if (index < 0)
                corrupt(QStringLiteral("the track keyword \"%1\" is out of range").arg(keyword.left(20)));
            (title ? ttitles : extts)[index] += value;
        }
        // Other keywords belong to later versions of the format and are passed over.
    }

    // No lines, or only empty ones.
    if (!seenHeader)
        corrupt(QStringLiteral("it is empty"));
    if (!hasDtitle)
        corrupt(QStringLiteral("the disc title (DTITLE) is missing"));
    if (ttitles.empty())
        corrupt(QStringLiteral("there are no track titles"));
    // The offsets are checked only for rising order, not against the number of titles.
    for (qsizetype i = 1; i < entry.offsets.size(); ++i)
        if (entry.offsets[i] <= entry.offsets[i - 1])
            corrupt(QStringLiteral("the track offsets do not rise"));
    // Without offsets, the highest TTITLE index sets the count: titles 0, 1 and 3 give 4, and the
    // missing title 2 then fails below.
    const int trackCount = entry.offsets.isEmpty() ? ttitles.rbegin()->first + 1 : int(entry.offsets.size());
    for (int i = 0; i < trackCount; ++i) {
        const auto it = ttitles.find(i);
        if (it == ttitles.end())
            corrupt(QStringLiteral("the title of track %1 (TTITLE%2) is missing").arg(i + 1).arg(i));
        entry.ttitles << valueOf(QStringLiteral("TTITLE%1").arg(i), it->second);
        const auto ext = extts.find(i);
        // extts stays parallel to ttitles, with an empty string where no EXTT was given.
        entry.extts << (ext == extts.end() ? QString() : valueOf(QStringLiteral("EXTT%1").arg(i), ext->second));
    }
    // With 3 offsets, a TTITLE3 or EXTT3 fails here.
    if (ttitles.rbegin()->first >= trackCount || (!extts.empty() && extts.rbegin()->first >= trackCount))
        corrupt(QStringLiteral("there are more track titles than tracks"));

    static const QRegularExpression discIdForm(QStringLiteral("^[0-9a-fA-F]{8}$"));
    // Ids may be listed with commas over several DISCID lines. Malformed ones are dropped, repeats
    // are kept once, and all are lower-cased, so an entry can end up with no ids.
    for (const QString& ids : discIdLines)
        for (const QString& id : ids.split(u',', Qt::SkipEmptyParts))
            if (discIdForm.match(id.trimmed()).hasMatch() && !entry.discIds.contains(id.trimmed().toLower()))
                entry.discIds << id.trimmed().toLower();
    entry.dtitle = valueOf(QStringLiteral("DTITLE"), dtitle);
    entry.dyear = valueOf(QStringLiteral("DYEAR"), dyear);
    entry.dgenre = valueOf(QStringLiteral("DGENRE"), dgenre);
    entry.extd = valueOf(QStringLiteral("EXTD"), extd);
    entry.playorder = valueOf(QStringLiteral("PLAYORDER"), playorder);
    return entry;
}

QByteArray WriteEntry(const XmcdEntry& entry)
{
    QByteArray out = "# xmcd\n#\n";
    if (!entry.offsets.isEmpty()) {
        out += "# Track frame offsets:\n";
        for (int offset : entry.offsets)
            out += "#\t" + QByteArray::number(offset) + '\n';
        out += "#\n";
    }
    out += "# Disc length: " + QByteArray::number(entry.discSeconds) + " seconds\n#\n";
    out += "# Revision: " + QByteArray::number(entry.revision) + '\n';
    // Line breaks are removed and the text cut to 60 characters so it stays a single comment line.
    if (!entry.submittedVia.isEmpty()) {
        QString via = entry.submittedVia;
        via.remove(u'\n').remove(u'\r');
        out += "# Submitted via: " + via.left(60).trimmed().toUtf8() + '\n';
    }
    out += "#\n";
    // A long list of disc ids goes on as many DISCID lines as it takes.
    QByteArray ids;
    for (const QString& id : entry.discIds) {
        // 7 is the length of "DISCID=". Eight-digit ids fit 27 to a line (242 bytes), since a 28th
        // would make 251.
        if (!ids.isEmpty() && ids.size() + 1 + id.size() > MaxLineLength - 7) {
            out += "DISCID=" + ids + '\n';
            ids.clear();
        }
        ids += (ids.isEmpty() ? QByteArray() : QByteArray(",")) + id.toLatin1();
    }
    // With no ids this still writes one bare "DISCID=" line.
    out += "DISCID=" + ids + '\n';
    writeKeyword(out, "DTITLE", entry.dtitle);
    writeKeyword(out, "DYEAR", entry.dyear);
    writeKeyword(out, "DGENRE", entry.dgenre);
    for (qsizetype i = 0; i < entry.ttitles.size(); ++i)
        writeKeyword(out, "TTITLE" + QByteArray::number(i), entry.ttitles[i]);
    writeKeyword(out, "EXTD", entry.extd);
    // One EXTT is written for each title, empty where extts is shorter.
    for (qsizetype i = 0; i < entry.ttitles.size(); ++i)
        writeKeyword(out, "EXTT" + QByteArray::number(i), i < entry.extts.size() ? entry.extts[i] : QString());
    writeKeyword(out, "PLAYORDER", entry.playorder);
    return out;
}

} // namespace cddb
