// Disc entries and server answers: reading, writing, and what the component makes of bad ones.
#include "platform/cddb/cddberror.h"
#include "platform/cddb/serveranswer.h"
#include "platform/cddb/xmcdentry.h"

#include <gtest/gtest.h>

using namespace cddb;

namespace {

QStringList lines(const char* text)
{
    // AnswerLines splits on CRLF or LF and decodes each line (see the next tests).
    return AnswerLines(QByteArray(text));
}

// Returns the number of a thrown CddbError after checking that it has a description, or 0 when the
// call returns normally. Other exception types are not caught here.
int errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const CddbError& e) {
        EXPECT_FALSE(e.description().isEmpty());
        return e.number();
    }
    return 0;
}

// A value of `length` characters on as many lines of `keyword` as it takes.
QByteArray continued(const QByteArray& keyword, int length)
{
    QByteArray lines;
    // Each line holds at most 200 characters, so no single line passes the 256 limit and only the
    // total length is tested. For example, 32768 gives 163 lines of 200 and one of 168.
    for (int left = length; left > 0; left -= 200)
        lines += keyword + '=' + QByteArray(std::min(left, 200), 'x') + '\n';
    return lines;
}

} // namespace

TEST(Entry, ReadsCommentsContinuedKeywordsAndEscapes)
{
    // Several things are tested at once. Header comments give offsets (after a tab or spaces),
    // disc length, revision and the submitter. DISCID values are comma-split and lowercased, and
    // the non-hex one is dropped. Continued DTITLE lines join with no blank added ("Greatest " +
    // "Hits"). In TTITLE1, "\\" becomes one backslash, and the lone trailing backslash stays
    // literal before the continued "slash".
    const XmcdEntry e = ParseEntry(lines("# xmcd\r\n#\r\n# Track frame offsets:\r\n#\t150\r\n#       11563\r\n#\r\n"
                                         "# Disc length: 740 seconds\r\n#\r\n# Revision: 3\r\n"
                                         "# Submitted via: other 1.0\r\n#\r\n"
                                         "DISCID=1f02e004,ABCDEF01\r\nDISCID=1f02e004,nothex\r\n"
                                         "DTITLE=Queen / Greatest \r\nDTITLE=Hits\r\nDYEAR=1981\r\nDGENRE=Rock\r\n"
                                         "TTITLE0=Tab\\there\r\nTTITLE1=Line\\nbreak \\\\ back\\\r\nTTITLE1=slash\r\n"
                                         "EXTD=\r\nEXTT1=note\r\nPLAYORDER=\r\n"));
    EXPECT_EQ(e.offsets, (QList<int>{150, 11563}));
    EXPECT_EQ(e.discSeconds, 740);
    EXPECT_EQ(e.revision, 3);
    EXPECT_EQ(e.submittedVia, QStringLiteral("other 1.0"));
    EXPECT_EQ(e.discIds, (QStringList{QStringLiteral("1f02e004"), QStringLiteral("abcdef01")}));
    EXPECT_EQ(e.dtitle, QStringLiteral("Queen / Greatest Hits"));
    EXPECT_EQ(e.dyear, QStringLiteral("1981"));
    // A tab or a line break is kept as a blank.
    EXPECT_EQ(e.ttitles, (QStringList{QStringLiteral("Tab here"), QStringLiteral("Line break \\ back\\slash")}));
    // There is one slot per track, and EXTT0 is absent, so the first slot is empty.
    EXPECT_EQ(e.extts, (QStringList{QString(), QStringLiteral("note")}));
}

TEST(Entry, AnswerLinesAreUtf8OrElseLatin1)
{
    // The second line is not valid UTF-8, so only that line is read as Latin-1. The unterminated
    // "last" still counts as a line.
    const QStringList l = AnswerLines("TTITLE0=Bj\xC3\xB6rk \xE2\x80\x94 \xCE\xA9\r\nTTITLE1=Bj\xF6rk\nlast");
    EXPECT_EQ(l.value(0), QStringLiteral("TTITLE0=Björk — Ω"));
    EXPECT_EQ(l.value(1), QStringLiteral("TTITLE1=Björk"));
    EXPECT_EQ(l.value(2), QStringLiteral("last"));
}

TEST(Entry, DamagedEntriesAreRefused)
{
    const QByteArray good = "# xmcd\n# Track frame offsets:\n#\t150\n#\t300\n#\n# Disc length: 10 seconds\n"
                            "DISCID=0100080a\nDTITLE=A / B\nTTITLE0=one\nTTITLE1=two\n";
    EXPECT_EQ(ParseEntry(AnswerLines(good)).ttitles.size(), 2);
    // Covered here are a missing header, title or track title, gaps, out-of-range tracks,
    // keywordless lines, falling offsets, too many titles, a 260-character line and over-long
    // values.
    const QByteArray cases[] = {
        "",                                                   // nothing at all
        "DTITLE=A / B\nTTITLE0=one\n",                        // no "# xmcd"
        "# xmcd\nTTITLE0=one\n",                              // no DTITLE
        "# xmcd\nDTITLE=A / B\n",                             // no track title
        "# xmcd\n# Track frame offsets:\n#\t150\n#\t300\n#\nDTITLE=A / B\nTTITLE0=one\n", // track 2 untitled
        "# xmcd\nDTITLE=A / B\nTTITLE0=one\nTTITLE2=three\n", // a gap in the tracks
        "# xmcd\nDTITLE=A / B\nTTITLE0=one\nTTITLE99999999=x\n", // a track beyond any disc
        "# xmcd\nDTITLE=A / B\nTTITLE0=one\nthis line has no keyword\n",
        "# xmcd\n# Track frame offsets:\n#\t300\n#\t150\n#\nDTITLE=A / B\nTTITLE0=a\nTTITLE1=b\n", // falling offsets
        "# xmcd\n# Track frame offsets:\n#\t150\n#\nDTITLE=A / B\nTTITLE0=a\nTTITLE1=b\n", // more titles than tracks
        "# xmcd\nDTITLE=A / B\nTTITLE0=" + QByteArray(260, 'x') + "\n", // a line over 256 characters
        "# xmcd\nTTITLE0=one\n" + continued("DTITLE", 32768),  // a value longer than a text box holds
        "# xmcd\nDTITLE=A / B\n" + continued("TTITLE0", 840000),
        "# xmcd\nDTITLE=A / B\nTTITLE0=one\n" + continued("EXTD", 32768),
    };
    for (const QByteArray& entry : cases)
        EXPECT_EQ(errorOf([&] { ParseEntry(AnswerLines(entry)); }), CorruptEntryError) << entry.left(80).constData();
    // 32767 characters in one field pass while 32768 fail, so 32767 is the largest accepted
    // length.
    EXPECT_EQ(ParseEntry(AnswerLines("# xmcd\nTTITLE0=one\n" + continued("DTITLE", 32767))).dtitle.size(), 32767);
}

// Whatever a server sends, what the component keeps of it holds no NUL, control or format
// character, the same for every field and for the titles of a query's candidates.
TEST(Entry, ServerTextKeepsNoControlCharacters)
{
    struct Case {
        QString sent;
        QString kept;
    };
    // NUL, ESC, BEL and DEL vanish. Tab, CR, VT, FF, U+2028 and U+0085 each become one blank. Bidi
    // marks, zero-width marks, BOM, soft hyphen, U+009B and tag characters vanish. The joiners
    // inside the emoji and Devanagari sequences stay, and so do ordinary letters.
    const Case cases[] = {
        {QStringLiteral("Ba") + QChar(0) + QStringLiteral("nd"), QStringLiteral("Band")},
        {QStringLiteral("\x1b[31mRed\x07 Alert\x7f"), QStringLiteral("[31mRed Alert")},
        {QStringLiteral("Tab\tline\rfeed\x0b\x0c\u2028end"), QStringLiteral("Tab line feed   end")},
        {QStringLiteral("\u202Egnos\u202C \u200Fx\u2066y\u2069 \uFEFFz\u00AD"), QStringLiteral("gnos xy z")},
        {QStringLiteral("Latin-1\u0085C1\u009b"), QStringLiteral("Latin-1 C1")},
        {QStringLiteral("Tag \U000E0001\U0001F469\u200D\U0001F467 \u0928\u094D\u200C"),
         QStringLiteral("Tag \U0001F469\u200D\U0001F467 \u0928\u094D\u200C")},
        {QStringLiteral("Björk — 明日 ✓"), QStringLiteral("Björk — 明日 ✓")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent.toStdString());
        const QByteArray value = c.sent.toUtf8();
        const XmcdEntry e = ParseEntry(AnswerLines("# xmcd\n# Submitted via: " + value + "\nDTITLE=" + value +
                                                   "\nDYEAR=" + value + "\nDGENRE=" + value + "\nTTITLE0=" + value +
                                                   "\nEXTD=" + value + "\nEXTT0=" + value + "\nPLAYORDER=" + value +
                                                   "\n"));
        // Every field must match the same cleaned text.
        for (const QString& field : {e.dtitle, e.dyear, e.dgenre, e.ttitles.value(0), e.extd, e.extts.value(0), e.playorder})
            EXPECT_EQ(field, c.kept);
        // The submitter and the candidate title are expected with outer blanks trimmed as well.
        EXPECT_EQ(e.submittedVia, c.kept.trimmed());
        // A 211 candidate line is category, disc id and title, and the list ends with ".".
        const QueryAnswer a = ParseQueryAnswer("211 close matches\r\nrock 1f02e004 " + value + "\r\n.\r\n");
        EXPECT_EQ(a.candidates.value(0).dtitle, c.kept.trimmed());
    }
}

TEST(Entry, WrittenEntryReadsBackWithShortLines)
{
    XmcdEntry e;
    e.offsets = {150, 11563, 25174};
    e.discSeconds = 700;
    e.revision = 2;
    e.submittedVia = QStringLiteral("songvault 4.0");
    e.discIds = {QStringLiteral("1f02e004")};
    // 300 'é' take 600 UTF-8 bytes and the emoji takes four, so DTITLE must span several lines. A
    // read-back that compares equal shows no split broke a character.
    e.dtitle = QStringLiteral("Various / ") + QString(300, u'é') + QStringLiteral("\U0001F3B5 end");
    e.dyear = QStringLiteral("1999");
    e.dgenre = QStringLiteral("Nederpop");
    // The 600 backslashes double when escaped. The literal backslash-n must be written escaped so
    // it does not read back as a line break.
    e.ttitles = {QStringLiteral("A / Tab\there"), QString(600, u'\\'), QStringLiteral("Ω \\n literal")};
    e.extd = QStringLiteral("Line one\nLine two");
    e.extts = {QString(), QStringLiteral("x"), QString()};
    const QByteArray written = WriteEntry(e);
    // QByteArray::size counts bytes, so the 256 limit holds in encoded bytes.
    for (const QByteArray& line : written.split('\n'))
        EXPECT_LE(line.size(), 256) << line.constData();
    XmcdEntry read = e; // a tab or a line break reads back as a blank
    read.ttitles[0] = QStringLiteral("A / Tab here");
    read.extd = QStringLiteral("Line one Line two");
    EXPECT_EQ(ParseEntry(AnswerLines(written)), read);
}

TEST(ServerAnswer, QueryAnswers)
{
    QueryAnswer a = ParseQueryAnswer("200 rock 1f02e004 Queen / Greatest Hits\r\n");
    EXPECT_EQ(a.code, ExactMatch);
    ASSERT_EQ(a.candidates.size(), 1);
    EXPECT_EQ(a.candidates[0].category, QStringLiteral("rock"));
    EXPECT_EQ(a.candidates[0].dtitle, QStringLiteral("Queen / Greatest Hits"));

    // A 211 answer lists candidates after the status line until ".". A 200 answer carries its one
    // candidate in the status line itself.
    a = ParseQueryAnswer("211 close matches found\r\nrock 1f02e004 A / B\r\nmisc 1f02e005 C / D\r\n.\r\n");
    EXPECT_EQ(a.code, Inexact);
    EXPECT_EQ(a.candidates.size(), 2);
    // Bare LF endings are accepted too.
    EXPECT_EQ(ParseQueryAnswer("210 Found exact matches\nblues 00000001 X / Y\n.\n").code, SeveralExact);
    EXPECT_EQ(ParseQueryAnswer("202 No match for disc ID 1f02e004.\r\n").code, NoMatch);
    EXPECT_TRUE(ParseReadAnswer("401 rock 1f02e004 No such CD entry in database.\r\n") == std::nullopt);
    // For read answer 210, the single expected line shows that both the status line and the
    // closing "." are left out of the result.
    EXPECT_EQ(ParseReadAnswer("210 rock 1f02e004 CD database entry follows\r\n# xmcd\r\n.\r\n")->size(), 1);
}

TEST(ServerAnswer, ErrorsAndNonsenseAreRefusedWithTheServersWords)
{
    // The cases are an empty body, text without a status code, HTML, the error codes 403, 409 and
    // 530, a 210 list without ".", a malformed candidate line and a four-digit code.
    const QByteArray cases[] = {
        "", "hello world\n", "<html><body>Bad gateway</body></html>", "403 Database entry is corrupt.\r\n",
        "409 No handshake.\r\n", "530 Server error, server timeout.\r\n", "210 Found exact matches\nrock 1f02e004 A / B\n",
        "211 close\nnot a candidate line\n.\n", "2000 rock 1f02e004 A\n",
    };
    for (const QByteArray& body : cases)
        EXPECT_EQ(errorOf([&] { ParseQueryAnswer(body); }), ServerAnswerError) << body.constData();
    EXPECT_EQ(errorOf([&] { ParseReadAnswer("402 Server error.\r\n"); }), ServerAnswerError);
    // A read answer with no closing "." is refused.
    EXPECT_EQ(errorOf([&] { ParseReadAnswer("210 rock 1f02e004\n# xmcd\n"); }), ServerAnswerError);
    EXPECT_EQ(errorOf([&] { CheckSubmitAnswer("500 Missing required header information.\r\n"); }), ServerAnswerError);
    EXPECT_EQ(errorOf([&] { CheckSubmitAnswer("200 OK, submission has been sent.\r\n"); }), 0);
    try {
        ParseQueryAnswer("403 Database entry is corrupt.\r\n");
    } catch (const CddbError& e) {
        // The error's description must carry the server's own status line.
        EXPECT_TRUE(e.description().contains(QStringLiteral("403 Database entry is corrupt.")));
    }
}
