// From a disc entry to the disc the program shows and imports.
#include "platform/cddb/discmapping.h"
#include "platform/cddb/genres.h"

#include <gtest/gtest.h>

using namespace cddb;

TEST(DiscMapping, EntryToDisc)
{
    // The first five fields fill the entry; the rest are the disc values the entry is expected to
    // give, with one track artist and title per ttitles entry.
    struct Case {
        const char* dtitle;
        const char* dyear;
        const char* dgenre;
        const char* category;
        QStringList ttitles;
        // expected
        const char* artist;
        const char* title;
        const char* number;
        const char* total;
        const char* year;
        const char* genreId;
        int compilation;
        QStringList trackArtists;
        QStringList trackTitles;
    };
    // The cases give disc numbers in several forms ("(Disc 2)", "[CD 2 of 3]", "CD2", "- Disc
    // 1/2"). "(disk 0)" is expected to stay in the title as disc 1 of 1. A DTITLE without " / "
    // serves as both artist and title. The years "20" and "1999x" are dropped. An empty DGENRE
    // falls back to the category, "Other" becomes "misc", and unknown names like "Nederpop" are
    // kept.
    const Case cases[] = {
        {"Queen / Greatest Hits", "1981", "Rock", "rock", {"Bohemian Rhapsody", "Another One / Bites the Dust"},
         "Queen", "Greatest Hits", "1", "1", "1981", "rock", 0, {"Queen", "Queen"},
         {"Bohemian Rhapsody", "Another One / Bites the Dust"}},
        {"Various / Hits 2000 (Disc 2)", "", "", "misc", {"A / One", "B / Two"},
         "Various", "Hits 2000", "2", "", "", "misc", 1, {"A", "B"}, {"One", "Two"}},
        {"Various Artists / Top 40 [CD 2 of 3]", "20", "Nederpop", "rock", {"A / One", "Untitled"},
         "Various Artists", "Top 40", "2", "3", "", "Nederpop", 1, {"A", ""}, {"One", "Untitled"}},
        {"Sampler / Summer CD2", "1999x", "classical", "misc", {"X / One", "Y / Two"},
         "Sampler", "Summer", "2", "", "", "classical", 1, {"X", "Y"}, {"One", "Two"}},
        {"Madonna / Hits - Disc 1/2", "1990", "", "", {"Madonna / Vogue"},
         "Madonna", "Hits", "1", "2", "1990", "", 0, {"Madonna"}, {"Vogue"}},
        {"Live at CD Club", "", "", "jazz", {"Intro"},
         "Live at CD Club", "Live at CD Club", "1", "1", "", "jazz", 0, {"Live at CD Club"}, {"Intro"}},
        {"The Beatles / 1 (disk 0)", "2000", "Other", "rock", {"Love Me Do"},
         "The Beatles", "1 (disk 0)", "1", "1", "2000", "misc", 0, {"The Beatles"}, {"Love Me Do"}},
    };
    for (const Case& c : cases) {
        XmcdEntry entry;
        entry.dtitle = QString::fromUtf8(c.dtitle);
        entry.dyear = QString::fromUtf8(c.dyear);
        entry.dgenre = QString::fromUtf8(c.dgenre);
        entry.ttitles = c.ttitles;
        // Every case uses the same disc id, which is checked below as IdText2 next to the category
        // as IdText1.
        entry.discIds = {QStringLiteral("1f02e004")};
        const DiscInfoPtr disc = DiscFromEntry(entry, QString::fromLatin1(c.category));
        SCOPED_TRACE(c.dtitle);
        EXPECT_EQ(disc->Artist(), QString::fromUtf8(c.artist));
        EXPECT_EQ(disc->Title(), QString::fromUtf8(c.title));
        EXPECT_EQ(disc->NumberInSet(), QString::fromLatin1(c.number));
        EXPECT_EQ(disc->TotalInSet(), QString::fromLatin1(c.total));
        EXPECT_EQ(disc->Year(), QString::fromLatin1(c.year));
        EXPECT_EQ(disc->GenreId(), QString::fromUtf8(c.genreId));
        EXPECT_EQ(disc->CompilationFlag(), c.compilation);
        EXPECT_EQ(disc->IdText1(), QString::fromLatin1(c.category));
        EXPECT_EQ(disc->IdText2(), QStringLiteral("1f02e004"));
        // ASSERT rather than EXPECT, so the loop below never indexes past the expected lists.
        ASSERT_EQ(disc->TrackCount(), c.trackTitles.size());
        // Tracks are numbered from 1 here, hence the i - 1 into the expected lists.
        for (int i = 1; i <= disc->TrackCount(); ++i) {
            EXPECT_EQ(disc->Tracks().Item(i).Artist(), c.trackArtists[i - 1]);
            EXPECT_EQ(disc->Tracks().Item(i).Title(), c.trackTitles[i - 1]);
            // Every track is expected to take the disc's year and genre id.
            EXPECT_EQ(disc->Tracks().Item(i).Year(), disc->Year());
            EXPECT_EQ(disc->Tracks().Item(i).GenreId(), disc->GenreId());
        }
    }
}

TEST(DiscMapping, NamePartsForALeadingArticle)
{
    // Only a whole leading word ("The", "A", "Het") moves to the trailing part, and only when a
    // name follows it. So "Theo Maassen" and a lone "The" stay as they are.
    const struct {
        const char* name;
        const char* leading;
        const char* trailing;
    } cases[] = {
        {"The Beatles", "Beatles", "The"}, {"the the", "the", "the"}, {"A Tribe Called Quest", "Tribe Called Quest", "A"},
        {"Het Goede Doel", "Goede Doel", "Het"}, {"Theo Maassen", "Theo Maassen", ""}, {"The", "The", ""},
        {"Queen", "Queen", ""}, {"", "", ""},
    };
    for (const auto& c : cases) {
        const ArtistFullName name = ArtistFullName::Of(QString::fromUtf8(c.name));
        EXPECT_EQ(name.LeadingName(), QString::fromUtf8(c.leading)) << c.name;
        EXPECT_EQ(name.TrailingName(), QString::fromUtf8(c.trailing)) << c.name;
    }
}

TEST(DiscMapping, GenreNamesInBothLanguages)
{
    // Ids map to names per language, an unknown id comes back as itself, and GenreIdOfName maps a
    // name back to its id even in lower case.
    GenreList dutch(LanguageDutch), english(LanguageEnglish);
    EXPECT_EQ(dutch.GenreName(QStringLiteral("classical")), QStringLiteral("Klassiek"));
    EXPECT_EQ(english.GenreName(QStringLiteral("misc")), QStringLiteral("Other"));
    EXPECT_EQ(dutch.GenreName(QStringLiteral("Nederpop")), QStringLiteral("Nederpop"));
    EXPECT_EQ(GenreIdOfName(QStringLiteral("klassiek")), QStringLiteral("classical"));
}

TEST(DiscMapping, DiscToEntryAndBack)
{
    auto disc = std::make_shared<DiscInfo>();
    // The empty artist, together with compilation flag 1, is expected to appear as "Various" in
    // DTITLE.
    disc->SetArtist(QString());
    disc->SetTitle(QStringLiteral("Top 40"));
    disc->SetNumberInSet(QStringLiteral("2"));
    disc->SetTotalInSet(QStringLiteral("3"));
    disc->SetYear(QStringLiteral("2001"));
    disc->SetGenreId(QStringLiteral("misc"));
    disc->SetCompilationFlag(1);
    // Offsets 150, 375 and 675 with a lead-out of 1050; the expected 14 disc seconds below equals
    // 1050 / 75.
    disc->SetDiscToc({{150, 375, 675}, 1050});
    // The full-width "Ａ" and "Één" check that non-ASCII text survives into TTITLE and back.
    for (const auto& [artist, title] : {std::pair{"Ａ", "Één"}, std::pair{"B", "Two"}, std::pair{"C", "Three"}}) {
        DiscTrack track;
        track.SetArtist(QString::fromUtf8(artist));
        track.SetTitle(QString::fromUtf8(title));
        disc->Tracks().Append(track);
    }
    const XmcdEntry entry = EntryFromDisc(*disc, QStringLiteral("songvault 4.0"));
    EXPECT_EQ(entry.dtitle, QStringLiteral("Various / Top 40 (Disc 2 of 3)"));
    EXPECT_EQ(entry.ttitles.first(), QStringLiteral("Ａ / Één"));
    // The genre id "misc" is written under its English name "Other", while the submission category
    // stays "misc".
    EXPECT_EQ(entry.dgenre, QStringLiteral("Other"));
    EXPECT_EQ(entry.discIds, QStringList{QStringLiteral("10000c03")});
    EXPECT_EQ(entry.discSeconds, 14);
    EXPECT_EQ(SubmissionCategory(*disc), QStringLiteral("misc"));

    // Reading the entry back must recover the set numbers, the compilation flag, the track artist
    // split out of "Ａ / Één", and the TOC offsets that give the same disc id.
    const DiscInfoPtr back = DiscFromEntry(entry, QStringLiteral("misc"));
    EXPECT_EQ(back->Title(), disc->Title());
    EXPECT_EQ(back->NumberInSet(), QStringLiteral("2"));
    EXPECT_EQ(back->TotalInSet(), QStringLiteral("3"));
    EXPECT_EQ(back->CompilationFlag(), 1);
    EXPECT_EQ(back->Tracks().Item(1).Artist(), QStringLiteral("Ａ"));
    EXPECT_EQ(back->DiscToc().offsets, disc->DiscToc().offsets);
    EXPECT_EQ(DiscId(back->DiscToc()), QStringLiteral("10000c03"));
}
