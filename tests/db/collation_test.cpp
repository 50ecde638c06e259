#include "platform/db/connection.h"
#include "tests/support/catalogue_fixture.h"

TEST_F(CatalogueTest, UnicaseFoldsAccentedCapitalsAndSortsByBaseLetter)
{
    exec("insert into Artiesten (id, naam) values (1, 'Émile');"
         "insert into Artiesten (id, naam) values (2, 'ÖSTERREICH');"
         "insert into Artiesten (id, naam) values (3, 'emma');"
         "insert into Artiesten (id, naam) values (4, 'Zorro');"
         "insert into Artiesten (id, naam) values (5, 'Eddy');"
         "insert into Artiesten (id, naam) values (6, 'oscar')");
    struct Case { const char* name; qint64 id; };
    for (const Case& c : {Case{"ÉMILE", 1}, Case{"émile", 1}, Case{"österreich", 2}, Case{"EMMA", 3}})
        EXPECT_EQ(conn().Scalar("select id from Artiesten where naam = ? collate UNICASE", {QString::fromUtf8(c.name)}).toLongLong(), c.id)
            << c.name;
    // An accent still counts: "Emile" is another name than "Émile".
    EXPECT_FALSE(conn().Scalar("select id from Artiesten where naam = 'Emile' collate UNICASE").isValid());

    db::Recordset rs = conn().OpenRecordset("select naam from Artiesten order by naam collate UNICASE");
    QStringList order;
    for (; !rs.IsEOF(); rs.MoveNext())
        order << rs.Text("naam");
    EXPECT_EQ(order, QStringList({"Eddy", QString::fromUtf8("Émile"), "emma", "oscar", QString::fromUtf8("ÖSTERREICH"), "Zorro"}));
}

TEST_F(CatalogueTest, LikeIgnoresCaseBeyondAsciiAndKeepsWildcards)
{
    exec("insert into Artiesten (id, naam) values (1, 'Émile Zola');"
         "insert into Artiesten (id, naam) values (2, 'ABBA');"
         "insert into Artiesten (id, naam) values (3, '50% Off')");
    struct Case { const char* pattern; int matches; };
    for (const Case& c : {Case{"émile%", 1}, Case{"%ZOLA", 1}, Case{"abba", 1}, Case{"ab_a", 1}, Case{"ab_", 0},
                          Case{"%\\%%", 1}, Case{"%", 3}, Case{"_mile%", 1}}) {
        const QString sql = QString(c.pattern).contains("\\") ? "select count(*) from Artiesten where naam like ? escape '\\'"
                                                              : "select count(*) from Artiesten where naam like ?";
        EXPECT_EQ(conn().Scalar(sql, {QString::fromUtf8(c.pattern)}).toInt(), c.matches) << c.pattern;
    }
}

TEST_F(CatalogueTest, LikeCostStaysBoundedOnPatternsOfManyWildcards)
{
    // Backtracking over every way to split the text between the %s would take minutes here.
    const QString as = QString(60, u'a');
    struct Case { QString text; const char* pattern; int match; };
    for (const Case& c : {Case{as, "%a%a%a%a%a%a%b%", 0}, Case{as + "b", "%a%a%a%a%a%a%b%", 1},
                          Case{as + "B", "%a%a%a%a%a%a%a%a%a%a%b", 1}, Case{as, "%a%a%a%a%a%a%a%a%a%a%_b", 0},
                          Case{as + "bb", "%a_%b_", 1}, Case{as, "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%a", 1},
                          Case{QString(200, u'é'), "%É%É%É%É%É%É%É%É%x%", 0}, Case{"ab", "a%%b", 1}, Case{"ba", "a%", 0}})
        EXPECT_EQ(conn().Scalar("select ? like ?", {c.text, QString::fromUtf8(c.pattern)}).toInt(), c.match) << c.pattern;
}

TEST_F(CatalogueTest, JetFunctionsLeftAndIsnumeric)
{
    EXPECT_EQ(conn().Scalar(R"(select "left"('Öresund', 2))").toString(), QString::fromUtf8("Ör"));
    EXPECT_TRUE(conn().Scalar(R"(select "left"(null, 2))").isNull());
    struct Case { QVariant value; int numeric; };
    for (const Case& c : {Case{" 12 ", 1}, Case{"-3.5", 1}, Case{"1e5", 0}, Case{"0x10", 0}, Case{"", 0}, Case{QVariant(), 0},
                          Case{42, 1}, Case{"abc", 0}})
        EXPECT_EQ(conn().Scalar("select isnumeric(?)", {c.value}).toInt(), c.numeric) << c.value.toString().toStdString();
}

// A letter with its accent as one character, and the letter followed by the accent as a combining
// mark (as tags written on some systems hold it), are the same name everywhere names compare.
TEST_F(CatalogueTest, CanonicallyEquivalentTextsAreTheSameName)
{
    struct Case {
        QString composed, decomposed;
    };
    const Case cases[] = {
        {QString::fromUtf8("Émile"), QString::fromUtf8("E\u0301mile")},
        {QString::fromUtf8("ångström"), QString::fromUtf8("A\u030Angstro\u0308M")},
        {QString::fromUtf8("Ωmega"), QString::fromUtf8("\u2126MEGA")}, // the ohm sign is omega
        {QString::fromUtf8("한국"), QString::fromUtf8("\u1112\u1161\u11AB\u1100\u116E\u11A8")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.composed.toStdString());
        EXPECT_EQ(db::FoldedKey(c.composed), db::FoldedKey(c.decomposed));
        EXPECT_EQ(db::CompareNoCase(c.composed, c.decomposed), 0);
        EXPECT_EQ(conn().Scalar("select ? = ? collate UNICASE", {c.composed, c.decomposed}).toInt(), 1);
        EXPECT_EQ(conn().Scalar("select ? like ?", {c.decomposed, c.composed}).toInt(), 1);
    }
    // Still apart: a letter and the same letter with an accent.
    EXPECT_NE(db::CompareNoCase(QString::fromUtf8("Émile"), u"Emile"), 0);
}

// A list sorting many texts compares keys made once: every pair of texts compares by its keys as
// the collation compares the texts (marks, a text and the longer texts it begins, capitals,
// decomposed accents, a character beyond the basic plane, the empty text).
TEST(CollationKey, KeysCompareAsTheCollation)
{
    const QStringList texts{"",      "a",      "A",       "ab",          "Ab",      "abc", "É",  "é", "E",
                            "e\u0301", "Ëlan", "Elan",    "Zebra",       "zebra",   "Öl",  "Ol", "O", "\U0001D11Ea",
                            "a\U0001D11E", "\u0301", "1", " a", "Ærø", "aerø"};
    auto sign = [](int c) { return (c > 0) - (c < 0); };
    for (const QString& a : texts)
        for (const QString& b : texts) {
            std::u16string x, y;
            db::AppendCollationKey(a, x);
            db::AppendCollationKey(b, y);
            EXPECT_EQ(sign(x.compare(y)), sign(db::CompareNoCase(a, b))) << a.toStdString() << " / " << b.toStdString();
        }
}
