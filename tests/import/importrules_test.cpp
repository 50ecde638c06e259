/*
 * Table-driven tests for the import rules: cleaning of text, the year and count checks, and the
 * field order of the import recordset.
 */
#include "import/importrules.h"

#include <gtest/gtest.h>

TEST(ImportRules, CleaningCutsQuotesAndCapitalisesWords)
{
    // A new word starts only after a blank or a tab: "ab/CD" and "rock'n'ROLL" come out lower case
    // after the slash and the apostrophes, leading blanks stay as they are, and each double quote
    // becomes two apostrophes.
    const struct {
        QString in, out;
    } cases[] = {
        {"BAND one", "Band One"},
        {"ab/CD", "Ab/cd"},
        {"say \"hi\"", "Say ''hi''"},
        {"  two  blanks\tand\ttabs", "  Two  Blanks\tAnd\tTabs"},
        {"élan ÖSTER", "Élan Öster"},
        {"", ""},
        {"rock'n'ROLL", "Rock'n'roll"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanImportText(c.in), c.out) << c.in.toStdString();
}

TEST(ImportRules, CleaningCutsAt255BeforeQuotesGrowTheText)
{
    const QString cut = CleanImportText(QString(300, u'a'));
    EXPECT_EQ(cut.size(), 255);
    // The limit applies to the raw text, so the result can pass 255 when a quote falls inside the
    // first 255 characters.
    const QString quoted = CleanImportText(QString(254, u'a') + QStringLiteral("\"\"x"));
    EXPECT_EQ(quoted.size(), 256); // 254 letters and one quote kept, which becomes two apostrophes
    EXPECT_TRUE(quoted.endsWith(QStringLiteral("a''")));
}

TEST(ImportRules, YearIsNoneOrFourCharactersAbove1900)
{
    for (const char* good : {"", "1901", "2024"})
        EXPECT_TRUE(IsValidImportYear(QString::fromLatin1(good))) << good;
    // Only an empty string or exactly four digits above 1900 pass: surrounding blanks, signs,
    // exponents and a fifth digit are all refused.
    for (const char* bad : {"1900", "99", "19999", " 1999", "1999 ", "19x9", "abcd", "-199", "1e03", "*"})
        EXPECT_FALSE(IsValidImportYear(QString::fromLatin1(bad))) << bad;
}

TEST(ImportRules, CountIsNumericRoundedHalfToEven)
{
    const struct {
        const char* line;
        bool numeric;
        int count;
    } cases[] = {{"2", true, 2}, {" 3 ", true, 3}, {"2.5", true, 2}, {"3.5", true, 4}, {"0", true, 0},
                 {"-1", true, -1}, {"", false, 0}, {"x", false, 0}, {"2 discs", false, 0}};
    // Blanks around a number are allowed, halves round to even (2.5 gives 2, 3.5 gives 4) and
    // negatives pass; the count is checked only when the line is numeric.
    for (const auto& c : cases) {
        int count = 0;
        EXPECT_EQ(ImportCount(QString::fromLatin1(c.line), &count), c.numeric) << c.line;
        if (c.numeric) {
            EXPECT_EQ(count, c.count) << c.line;
        }
    }
    int count = 0;
    // A value beyond int range raises std::runtime_error instead of returning false.
    EXPECT_THROW(ImportCount(QStringLiteral("99999999999"), &count), std::runtime_error);
}

TEST(ImportRules, RecordsetHasTheNineFieldsInOrder)
{
    const auto rs = MakeImportRecordset();
    QStringList names;
    for (int f = 0; f < rs->FieldCount(); ++f)
        names << rs->FieldName(f);
    EXPECT_EQ(names.join(u','),
              "ListIndex,Artist,TrackTitle,Genre,Hitjaar,MainTitle,MainTitleIndex,DiskIndex,TrackIndex");
}
