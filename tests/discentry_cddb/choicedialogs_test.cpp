// The import's two dialogs: what to do with incomplete data, and the title of a later disc.
#include "discentry/cdtitlechoice.h"
#include "discentry/frmwhatcd.h"
#include "discentry/frmwhatnow.h"
#include "listview/rowscopectl.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/uitext.h"
#include "platform/catalogue/cataloguerules.h"
#include "shell/cataloguefile.h"
#include "tests/discentry_cddb/cddbfixture.h"
#include "tests/support/other_process.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The text is cut at the first "(" and trimmed; a title that starts with a bracket gives an empty
// string.
TEST(TitleSearchText, TakesTheTitleBeforeItsFirstBracketTrimmed)
{
    EXPECT_EQ(TitleSearchText(QStringLiteral("  Top 40 Hits (CD 2) (Box)")), QStringLiteral("Top 40 Hits"));
    EXPECT_EQ(TitleSearchText(QStringLiteral("(Disc 2) Hits")), QString());
    EXPECT_EQ(TitleSearchText(QStringLiteral("  Hits  ")), QStringLiteral("Hits"));
}

TEST(WhatNow, AnswersTheChosenActionAndCancelGivesNothing)
{
    struct Case {
        const char* name;
        std::function<void(frmWhatNow&)> act;
        const char* action;
    };
    // The edit option starts checked, so OK alone gives "2", as does picking dummies and then edit
    // again. Cancel and the close box give "0" even after dummies was picked.
    const QList<Case> cases = {
        {"OK at once edits", [](frmWhatNow& d) { d.OKButton->click(); }, "2"},
        {"dummies", [](frmWhatNow& d) { d.optInsertWithDummies->click(); d.OKButton->click(); }, "1"},
        {"back to editing", [](frmWhatNow& d) { d.optInsertWithDummies->click(); d.optEditCDDB->click(); d.OKButton->click(); }, "2"},
        {"cancel", [](frmWhatNow& d) { d.optInsertWithDummies->click(); d.CancelButton->click(); }, "0"},
        {"close box", [](frmWhatNow& d) { d.close(); }, "0"},
    };
    for (const Case& c : cases) {
        frmWhatNow dialog;
        dialog.show();
        EXPECT_TRUE(dialog.optEditCDDB->isChecked()) << c.name;
        EXPECT_EQ(dialog.windowTitle(), dialogs::ApplicationTitle());
        EXPECT_EQ(dialog.OKButton->text(), UIText("WhatNowOK"));
        c.act(dialog);
        EXPECT_FALSE(dialog.isVisible()) << c.name;
        EXPECT_EQ(dialog.Action, QLatin1String(c.action)) << c.name;
    }
    frmWhatNow dialog;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // The dialog is still visible after Esc, unlike frmWhatCD below, where Esc answers no title.
    EXPECT_TRUE(dialog.isVisible()) << "Esc is not the cancel button here";
}

class WhatCD : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        SetLanguageCode(LanguageEnglish);
        // Three compilations ('V', no artist) and three albums ('E', with artist ids). Title 1
        // ends in a space, so the trimming shows in the tests.
        exec("insert into Artiesten (id, naam) values (1, 'Zappa');insert into Artiesten (id, naam) values (2, 'Abba');"
             "insert into CDTitels (id, titel, cd_type) values (1, 'Top 40 Hits 1990 ', 'V');"
             "insert into CDTitels (id, titel, cd_type) values (2, 'Dance Hits', 'V');"
             "insert into CDTitels (id, titel, cd_type) values (3, 'Classics', 'V');"
             "insert into CDTitels (id, titel, artiest_id, cd_type) values (4, 'Hits', 1, 'E');"
             "insert into CDTitels (id, titel, artiest_id, cd_type) values (5, 'Gold', 2, 'E');"
             "insert into CDTitels (id, titel, artiest_id, cd_type) values (6, 'More Hits', 2, 'E')");
        dialog = std::make_unique<frmWhatCD>();
    }
    void TearDown() override
    {
        dialog.reset();
        CatalogueTest::TearDown();
    }
    void load(const QString& key, const QString& type)
    {
        // Key and type must be set before show, because showing loads the list.
        dialog->SetSearchKey(key);
        dialog->SetCDType(type);
        dialog->show(); // loads and activates
    }
    // The list's rows, their columns joined by '|'.
    QStringList rows()
    {
        QStringList lines;
        rowscope::ListItems& items = dialog->CDList->ListItems();
        // Items and headers are counted from 1; column 0 is the item's text, and columns from 1 up
        // to count-1 are its subitems.
        for (int i = 1; i <= items.Count(); ++i) {
            QString line = items.Item(i)->Text();
            for (int c = 1; c < dialog->CDList->ColumnHeaders().Count(); ++c)
                line += u'|' + items.Item(i)->SubItems(c);
            lines << line;
        }
        return lines;
    }
    QStringList headers()
    {
        QStringList texts;
        for (int c = 1; c <= dialog->CDList->ColumnHeaders().Count(); ++c)
            texts << dialog->CDList->ColumnHeaders().Item(c)->Text();
        return texts;
    }
    std::unique_ptr<frmWhatCD> dialog;
};

TEST_F(WhatCD, CompilationsMatchInsideTrimmedTitlesAndShowAllListsEveryOne)
{
    // Cut at the bracket, the key becomes "top 40 HITS". It matches case-insensitively inside "Top
    // 40 Hits 1990 ", and the stored trailing space stays in the row.
    load(QStringLiteral(" top 40 HITS (CD 2)"), QStringLiteral("V"));
    EXPECT_EQ(rows(), QStringList{"1|Top 40 Hits 1990 "});
    EXPECT_EQ(headers(), (QStringList{"ID", "Titel"}));
    // Widths are in twips. The hidden id column has width 0, and the title column takes the list's
    // full width.
    const float width = float(forms::PixelsToTwips(dialog->CDList->width()));
    EXPECT_EQ(dialog->CDList->ColumnHeaders().Item(1)->Width(), 0.0f) << "the id column is hidden";
    EXPECT_FLOAT_EQ(dialog->CDList->ColumnHeaders().Item(2)->Width(), width);
    EXPECT_TRUE(dialog->CDList->Enabled());
    EXPECT_EQ(dialog->focusWidget(), dialog->CDList->ListView()) << "activation gives the list the focus";
    EXPECT_TRUE(Messages().shown.isEmpty());

    dialog->cmdShowAll->click();
    EXPECT_EQ(rows(), (QStringList{"3|Classics", "2|Dance Hits", "1|Top 40 Hits 1990 "}));
    EXPECT_EQ(forms::FrozenWindow(), nullptr);
    // Row 2 of the title-ordered list is "Dance Hits", so OK answers id 2.
    dialog->CDList->SetSelectedItem(dialog->CDList->ListItems().Item(2));
    dialog->OKButton->click();
    EXPECT_EQ(dialog->CD_ID(), 2);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(WhatCD, SearchWithoutMatchOrWithBracketFirstListsEveryTitleOfTheType)
{
    // A key with no match, or one whose search text is empty because it starts with a bracket,
    // lists all three 'V' titles.
    for (const char* key : {"Nothing like it", "(Disc 2)"}) {
        dialog = std::make_unique<frmWhatCD>();
        load(QString::fromLatin1(key), QStringLiteral("V"));
        EXPECT_EQ(rows().size(), 3) << key;
    }
    dialog = std::make_unique<frmWhatCD>();
    load(QStringLiteral("hits"), QStringLiteral("V"));
    EXPECT_EQ(rows(), (QStringList{"2|Dance Hits", "1|Top 40 Hits 1990 "})) << "ordered by title";
    // The first row is selected on loading, so OK without a click still answers a title.
    EXPECT_EQ(dialog->CDList->SelectedItem(), dialog->CDList->ListItems().Item(1)) << "OK has a row to take";
    dialog->OKButton->click();
    EXPECT_EQ(dialog->CD_ID(), 2);
}

TEST_F(WhatCD, AlbumsOfEveryArtistAreListedByArtistAndTitle)
{
    load(QStringLiteral("Hits"), QStringLiteral("E"));
    // Both albums with "Hits" in the title are listed whatever the artist, ordered by artist name
    // and then by title: id 6 comes before id 4.
    EXPECT_EQ(rows(), (QStringList{"6|Abba|More Hits", "4|Zappa|Hits"}));
    EXPECT_EQ(headers(), (QStringList{"ID", "Artiest", "Titel"}));
    const float half = float(forms::PixelsToTwips(dialog->CDList->width())) / 2;
    EXPECT_FLOAT_EQ(dialog->CDList->ColumnHeaders().Item(2)->Width(), half);
    EXPECT_FLOAT_EQ(dialog->CDList->ColumnHeaders().Item(3)->Width(), half);
    // With no row selected, OK answers 0.
    dialog->CDList->SetSelectedItem(nullptr);
    dialog->OKButton->click();
    EXPECT_EQ(dialog->CD_ID(), 0) << "no row selected: no title";
}

// The chosen title is the one the list showed: when another program gives its id to a new title
// while the chooser is open, the import's check finds another title.
TEST_F(WhatCD, TheChosenTitleIsTheTitleAsListed)
{
    struct Case {
        const char* type;
        const char* key;
        int chosen; // the row chosen; the rows are ordered by artist and title
        const char* otherWrites;
        bool otherTitle;
    };
    // The first two cases change a title that was not chosen (id 3 is not listed, id 5 is not row
    // 2), so the check finds AsLoaded. The last two delete the chosen title and insert another
    // under the same id, and the check throws DeletedElsewhereError.
    const Case cases[] = {
        {"V", "Hits", 1, "update CDTitels set genre = 'Pop' where id = 3", false},
        {"E", "Hits", 2, "update CDTitels set genre = 'Pop' where id = 5", false},
        {"V", "Hits", 1,
         "delete from CDTitels where id = 2; insert into CDTitels (id, titel, cd_type) values (2, 'Theirs', 'V')", true},
        {"E", "Hits", 2,
         "delete from CDTitels where id = 4; insert into CDTitels (id, titel, artiest_id, cd_type) values (4, 'Theirs', 1, 'E')",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.otherWrites);
        dialog = std::make_unique<frmWhatCD>();
        load(QString::fromLatin1(c.key), QString::fromLatin1(c.type));
        dialog->CDList->SetSelectedItem(dialog->CDList->ListItems().Item(c.chosen));
        // The other connection writes after the row is selected but before OK is clicked.
        OtherProcess(DatabasePath()).exec(QString::fromLatin1(c.otherWrites));
        dialog->OKButton->click();
        // ASSERT, because the check below relies on ChosenTitle matching the answered id.
        ASSERT_EQ(dialog->ChosenTitle().Id(), dialog->CD_ID());
        // The check runs inside a transaction that is rolled back right after it.
        conn().BeginTrans();
        if (c.otherTitle)
            EXPECT_THROW(CheckStoredTitle(conn(), dialog->ChosenTitle()), DeletedElsewhereError);
        else
            EXPECT_EQ(CheckStoredTitle(conn(), dialog->ChosenTitle()), StoredTitle::AsLoaded);
        conn().RollbackTrans();
    }
}

TEST_F(WhatCD, NoTitleOfTheTypeDisablesTheListAndAnswersNothing)
{
    for (const bool ok : {true, false}) {
        dialog = std::make_unique<frmWhatCD>();
        // Id 9 is preset, so the test shows that either button resets it to 0 when no title of
        // type "X" exists.
        dialog->SetCD_ID(9);
        Messages().shown.clear();
        load(QStringLiteral("Hits"), QStringLiteral("X"));
        EXPECT_FALSE(dialog->CDList->Enabled());
        ASSERT_EQ(Messages().shown.size(), 1);
        // The list is disabled, one critical message is shown, and the focus goes to Cancel.
        EXPECT_EQ(Messages().shown[0].text, UIText("MsgStillNoCDOfThisType"));
        EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
        EXPECT_EQ(dialog->focusWidget(), dialog->CancelButton);
        (ok ? dialog->OKButton : dialog->CancelButton)->click();
        EXPECT_EQ(dialog->CD_ID(), 0);
    }
}

TEST_F(WhatCD, EscAndTheCloseBoxAnswerNoTitle)
{
    load(QStringLiteral("Hits"), QStringLiteral("V"));
    // A preset id of 5 is reset to 0 by both Esc and the close box.
    dialog->SetCD_ID(5);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->CD_ID(), 0);

    dialog = std::make_unique<frmWhatCD>();
    load(QStringLiteral("Hits"), QStringLiteral("V"));
    dialog->SetCD_ID(5);
    dialog->close();
    EXPECT_EQ(dialog->CD_ID(), 0);
}

TEST_F(WhatCD, AFailingQueryIsShownAndTheDialogStaysUsable)
{
    // With the connection closed the query fails. One critical message appears under the program's
    // title, and its text has a hyphen but no spaced dash.
    conn().Close();
    load(QStringLiteral("Hits"), QStringLiteral("V"));
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
    EXPECT_TRUE(Messages().shown[0].title.isEmpty()) << "under the program's title";
    EXPECT_TRUE(Messages().shown[0].text.contains(u'-'));
    EXPECT_FALSE(Messages().shown[0].text.contains(QStringLiteral(" - ")));
    EXPECT_TRUE(dialog->isVisible());
    dialog->CancelButton->click();
    EXPECT_EQ(dialog->CD_ID(), 0);
    CatalogueTest::SetUp(); // reopened for the tear-down
}

} // namespace
