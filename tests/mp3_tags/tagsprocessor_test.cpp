// The tags processor: hand-over of the files, saving, and matching against CDDB or the catalogue.
#include "listview/rowscopectl.h"
#include "mp3/filestomatch.h"
#include "mp3/frmmatchwithsongvault.h"
#include "mp3/frmtagwizardpg1.h"
#include "mp3/mp3state.h"
#include "mp3/tagfields.h"
#include "platform/cddb/cddberror.h"
#include "platform/forms/handlers.h"
#include "platform/forms/windowregistry.h"
#include "shell/uitext.h"
#include "tests/cddb/fixtures.h"
#include "tests/mp3_tags/tagwindowfixture.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

// Helpers that open frmTagWizardPg1 with files handed over the way the collection window does it,
// and that read or set its list rows. List rows are numbered from 1, while the QList helpers count
// from 0.
class TagsProcessor : public TagWindowTest {
protected:
    // The processor as the collection window opens it: FilesToMatch with the files' tags (the
    // files in the fixture folder, by name) and TheDirectory set by name, then shown.
    frmTagWizardPg1* open(const QStringList& names)
    {
        // A new FilesToMatch set gets one record per name, numbered from 1 in the order given, so
        // Nr is the text the list row shows.
        auto files_ = NewFilesToMatch();
        int nr = 0;
        for (const QString& name : names) {
            files_->AddNew();
            files_->SetValue(QStringLiteral("Nr"), ++nr);
            files_->SetValue(QStringLiteral("Filename"), name);
            const QString path = files.filePath(name);
            // A name with no file behind it still gets TagFieldCount empty values, so every tag
            // column exists. Otherwise value f goes into field f of FilesToMatchTagFields.
            const QStringList values =
                QFile::exists(path) ? TagFieldValues(tagOf(path)) : QStringList(TagFieldCount, QString());
            for (int f = 0; f < TagFieldCount; ++f)
                files_->SetValue(QString::fromLatin1(FilesToMatchTagFields[f]), values[f]);
        }
        auto* window = new frmTagWizardPg1;
        // The tests read the list as soon as open returns, so both members are set before the
        // window is shown.
        forms::SetMember(window, "FilesToMatch", QVariant::fromValue(files_));
        // With the slash, a file's path is TheDirectory followed by its name, as the save-failure
        // message in SaveWritesEveryRowAndReportsVanishedFiles shows.
        forms::SetMember(window, "TheDirectory", files.path() + QStringLiteral("/"));
        window->show();
        // Any message raised by showing the window is dropped, so ShownTexts holds only what the
        // test itself causes.
        Messages().shown.clear();
        return window;
    }
    // Cell 0 is the row's own text (its Nr), then sub-items 1 to 12: the file name, the tag
    // columns, and in cell 12 the hidden file id. That makes 13 cells, and i is the 1-based list
    // row.
    static QStringList row(frmTagWizardPg1* window, int i)
    {
        QStringList cells{window->TheFileList->ListItems().Item(i)->Text()};
        for (int c = 1; c <= 12; ++c)
            cells << window->TheFileList->ListItems().Item(i)->SubItems(c);
        return cells;
    }
    // The tick of each list row in list order, with row 1 at index 0.
    static QList<bool> checks(frmTagWizardPg1* window)
    {
        QList<bool> marks;
        for (int i = 1; i <= window->TheFileList->ListItems().Count(); ++i)
            marks << window->TheFileList->ListItems().Item(i)->Checked();
        return marks;
    }
    // marks[0] goes to list row 1; rows past the end of marks keep their tick.
    static void check(frmTagWizardPg1* window, QList<bool> marks)
    {
        for (int i = 0; i < marks.size(); ++i)
            window->TheFileList->ListItems().Item(i + 1)->SetChecked(marks[i]);
    }
};

TEST_F(TagsProcessor, ListsTheHandedOverFilesWithRowOneChecked)
{
    mp3(QStringLiteral("a.mp3"), fullTag(QStringLiteral("A")));
    mp3(QStringLiteral("b.mp3"));
    mp3(QStringLiteral("c.mp3"), fullTag(QStringLiteral("C")));
    // b.mp3 has no tag, so its row carries empty tag columns.
    frmTagWizardPg1* window = open({"a.mp3", "b.mp3", "c.mp3"});
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tags processor"));
    EXPECT_TRUE(window->optRelateToCDDB->isChecked());
    ASSERT_EQ(window->TheFileList->ListItems().Count(), 3);
    EXPECT_EQ(row(window, 3), (QStringList{"3", "c.mp3"} + TagFieldValues(fullTag(QStringLiteral("C")))));
    // Only row 1 is ticked and selected on opening, whatever the files hold.
    EXPECT_EQ(checks(window), (QList<bool>{true, false, false}));
    EXPECT_TRUE(window->TheFileList->ListItems().Item(1)->Selected());
    EXPECT_EQ(window->TheFileList->ColumnHeaders().Item(2)->Text(), UIText("TagsProcFileName"));
    // Column 13 holds the file id; a width of zero keeps it out of sight.
    EXPECT_EQ(window->TheFileList->ColumnHeaders().Item(13)->Width(), 0.0f) << "the file id column is hidden";

    // After ticking rows 2 and 3, a click on the list makes the selection follow the ticks, and
    // row 1 loses its selection.
    check(window, {false, true, true});
    window->TheFileList_Click();
    EXPECT_FALSE(window->TheFileList->ListItems().Item(1)->Selected());
    EXPECT_TRUE(window->TheFileList->ListItems().Item(2)->Selected());
    EXPECT_TRUE(window->TheFileList->ListItems().Item(3)->Selected());

    // Nothing handed over: an empty list, and Save and Match fail nowhere.
    frmTagWizardPg1* empty = open({});
    EXPECT_EQ(empty->TheFileList->ListItems().Count(), 0);
    // With no rows nothing is ticked, so OK stops at the message that asks for files to be ticked.
    empty->OKButton_Click();
    EXPECT_EQ(ShownTexts(), QStringList{UIText("MP3TagsProcCheckFiles")});
}

TEST_F(TagsProcessor, SaveWritesEveryRowAndReportsVanishedFiles)
{
    const QString a = mp3(QStringLiteral("a.mp3"), fullTag(QStringLiteral("A")));
    const QString b = mp3(QStringLiteral("b.mp3"), fullTag(QStringLiteral("B")));
    frmTagWizardPg1* window = open({"a.mp3", "b.mp3"});
    // Sub-item 4 is the title column; only row 2 is changed.
    window->TheFileList->ListItems().Item(2)->SetSubItems(4, QStringLiteral("New title"));
    // a.mp3 is deleted after its tag was read, so its row fails only at save time.
    QFile::remove(a);
    // A guarded pointer turns null once the window is destroyed, so the wait below cannot touch a
    // deleted window.
    QPointer<frmTagWizardPg1> open_(window);
    window->cmdSaveTags_Click();
    // The vanished file gives one message built from two texts around its path. Saving then goes
    // on to b.mp3 and ends with the not-all-saved summary.
    EXPECT_EQ(ShownTexts(), (QStringList{UIText("MP3ProcCouldNotSaveMP3TagPart1") + files.path() + "/a.mp3"
                                             + UIText("MP3ProcCouldNotSaveMP3TagPart2"),
                                         UIText("MP3ProcNotAllTagsSaved")}));
    cddb::Id3TagObject expected = fullTag(QStringLiteral("B"));
    expected.Title = QStringLiteral("New title");
    EXPECT_EQ(tagOf(b), expected) << "unchecked rows are written too, the file id with them";
    // TagsSaved is set even though one file failed.
    EXPECT_TRUE(TagsSaved());
    // The window closes after the click returns, so the test lets events run until the pointer is
    // null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return open_.isNull(); })) << "the window closes after saving";
}

// Rows left as handed over leave their files alone, also one whose tag cannot be read; a
// changed row's file gets only what changed.
TEST_F(TagsProcessor, SaveWritesOnlyWhatDiffersFromTheHandedOverValues)
{
    const QString a = mp3(QStringLiteral("a.mp3"), fullTag(QStringLiteral("A")));
    const QString b = unreadableMp3(QStringLiteral("b.mp3"));
    // Raw bytes are taken before saving, so "left alone" means not even rewritten with the same
    // content.
    const QByteArray aBefore = ReadAll(a), bBefore = ReadAll(b);
    frmTagWizardPg1* window = open({"a.mp3", "b.mp3"});
    window->cmdSaveTags_Click();
    // Nothing differed, so neither file is touched, not even the one whose tag cannot be read.
    EXPECT_EQ(ShownTexts(), QStringList{UIText("MP3ProcAllTagsSaved")});
    EXPECT_EQ(ReadAll(a), aBefore);
    EXPECT_EQ(ReadAll(b), bBefore);

    Messages().shown.clear();
    window = open({"a.mp3", "b.mp3"});
    for (int i = 1; i <= 2; ++i)
        window->TheFileList->ListItems().Item(i)->SetSubItems(4, QStringLiteral("Matched"));
    window->cmdSaveTags_Click();
    // Only b.mp3's refusal is shown, as TagRefusedText words an unreadable tag; no summary follows
    // it.
    EXPECT_EQ(ShownTexts(), QStringList{TagRefusedText(cddb::UnreadableTagError, b)});
    cddb::Id3TagObject expected = fullTag(QStringLiteral("A"));
    expected.Title = QStringLiteral("Matched");
    EXPECT_EQ(tagOf(a), expected);
    EXPECT_EQ(ReadAll(b), bBefore);
    EXPECT_TRUE(window->isVisible()) << "a failed row stops the saving";
}

TEST_F(TagsProcessor, AReadOnlyFileStopsTheSavingAndKeepsTheWindowOpen)
{
    const QString a = mp3(QStringLiteral("a.mp3"), fullTag(QStringLiteral("A")));
    const QString b = mp3(QStringLiteral("b.mp3"), fullTag(QStringLiteral("B")));
    const QString c = mp3(QStringLiteral("c.mp3"), fullTag(QStringLiteral("C")));
    frmTagWizardPg1* window = open({"a.mp3", "b.mp3", "c.mp3"});
    for (int i = 1; i <= 3; ++i)
        window->TheFileList->ListItems().Item(i)->SetSubItems(8, QStringLiteral("Jazz"));
    // During the save only the owner may read b.mp3, so writing it fails. Write permission is
    // given back before any check runs.
    QFile::setPermissions(b, QFile::ReadOwner);
    window->cmdSaveTags_Click();
    QFile::setPermissions(b, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(ShownTexts(), QStringList{UIText("MP3ProcFileNotAccessed")});
    EXPECT_EQ(tagOf(a).Genre, QStringLiteral("Jazz"));
    EXPECT_EQ(tagOf(b).Genre, QStringLiteral("Pop"));
    EXPECT_EQ(tagOf(c).Genre, QStringLiteral("Pop")) << "the rows after the failure are not written";
    EXPECT_TRUE(window->isVisible());
    // TagsSaved holds although the run stopped, since a.mp3 was written before b.mp3 failed.
    EXPECT_TRUE(TagsSaved());
}

TEST_F(TagsProcessor, MatchAsksBeforeOverwritingTags)
{
    mp3(QStringLiteral("a.mp3"));
    cddb::Id3TagObject idOnly;
    // A tag holding only a file id, so b.mp3 has no other tag field.
    idOnly.ID = QStringLiteral("rock/1f02e004/2");
    mp3(QStringLiteral("b.mp3"), idOnly);
    frmTagWizardPg1* window = open({"a.mp3", "b.mp3"});
    // With no row ticked, OK stops at the tick-files message before any question or server
    // request.
    check(window, {false, false});
    window->OKButton_Click();
    EXPECT_EQ(ShownTexts(), QStringList{UIText("MP3TagsProcCheckFiles")}) << "no question, no lookup";
    EXPECT_TRUE(server.requests.isEmpty());

    // With a tick the overwrite question comes, and answering No ends the match before any request
    // reaches the server.
    check(window, {true, false});
    Messages().shown.clear();
    Messages().answers = {dialogs::Answer::No};
    window->OKButton_Click();
    EXPECT_EQ(ShownTexts(), QStringList{UIText("AllTagsWillBeOverwritten")}) << "one file id is enough for the question";
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(TagsProcessor, CddbMatchFillsEveryRowFromTheFirstCheckedFileThatMatches)
{
    // Every query answers "no match", so only a file id can lead to a disc. Reading that id's disc
    // returns the four-track entry.
    server.answer(QStringLiteral("cddb query"), "202 No match found\r\n");
    server.answer(QStringLiteral("cddb read rock 1f02e004"), HomogenicEntry());
    cddb::Id3TagObject third;
    third.ID = QStringLiteral("rock/1f02e004/3");
    for (const char* name : {"1.mp3", "2.mp3", "4.mp3"})
        mp3(QString::fromLatin1(name));
    // 3.mp3 carries the id of track 3 of that disc.
    mp3(QStringLiteral("3.mp3"), third);
    frmTagWizardPg1* window = open({"1.mp3", "2.mp3", "3.mp3", "4.mp3"});
    // Rows 1 and 3 are ticked. 1.mp3 has neither an id nor a query match, so the match moves on to
    // 3.mp3.
    check(window, {true, false, true, false});
    Messages().answers = {dialogs::Answer::Yes};
    window->OKButton_Click();
    EXPECT_EQ(ShownTexts(), (QStringList{UIText("AllTagsWillBeOverwritten"), UIText("MP3ProcTagItemsSubstituted")}))
        << "the first checked file, without candidates, is passed over silently";
    // Row 1 gets track 1's values although the disc came from row 3's id: row n takes track n, as
    // rows 3 and 4 show below.
    EXPECT_EQ(row(window, 1).mid(0, 7), (QStringList{"1", "1.mp3", "Homogenic", "The Björk Band", "Hunter", "1", "1/1"}));
    EXPECT_EQ(row(window, 3)[4], QStringLiteral("Ωmega ✓"));
    EXPECT_EQ(row(window, 4)[12], QStringLiteral("rock/1f02e004/4"));
    EXPECT_EQ(tagOf(files.filePath(QStringLiteral("1.mp3"))), cddb::Id3TagObject()) << "only Save writes";
}

TEST_F(TagsProcessor, CddbMatchRefusesADiscOfAnotherSize)
{
    cddb::Id3TagObject tag;
    // Track 1 of the four-track disc is on two of three files, so the disc's track count never
    // equals the three rows.
    tag.ID = QStringLiteral("rock/1f02e004/1");
    server.answer(QStringLiteral("cddb read rock 1f02e004"), HomogenicEntry());
    mp3(QStringLiteral("1.mp3"), tag);
    mp3(QStringLiteral("2.mp3"), tag);
    mp3(QStringLiteral("3.mp3"));
    frmTagWizardPg1* window = open({"1.mp3", "2.mp3", "3.mp3"});
    check(window, {true, true, false});
    Messages().answers = {dialogs::Answer::Yes};
    window->OKButton_Click();
    // Each ticked file with the id reports the size mismatch once; the no-match message then ends
    // the match.
    EXPECT_EQ(ShownTexts(), (QStringList{UIText("AllTagsWillBeOverwritten"), UIText("MP3ProcNumberFilesNotCorrespond"),
                                         UIText("MP3ProcNumberFilesNotCorrespond"), UIText("MP3TagsProcNoMatchFound")}))
        << "each checked file is tried";
}

TEST_F(TagsProcessor, CddbMatchFailuresAreAborted)
{
    // An answer listing a close match leads to a choice dialog. The fixture's runner rejects it
    // because runDialog is not set.
    server.answer(QStringLiteral("cddb query"), "211 close\r\nrock 1f02e004 The Björk Band / Homogenic\r\n.\r\n");
    mp3(QStringLiteral("1.mp3"));
    frmTagWizardPg1* window = open({"1.mp3"});
    window->OKButton_Click(); // the choice dialog is cancelled
    EXPECT_EQ(ShownTexts(), (QStringList{"Operation aborted", UIText("MP3TagsProcNoMatchFound")}));

    Messages().shown.clear();
    // With the client pointed at a closed port, the lookup fails to connect. Its message starts
    // with the error number and " - ".
    qputenv("SONGVAULT_CDDB_URL", QStringLiteral("http://127.0.0.1:%1/cddb").arg(ClosedPort()).toUtf8());
    window->OKButton_Click();
    // Three messages: the connection error, the abort shown as an exclamation, and a third that is
    // not checked here.
    ASSERT_EQ(Messages().shown.size(), 3);
    EXPECT_TRUE(Messages().shown[0].text.startsWith(QString::number(cddb::HostNotFoundError) + QStringLiteral(" - ")));
    EXPECT_EQ(Messages().shown[1].text, QStringLiteral("Operation aborted"));
    EXPECT_EQ(Messages().shown[1].icon, dialogs::Icon::Exclamation);
}

TEST_F(TagsProcessor, CatalogueMatchFillsEveryRowFromTheChosenDisc)
{
    addCatalogue();
    for (const char* name : {"1.mp3", "2.mp3", "3.mp3"})
        mp3(QString::fromLatin1(name), fullTag(QStringLiteral("X")));
    frmTagWizardPg1* window = open({"1.mp3", "2.mp3", "3.mp3"});
    // The match now goes against the catalogue instead of CDDB.
    window->optRelateToDatabase->setChecked(true);
    // A hand change to row 2, which the cancelled match below throws away.
    window->TheFileList->ListItems().Item(2)->SetSubItems(4, QStringLiteral("changed"));
    check(window, {true, true, true});
    // The chooser is expected to ask for three tracks, one per row, and not to open at track
    // level; here it is rejected.
    AnswerWindow(QStringLiteral("frmMatchWithSongvault"), [](QWidget* w) {
        auto* chooser = static_cast<frmMatchWithSongvault*>(w);
        EXPECT_EQ(chooser->NumberOfTracks(), 3);
        EXPECT_FALSE(chooser->ShowTrackLevel());
        static_cast<QDialog*>(w)->reject();
    });
    Messages().answers = {dialogs::Answer::Yes};
    window->OKButton_Click();
    EXPECT_EQ(ShownTexts(), (QStringList{UIText("AllTagsWillBeOverwritten"), UIText("MP3TagsProcNoMatchFound")}));
    EXPECT_EQ(row(window, 2)[4], QStringLiteral("X title")) << "the list starts over from the handed-over values";
    // The ticks also go back to row 1 only.
    EXPECT_EQ(checks(window), (QList<bool>{true, false, false}));

    Messages().shown.clear();
    // This time albums are listed, a search is run and the first album found is chosen.
    AnswerWindow(QStringLiteral("frmMatchWithSongvault"), [](QWidget* w) {
        auto* chooser = static_cast<frmMatchWithSongvault*>(w);
        chooser->chkAlbums->setChecked(true);
        chooser->chkAlbums_Click();
        chooser->cmdSearch_Click();
        chooser->TreeViewCD->topLevelItem(0)->setSelected(true);
        chooser->cmdChoose_Click();
    });
    Messages().answers = {dialogs::Answer::Yes};
    window->OKButton_Click();
    EXPECT_EQ(ShownTexts(), (QStringList{UIText("AllTagsWillBeOverwritten"), UIText("MP3ProcTagItemsSubstituted")}));
    // Row 1 gets disc 2, track 1 of the chosen album: disc 2 has three tracks, one per row. The
    // last four columns are emptied, the file id with them.
    EXPECT_EQ(row(window, 1), (QStringList{"1", "1.mp3", "Heroes", "David Bowie", "Heroes", "1", "2/2", "1977", "Rock",
                                           "", "", "", ""}));
    // A track with no genre or year gets "?" in those columns.
    EXPECT_EQ(row(window, 3).mid(4, 5), (QStringList{"Blackout", "3", "2/2", "?", "?"}));

    // Saving writes that "?" as the genre and clears the file id in the file.
    window->cmdSaveTags_Click();
    EXPECT_EQ(tagOf(files.filePath(QStringLiteral("3.mp3"))).Genre, QStringLiteral("?"));
    EXPECT_EQ(tagOf(files.filePath(QStringLiteral("3.mp3"))).ID, QString());
}
