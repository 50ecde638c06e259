// The CDDB protocol against a fake server: lookups, reads, submissions, proxy and failures.
#include "platform/cddb/cddbtexts.h"
#include "platform/cddb/genres.h"
#include "platform/cddb/serveranswer.h"
#include "platform/cddb/toc.h"
#include "platform/cddb/xmcdentry.h"
#include "tests/cddb/cddbtestcase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

using namespace cddb;

namespace {

// Four track starts and the lead-out, in frames. The query sends 738 as the disc length: 55370 /
// 75 = 738.27, truncated to whole seconds.
const QString homogenicToc = QStringLiteral("150 11563 25174 45863 55370");

} // namespace

// Each test uses the fixture's fake server, whose answer() pairs the start of a cmd with the reply
// it gets, and control, the component under test.
class Protocol : public CddbTestCase {};

// An exact (200) answer makes the lookup read the entry at once. So two requests go out, and the
// disc comes back already filled.
TEST_F(Protocol, ExactMatchIsReadInUtf8)
{
    server.answer(QStringLiteral("cddb query"), "200 rock 1f02e004 The Bj\xC3\xB6rk Band / Homogenic\r\n");
    server.answer(QStringLiteral("cddb read rock 1f02e004"), HomogenicEntry());

    ASSERT_EQ(control->LookupByToc(homogenicToc, 0), LookupExact);
    const DiscInfoPtr disc = control->GetLookupResult().disc;
    ASSERT_TRUE(disc);
    EXPECT_EQ(disc->Artist(), QStringLiteral("The Björk Band"));
    // The artist's leading "The" is split off: the leading name drops it and the trailing name
    // holds it.
    EXPECT_EQ(disc->FullName().LeadingName(), QStringLiteral("Björk Band"));
    EXPECT_EQ(disc->FullName().TrailingName(), QStringLiteral("The"));
    EXPECT_EQ(disc->Title(), QStringLiteral("Homogenic"));
    EXPECT_EQ(disc->Year(), QStringLiteral("1997"));
    EXPECT_EQ(control->GetGenreList(0).GenreName(disc->GenreId()), QStringLiteral("Electronic"));
    EXPECT_EQ(disc->CompilationFlag(), 0);
    ASSERT_EQ(disc->TrackCount(), 4);
    EXPECT_EQ(disc->Tracks().Item(2).Title(), QStringLiteral("Jóga"));
    EXPECT_EQ(disc->Tracks().Item(3).Title(), QStringLiteral("Ωmega ✓"));
    EXPECT_EQ(disc->Tracks().Item(4).Title(), QStringLiteral("明日"));
    // An exact result leaves no match list behind.
    EXPECT_FALSE(control->GetMatchList());

    ASSERT_EQ(server.requests.size(), 2);
    const HttpRequest& query = server.requests[0];
    EXPECT_EQ(query.method, "GET");
    EXPECT_TRUE(query.target.startsWith("/~cddb/cddb.cgi?"));
    // The cmd holds the disc id, the track count, the four start offsets and the length in seconds
    // (see homogenicToc).
    EXPECT_EQ(query.parameter(QStringLiteral("cmd")), QStringLiteral("cddb query 1f02e004 4 150 11563 25174 45863 738"));
    EXPECT_EQ(query.parameter(QStringLiteral("hello")),
              QStringLiteral("jan example.nl %1 %2").arg(BuildClientId(), BuildClientTag()));
    // Protocol level 6 is the CDDB level whose answers come in UTF-8, which the Björk and
    // non-Latin titles depend on.
    EXPECT_EQ(query.parameter(QStringLiteral("proto")), QStringLiteral("6"));
    EXPECT_EQ(server.requests[1].parameter(QStringLiteral("cmd")), QStringLiteral("cddb read rock 1f02e004"));
}

TEST_F(Protocol, AnswerWithoutLengthEndsAtTheClose)
{
    // With no Content-Length sent, the client has to read the answer until the server closes the
    // connection.
    server.sendLength = false;
    server.answer(QStringLiteral("cddb query"), "200 rock 1f02e004 The Bj\xC3\xB6rk Band / Homogenic\r\n");
    server.answer(QStringLiteral("cddb read rock 1f02e004"), HomogenicEntry());
    ASSERT_EQ(control->LookupByToc(homogenicToc, 0), LookupExact);
    EXPECT_EQ(control->GetLookupResult().disc->Tracks().Item(4).Title(), QStringLiteral("明日"));
}

TEST_F(Protocol, SeveralMatchesAreChosenThenFetched)
{
    // A 210 list runs until a line holding a single dot. Each line gives the category, the id and
    // "artist / title".
    server.answer(QStringLiteral("cddb query"), "210 Found exact matches, list follows (until terminating `.')\r\n"
                                                "rock 1f02e004 The Bj\xC3\xB6rk Band / Homogenic\r\n"
                                                "misc 1f02e004 Various / Homogenic Covers\r\n.\r\n");
    // The reused entry gets the misc category in its header line, so the fetched disc reports misc
    // as its first id text.
    server.answer(QStringLiteral("cddb read misc 1f02e004"), HomogenicEntry().replace("210 rock", "210 misc"));
    // Several matches are not read yet; the lookup only reports them, and GetMatchList hands back
    // that same list.
    ASSERT_EQ(control->LookupByToc(homogenicToc, 0), LookupSeveral);
    const MatchListPtr matches = control->GetLookupResult().matches;
    ASSERT_TRUE(matches);
    ASSERT_EQ(matches->Count(), 2);
    // Match list items are numbered from 1. The "Various" artist marks the second one as a
    // compilation.
    EXPECT_EQ(matches->Item(2)->Title(), QStringLiteral("Homogenic Covers"));
    EXPECT_EQ(matches->Item(2)->CompilationFlag(), 1);
    EXPECT_EQ(control->GetMatchList(), matches);

    // The dialog is not accepted before runDialog is set, so the choice is cancelled and comes
    // back empty.
    EXPECT_FALSE(control->ChooseMatch(matches)) << "cancelled";
    runDialog = [](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstMatches"));
        EXPECT_EQ(list->count(), 2);
        // The list widget counts rows from 0, so row 1 is Item(2) of the match list.
        list->setCurrentRow(1);
        dialog.accept();
        return dialog.result();
    };
    const DiscInfoPtr chosen = control->ChooseMatch(matches);
    ASSERT_EQ(chosen, matches->Item(2));
    // A chosen match carries only its header line; its tracks arrive when FetchFullDisc reads the
    // entry.
    EXPECT_EQ(chosen->TrackCount(), 0);
    const DiscInfoPtr full = control->FetchFullDisc(chosen, 0);
    EXPECT_EQ(full->IdText1(), QStringLiteral("misc"));
    EXPECT_EQ(full->TrackCount(), 4);
    EXPECT_EQ(server.requests.last().parameter(QStringLiteral("cmd")), QStringLiteral("cddb read misc 1f02e004"));
}

TEST_F(Protocol, InexactNoneAndCollidingMatches)
{
    // A close (211) answer gives LookupSeveral even with a single candidate: it is never taken as
    // exact.
    server.answer(QStringLiteral("cddb query 1f02e004"), "211 close matches found\r\nrock 1f02e005 A / B\r\n.\r\n");
    EXPECT_EQ(control->LookupByToc(homogenicToc, 0), LookupSeveral);
    EXPECT_EQ(control->GetMatchList()->Count(), 1);

    // 10000c03 follows from "150 375 675 1050". The starts in seconds are 2, 5 and 9, whose digit
    // sum 16 gives 0x10. The length is 1050/75 - 2 = 12 = 0x00c, and there are 3 tracks = 03.
    server.answer(QStringLiteral("cddb query 10000c03"), "202 No match for disc ID 10000c03.\r\n");
    EXPECT_EQ(control->LookupByToc(QStringLiteral("150 375 675 1050"), 0), LookupNone);
    EXPECT_FALSE(control->GetLookupResult().disc);
    EXPECT_FALSE(control->GetMatchList());

    // Same id, but the entry has four tracks where this disc has three: another disc.
    const QString threeTracks = QStringLiteral("150 21834 43363 211425");
    // The query is keyed on whatever id this TOC yields. The exact answer points it at the
    // four-track entry, which the lookup must refuse.
    server.answer(QStringLiteral("cddb query ") + DiscId(ParseToc(threeTracks)), "200 rock 1f02e004 The Bj\xC3\xB6rk Band / Homogenic\r\n");
    server.answer(QStringLiteral("cddb read rock 1f02e004"), HomogenicEntry());
    EXPECT_EQ(control->LookupByToc(threeTracks, 0), LookupNone);
    EXPECT_FALSE(control->GetLookupResult().disc);
}

// A candidate of a close (211) answer is another disc when its entry has another number of
// tracks, as an exact match would be.
TEST_F(Protocol, AChosenCandidateWithAnotherNumberOfTracksIsRefused)
{
    // Each case holds the category and id of a candidate, the number of tracks its entry claims,
    // and the message expected when it is fetched.
    const struct {
        const char* category;
        const char* id;
        int tracks;
        const char* said;
    } cases[] = {
        {"misc", "1f02e004", 99, "The CDDB entry you chose has 99 tracks, this disc 4: it belongs to another disc."},
        {"rock", "2f02e005", 1, "The CDDB entry you chose has 1 track, this disc 4: it belongs to another disc."},
    };
    QByteArray candidates = "211 close matches found\r\n";
    for (const auto& c : cases) {
        // The entry gives one offset per track, 1000 frames apart from 150, and TTITLE keys
        // counted from 0. The count of these lines is what differs from the disc's 4.
        QByteArray entry = QByteArray("210 ") + c.category + " " + c.id +
            " CD database entry follows\r\n# xmcd\r\n# Track frame offsets:\r\n";
        QByteArray titles;
        for (int i = 0; i < c.tracks; ++i) {
            entry += "#\t" + QByteArray::number(150 + 1000 * i) + "\r\n";
            titles += "TTITLE" + QByteArray::number(i) + "=Track " + QByteArray::number(i + 1) + "\r\n";
        }
        entry += "#\r\n# Disc length: 1400 seconds\r\nDISCID=" + QByteArray(c.id) + "\r\nDTITLE=Many / Tracks\r\n" +
            titles + ".\r\n";
        server.answer(QStringLiteral("cddb read %1 %2").arg(QLatin1String(c.category), QLatin1String(c.id)), entry);
        // Both candidates go into one 211 list, closed by the dot line added at the query answer.
        candidates += QByteArray(c.category) + " " + c.id + " Many / Tracks\r\n";
    }
    server.answer(QStringLiteral("cddb query"), candidates + ".\r\n");
    ASSERT_EQ(control->LookupByToc(homogenicToc, 0), LookupSeveral);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].tracks);
        int number = 0;
        QString description;
        try {
            // Item(i + 1), because the match list counts from 1. The refusal comes as a CddbError,
            // so number stays 0 if nothing is thrown.
            control->FetchFullDisc(control->GetMatchList()->Item(i + 1), 0);
        } catch (const CddbError& e) {
            number = e.number();
            description = e.description();
        }
        EXPECT_EQ(number, ServerAnswerError);
        EXPECT_EQ(description, QString::fromUtf8(cases[i].said));
    }
}

TEST(CddbTexts, ANumberOfTracksTakesItsNounInBothLanguages)
{
    // English uses the plural for 0, as for 2 and more.
    EXPECT_EQ(TrackCountText(1, LanguageEnglish), "1 track");
    EXPECT_EQ(TrackCountText(2, LanguageEnglish), "2 tracks");
    EXPECT_EQ(TrackCountText(0, LanguageEnglish), "0 tracks");
    EXPECT_EQ(TrackCountText(1, LanguageDutch), "1 track");
    EXPECT_EQ(TrackCountText(99, LanguageDutch), "99 tracks");
    // The text takes the entry's count (already phrased with its noun) first, then this disc's
    // bare count.
    EXPECT_EQ(Text("EntryOtherTrackCount", LanguageDutch).arg(TrackCountText(1, LanguageDutch)).arg(3),
              "De gekozen CDDB-gegevens hebben 1 track, deze disc 3: ze horen bij een andere disc.");
}

TEST_F(Protocol, NonsenseAnswersAndBadTocsRaiseClearErrors)
{
    // An HTML page has no numeric status line, so it is a bad server answer rather than a lost
    // connection.
    server.answer(QStringLiteral("cddb query 1f02e004"), "<html><body>Welcome to our site</body></html>");
    EXPECT_EQ(ErrorOf([&] { control->LookupByToc(homogenicToc, 0); }), ServerAnswerError);
    server.answer(QStringLiteral("cddb query 10000c03"), "200 rock 10000c03 A / B\r\n");
    // An entry with titles but no offsets, disc length or DTITLE is refused as corrupt.
    server.answer(QStringLiteral("cddb read rock 10000c03"), "210 rock 10000c03 entry follows\r\n# xmcd\r\nTTITLE0=x\r\n.\r\n");
    EXPECT_EQ(ErrorOf([&] { control->LookupByToc(QStringLiteral("150 375 675 1050"), 0); }), CorruptEntryError);
    // The request count is taken before the bad TOC, to show that it fails before any request is
    // made.
    const qsizetype asked = server.requests.size();
    EXPECT_EQ(ErrorOf([&] { control->LookupByToc(QStringLiteral("not a toc"), 0); }), InvalidTocError);
    EXPECT_EQ(server.requests.size(), asked) << "a bad TOC is never sent";
}

TEST_F(Protocol, UnreachableServerIsHostNotFound)
{
    // A closed local port and a name in the reserved .invalid domain both fail to connect, and
    // both are reported as host not found.
    for (const QString& url : {QStringLiteral("http://127.0.0.1:%1").arg(ClosedPort()), QStringLiteral("http://nohost.invalid")}) {
        qputenv("SONGVAULT_CDDB_URL", url.toUtf8());
        int number = 0;
        QString description;
        try {
            control->LookupByToc(homogenicToc, 0);
        } catch (const CddbError& e) {
            number = e.number();
            description = e.description();
        }
        EXPECT_EQ(number, HostNotFoundError) << qPrintable(url);
        EXPECT_FALSE(description.isEmpty());
    }
}

TEST_F(Protocol, StalledServerTimesOutAndTheComponentStaysUsable)
{
    // A 300 ms limit makes the stalled server time out quickly. A timeout is reported as host not
    // found too.
    LookupOptions options = control->GetOptions();
    const int usual = options.ServerTimeoutMs;
    options.ServerTimeoutMs = 300;
    control->SetOptions(options);
    server.stall = true;
    EXPECT_EQ(ErrorOf([&] { control->LookupByToc(homogenicToc, 0); }), HostNotFoundError);
    server.stall = false;
    // The answer comes through this thread's own event loop, which a busy machine may hold up
    // longer than the short wait above.
    options.ServerTimeoutMs = usual;
    control->SetOptions(options);
    // The same control, after the timeout, still runs a lookup to its end.
    server.answer(QStringLiteral("cddb query"), "202 No match.\r\n");
    EXPECT_EQ(control->LookupByToc(homogenicToc, 0), LookupNone);
}

TEST_F(Protocol, ProxyGetsTheWholeUrlAndAUtf8LogIn)
{
    // The server name cannot resolve, so the lookup can only succeed through the proxy, which is
    // the fake server itself.
    qputenv("SONGVAULT_CDDB_URL", "http://cddb.example.invalid");
    server.answer(QStringLiteral("cddb query"), "202 No match.\r\n");
    LookupOptions options = control->GetOptions();
    options.ProxyServer = QStringLiteral("127.0.0.1");
    options.ProxyServerPort = server.port();
    options.ProxyUserName = QStringLiteral("jan");
    options.ProxyPassword = QStringLiteral("pässwörd€");
    control->SetOptions(options);
    EXPECT_EQ(control->LookupByToc(homogenicToc, 0), LookupNone);
    ASSERT_EQ(server.requests.size(), 1);
    // A proxy gets the absolute URL as its target, not just the path.
    EXPECT_TRUE(server.requests[0].target.startsWith("http://cddb.example.invalid/~cddb/cddb.cgi?cmd=cddb+query+1f02e004"));
    // Basic proxy authentication: "user:password" encoded as UTF-8, then Base64.
    EXPECT_EQ(server.requests[0].headers.value("proxy-authorization"),
              "Basic " + QStringLiteral("jan:pässwörd€").toUtf8().toBase64());

    options.ProxyServer.clear(); // proxy off again: straight to the server, no log-in sent
    control->SetOptions(options);
    // The URL points at the fake server again, so the direct request reaches it.
    qputenv("SONGVAULT_CDDB_URL", server.url().toUtf8());
    control->LookupByToc(homogenicToc, 0);
    EXPECT_TRUE(server.requests.last().target.startsWith("/~cddb/"));
    EXPECT_FALSE(server.requests.last().headers.contains("proxy-authorization"));
}

TEST_F(Protocol, NewDiscEditedAndSubmittedInTestMode)
{
    // Test mode sends the submission with the header submit-mode: test.
    server.answer(QStringLiteral("submit"), "200 OK, submission has been sent.\r\n");
    LookupOptions options = control->GetOptions();
    options.SubmitTestMode = true;
    control->SetOptions(options);
    // A disc built from a TOC with no artist or title has 3 tracks (the last offset is the
    // lead-out), is number 1 in its set, and has no category or id yet.
    const DiscInfoPtr disc = control->NewDiscForToc(QStringLiteral("150 375 675 1050"), QString(), QString());
    ASSERT_EQ(disc->TrackCount(), 3);
    EXPECT_EQ(disc->NumberInSet(), QStringLiteral("1"));
    EXPECT_TRUE(disc->IdText1().isEmpty() && disc->IdText2().isEmpty());
    // An unedited disc is refused before anything is sent.
    EXPECT_EQ(ErrorOf([&] { control->SubmitDisc(disc, 0); }), SubmissionRefusedError) << "unedited";

    runDialog = [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("txtArtist"))->setText(QStringLiteral("Ελένη"));
        dialog.findChild<QLineEdit*>(QStringLiteral("txtTitle"))->setText(QStringLiteral("Τραγούδια"));
        dialog.findChild<QLineEdit*>(QStringLiteral("txtYear"))->setText(QStringLiteral("2003"));
        dialog.findChild<QComboBox*>(QStringLiteral("cboGenre"))->setCurrentText(QStringLiteral("Folk"));
        // Column 2 of the track table holds the titles, as the submitted TTITLE lines show.
        auto* tracks = dialog.findChild<QTableWidget*>(QStringLiteral("tblTracks"));
        for (int row = 0; row < tracks->rowCount(); ++row)
            tracks->item(row, 2)->setText(QStringLiteral("Τραγούδι %1").arg(row + 1));
        EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("chkSubmit"))->isChecked()) << "a new disc is edited to be sent";
        dialog.accept();
        return dialog.result();
    };
    // Both flags come back because data was changed and chkSubmit was left checked.
    EXPECT_EQ(control->EditDiscDialog(disc, EditOfferSubmit), EditDataChanged | EditSubmitWanted);
    EXPECT_EQ(disc->Artist(), QStringLiteral("Ελένη"));
    // Each track takes over the disc's artist and year when the dialog is accepted.
    EXPECT_EQ(disc->Tracks().Item(3).Artist(), QStringLiteral("Ελένη"));
    EXPECT_EQ(disc->Tracks().Item(3).Year(), QStringLiteral("2003"));
    control->SubmitDisc(disc, 0);

    ASSERT_EQ(server.requests.size(), 1);
    const HttpRequest& post = server.requests[0];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.target, "/~cddb/submit.cgi");
    // The category is the chosen genre in lower case. The discid is the 10000c03 derived from this
    // TOC.
    EXPECT_EQ(post.headers.value("category"), "folk");
    EXPECT_EQ(post.headers.value("discid"), "10000c03");
    EXPECT_EQ(post.headers.value("user-email"), "jan@example.nl");
    EXPECT_EQ(post.headers.value("submit-mode"), "test");
    EXPECT_EQ(post.headers.value("charset"), "UTF-8");
    const XmcdEntry sent = ParseEntry(AnswerLines(post.body));
    EXPECT_EQ(sent.dtitle, QStringLiteral("Ελένη / Τραγούδια"));
    EXPECT_EQ(sent.dyear, QStringLiteral("2003"));
    EXPECT_EQ(sent.dgenre, QStringLiteral("Folk"));
    EXPECT_EQ(sent.ttitles, (QStringList{QStringLiteral("Τραγούδι 1"), QStringLiteral("Τραγούδι 2"), QStringLiteral("Τραγούδι 3")}));
    // Only track starts go into the offsets; the lead-out 1050 becomes the disc length, 1050 / 75
    // = 14 seconds.
    EXPECT_EQ(sent.offsets, (QList<int>{150, 375, 675}));
    EXPECT_EQ(sent.discSeconds, 14);
    EXPECT_EQ(sent.discIds, QStringList{QStringLiteral("10000c03")});
    // A new entry is sent as revision 0.
    EXPECT_EQ(sent.revision, 0);
    // The body uses bare LF line ends, unlike the CRLF of server answers.
    EXPECT_TRUE(post.body.startsWith("# xmcd\n"));
}

TEST_F(Protocol, SubmissionsThatMustNotGoOut)
{
    // Every submission that reaches the server gets this refusal.
    server.answer(QStringLiteral("submit"), "500 Missing required header information.\r\n");
    const auto editedDisc = [&](const QStringList& titles) {
        DiscInfoPtr disc = control->NewDiscForToc(QStringLiteral("150 375 675 1050"), QStringLiteral("A"), QStringLiteral("B"));
        for (int i = 1; i <= 3; ++i)
            disc->Tracks().Item(i).SetTitle(titles.value(i - 1));
        disc->SetEdited(true);
        return disc;
    };
    // An empty title, or a placeholder such as "Track 2", stops the submission locally, so the
    // server sees no request.
    EXPECT_EQ(ErrorOf([&] { control->SubmitDisc(editedDisc({"One", "", "Three"}), 0); }), SubmissionRefusedError);
    EXPECT_EQ(ErrorOf([&] { control->SubmitDisc(editedDisc({"One", "Track 2", "Three"}), 0); }), SubmissionRefusedError);
    EXPECT_TRUE(server.requests.isEmpty());
    // Complete titles do go out, and the 500 answer surfaces as a server-answer error.
    EXPECT_EQ(ErrorOf([&] { control->SubmitDisc(editedDisc({"One", "Two", "Three"}), 0); }), ServerAnswerError)
        << "the server's refusal";
    // With no e-mail address the submission is refused locally, which leaves the request count at
    // the one above.
    user.EmailAddress.clear();
    EXPECT_EQ(ErrorOf([&] { control->SubmitDisc(editedDisc({"One", "Two", "Three"}), 0); }), SubmissionRefusedError);
    EXPECT_EQ(server.requests.size(), 1);
}
