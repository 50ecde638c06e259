/*
 * Tests the window that copies an old catalogue file into the open catalogue. Each test builds an
 * old file with MakeOldCatalogue in the fixture's folder, opens a window through open(), and
 * starts the copy by setting the path and calling or clicking the start handler. It then checks
 * the copied rows against the old file, the log text, the progress bar and the state of the
 * buttons. The fixture keeps each window it opens behind a guarded pointer, so any still alive are
 * deleted in TearDown. Mid-copy cancels and closes go through WhenLogShows, a zero-interval timer
 * that runs only while the copy lets events through. A last test drives CatalogueConversion
 * directly to check how it rounds percentages.
 */
#include "import/frmautoupdateutility.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/handlers.h"
#include "platform/forms/screen.h"
#include "shell/cataloguefile.h"
#include "shell/uitext.h"
#include "tests/conversion/oldcatalogues.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/catalogue_window_double.h"
#include "tests/support/log_kept.h"
#include "tests/support/message_recorder.h"
#include "tests/support/other_process.h"
#include "tests/support/window_manager_close.h"
#include "tests/support/paints_in_the_wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <sqlite3.h>

namespace {

// Pairs a table with the columns expectSameRows compares; columns outside the list, such as the
// lookup keys the catalogue adds, are never compared.
struct TableFields {
    const char* table;
    QStringList fields;
};

// Every copied column of every table, as the old files and the catalogue both name them.
const QList<TableFields>& DiscTables()
{
    // A function-local static, built on the first call and returned by reference, so every caller
    // shares one list.
    static const QList<TableFields> tables{
        {"Artiesten", {"id", "naam"}},
        {"Tracks", {"id", "artiest_id", "titel", "genre", "hitjaar"}},
        {"CDTitels", {"id", "titel", "artiest_id", "cd_type", "genre", "hitjaar"}},
        {"CompactDiscs", {"id", "cdtitels_id", "diskno", "trackno", "track_id"}},
    };
    return tables;
}

// Kept apart from the disc tables because only third-generation files hold them; first-generation
// cases compare DiscTables alone.
const QList<TableFields>& Mp3Tables()
{
    static const QList<TableFields> tables{
        {"MP3Collections", {"id", "map", "album"}},
        {"MP3Files", {"id", "volgnummer", "filename", "collectionid"}},
    };
    return tables;
}

// The six tables emptyCatalogue clears and expectEmptyCatalogue counts, in this order.
const QStringList kAllTables{"Artiesten", "Tracks", "CDTitels", "CompactDiscs", "MP3Collections", "MP3Files"};

// The log's lines, with the date and time after the time stamps replaced by "t".
QStringList LogLines(const frmAutoUpdateUtility& w)
{
    // A log that ends with CRLF splits into one trailing empty item, which is dropped below; text
    // ending otherwise keeps its partial last line and fails this check.
    EXPECT_TRUE(w.ReportText().isEmpty() || w.ReportText().endsWith(QStringLiteral("\r\n")));
    // For example "Start at: x\r\nReady at y\r\n" splits into three items, the last one empty.
    QStringList lines = w.ReportText().split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    // Only lines longer than their stamp are rewritten, so a bare "Ready at " with nothing after
    // it stays as it is and fails any comparison with "Ready at t".
    for (QString& line : lines)
        for (const char* stamp : {"Start at: ", "Ready at ", "Stopped at "})
            if (line.startsWith(QLatin1String(stamp)) && line.size() > int(qstrlen(stamp)))
                line = QLatin1String(stamp) + QStringLiteral("t");
    return lines;
}

// Calls `action` once, between two rows of the copy, as soon as the log holds `marker`.
class WhenLogShows : public QObject {
public:
    // With an interval of zero the timer runs on every pass of the event loop, so the action only
    // happens while the window's code processes events: between rows of the copy or during a wait.
    // fired is set and the timer stopped before the action runs, so an action that re-enters the
    // event loop cannot trigger it a second time.
    WhenLogShows(frmAutoUpdateUtility* w, const QString& marker, std::function<void()> action)
    {
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, [this, w, marker, action] {
            if (!fired && w && w->ReportText().contains(marker)) {
                fired = true;
                timer_.stop();
                action();
            }
        });
        timer_.start();
    }
    // Tests assert this after the start call returns, proving the marker appeared and the action
    // ran inside the copy.
    bool fired = false;

private:
    // Owned by this object, so the polling stops when the object goes out of scope at the end of a
    // case.
    QTimer timer_;
};

class ConversionTest : public CatalogueTest {
protected:
    // Windows that already deleted themselves, after OK or a close, have null guards and are
    // skipped. DoEvents then runs the pending deferred deletions and queued events before the
    // catalogue fixture tears down beneath them.
    void TearDown() override
    {
        for (QPointer<frmAutoUpdateUtility>& w : windows_)
            if (w)
                delete w.data();
        forms::DoEvents();
        CatalogueTest::TearDown();
    }

    // Every window is registered here, so it is still deleted when an ASSERT leaves a test early.
    frmAutoUpdateUtility* open()
    {
        auto* w = new frmAutoUpdateUtility;
        windows_ << w;
        return w;
    }

    // Creates the parent folders, so nested relative paths such as "oud/Roridur3.qvl" can be
    // written to at once.
    QString oldPath(const QString& relative) const
    {
        const QString path = QDir(folder()).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        return path;
    }

    // Calls the click handler synchronously, with no event delivered, so the button's enabled or
    // hidden state is bypassed; start returns only when the whole handler has returned.
    void start(frmAutoUpdateUtility* w, const QString& path)
    {
        w->txtOldDatabaseFileName->setText(path);
        w->cmdStartConversion_Click();
    }

    // Opens the old file on a second connection and reads each table from both sides ordered by
    // id. The record counts must match first, and a mismatch ends the helper. Both validity and
    // string form are compared per field, so a NULL that turned into an empty string fails the
    // first check.
    void expectSameRows(const QString& path, const QList<TableFields>& tables)
    {
        db::Connection old;
        old.Open(path);
        for (const TableFields& t : tables) {
            const QString select = QStringLiteral("select * from %1 order by id").arg(QLatin1String(t.table));
            db::Recordset before = old.OpenRecordset(select);
            db::Recordset after = conn().OpenRecordset(select);
            ASSERT_EQ(before.RecordCount(), after.RecordCount()) << t.table;
            // Both cursors advance together; with equal counts they reach the end on the same
            // step.
            for (; !before.IsEOF(); before.MoveNext(), after.MoveNext()) {
                for (const QString& f : t.fields) {
                    const QVariant was = before.Value(f), is = after.Value(f);
                    EXPECT_EQ(was.isValid(), is.isValid()) << t.table << " " << f.toStdString();
                    EXPECT_EQ(was.toString(), is.toString()) << t.table << " " << f.toStdString();
                }
                if (QLatin1String(t.table) == QLatin1String("CompactDiscs")) {
                    // opmerking is not among the copied fields; every CompactDiscs row must leave
                    // it null in the catalogue.
                    EXPECT_TRUE(after.IsNull(QStringLiteral("opmerking")));
                }
            }
        }
    }

    // No rows in any table and no transaction left open, which is what a completed rollback or a
    // copy that never began leaves behind.
    void expectEmptyCatalogue()
    {
        for (const QString& table : kAllTables)
            EXPECT_EQ(count(table), 0) << table.toStdString();
        EXPECT_EQ(conn().TransactionLevel(), 0);
    }

    // Lets one test run several cases against the same catalogue, since a catalogue holding rows
    // refuses the conversion.
    void emptyCatalogue()
    {
        for (const QString& table : kAllTables)
            conn().Execute(QStringLiteral("delete from ") + table);
    }

private:
    // QPointer turns null when its window is deleted elsewhere, which TearDown relies on to skip
    // it.
    QList<QPointer<frmAutoUpdateUtility>> windows_;
};

TEST_F(ConversionTest, ThirdGenerationFileIsCopiedFieldByField)
{
    // The file sits in a subfolder, so the window's file must not be the program-folder file it
    // preselects.
    const QString path = oldPath(QStringLiteral("oud/Roridur3.qvl"));
    MakeOldCatalogue(path, Generation::Third);
    // Saved before the copy, so the final comparison proves the old file was left byte for byte
    // unchanged.
    const QByteArray bytes = FileBytes(path);
    // Counts the refreshes of the catalogue window; exactly one is expected after a copy that
    // wrote rows.
    CatalogueWindowDouble catalogueWindow;

    frmAutoUpdateUtility* w = open();
    // Offered because the fixture's catalogue starts without rows.
    ASSERT_TRUE(w->Offered());
    start(w, path);

    expectSameRows(path, DiscTables());
    expectSameRows(path, Mp3Tables());
    // A name with non-ASCII letters must come through as the same text.
    EXPECT_EQ(conn().Scalar(QStringLiteral("select naam from Artiesten where id = 7")).toString(),
              QStringLiteral("Zoë Bélanger"));
    // Written as every writer writes: with the lookup keys of names and titles.
    EXPECT_EQ(conn().Scalar(QStringLiteral("select id from Artiesten where zoeknaam = ?"),
                            {db::FoldedKey(QStringLiteral("ZOË BÉLANGER"))}).toInt(), 7);
    // No track is left without its lookup title.
    EXPECT_EQ(conn().Scalar(QStringLiteral("select count(*) from Tracks where zoektitel is null")).toInt(), 0);
    // The counts match the rows MakeOldCatalogue writes for the third generation; each table ends
    // at 100%, and the MP3 lines carry two spaces exactly as the window writes them.
    EXPECT_EQ(LogLines(*w), (QStringList{
                                "Start at: t",
                                "Analyzing data....",
                                "Found 3 artists....",
                                "Found 3 tracks....",
                                "Found 2 titles of albums and compilations....",
                                "Found 4 tracks on these albums and compilations....",
                                "Found 2  MP3 collections....",
                                "Found 2  MP3 files....",
                                "100% of artists conversion completed",
                                "100% of tracks conversion completed",
                                "100% of cd titles completed",
                                "100% of discs conversion completed",
                                "100% of MP3 collection conversion completed",
                                "100% of MP3 filenames conversion completed",
                                "Ready at t",
                            }));
    EXPECT_DOUBLE_EQ(w->ProgressValue(), 100);
    // After a copy that wrote rows Cancel becomes OK; the click further down relies on this to
    // close the window.
    EXPECT_EQ(w->cmdCancel->text(), QStringLiteral("&OK"));
    EXPECT_EQ(catalogueWindow.refreshed, 1);
    EXPECT_EQ(conn().TransactionLevel(), 0);
    // Closed after success, unlike the cancel path, where it stays open until the window unloads.
    EXPECT_FALSE(w->OldConnection().IsOpen());
    EXPECT_FALSE(w->cmdStartConversion->isEnabled());
    EXPECT_EQ(FileBytes(path), bytes);
    EXPECT_TRUE(Messages().shown.isEmpty());

    const QString log = w->ReportText();
    // Called directly, past the disabled button: the handler itself must refuse, adding no log
    // line and showing no message.
    w->cmdStartConversion_Click(); // a second copy would meet the rows of the first
    EXPECT_EQ(w->ReportText(), log);
    EXPECT_TRUE(Messages().shown.isEmpty());

    QPointer<frmAutoUpdateUtility> guard(w);
    w->cmdCancel_Click(); // "&OK" closes the window
    // qWaitFor runs the event loop until the deferred deletion has nulled the guard.
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }));
}

TEST_F(ConversionTest, RelativeFileNamesOfTheOlderSystemGetThisSystemsSeparator)
{
    const QString path = oldPath(QStringLiteral("Roridur3.qvl"));
    MakeOldCatalogue(path, Generation::Third);
    // Each case holds an id, the file name stored in the old file and the name expected in the
    // catalogue. Relative names with backslashes get forward slashes, while names beginning with a
    // drive letter, a double backslash or a single backslash are kept unchanged.
    const struct {
        int id;
        const char* stored;
        const char* converted;
    } cases[] = {
        {20, R"(sub\a.mp3)", "sub/a.mp3"},
        {21, R"(sub\deeper\b.mp3)", "sub/deeper/b.mp3"},
        {22, "sub/c.mp3", "sub/c.mp3"},
        // Absolute names of the other system name nothing here: kept as they were.
        {23, R"(C:\Muziek\d.mp3)", R"(C:\Muziek\d.mp3)"},
        {24, R"(\\server\share\e.mp3)", R"(\\server\share\e.mp3)"},
        {25, R"(\Muziek\f.mp3)", R"(\Muziek\f.mp3)"},
    };
    for (const auto& c : cases)
        ExecOn(path, QStringLiteral("INSERT INTO MP3Files VALUES (%1, %1, '%2', 3)").arg(c.id).arg(QString::fromUtf8(c.stored)));

    start(open(), path);
    for (const auto& c : cases)
        EXPECT_EQ(conn().Scalar(QStringLiteral("select filename from MP3Files where id = ?"), {c.id}).toString(),
                  QString::fromUtf8(c.converted))
            << c.stored;
}

// The tables a file holds tell its generation, whatever its path says.
TEST_F(ConversionTest, GenerationFollowsTheTablesOfTheFile)
{
    const struct {
        const char* relative;
        Generation generation;
    } cases[] = {
        {"eerste/Zodarer.qvl", Generation::First},
        {"kopie/compact.qvl", Generation::First},
        {"Zodarer.qvl.map/Roridur3.qvl", Generation::Third},
        {"Zodarer.qvl/Roridur3.qvl", Generation::Third},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relative);
        // Each copy leaves its rows in the catalogue, and a catalogue with rows refuses the next
        // conversion.
        emptyCatalogue();
        const QString path = oldPath(QString::fromLatin1(c.relative));
        MakeOldCatalogue(path, c.generation);
        frmAutoUpdateUtility* w = open();
        QList<int> bar;
        // Records every value the bar takes, in order, for the whole run.
        QObject::connect(w->TheProgressBar, &QProgressBar::valueChanged, [&bar](int v) { bar << v; });
        start(w, path);

        // The analysis counts the bar up by one per table, then the copy moves it on to 100.
        const QList<int> analysis = c.generation == Generation::Third ? QList<int>{1, 2, 3, 4, 5, 6, 7}
                                                                      : QList<int>{1, 2, 3, 4, 5};
        // The bar must move beyond the analysis steps, its first copy step must already pass the
        // last analysis value, and it must end at 100.
        ASSERT_GT(bar.size(), analysis.size());
        EXPECT_EQ(bar.mid(0, analysis.size()), analysis);
        EXPECT_GT(bar[analysis.size()], analysis.back());
        EXPECT_EQ(bar.back(), 100);

        expectSameRows(path, DiscTables());
        const QStringList lines = LogLines(*w);
        EXPECT_EQ(lines.back(), QStringLiteral("Ready at t"));
        if (c.generation == Generation::Third) {
            expectSameRows(path, Mp3Tables());
            // Six count lines for a third-generation file; a first-generation file gives four,
            // never mentions MP3, and leaves both MP3 tables empty.
            EXPECT_EQ(lines.filter(QStringLiteral("Found ")).size(), 6);
        } else {
            EXPECT_EQ(count(QStringLiteral("MP3Collections")) + count(QStringLiteral("MP3Files")), 0);
            EXPECT_EQ(lines.filter(QStringLiteral("Found ")).size(), 4);
            EXPECT_EQ(lines.filter(QStringLiteral("MP3")).size(), 0);
        }
        EXPECT_DOUBLE_EQ(w->ProgressValue(), 100);
        // Closed and flushed, so the next case opens its window after this one is gone.
        w->close();
        forms::DoEvents();
    }
}

TEST_F(ConversionTest, CatalogueWithDataRefusesTheConversion)
{
    // One row in each of three different tables; any one of them alone makes the window refuse.
    const char* rows[] = {
        "insert into Artiesten(id, naam) values (1, 'ABBA')",
        "insert into MP3Collections(id, map, album) values (1, '/muziek', 'Arrival')",
        "insert into CompactDiscs(id, cdtitels_id, diskno, trackno, track_id) values (1, 1, 1, 1, 1)",
    };
    // The old file exists, so each refusal comes from the catalogue's rows, not from a missing
    // file.
    MakeOldCatalogue(oldPath(QStringLiteral("Zodarer.qvl")), Generation::First);
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        emptyCatalogue();
        conn().Execute(QString::fromLatin1(row));
        frmAutoUpdateUtility* w = open();
        // When refused, the window shows the error text in red, hides the path box, its label and
        // all three buttons, and shrinks.
        EXPECT_FALSE(w->Offered());
        EXPECT_EQ(w->lblAutoUpdateUtilityText->text(), dialogs::DisplayText(UIText("lblAutoUpdateUtilityErrorText")));
        EXPECT_EQ(w->lblAutoUpdateUtilityText->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        for (QWidget* hidden : {static_cast<QWidget*>(w->txtOldDatabaseFileName), static_cast<QWidget*>(w->lblFileToConvert),
                                static_cast<QWidget*>(w->cmdCancel), static_cast<QWidget*>(w->cmdStartConversion),
                                static_cast<QWidget*>(w->cmdBrowse)})
            EXPECT_TRUE(hidden->isHidden());
        // The refused height, given in twips and converted to pixels; compare the offered height
        // in the preselection test.
        EXPECT_EQ(w->height(), forms::TwipsToPixels(1700 - 405));
        // Called directly although the button is hidden; it must still copy nothing.
        w->cmdStartConversion_Click(); // unreachable, and harmless even so
        EXPECT_EQ(count(QStringLiteral("Tracks")), 0);
        w->close();
        forms::DoEvents();
    }
}

TEST_F(ConversionTest, UnreadableCatalogueRefusesWithTheErrorShown)
{
    // Closing the fixture's connection leaves the window unable to read the catalogue: it shows
    // exactly one critical system-error message and hides Start.
    conn().Close();
    frmAutoUpdateUtility* w = open();
    EXPECT_FALSE(w->Offered());
    EXPECT_TRUE(w->cmdStartConversion->isHidden());
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].title, UIText("MsgSysErr"));
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
}

TEST_F(ConversionTest, FileThatIsNoCatalogueEndsInTheFatalErrorPath)
{
    // Each case builds a file that is no usable catalogue; fatal is given only where the exact
    // error line is known.
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        // The first three cases leave this at nullptr, so only the prefix and the lines after it
        // are checked for them.
        const char* fatal = nullptr; // the error line, where the cause is the program's own
    } cases[] = {
        {"text file",
         [](const QString& p) {
             QFile f(p);
             // ASSERT inside the lambda returns from the lambda only, not from the test.
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("Artiesten;Tracks\r\nABBA;Waterloo\r\n");
         }},
        {"database without tables", [](const QString& p) { ExecOn(p, QStringLiteral("CREATE TABLE x (a)")); }},
        {"half the MP3 tables",
         [](const QString& p) {
             MakeOldCatalogue(p, Generation::First);
             ExecOn(p, QStringLiteral("CREATE TABLE MP3Collections (id INTEGER, map TEXT, album TEXT)"));
         }},
        {"tracks without a genre",
         [](const QString& p) {
             MakeOldCatalogue(p, Generation::Third);
             ExecOn(p, QStringLiteral("ALTER TABLE Tracks DROP COLUMN genre"));
         },
         "Fatal error: Item cannot be found in the collection corresponding to the requested name or ordinal (genre)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = oldPath(QStringLiteral("Roridur3.qvl"));
        // Every case reuses the same path, so the previous case's file is removed and an empty
        // file created before make writes the new one.
        QFile::remove(path);
        QFile(path).open(QIODevice::WriteOnly);
        c.make(path);
        // Saved after make, so the failed run is shown to leave the file as it was.
        const QByteArray bytes = FileBytes(path);
        frmAutoUpdateUtility* w = open();
        start(w, path);

        const QStringList lines = LogLines(*w);
        // The failure ends the log with three lines: the fatal error, "No data were imported." and
        // the stop stamp.
        ASSERT_GE(lines.size(), 3);
        EXPECT_TRUE(lines[lines.size() - 3].startsWith(QStringLiteral("Fatal error: "))) << lines.join('|').toStdString();
        // Longer than the 13 characters of "Fatal error: ", so some cause follows the prefix.
        EXPECT_GT(lines[lines.size() - 3].size(), 13);
        if (c.fatal) {
            EXPECT_EQ(lines[lines.size() - 3], QString::fromUtf8(c.fatal));
        }
        EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("No data were imported."));
        EXPECT_EQ(lines.back(), QStringLiteral("Stopped at t"));
        // A failure switches the report to red text on black.
        EXPECT_EQ(w->ReportList->palette().color(QPalette::Text), QColor(255, 0, 0));
        EXPECT_EQ(w->ReportList->palette().color(QPalette::Base), QColor(0, 0, 0));
        EXPECT_FALSE(w->cmdStartConversion->isEnabled());
        EXPECT_FALSE(w->txtOldDatabaseFileName->isEnabled());
        EXPECT_FALSE(w->ConversionRunning());
        expectEmptyCatalogue();
        EXPECT_EQ(FileBytes(path), bytes);
        EXPECT_TRUE(Messages().shown.isEmpty());
        // After a failure Cancel keeps its caption; the click closes the window and DoEvents
        // completes the close before the next case.
        w->cmdCancel_Click();
        forms::DoEvents();
    }
}

TEST_F(ConversionTest, OldFileWithoutRowsCopiesNothing)
{
    const QString path = oldPath(QStringLiteral("Roridur3.qvl"));
    // The Empty generation has the tables but no rows.
    MakeOldCatalogue(path, Generation::Empty);
    CatalogueWindowDouble catalogueWindow;
    frmAutoUpdateUtility* w = open();
    start(w, path);

    const QStringList lines = LogLines(*w);
    // Nine lines: the start stamp, the analysis line, six "Found 0" lines and the ready stamp,
    // with no percentage lines because no table had a row.
    EXPECT_EQ(lines.size(), 9);
    EXPECT_EQ(lines.back(), QStringLiteral("Ready at t"));
    EXPECT_EQ(lines.filter(QStringLiteral("Found 0")).size(), 6);
    EXPECT_DOUBLE_EQ(w->ProgressValue(), 100);
    // With nothing copied, Cancel keeps its caption and the catalogue window is not refreshed.
    EXPECT_EQ(w->cmdCancel->text(), UIText("cmdCancelCaption"));
    EXPECT_EQ(catalogueWindow.refreshed, 0);
    expectEmptyCatalogue();
}

// Pressed by the user while the copy, started by a click, lets events through: Cancel is the one
// control of the window that takes input then.
TEST_F(ConversionTest, CancelDuringTheCopyRollsEverythingBack)
{
    const QString path = oldPath(QStringLiteral("Roridur3.qvl"));
    MakeOldCatalogue(path, Generation::Third);
    struct Case {
        const char* name;
        std::function<void(QPushButton*)> press;
    };
    const Case cases[] = {
        {"a click", [](QPushButton* cancel) { QTest::mouseClick(cancel, Qt::LeftButton); }},
        {"Space", [](QPushButton* cancel) { QTest::keyClick(cancel, Qt::Key_Space); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CatalogueWindowDouble catalogueWindow;
        frmAutoUpdateUtility* w = open();
        // The marker first appears after one of the three tracks is copied, so the log stops at
        // 33%: 1 of 3 is 33.3, shown as 33.
        WhenLogShows cancel(w, QStringLiteral("% of tracks"), [w, &c] { c.press(w->cmdCancel); });
        w->show();
        w->txtOldDatabaseFileName->setText(path);
        // Enabled by hand, because a real mouse click does nothing on a disabled button.
        w->cmdStartConversion->setEnabled(true);
        // The click's handler runs the whole copy; the Cancel press happens inside it, from the
        // WhenLogShows timer.
        QTest::mouseClick(w->cmdStartConversion, Qt::LeftButton);

        ASSERT_TRUE(cancel.fired);
        const QStringList lines = LogLines(*w);
        EXPECT_EQ(lines.mid(lines.size() - 4), (QStringList{"100% of artists conversion completed",
                                                            "33% of tracks conversion completed",
                                                            "Conversion cancelled.", "Stopped at t"}));
        expectEmptyCatalogue();
        EXPECT_FALSE(w->ConversionRunning());
        EXPECT_TRUE(w->OldConnection().IsOpen()); // until the window unloads
        EXPECT_EQ(catalogueWindow.refreshed, 0);
        // The old connection is still open, so its handle can try a write; masking with 0xff
        // reduces an extended result code to its primary code, SQLITE_READONLY.
        EXPECT_EQ(sqlite3_exec(w->OldConnection().Handle(), "delete from Artiesten", nullptr, nullptr, nullptr) & 0xff,
                  SQLITE_READONLY)
            << "the old file is open read-only";

        QPointer<frmAutoUpdateUtility> guard(w);
        // Cancel kept its caption after the cancel; now that no copy runs, a click closes the
        // window.
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton); // now closes
        EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }));
    }
}

TEST_F(ConversionTest, ClosingTheWindowDuringTheCopyRollsBackAndClosesAfterwards)
{
    const QString path = oldPath(QStringLiteral("Roridur3.qvl"));
    MakeOldCatalogue(path, Generation::Third);
    frmAutoUpdateUtility* w = open();
    QPointer<frmAutoUpdateUtility> guard(w);
    // The close comes while the cd titles are copied, after artists and tracks were written inside
    // the transaction.
    WhenLogShows closing(w, QStringLiteral("% of cd titles"), [w] { w->close(); });
    w->show();
    start(w, path);

    ASSERT_TRUE(closing.fired);
    ASSERT_FALSE(guard.isNull()); // not deleted under its own running handler
    // The window hides at once, but deletion waits until the start handler has returned.
    EXPECT_TRUE(w->isHidden());
    EXPECT_TRUE(LogLines(*w).endsWith(QStringLiteral("Stopped at t")));
    expectEmptyCatalogue();
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }));
}

TEST_F(ConversionTest, CancelBeforeTheCopyClosesTheWindowAndWritesNothing)
{
    const QString path = oldPath(QStringLiteral("Roridur3.qvl"));
    MakeOldCatalogue(path, Generation::Third);
    // The last count lets events through too, just before the transaction would begin.
    for (const char* marker : {"Found 3 artists", "Found 2  MP3 collections"}) {
        SCOPED_TRACE(marker);
        frmAutoUpdateUtility* w = open();
        QPointer<frmAutoUpdateUtility> guard(w);
        // click() emits the button's signal directly, with no mouse event.
        WhenLogShows cancel(w, QString::fromUtf8(marker), [w] { w->cmdCancel->click(); });
        start(w, path);

        ASSERT_TRUE(cancel.fired);
        ASSERT_FALSE(guard.isNull());
        EXPECT_TRUE(w->ReportText().contains(QString::fromUtf8(marker)));
        // Cancelled before the copy, the window closes without logging a percentage or a stop
        // line.
        EXPECT_FALSE(w->ReportText().contains(QStringLiteral("% of")));
        EXPECT_FALSE(w->ReportText().contains(QStringLiteral("Stopped at")));
        expectEmptyCatalogue();
        EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }));
    }
}

TEST_F(ConversionTest, RefusedRowRollsBackEveryEarlierTable)
{
    const QString path = oldPath(QStringLiteral("Roridur3.qvl"));
    MakeOldCatalogue(path, Generation::Third);
    // The third-generation file already holds this CompactDiscs id, so the duplicate fails while
    // the discs are copied, after artists, tracks and cd titles were written in the same
    // transaction.
    ExecOn(path, QStringLiteral("INSERT INTO CompactDiscs VALUES (2, 9, 1, 2, 3, NULL)")); // an id twice
    frmAutoUpdateUtility* w = open();
    start(w, path);

    const QStringList lines = LogLines(*w);
    ASSERT_GE(lines.size(), 4);
    // The last percentage line is a discs line, so the failure came during the discs and
    // everything before it was rolled back.
    EXPECT_TRUE(lines[lines.size() - 4].endsWith(QStringLiteral("% of discs conversion completed")));
    EXPECT_TRUE(lines[lines.size() - 3].startsWith(QStringLiteral("Fatal error: ")));
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("No data were imported."));
    expectEmptyCatalogue();
    EXPECT_FALSE(w->ConversionRunning());

    QPointer<frmAutoUpdateUtility> guard(w);
    w->close(); // no second rollback
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }));
    EXPECT_TRUE(Messages().shown.isEmpty());
}

// Another program adds an artist and a track of theirs to the old file after the artists were
// counted: the copy is the file as it was counted, every row of it, never one with the artist
// left out and the track naming it.
TEST_F(ConversionTest, RowsAnotherProgramAddsDuringTheConversionNeverLeaveRowsOut)
{
    // Each journal mode gets its own file in its own subfolder.
    for (const char* journal : {"delete", "wal"}) {
        SCOPED_TRACE(journal);
        const QString path = oldPath(QStringLiteral("%1/Roridur3.qvl").arg(QLatin1String(journal)));
        MakeOldCatalogue(path, Generation::Third);
        ExecOn(path, QStringLiteral("pragma journal_mode = %1").arg(QLatin1String(journal)));
        // Copied before any change and before the conversion starts, so it holds exactly the rows
        // the conversion counts.
        const QString asCounted = path + QStringLiteral(".counted");
        ASSERT_TRUE(QFile::copy(path, asCounted));

        sqlite3* other = nullptr;
        // A second connection in this process plays the other program.
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
        int written = -1;
        frmAutoUpdateUtility* w = open();
        // Runs after the artists are counted: it tries to add artist 1 and a track naming it.
        WhenLogShows write(w, QStringLiteral("Found 3 artists"), [&] {
            written = sqlite3_exec(other,
                                   "insert into Artiesten values (1, 'Nieuw');"
                                   "insert into Tracks values (1, 1, 'Nieuw lied', NULL, NULL)",
                                   nullptr, nullptr, nullptr);
        });
        start(w, path);
        // Closed only after the whole copy has returned, so the other connection stays open
        // throughout.
        sqlite3_close(other);

        ASSERT_TRUE(write.fired);
        EXPECT_EQ(LogLines(*w).back(), QStringLiteral("Ready at t"));
        // Written to a snapshot's file, or kept out until the copy ended.
        EXPECT_EQ(written, QLatin1String(journal) == QLatin1String("wal") ? SQLITE_OK : SQLITE_BUSY);
        // Compared with the copy taken beforehand, so neither the new artist nor the new track may
        // appear in the catalogue.
        expectSameRows(asCounted, DiscTables());
        expectSameRows(asCounted, Mp3Tables());
        // Emptied so the next journal mode meets a catalogue without rows.
        emptyCatalogue();
    }
}

// Another program holds a file the conversion needs (the old file, which it cannot read while
// that program writes it, or the catalogue, which it cannot write): the window paints while it
// waits, and a press of Cancel (a click, its key, or its Alt+letter from the focused control) stops
// the wait at once, the copy cancelled and nothing written. The press does not reach the button's
// handler inside the wait: a second click closes the window.
TEST_F(ConversionTest, CancelStopsAWaitOnAnotherProgramsLock)
{
    const QString path = oldPath(QStringLiteral("Roridur3.qvl"));
    MakeOldCatalogue(path, Generation::Third);
    // For the old file an exclusive transaction keeps even readers out; for the catalogue an
    // immediate one keeps writers out. lastBefore pins down where in the run each wait happens.
    const struct {
        const char* what;
        QString file;
        const char* begin;
        const char* lastBefore; // the last line the log shows before the wait
    } files[] = {
        {"the old file", path, "BEGIN EXCLUSIVE", "Opening old database"},
        {"the catalogue", DatabasePath(), "BEGIN IMMEDIATE", "Found 2  MP3 files...."},
    };
    // Pressed where the focus is, as a user presses it: on the control clicked last.
    const auto altFromFocus = [](Qt::Key letter) {
        return [letter](QPushButton* cancel) {
            QWidget* focus = cancel->window()->focusWidget();
            QTest::keyClick(focus ? focus : cancel->window(), letter, Qt::AltModifier);
        };
    };
    // Each press comes with the language whose Cancel caption carries its letter.
    const struct {
        const char* what;
        int language;
        std::function<void(QPushButton*)> press;
    } presses[] = {
        {"a click", LanguageEnglish, [](QPushButton* cancel) { QTest::mouseClick(cancel, Qt::LeftButton); }},
        {"Space", LanguageEnglish, [](QPushButton* cancel) { QTest::keyClick(cancel, Qt::Key_Space); }},
        {"Alt+C", LanguageEnglish, altFromFocus(Qt::Key_C)},
        {"Alt+A", LanguageDutch, altFromFocus(Qt::Key_A)}, // "&Annuleren"
    };
    // Saved here and restored after each case, so later tests run in the original language.
    const int language = LanguageCode();
    // Every press is tried against every locked file, which makes four times two, eight cases.
    for (const auto& p : presses)
        for (const auto& c : files) {
            SCOPED_TRACE(std::string(p.what) + " during a wait on " + c.what);
            SetLanguageCode(p.language);
            frmAutoUpdateUtility* w = open();
            QPointer<frmAutoUpdateUtility> guard(w);
            w->show();
            w->txtOldDatabaseFileName->setText(path);
            w->cmdStartConversion->setEnabled(true); // as a file found by the window enables it
            QElapsedTimer waited;
            bool pressed = false;
            {
                // The lock is held for this block only and released at its closing brace, after
                // the click has returned.
                StockToolLock lock(c.file, c.begin);
                // Inside the wait, once it has lasted a while: the window repaints, then Cancel.
                const PaintsInTheWait painted(w->ReportList->viewport(), 500, [&] {
                    EXPECT_TRUE(LogLines(*w).endsWith(QString::fromUtf8(c.lastBefore))) << w->ReportText().toStdString();
                    pressed = true;
                    p.press(w->cmdCancel);
                });
                waited.start();
                // The click's handler blocks in the wait on the lock until the press ends it.
                QTest::mouseClick(w->cmdStartConversion, Qt::LeftButton);
                // At least one paint of the report proves the window repainted during the wait.
                EXPECT_GT(painted.Paints(), 0);
            }
            SetLanguageCode(language);
            EXPECT_TRUE(pressed);
            // The elapsed time must stay short of the point where the wait might have run out on
            // its own.
            EXPECT_FALSE(WaitMayHaveRunOut(waited)) << "the press stopped the wait";
            // Still alive: the press inside the wait did not reach Cancel's closing handler.
            EXPECT_FALSE(guard.isNull());
            EXPECT_FALSE(w->ConversionRunning());
            EXPECT_EQ(LogLines(*w).mid(LogLines(*w).size() - 2), (QStringList{"Conversion cancelled.", "Stopped at t"}))
                << w->ReportText().toStdString();
            EXPECT_FALSE(w->ReportText().contains(QStringLiteral("Fatal error")));
            EXPECT_TRUE(Messages().shown.isEmpty());
            expectEmptyCatalogue();
            // This second click does reach the handler and closes the window.
            QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }));
        }
}

// The main window's close during that wait (the main window shows the conversion from a handler
// of its own, as its menu does) stops the wait as Cancel does, and goes on once that handler has
// returned: when the conversion window has been closed, the main window closes. On X11 (the run of
// this test under Xvfb) the close comes as the window manager sends it, to a window the modal
// conversion blocks.
TEST_F(ConversionTest, TheMainWindowsCloseStopsAWaitOnAnotherProgramsLock)
{
    const QString path = oldPath(QStringLiteral("Roridur3.qvl"));
    MakeOldCatalogue(path, Generation::Third);
    // A plain widget acting as the main window, whose button opens the conversion window modally
    // from its clicked handler.
    QWidget main;
    auto* convert = new QPushButton(QStringLiteral("Convert"), &main);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    frmAutoUpdateUtility* w = open();
    QPointer<frmAutoUpdateUtility> guard(w);
    w->txtOldDatabaseFileName->setText(path);
    w->cmdStartConversion->setEnabled(true);
    QObject::connect(convert, &QPushButton::clicked, w, [w] { w->exec(); });
    // An optional, so the lock can be released inside the nested handler before the log is
    // checked.
    std::optional<StockToolLock> lock(std::in_place, DatabasePath(), "BEGIN IMMEDIATE");
    bool mainShownAfterTheWait = false;
    QElapsedTimer waited;
    // A zero-delay shot tied to w runs once exec has entered its loop; the start click then blocks
    // in the wait.
    QTimer::singleShot(0, w, [&] {
        // Fires about half a second later, while the conversion still waits on the catalogue's
        // lock.
        QTimer::singleShot(500, [&] { CloseAsWindowManager(&main); });
        waited.start();
        QTest::mouseClick(w->cmdStartConversion, Qt::LeftButton);
        EXPECT_FALSE(WaitMayHaveRunOut(waited)) << "the close stopped the wait";
        EXPECT_TRUE(lock); // the close ended the wait, not the tool's letting go
        lock.reset();
        EXPECT_EQ(LogLines(*w).mid(LogLines(*w).size() - 2), (QStringList{"Conversion cancelled.", "Stopped at t"}))
            << w->ReportText().toStdString();
        // The main window must still be visible after the wait, because its close waits until
        // convert's handler has returned.
        mainShownAfterTheWait = main.isVisible();
        // Closing the conversion window ends exec, and with it the handler; the main window's
        // close then goes through.
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    });
    // Returns only when exec, and everything the shot ran inside it, has finished.
    QTest::mouseClick(convert, Qt::LeftButton);
    EXPECT_TRUE(mainShownAfterTheWait);
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull() && !main.isVisible(); }));
    EXPECT_TRUE(Messages().shown.isEmpty());
    expectEmptyCatalogue();
}

TEST_F(ConversionTest, BrowseTakesTheNewerFileOfAFolder)
{
    // Only the folder of this path matters; x is never created. The folder holds both generations,
    // and the third is taken.
    const QString both = oldPath(QStringLiteral("beide/x"));
    MakeOldCatalogue(QDir(QFileInfo(both).path()).filePath(QStringLiteral("Zodarer.qvl")), Generation::First);
    MakeOldCatalogue(QDir(QFileInfo(both).path()).filePath(QStringLiteral("Roridur3.qvl")), Generation::Third);
    const QString first = QFileInfo(oldPath(QStringLiteral("eerste/x"))).path();
    MakeOldCatalogue(QDir(first).filePath(QStringLiteral("Zodarer.qvl")), Generation::First);
    // A folder with no old catalogue in it.
    const QString none = QFileInfo(oldPath(QStringLiteral("leeg/x"))).path();

    const struct {
        QString chosen;
        QString found; // empty: nothing found
        bool message;
    } cases[] = {
        {QFileInfo(both).path(), QDir(QFileInfo(both).path()).filePath(QStringLiteral("Roridur3.qvl")), false},
        {first, QDir(first).filePath(QStringLiteral("Zodarer.qvl")), false},
        {none, {}, true},
        {{}, {}, false}, // the picker cancelled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        Messages().shown.clear();
        frmAutoUpdateUtility* w = open();
        // The picker's next answer is the chosen folder.
        FileDialogAnswers().answers = {c.chosen};
        w->cmdBrowse_Click();
        EXPECT_EQ(w->txtOldDatabaseFileName->text(), c.found);
        // Start is enabled exactly when Browse found a file.
        EXPECT_EQ(w->cmdStartConversion->isEnabled(), !c.found.isEmpty());
        ASSERT_EQ(Messages().shown.size(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(Messages().shown[0].text, UIText("cvtFileNotFindInThisFolder"));
            EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
        }
        w->close();
        forms::DoEvents();
    }
}

// The open catalogue's log index, named in the box or found by Browse under an old catalogue's
// name, is refused before anything opens it as a database: that would drop the catalogue's locks
// on it. The message names the file.
TEST_F(ConversionTest, TheOpenCataloguesFilesAreRefusedAsAnOldCatalogue)
{
    frmAutoUpdateUtility* w = open(); // offered while the catalogue holds nothing
    // Taken before anything touches the index and checked at the very end.
    LogKeptCheck check(conn());
    // "-shm" is the name SQLite gives the shared-memory index beside a write-ahead-log database.
    const QString index = conn().Path() + "-shm";
    const QString linked = oldPath(QStringLiteral("linked/Zodarer.qvl"));
    // A link under a first-generation file name, so Browse finds the index as an old catalogue.
    ASSERT_TRUE(QFile::link(index, linked));
    // Each refusal shows one critical message naming the path and leaves the log empty and Start
    // enabled; clearing the messages prepares for the next check.
    const auto refused = [&](const QString& path) {
        ASSERT_EQ(Messages().shown.size(), 1);
        EXPECT_EQ(Messages().shown[0].text, UIText("cvtFileOfOpenCatalogue").arg(path));
        EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
        EXPECT_TRUE(w->ReportText().isEmpty()) << "the copy did not begin";
        EXPECT_TRUE(w->cmdStartConversion->isEnabled());
        Messages().shown.clear();
    };
    w->show();
    FileDialogAnswers().answers = {QFileInfo(linked).path()};
    QTest::mouseClick(w->cmdBrowse, Qt::LeftButton);
    ASSERT_EQ(w->txtOldDatabaseFileName->text(), linked);
    QTest::mouseClick(w->cmdStartConversion, Qt::LeftButton);
    refused(linked);

    // The box edited after Browse.
    w->txtOldDatabaseFileName->selectAll();
    // The typed path replaces the selected link path in the box.
    QTest::keyClicks(w->txtOldDatabaseFileName, index);
    QTest::mouseClick(w->cmdStartConversion, Qt::LeftButton);
    refused(index);

    // The door below the window refuses it too.
    db::Connection old;
    // Opening it directly, even read-only, throws before any database use.
    EXPECT_THROW(old.Open(index, {}, db::Connection::Access::ReadOnly), db::DbError);
    w->close();
    forms::DoEvents();
    check.ExpectLogKept();
}

TEST_F(ConversionTest, LoadPreselectsOnlyTheFirstGenerationFileOfTheProgramFolder)
{
    // A third-generation file alone in the program folder is not preselected, and Start stays
    // disabled.
    MakeOldCatalogue(oldPath(QStringLiteral("Roridur3.qvl")), Generation::Third);
    frmAutoUpdateUtility* lone = open();
    EXPECT_TRUE(lone->txtOldDatabaseFileName->text().isEmpty());
    EXPECT_FALSE(lone->cmdStartConversion->isEnabled());

    // Once a first-generation file is there, it is preselected, Start is enabled, and the window
    // takes its offered height.
    MakeOldCatalogue(oldPath(QStringLiteral("Zodarer.qvl")), Generation::First);
    frmAutoUpdateUtility* w = open();
    EXPECT_EQ(w->txtOldDatabaseFileName->text(), QDir(folder()).filePath(QStringLiteral("Zodarer.qvl")));
    EXPECT_TRUE(w->cmdStartConversion->isEnabled());
    EXPECT_EQ(w->height(), forms::TwipsToPixels(2295 - 405));
}

TEST_F(ConversionTest, TypedPathThatDoesNotExistIsRefusedWithAMessage)
{
    MakeOldCatalogue(oldPath(QStringLiteral("Zodarer.qvl")), Generation::First);
    frmAutoUpdateUtility* w = open();
    const int height = w->height();
    // The typed name differs by one letter from the file that exists, so no such file is found.
    start(w, QDir(folder()).filePath(QStringLiteral("Zodarr.qvl")));

    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].text, UIText("cvtInvalidFileName"));
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
    // Refused before anything begins: no log, both controls still enabled, the same height and an
    // empty catalogue.
    EXPECT_TRUE(w->ReportText().isEmpty());
    EXPECT_TRUE(w->cmdStartConversion->isEnabled());
    EXPECT_TRUE(w->txtOldDatabaseFileName->isEnabled());
    EXPECT_EQ(w->height(), height);
    expectEmptyCatalogue();
}

} // namespace

namespace {

// The running percentage of a table rounds halves to the even neighbour.
TEST_F(ConversionTest, RunningPercentageRoundsHalvesToEven)
{
    const QString path = QDir(folder()).filePath(QStringLiteral("Zodarer.qvl"));
    MakeOldCatalogue(path, Generation::Empty);
    // Dropping the MP3 tables leaves a first-generation set of tables, and only Artiesten gets
    // rows.
    ExecOn(path, QStringLiteral("DROP TABLE MP3Collections; DROP TABLE MP3Files"));
    for (int id = 1; id <= 8; ++id)
        ExecOn(path, QStringLiteral("INSERT INTO Artiesten VALUES (%1, 'Artiest %1')").arg(id));

    db::Connection old;
    QStringList percentages;
    // Runs the conversion on its own, without a window; only the third callback is given, and it
    // receives the whole log each time.
    CatalogueConversion conversion(conn(), old,
                                   {{}, {}, [&percentages](const QString& log) {
                                        // Takes the log's last non-empty line, so each call adds
                                        // at most one percentage.
                                        const QString last = log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).back();
                                        if (last.endsWith(QStringLiteral("% of artists conversion completed")))
                                            percentages << last.section(u'%', 0, 0);
                                    },
                                    {}});
    // Copied is the outcome of a run that wrote rows.
    EXPECT_EQ(conversion.Run(path), CatalogueConversion::Outcome::Copied);
    // Copying artist k of 8 gives k times 100 divided by 8: 12.5 goes to 12, 37.5 to 38, 62.5 to
    // 62 and 87.5 to 88, each half going to its even neighbour.
    EXPECT_EQ(percentages, (QStringList{"12", "25", "38", "50", "62", "75", "88", "100"}));
    EXPECT_EQ(count(QStringLiteral("Artiesten")), 8);
}

} // namespace
