// The import button of the CDDB disc window, with its two modal dialogs driven as a user would.
#include "discentry/frmdiscinfocddb.h"
#include "discentry/frmwhatcd.h"
#include "discentry/frmwhatnow.h"
#include "listview/rowscopectl.h"
#include "platform/db/connection.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/uitext.h"
#include "tests/discentry_cddb/cddbfixture.h"
#include "tests/support/catalogue_window_double.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Fixture for the import tests: each test gets a new frmDiscInfoCDDB and a CatalogueWindowDouble,
// and reads the catalogue back through titles().
class WindowImport : public CddbWindowTest {
protected:
    void SetUp() override
    {
        CddbWindowTest::SetUp();
        // The window is never shown; the tests call its click handlers directly, so each import
        // runs to its end before the next line runs.
        window = new frmDiscInfoCDDB;
        // The tests read only its refreshed counter, to see whether an import rebuilt the
        // catalogue list.
        catalogueList = new CatalogueWindowDouble;
    }
    // Gives one "id titel cd_type artist discs" entry per CDTitels row, ordered by id and joined
    // with commas, so "1 Songs E Band, The 3" is title 1 "Songs" of type E by "Band, The" with
    // three CompactDiscs rows. The left joins keep a title with no artist, which gets an empty
    // name and so a double space as in "1 Hits V  3", and a title with no discs, which gets a
    // count of 0. An empty catalogue gives an empty string.
    QString titles()
    {
        db::Recordset rs = conn().OpenRecordset(QStringLiteral(
            "select t.id, t.titel, t.cd_type, coalesce(a.naam, '') as naam, count(cd.id) as n from CDTitels t "
            "left join Artiesten a on a.id = t.artiest_id left join CompactDiscs cd on cd.cdtitels_id = t.id "
            "group by t.id order by t.id"));
        QStringList lines;
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
            lines << QStringLiteral("%1 %2 %3 %4 %5").arg(rs.Text("id"), rs.Text("titel"), rs.Text("cd_type"),
                                                          rs.Text("naam"), rs.Text("n"));
        return lines.join(u',');
    }

    QPointer<frmDiscInfoCDDB> window;
    CatalogueWindowDouble* catalogueList;
};

// One import writes one title with three placements, refreshes the catalogue once, reports with an
// information message and gives the pointer back. A second import of the same disc asks first, and
// No changes nothing.
TEST_F(WindowImport, ImportedAlbumRefreshesTheCatalogueWindowThenSaysSo)
{
    serveDisc(QStringLiteral("The Band / Songs"), {"One", "Two", "Three"});
    window->cmdDownload_Click();
    window->cmdImport_Click();
    // The artist from the server, "The Band", is stored as "Band, The".
    EXPECT_EQ(titles(), QStringLiteral("1 Songs E Band, The 3"));
    EXPECT_EQ(catalogueList->refreshed, 1);
    EXPECT_EQ(ShownTexts(), QStringList{UIText("MsgCDDBImported")});
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Information);
    EXPECT_EQ(forms::MousePointer(window), forms::vbDefault);
    EXPECT_TRUE(window->cmdImport->isEnabled()) << "the disc stays shown";

    // The same first disc again asks, and No leaves the catalogue as it was.
    Messages().shown.clear();
    // The queued answer is taken by the next question the window asks.
    Messages().answers = {dialogs::Answer::No};
    window->cmdImport_Click();
    EXPECT_EQ(ShownTexts(), QStringList{UIText("QuestImportSameAlbum")});
    EXPECT_EQ(titles(), QStringLiteral("1 Songs E Band, The 3"));
    EXPECT_EQ(catalogueList->refreshed, 1);
}

// What a server sends reaches the catalogue without NULs and control characters, which other
// tools would cut or show as they are.
TEST_F(WindowImport, TextsFromTheServerAreStoredWithoutControlCharacters)
{
    // The NUL is made as a QChar and joined to the other parts, so that it lies in the middle of
    // the server's texts.
    const QString nul(QChar(0));
    serveDisc(QStringLiteral("Ba") + nul + QStringLiteral("nd\x1b / \u202ESongs\x07"),
              {QStringLiteral("One\ttwo"), QStringLiteral("T") + nul + QStringLiteral("wo\u2066"), QStringLiteral("Three\\n")});
    window->cmdDownload_Click();
    window->cmdImport_Click();
    // The NUL inside "Ba" "nd" is dropped rather than ending the name, so the artist is "Band".
    // The escape, the right-to-left override and the bell are removed from the album title as
    // well.
    EXPECT_EQ(titles(), QStringLiteral("1 Songs E Band 3"));
    // The tab becomes a space ("One two"), the isolate mark goes, and the two characters backslash
    // and n are removed as well.
    EXPECT_EQ(conn().Scalar(QStringLiteral("select group_concat(titel, '|') from (select titel from Tracks order by id)")),
              QStringLiteral("One two|Two|Three"));
}

// A disc total that is not a number is refused with a critical message before any row is written,
// and the pointer is restored.
TEST_F(WindowImport, UnusableDiscNumbersStopBeforeAnyWrite)
{
    serveDisc(QStringLiteral("Heroes / Songs"), {"One", "Two", "Three"});
    window->cmdDownload_Click();
    // The field is changed after the download, so the check runs on what the window holds at
    // import time, not on the server's data.
    window->txtTotalDiscs->setText(QStringLiteral("x"));
    window->cmdImport_Click();
    EXPECT_EQ(ShownTexts(), QStringList{UIText("InvalidDiscValues")});
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
    // An empty result means that no CDTitels row exists at all.
    EXPECT_EQ(titles(), QString());
    EXPECT_EQ(forms::MousePointer(window), forms::vbDefault);
}

// A compilation with a blank track title ("Queen /  ") is stored when the user picks placeholders,
// and the blank title becomes "?".
TEST_F(WindowImport, IncompleteDataAreImportedWithPlaceholdersWhenTheUserSaysSo)
{
    serveDisc(QStringLiteral("Various / Hits"), {"The Who / My Generation", "Abba / SOS", "Queen /  "});
    window->cmdDownload_Click();
    // The download has set the window to compilation, which is why the title is stored with type V
    // and no artist.
    ASSERT_TRUE(window->OptCmpYes->isChecked());

    // The answer is registered before the import, because the import returns only after the modal
    // frmWhatNow dialog has closed.
    AnswerWindow(QStringLiteral("frmWhatNow"), [](QWidget* w) {
        auto* dialog = static_cast<frmWhatNow*>(w);
        dialog->optInsertWithDummies->click();
        dialog->OKButton->click();
    });
    window->cmdImport_Click();
    // The title is of type V, has an empty artist and three placements.
    EXPECT_EQ(titles(), QStringLiteral("1 Hits V  3"));
    EXPECT_EQ(conn().Scalar(QStringLiteral("select titel from Tracks where artiest_id = "
                                           "(select id from Artiesten where naam = 'Queen')")).toString(),
              QStringLiteral("?"));
    EXPECT_EQ(ShownTexts(), QStringList{UIText("MsgCDDBImported")});
    EXPECT_EQ(forms::FindWindow(QStringLiteral("frmWhatNow")), nullptr) << "the dialog is gone after its answer";
}

// With the default choice, OK opens the CDDB editor on the disc and stores nothing. Closing the
// dialog without an answer does nothing: no editor, no message, no rows.
TEST_F(WindowImport, IncompleteDataGoToTheEditorOrNowhere)
{
    serveDisc(QStringLiteral("Heroes / Songs"), {"One", " ", "Three"});
    window->cmdDownload_Click();

    // OK without changing the option takes the dialog's default, which opens the editor.
    AnswerWindow(QStringLiteral("frmWhatNow"), [](QWidget* w) { static_cast<frmWhatNow*>(w)->OKButton->click(); });
    window->cmdImport_Click();
    EXPECT_EQ(dialogsShown, 1) << "the CDDB editor opened on the disc";
    EXPECT_EQ(titles(), QString());

    // Closing the dialog counts as giving up the import.
    AnswerWindow(QStringLiteral("frmWhatNow"), [](QWidget* w) { w->close(); });
    window->cmdImport_Click();
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(titles(), QString());
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_EQ(forms::MousePointer(window), forms::vbDefault);
}

// A later disc of an album goes to the title picked in frmWhatCD. A title that has no disc 1 yet
// is refused with a message naming the disc number it needs. Choosing the title that already has
// disc 1 adds the new disc to it.
TEST_F(WindowImport, LaterDiscIsAttachedToTheTitleChosenInTheChooser)
{
    // Both titles belong to "Others", and only "Songs" (id 2) has a disc. The track on that disc
    // is by "Heroes".
    exec("insert into Artiesten (id, naam) values (1, 'Heroes');insert into Artiesten (id, naam) values (2, 'Others');"
         "insert into Tracks (id, artiest_id, titel) values (1, 1, 'Intro');"
         "insert into CDTitels (id, titel, artiest_id, cd_type) values (1, 'Songs Vol. 1', 2, 'E');"
         "insert into CDTitels (id, titel, artiest_id, cd_type) values (2, 'Songs', 2, 'E');"
         "insert into CompactDiscs values (1, 2, 1, 1, 1, NULL)");
    // The "(Disc 2 of 2)" suffix sets the disc number field to 2.
    serveDisc(QStringLiteral("Heroes / Songs (Disc 2 of 2)"), {"One", "Two", "Three"});
    window->cmdDownload_Click();
    ASSERT_EQ(window->txtDiscNo->text(), QStringLiteral("2"));

    QStringList listed;
    // The chooser's list is 1-based, and sub-item 2 of each row holds the album title. Both albums
    // are listed even though their artist is not the disc's artist, so the match goes by title.
    AnswerWindow(QStringLiteral("frmWhatCD"), [&listed](QWidget* w) {
        auto* chooser = static_cast<frmWhatCD*>(w);
        rowscope::ListItems& items = chooser->CDList->ListItems();
        for (int i = 1; i <= items.Count(); ++i)
            listed << items.Item(i)->SubItems(2);
        // Item 2 is "Songs Vol. 1", which has no disc yet.
        chooser->CDList->SetSelectedItem(items.Item(2));
        chooser->OKButton->click();
    });
    window->cmdImport_Click();
    EXPECT_EQ(listed, (QStringList{"Songs", "Songs Vol. 1"})) << "every artist's albums matching the title";
    EXPECT_EQ(titles(), QStringLiteral("1 Songs Vol. 1 E Others 0,2 Songs E Others 1"))
        << "Vol. 1 has no disc yet, so disc 2 cannot go there";
    // The message takes the missing disc number, 1, between its two parts.
    EXPECT_EQ(ShownTexts(), QStringList{UIText("MsgWrongDiscNumberPart1") + u'1' + UIText("MsgWrongDiscNumberPart2")});

    Messages().shown.clear();
    // OK without a new selection takes the chooser's first row, "Songs".
    AnswerWindow(QStringLiteral("frmWhatCD"), [](QWidget* w) { static_cast<frmWhatCD*>(w)->OKButton->click(); });
    window->cmdImport_Click();
    // "Songs" goes from 1 placement to 4: the existing one plus the three new tracks.
    EXPECT_EQ(titles(), QStringLiteral("1 Songs Vol. 1 E Others 0,2 Songs E Others 4"));
    EXPECT_EQ(ShownTexts(), QStringList{UIText("MsgCDDBImported")});
    // The new tracks are stored as disc 2 and keep the disc's artist, Heroes (id 1), even though
    // the title belongs to Others.
    EXPECT_EQ(conn().Scalar(QStringLiteral("select count(*) from CompactDiscs cd join Tracks t on t.id = cd.track_id "
                                           "where cd.diskno = 2 and t.artiest_id = 1")).toInt(), 3);
}

} // namespace
