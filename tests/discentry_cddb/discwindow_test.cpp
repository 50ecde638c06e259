// The CDDB disc window: reading the CD image, the lookup's three outcomes, display, edit, submit.
#include "discentry/frmdiscinfocddb.h"
#include "listview/rowscopectl.h"
#include "platform/cddb/cddbtexts.h"
#include "platform/cddb/genres.h"
#include "platform/forms/handlers.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/uitext.h"
#include "tests/cddb/fixtures.h"
#include "tests/discentry_cddb/cddbfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <sys/stat.h>

namespace {

// Each test builds a new frmDiscInfoCDDB on top of the fixture's CDDB setup. The tests drive it
// through its click handlers and read back its widgets, its track recordset, and the messages and
// HTTP requests the fixture records.
class DiscWindow : public CddbWindowTest {
protected:
    void SetUp() override
    {
        CddbWindowTest::SetUp();
        window = new frmDiscInfoCDDB;
    }
    // The six disc fields in the order the tests compare them: artist, title, genre, year, disc
    // number and total discs.
    QStringList shownData()
    {
        return {window->txtArtist->text(), window->txtTitle->text(), window->txtGenre->text(),
                window->txtYear->text(), window->txtDiscNo->text(), window->txtTotalDiscs->text()};
    }
    // ColumnHeaders is indexed from 1 through Count inclusive, so the header texts come out left
    // to right.
    QStringList headers()
    {
        QStringList texts;
        for (int c = 1; c <= window->DlvTracks->ColumnHeaders().Count(); ++c)
            texts << window->DlvTracks->ColumnHeaders().Item(c)->Text();
        return texts;
    }
    // Column widths as parts of the width they fill together, which is the list's width inside
    // its frame and scroll bar: the last column is in sight.
    QList<double> widthParts(double whole)
    {
        // Sums the column widths in twips, so the two checks below can compare the total with the
        // list's pixel width.
        double w = 0;
        for (int c = 1; c <= window->DlvTracks->ColumnHeaders().Count(); ++c)
            w += window->DlvTracks->ColumnHeaders().Item(c)->Width();
        // The summed width in pixels must be narrower than the list, but by no more than 40 pixels
        // of frame and vertical scroll bar. A wider sum would push the last column out of sight
        // behind a sideways scroll.
        EXPECT_LT(forms::TwipsToPixels(w), window->DlvTracks->width());
        EXPECT_GE(forms::TwipsToPixels(w), window->DlvTracks->width() - 40);
        QList<double> parts;
        for (int c = 1; c <= window->DlvTracks->ColumnHeaders().Count(); ++c)
            parts << std::round(window->DlvTracks->ColumnHeaders().Item(c)->Width() * whole / w * 100) / 100;
        return parts;
    }
    QStringList trackRows()
    {
        QStringList lines;
        // Each record becomes its field values joined with '|', so an album row reads
        // "1|One|<genre>|1997".
        db::Recordset rs = *window->TrackRecordset();
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
            QStringList cells;
            for (int f = 0; f < rs.FieldCount(); ++f)
                cells << rs.Value(f).toString();
            lines << cells.join(u'|');
        }
        return lines;
    }
    // The three action buttons must switch together. Each call checks that cmdUpdateInfo and
    // cmdSubmitDisc agree with cmdImport, and returns cmdImport's state.
    bool actionsEnabled()
    {
        const bool on = window->cmdImport->isEnabled();
        EXPECT_EQ(window->cmdUpdateInfo->isEnabled(), on);
        EXPECT_EQ(window->cmdSubmitDisc->isEnabled(), on);
        return on;
    }
    // Only POST requests count, because the bool comparison adds 0 or 1. Query and read requests
    // therefore never count as submissions.
    int posts() const
    {
        int n = 0;
        for (const HttpRequest& r : server.requests)
            n += r.method == "POST";
        return n;
    }
    // Answers an editor dialog by setting the artist to "Heroes", the title to `title`, and column
    // 2 of each track row to "Song A", "Song B" and so on. The submit box is set only when the
    // dialog has one. The result returned is the dialog's result after accept.
    static int fillEditor(QDialog& dialog, const QString& title, bool submit)
    {
        dialog.findChild<QLineEdit*>(QStringLiteral("txtArtist"))->setText(QStringLiteral("Heroes"));
        dialog.findChild<QLineEdit*>(QStringLiteral("txtTitle"))->setText(title);
        auto* tracks = dialog.findChild<QTableWidget*>(QStringLiteral("tblTracks"));
        for (int row = 0; row < tracks->rowCount(); ++row)
            tracks->item(row, 2)->setText(QStringLiteral("Song %1").arg(QChar(u'A' + row)));
        if (auto* wish = dialog.findChild<QCheckBox*>(QStringLiteral("chkSubmit")))
            wish->setChecked(submit);
        dialog.accept();
        return dialog.result();
    }

    // Held as a QPointer, so it reads null once the window object has been deleted; the cancel
    // test relies on this.
    QPointer<frmDiscInfoCDDB> window;
};

TEST_F(DiscWindow, OpensWithItsCaptionsTheDrivesAndTheActionsDisabled)
{
    EXPECT_EQ(forms::FindWindow(QStringLiteral("frmDiscInfoCDDB")), window.data());
    EXPECT_EQ(window->windowTitle(), UIText("frmDiscInfoCDDBCaption"));
    EXPECT_EQ(window->lblYear->text(), UIText("HitYear") + u':');
    EXPECT_EQ(window->OptCmpYes->text(), UIText("Ja"));
    EXPECT_EQ(window->TrackInfo->title(), QStringLiteral("TrackInfo"));
    // The fixture's CD image is offered in the drive list under its cue path.
    EXPECT_TRUE(window->TheDrive->findText(cue) >= 0);
    // Before any lookup, the actions, the data fields and the compilation choice are all disabled.
    EXPECT_FALSE(actionsEnabled());
    EXPECT_FALSE(window->txtTitle->isEnabled());
    EXPECT_FALSE(window->OptCmpNo->isEnabled());
    EXPECT_NE(window->Control, nullptr);
    EXPECT_EQ(window->Control->GetOptions().LanguageCode, QStringLiteral("1"));
    EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(DiscWindow, ExactMatchOfAnAlbumShowsItsDataAndTracks)
{
    serveDisc(QStringLiteral("The Band / Songs"), {"One", "Two", "Three"}, QStringLiteral("1997"));
    window->TheDrive->setCurrentText(cue);
    // Looks up the disc in the drive chosen above: the window reads the image, asks the fixture
    // server and fills its fields.
    window->cmdDownload_Click();

    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().shown.value(0).text.toStdString();
    // The table of contents lists each track start and then the lead-out. The gaps are
    // 375-150=225, 675-375=300 and 1050-675=375 frames, which at 75 frames per second are tracks
    // of 3, 4 and 5 seconds.
    EXPECT_EQ(window->toc, QStringLiteral("150 375 675 1050"));
    const QString rock = cddb::GenreName(QStringLiteral("rock"), cddb::LanguageEnglish);
    // A leading article in the disc artist moves to the back, so "The Band" is shown as "Band,
    // The". The genre shows as the English name of the served category, and disc 1 of 1 is filled
    // in.
    EXPECT_EQ(shownData(), (QStringList{"Band, The", "Songs", rock, "1997", "1", "1"}));
    EXPECT_TRUE(window->OptCmpNo->isChecked());
    EXPECT_FALSE(window->OptCmpYes->isChecked());
    EXPECT_EQ(trackRows(), (QStringList{"1|One|" + rock + "|1997", "2|Two|" + rock + "|1997", "3|Three|" + rock + "|1997"}));
    EXPECT_EQ(window->DlvTracks->ListItems().Count(), 3);
    EXPECT_EQ(headers(), (QStringList{UIText("Track"), UIText("Titel"), UIText("Genre"), UIText("HitYear")}));
    // The four album columns as parts of 14: the title column is four times as wide as each of the
    // others.
    EXPECT_EQ(widthParts(14), (QList<double>{2, 8, 2, 2}));
    EXPECT_TRUE(actionsEnabled());
    // Once the lookup ends, no window is left frozen and the mouse pointer is back to the default.
    EXPECT_EQ(forms::FrozenWindow(), nullptr);
    EXPECT_EQ(forms::MousePointer(window), forms::vbDefault);
}

TEST_F(DiscWindow, CompilationShowsTrackArtistsAndThePlainDiscArtist)
{
    // Each track title has the form "artist / title", and the disc artist is "Various".
    serveDisc(QStringLiteral("Various / Hits"), {"The Who / My Generation", "Abba / SOS", "The / Untitled"});
    window->cmdDownload_Click();
    EXPECT_EQ(window->txtArtist->text(), QStringLiteral("Various"));
    EXPECT_TRUE(window->OptCmpYes->isChecked());
    // A compilation's recordset gains a field at index 1 named "Artiest", so each row reads
    // track|artist|title|genre|year.
    EXPECT_EQ(window->TrackRecordset()->FieldName(1), QStringLiteral("Artiest"));
    const QStringList rows = trackRows();
    ASSERT_EQ(rows.size(), 3);
    // Track artists get the same article handling as the disc artist: "The Who" becomes "Who,
    // The".
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("1|Who, The|My Generation|")));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("2|Abba|SOS|")));
    EXPECT_EQ(headers(), (QStringList{UIText("Track"), UIText("Artiest"), UIText("Titel"), UIText("Genre"), UIText("HitYear")}));
    // The five compilation columns as parts of 18: the artist column is half as wide as the title
    // column.
    EXPECT_EQ(widthParts(18), (QList<double>{2, 4, 8, 2, 2})) << "the list does not scroll sideways";
}

TEST_F(DiscWindow, AReadThatCannotLookTheDiscUpTellsWhyAndShowsNothing)
{
    // A BIN shorter than its CUE: tracks, but no lead-out after them.
    QTemporaryDir shortDir;
    const QString shortCue = WriteCueImage(shortDir.path(), {3, 4, 5});
    // The BIN is cut to 2352 × 75 × 2 bytes, which is two seconds of 2352-byte audio sectors at 75
    // per second. The lead-out that the sheet implies therefore lies past the file's end.
    QFile(shortDir.filePath(QStringLiteral("disc.bin"))).resize(2352 * 75 * 2);
    // A path with no file behind it, for the no-disc case.
    const QString missing = discDir.filePath(QStringLiteral("nothing.cue"));
    // A pipe as the sheet would block the read for good, waiting for a writer.
    const QString pipe = discDir.filePath(QStringLiteral("pipe.cue"));
    // mkfifo creates a named pipe, which the read must reject as not being a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The drive list comes from this colon-separated variable and holds four images: the fixture's
    // cue, the short one, the missing path and the pipe.
    qputenv("SONGVAULT_CD_DEVICES", (cue + u':' + shortCue + u':' + missing + u':' + pipe).toUtf8());
    window->Form_Activate();
    ASSERT_EQ(window->TheDrive->count(), 4) << "activation brings the drive list up to date";

    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString message;
        dialogs::Icon icon;
    };
    // The cases run in order on one window and build on each other. "no drive at all" empties the
    // list, so "no valid table" reactivates the form to get the drives back. "server refusal"
    // keeps the cue chosen in "server not found" and only points the URL back at the fixture
    // server.
    const QList<Case> cases = {
        {"no disc", [&] { window->TheDrive->setCurrentText(missing); }, UIText("MsgNoDisc"), dialogs::Icon::Exclamation},
        {"a pipe as the image", [&] { window->TheDrive->setCurrentText(pipe); },
         UIText("MsgNoDisc") + u'\r' + UIText("MsgNotRegularFile").arg(pipe), dialogs::Icon::Exclamation},
        {"no drive at all", [&] { window->TheDrive->clear(); }, UIText("MsgNoDisc"), dialogs::Icon::Exclamation},
        {"no valid table", [&] { window->Form_Activate(); window->TheDrive->setCurrentText(shortCue); },
         UIText("MsgInvalidTOC"), dialogs::Icon::Critical},
        {"server not found",
         [&] {
             window->TheDrive->setCurrentText(cue);
             // ClosedPort gives a port where nothing listens, so the connection fails and is
             // reported as host not found.
             qputenv("SONGVAULT_CDDB_URL", QStringLiteral("http://127.0.0.1:%1").arg(ClosedPort()).toUtf8());
         },
         UIText("MsgHostNotFound"), dialogs::Icon::Critical},
        {"server refusal", [&] { qputenv("SONGVAULT_CDDB_URL", server.url().toUtf8()); },
         "The CDDB server answered: 500 Command syntax error", dialogs::Icon::Critical},
    };
    for (const Case& c : cases) {
        Messages().shown.clear();
        c.arrange();
        window->cmdDownload_Click();
        // Every failure shows exactly one message, leaves the actions disabled and the title
        // empty, and restores the default pointer.
        ASSERT_EQ(Messages().shown.size(), 1) << c.name;
        EXPECT_EQ(Messages().shown[0].text, c.message) << c.name;
        EXPECT_EQ(Messages().shown[0].icon, c.icon) << c.name;
        EXPECT_FALSE(actionsEnabled()) << c.name;
        EXPECT_EQ(window->txtTitle->text(), QString()) << c.name;
        EXPECT_EQ(forms::MousePointer(window), forms::vbDefault) << c.name;
    }
}

TEST_F(DiscWindow, ALookupTheServerCannotCompleteTellsWhyAndShowsNothing)
{
    struct Case {
        const char* name;
        QByteArray query;
        QByteArray read;
        QString message;
    };
    const Case cases[] = {
        {"a damaged entry", "200 rock 10000c03 A / B\r\n",
         "210 rock 10000c03 entry follows\r\n# xmcd\r\nTTITLE0=x\r\n.\r\n",
         "The disc entry is damaged: the disc title (DTITLE) is missing"},
        {"a chosen candidate the server no longer holds", "211 close matches\r\nrock 10000c03 Queen / Hits\r\n.\r\n",
         "401 rock 10000c03 No such CD entry in database.\r\n",
         "The CDDB server no longer holds the disc rock 10000c03."},
    };
    // Picks the first candidate. Only the second case offers a list; the first case matches
    // exactly.
    runDialog = [](QDialog& dialog) {
        dialog.findChild<QListWidget*>(QStringLiteral("lstMatches"))->setCurrentRow(0);
        dialog.accept();
        return dialog.result();
    };
    for (const Case& c : cases) {
        // Each case gets its own server, so one case's fixed answers never reach the other; the
        // environment variable points the window at it.
        FakeCddbServer refusing;
        refusing.answer(QStringLiteral("cddb query 10000c03"), c.query);
        refusing.answer(QStringLiteral("cddb read rock 10000c03"), c.read);
        qputenv("SONGVAULT_CDDB_URL", refusing.url().toUtf8());
        Messages().shown.clear();
        window->cmdDownload_Click();
        ASSERT_EQ(Messages().shown.size(), 1) << c.name;
        EXPECT_EQ(Messages().shown[0].text, c.message) << c.name;
        EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical) << c.name;
        EXPECT_FALSE(actionsEnabled()) << c.name;
        EXPECT_EQ(window->txtTitle->text(), QString()) << c.name;
    }
}

TEST_F(DiscWindow, NoMatchOffersANewDiscThatTheEditorFills)
{
    // A 202 reply means no match, and the window then asks whether to enter the disc as new.
    server.answer(QStringLiteral("cddb query 10000c03"), "202 No match for disc ID 10000c03.\r\n");
    server.answer(QStringLiteral("submit"), "200 OK, submission has been sent.\r\n");
    // The first answer is No, so no editor dialog opens and the window stays empty.
    Messages().answers = {dialogs::Answer::No};
    window->cmdDownload_Click();
    EXPECT_EQ(ShownTexts(), QStringList{UIText("QuestNoMatchFound")});
    EXPECT_EQ(Messages().shown[0].buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_FALSE(actionsEnabled());

    // Yes, and the editor is left without a change: the empty new disc is shown, nothing is sent.
    Messages().shown.clear();
    Messages().answers = {dialogs::Answer::Yes};
    // This time the answer is Yes, and with the fixture's runDialog the editor closes without a
    // change.
    window->cmdDownload_Click();
    EXPECT_EQ(dialogsShown, 1);
    // EditResult 0 means nothing was edited, so there is nothing to submit.
    EXPECT_EQ(window->EditResult(), 0);
    // The new disc has one empty row per track of the image, and is disc 1 of 1.
    EXPECT_EQ(trackRows(), (QStringList{"1|||", "2|||", "3|||"}));
    EXPECT_EQ(shownData(), (QStringList{"", "", "", "", "1", "1"}));
    EXPECT_TRUE(actionsEnabled());
    EXPECT_EQ(posts(), 0);

    // Yes, filled in and sent.
    Messages().shown.clear();
    Messages().answers = {dialogs::Answer::Yes};
    // This time the editor is filled with the submit box ticked, so the disc is posted straight
    // after the edit.
    runDialog = [](QDialog& dialog) { return fillEditor(dialog, QStringLiteral("Heroes Live"), true); };
    window->cmdDownload_Click();
    EXPECT_EQ(ShownTexts(), (QStringList{UIText("QuestNoMatchFound"), UIText("MsgDiscSubmitted")}));
    EXPECT_EQ(posts(), 1);
    EXPECT_EQ(window->txtTitle->text(), QStringLiteral("Heroes Live"));
    EXPECT_EQ(window->EditResult(), cddb::EditDataChanged | cddb::EditSubmitWanted)
        << "the button would send the disc again";
}

TEST_F(DiscWindow, AFailedSubmissionOfANewDiscIsToldAndTheDiscStaysShown)
{
    server.answer(QStringLiteral("cddb query 10000c03"), "202 No match for disc ID 10000c03.\r\n");
    user.EmailAddress.clear(); // the registration is asked for and cancelled: the component refuses
    Messages().answers = {dialogs::Answer::Yes};
    // The registration dialog has no tblTracks table, so it is rejected. The editor is filled in
    // and asks for submission.
    runDialog = [](QDialog& dialog) {
        if (!dialog.findChild<QTableWidget*>(QStringLiteral("tblTracks")))
            return int(QDialog::Rejected);
        return fillEditor(dialog, QStringLiteral("Heroes Live"), true);
    };
    window->cmdDownload_Click();
    ASSERT_EQ(Messages().shown.size(), 2);
    // The second message is the refusal, not the success text, and it carries no icon.
    EXPECT_NE(Messages().shown[1].text, UIText("MsgDiscSubmitted"));
    EXPECT_EQ(Messages().shown[1].icon, dialogs::Icon::None);
    EXPECT_EQ(posts(), 0);
    // The edited disc stays shown and its actions stay enabled, even though nothing was sent.
    EXPECT_EQ(window->txtTitle->text(), QStringLiteral("Heroes Live"));
    EXPECT_TRUE(actionsEnabled());
}

TEST_F(DiscWindow, SeveralCandidatesAreChosenInTheComponentsDialog)
{
    // Two candidates in different categories are offered; only the read for the misc one is
    // answered.
    server.answer(QStringLiteral("cddb query 10000c03"),
                  "211 close matches found\r\nrock 10000c03 Queen / Hits\r\nmisc 10000c03 Abba / Gold\r\n.\r\n");
    server.answer(QStringLiteral("cddb read misc 10000c03"),
                  ImageEntry(QStringLiteral("misc"), QStringLiteral("Abba / Gold"), {"SOS", "Waterloo", "Fernando"},
                             QStringLiteral("1992")));
    // The default runDialog cancels the candidate dialog. The cancel is reported as information
    // and the window stays empty.
    window->cmdDownload_Click();
    EXPECT_EQ(ShownTexts(), QStringList{UIText("MsgFuzzyMatchDialogCancelled")});
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Information);
    EXPECT_FALSE(actionsEnabled());

    Messages().shown.clear();
    // Picks row 1, the misc candidate, whose read is the only one the server answers.
    runDialog = [](QDialog& dialog) {
        dialog.findChild<QListWidget*>(QStringLiteral("lstMatches"))->setCurrentRow(1);
        dialog.accept();
        return dialog.result();
    };
    window->cmdDownload_Click();
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_EQ(shownData().mid(0, 2), (QStringList{"Abba", "Gold"}));
    EXPECT_EQ(trackRows().value(1), QStringLiteral("2|Waterloo|%1|1992").arg(cddb::GenreName("misc", cddb::LanguageEnglish)))
        << "the whole disc was fetched";
}

TEST_F(DiscWindow, AChosenCandidateForAnotherNumberOfTracksIsNotShown)
{
    server.answer(QStringLiteral("cddb query 10000c03"), "211 close matches found\r\nmisc 10000c03 Abba / Gold\r\n.\r\n");
    server.answer(QStringLiteral("cddb read misc 10000c03"),
                  ImageEntry(QStringLiteral("misc"), QStringLiteral("Abba / Gold"), {"SOS", "Waterloo", "Fernando", "Extra"},
                             QStringLiteral("1992"))
                      .replace("#\t675\r\n", "#\t675\r\n#\t800\r\n"));
    runDialog = [](QDialog& dialog) {
        dialog.findChild<QListWidget*>(QStringLiteral("lstMatches"))->setCurrentRow(0);
        dialog.accept();
        return dialog.result();
    };
    window->cmdDownload_Click();
    // The message names the entry's 4 tracks and the disc's 3, using the component's English text.
    EXPECT_EQ(ShownTexts(), QStringList{cddb::Text("EntryOtherTrackCount", cddb::LanguageEnglish).arg(cddb::TrackCountText(4, cddb::LanguageEnglish)).arg(3)});
    EXPECT_EQ(window->txtTitle->text(), QString());
    EXPECT_FALSE(actionsEnabled());
}

TEST_F(DiscWindow, AChosenCandidateIsSentUnderTheDiscInTheDrive)
{
    // The server's entry belongs to a pressing with other track lengths and another disc id.
    QByteArray otherPressing = ImageEntry(QStringLiteral("misc"), QStringLiteral("Abba / Gold"),
                                          {"SOS", "Waterloo", "Fernando"}, QStringLiteral("1992"));
    // The chosen entry differs from the image in the second track's offset (450 instead of 375)
    // and in its disc id.
    otherPressing.replace("#\t375\r\n", "#\t450\r\n").replace("10000c03", "10000d03");
    server.answer(QStringLiteral("cddb query 10000c03"), "211 close matches found\r\nmisc 10000d03 Abba / Gold\r\n.\r\n");
    server.answer(QStringLiteral("cddb read misc 10000d03"), otherPressing);
    server.answer(QStringLiteral("submit"), "200 OK, submission has been sent.\r\n");
    // Answers both dialogs. The candidate list is recognised by lstMatches; any other dialog is
    // the editor, which is filled in without the submit wish.
    runDialog = [](QDialog& dialog) {
        if (auto* matches = dialog.findChild<QListWidget*>(QStringLiteral("lstMatches"))) {
            matches->setCurrentRow(0);
            dialog.accept();
            return dialog.result();
        }
        return fillEditor(dialog, QStringLiteral("Gold (remastered)"), false);
    };
    window->cmdDownload_Click();
    ASSERT_EQ(window->txtTitle->text(), QStringLiteral("Gold"));
    // The edit comes first, because a submit without an edit sends nothing.
    window->cmdUpdateInfo_Click();
    window->cmdSubmitDisc_Click();
    ASSERT_EQ(posts(), 1);
    const HttpRequest& sent = server.requests.last();
    // The submission carries the disc id and offsets of the disc in the drive, not those of the
    // chosen entry. The body may use either line ending.
    EXPECT_EQ(sent.headers.value("discid"), "10000c03");
    EXPECT_TRUE(sent.body.contains("#\t375\n") || sent.body.contains("#\t375\r\n")) << sent.body.constData();
    EXPECT_TRUE(sent.body.contains("DISCID=10000c03")) << sent.body.constData();
}

TEST_F(DiscWindow, OnlyEditedDataAreSubmittedAndOnlyOnce)
{
    serveDisc(QStringLiteral("Heroes / Songs"), {"One", "Two", "Three"});
    server.answer(QStringLiteral("submit"), "200 OK, submission has been sent.\r\n");
    window->cmdDownload_Click();
    // Submitting before any edit sends nothing and shows DataNotSent.
    window->cmdSubmitDisc_Click();
    EXPECT_EQ(ShownTexts(), QStringList{UIText("DataNotSent")});

    window->cmdUpdateInfo_Click(); // cancelled
    EXPECT_EQ(window->EditResult(), 0);
    runDialog = [](QDialog& dialog) { return fillEditor(dialog, QStringLiteral("Songs (remastered)"), false); };
    window->cmdUpdateInfo_Click();
    EXPECT_EQ(window->EditResult(), cddb::EditDataChanged);
    EXPECT_EQ(window->txtTitle->text(), QStringLiteral("Songs (remastered)")) << "the edited disc is shown again";
    // The edit changed the track title, while the served genre and year stay in the row.
    EXPECT_EQ(trackRows().value(0), QStringLiteral("1|Song A|%1|1997").arg(cddb::GenreName("rock", cddb::LanguageEnglish)));

    Messages().shown.clear();
    window->cmdSubmitDisc_Click();
    EXPECT_EQ(ShownTexts(), QStringList{UIText("UpdatedDataSent")});
    EXPECT_EQ(posts(), 1);
    // After a successful submission EditResult reads 1, and a second submit sends nothing.
    EXPECT_EQ(window->EditResult(), 1);
    window->cmdSubmitDisc_Click();
    EXPECT_EQ(ShownTexts().last(), UIText("DataNotSent"));
    EXPECT_EQ(posts(), 1);
}

TEST_F(DiscWindow, ARefusedSubmissionShowsTheServersReasonAndKeepsTheEdit)
{
    serveDisc(QStringLiteral("Heroes / Songs"), {"One", "Two", "Three"});
    // The server refuses the submission with a 500 reply.
    server.answer(QStringLiteral("submit"), "500 Missing required header information.\r\n");
    window->cmdDownload_Click();
    runDialog = [](QDialog& dialog) { return fillEditor(dialog, QStringLiteral("Other"), false); };
    window->cmdUpdateInfo_Click();
    window->cmdSubmitDisc_Click();
    ASSERT_EQ(Messages().shown.size(), 1);
    // The refusal is shown with no icon and no title. EditResult keeps EditDataChanged, so the
    // edit is not lost.
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::None);
    EXPECT_TRUE(Messages().shown[0].title.isEmpty());
    EXPECT_EQ(window->EditResult(), cddb::EditDataChanged);
}

TEST_F(DiscWindow, CancelUnloadsTheWindowAndEndsTheSession)
{
    // Cancel ends the session (Control becomes null) and removes the window from the registry at
    // once.
    window->cmdCancel_Click();
    EXPECT_EQ(window->Control, nullptr);
    EXPECT_EQ(forms::FindWindow(QStringLiteral("frmDiscInfoCDDB")), nullptr);
    // The object itself is deleted only once events have been processed, and the QPointer then
    // reads null.
    forms::DoEvents();
    EXPECT_TRUE(window.isNull());
}

} // namespace
