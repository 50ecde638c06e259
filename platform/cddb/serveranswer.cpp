/*
 * Turns the raw bodies of CDDB server answers into lines, query candidates or entry lines, raising
 * ServerAnswerError for anything else. AnswerLines decodes the body first. Each Parse or Check
 * function then reads the three-digit status code from the first line and branches on it, taking
 * the lines up to the lone "." for multi-line answers. A body with no status code is reported as
 * not a CDDB answer. Any code the function does not expect is reported as a refusal that quotes
 * the status line.
 */
#include "platform/cddb/serveranswer.h"

#include "platform/cddb/cddberror.h"
#include "platform/cddb/xmcdentry.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace cddb {

namespace {

[[noreturn]] void badAnswer(const QString& why)
{
    Raise(ServerAnswerError, why);
}

[[noreturn]] void notCddb()
{
    badAnswer(QStringLiteral("The CDDB server gave an answer that is not a CDDB answer."));
}

[[noreturn]] void refused(const QString& statusLine)
{
    // The status line is cut to 200 characters to keep the message short.
    badAnswer(QStringLiteral("The CDDB server answered: %1").arg(statusLine.left(200)));
}

// The status line's code, or -1 when the line does not start with one.
int statusCode(const QString& line)
{
    // The code must lie between 100 and 599 and be followed by whitespace or the end of the line,
    // so "2000" or "200x" gives -1.
    static const QRegularExpression form(QStringLiteral("^([1-5]\\d\\d)(\\s|$)"));
    const auto m = form.match(line);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The lines after the status line up to the line holding only ".".
QStringList linesUpToDot(const QStringList& lines)
{
    // The search starts at index 1 so the status line is never taken for the end mark. For ["210
    // x", "a", "b", "."] the dot is at 3, and mid(1, 2) gives "a", "b".
    const qsizetype dot = lines.indexOf(QStringLiteral("."), 1);
    if (dot < 0)
        badAnswer(QStringLiteral("The CDDB server's answer broke off before its end."));
    return lines.mid(1, dot - 1);
}

// "<category> <discid> <dtitle>"
Candidate candidateOf(const QString& line)
{
    // The category is 1 to 20 letters, the id 8 hex digits, and the title is optional. The
    // category and id are lower-cased, and the title is cleaned by ServerText.
    static const QRegularExpression form(QStringLiteral("^([A-Za-z]{1,20}) ([0-9a-fA-F]{8})(?: (.*))?$"));
    const auto m = form.match(line);
    if (!m.hasMatch())
        notCddb();
    return {m.captured(1).toLower(), m.captured(2).toLower(), ServerText(m.captured(3)).trimmed()};
}

} // namespace

QStringList AnswerLines(const QByteArray& body)
{
    QStringList lines;
    for (QByteArray line : body.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // A fresh stateless decoder for each line means one line's bad bytes cannot affect the
        // next, and each line falls back to Latin-1 on its own.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(line);
        if (utf8.hasError())
            text = QString::fromLatin1(line);
        lines << text;
    }
    // A body that ends with a newline splits into one trailing empty piece, and only that one is
    // dropped.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QueryAnswer ParseQueryAnswer(const QByteArray& body)
{
    const QStringList lines = AnswerLines(body);
    if (lines.isEmpty())
        notCddb();
    QueryAnswer answer;
    answer.code = statusCode(lines.first());
    switch (answer.code) {
    case NoMatch:
        break;
    case ExactMatch:
        // An exact match carries its candidate on the status line itself; mid(4) drops the code
        // and the blank after it.
        answer.candidates << candidateOf(lines.first().mid(4));
        break;
    case SeveralExact:
    case Inexact:
        for (const QString& line : linesUpToDot(lines))
            answer.candidates << candidateOf(line);
        // A multi-match answer with no lines before the dot is treated as no match rather than as
        // an error.
        if (answer.candidates.isEmpty())
            answer.code = NoMatch;
        break;
    // notCddb and refused never return, so no case falls into the next.
    case -1:
        notCddb();
    default:
        refused(lines.first());
    }
    return answer;
}

std::optional<QStringList> ParseReadAnswer(const QByteArray& body)
{
    const QStringList lines = AnswerLines(body);
    if (lines.isEmpty())
        notCddb();
    // With 210 the entry lines come back with their comment lines, ready for ParseEntry.
    switch (statusCode(lines.first())) {
    case 210:
        return linesUpToDot(lines);
    case 401:
        return std::nullopt;
    case -1:
        notCddb();
    default:
        refused(lines.first());
    }
}

void CheckSubmitAnswer(const QByteArray& body)
{
    const QStringList lines = AnswerLines(body);
    if (lines.isEmpty())
        notCddb();
    const int code = statusCode(lines.first());
    if (code == -1)
        notCddb();
    // Only 200 counts as accepted.
    if (code != 200)
        refused(lines.first());
}

} // namespace cddb
