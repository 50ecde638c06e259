// A catalogue kept in write-ahead-log mode, with real processes beside the program: the stock
// sqlite3 tool, and a child process of this test killed in the middle of a save. The program
// keeps its locks on the file, so no other process takes the log for unused; its file dialogs
// list the catalogue's folder without dropping them.
#include "platform/catalogue/cataloguerules.h"
#include "platform/db/connection.h"
#include "platform/dialogs/fileservice.h"
#include "shell/cataloguefile.h"
#include "shell/uitext.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/message_recorder.h"
#include "tests/support/process_locks.h"
#include "tests/support/stock_tool.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool LogExists(const QString& path) { return QFile::exists(path + QStringLiteral("-wal")); }

QStringList CatalogueFilesLocked() { return FilesLocked({DatabasePath(), DatabasePath() + QStringLiteral("-shm")}); }

// Shows one of the program's own file dialogs (Qt's widget dialog, as the program shows it) on the
// catalogue's folder, which holds a folder `Muziek` beside the catalogue. Once the dialog has listed
// the folder, the stock tool opens and closes the file; then the dialog is cancelled.
void ShowWhileTheToolRuns(const std::function<void(dialogs::FileDialogService&)>& show)
{
    const QString folder = QFileInfo(DatabasePath()).absolutePath();
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("Muziek")));
    const QString started = QDir::currentPath();
    QDir::setCurrent(folder); // the program started from its folder
    bool listed = false;
    QTimer poll;
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        const auto* model = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
        // The model lists a folder's entries in one batch, every file's kind taken as it is added.
        if (model && model->index(folder + QStringLiteral("/Muziek")).isValid()) {
            listed = true;
            EXPECT_EQ(StockTool(DatabasePath(), "select count(*) from Artiesten"), "0");
        } else if (++ticks < 1000) {
            return;
        }
        poll.stop();
        if (dialog)
            dialog->reject();
    });
    poll.start(10);
    show(ProgramFileDialogs());
    QDir::setCurrent(started);
    EXPECT_TRUE(listed) << "the dialog did not list the folder";
}

} // namespace

// The tool opens and closes the file while the program has it open: the log stays, the program's
// next save is seen by the tool, and the file is sound once both are done.
TEST_F(CatalogueTest, AnotherProcessOpeningBesideTheProgramLeavesItsLogInPlace)
{
    struct Case {
        const char* what;
        std::function<void()> besideTheConnection; // what the program does after opening, before the tool runs
    };
    const Case cases[] = {
        {"the opening alone", [] {}},
        // The conversion reads an old catalogue through a read-only connection of its own, which
        // may be this very file.
        {"a read-only second connection opened and closed",
         [] {
             db::Connection old;
             old.Open(DatabasePath(), CatalogueTables(), db::Connection::Access::ReadOnly);
             old.Close();
         }},
        // Each of the program's file dialogs, with the arguments its callers give.
        {"the import's file dialog",
         [] {
             ShowWhileTheToolRuns([](dialogs::FileDialogService& files) {
                 files.OpenFile("Importeren bestand", {}, "Alle bestanden (*.* *)");
             });
         }},
        {"the MP3 collection's dialog for many files",
         [] {
             ShowWhileTheToolRuns([](dialogs::FileDialogService& files) {
                 files.OpenFiles(UIText("KiesMP3files"), QDir::currentPath(), "MP3 Files (*.mp3)");
             });
         }},
        {"the export's save dialog",
         [] { ShowWhileTheToolRuns([](dialogs::FileDialogService& files) { files.SaveFile({}, {}, {}); }); }},
        {"the folder dialog",
         [] {
             ShowWhileTheToolRuns([](dialogs::FileDialogService& files) {
                 files.ChooseFolder(UIText("MapSelecteren"), QDir::currentPath());
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        conn().Close();
        ASSERT_TRUE(CopyEmptyCatalogue(DatabasePath()));
        ASSERT_EQ(StockTool(DatabasePath(), "pragma journal_mode = wal"), "wal");
        ASSERT_EQ(OpenCatalogue(), OpenResult::Opened);
        const QStringList locked = CatalogueFilesLocked();
        EXPECT_EQ(locked.size(), 2);
        c.besideTheConnection();
        EXPECT_EQ(CatalogueFilesLocked(), locked) << "a lock was dropped";
        ASSERT_TRUE(LogExists(DatabasePath()));

        EXPECT_EQ(StockTool(DatabasePath(), "select count(*) from Artiesten"), "0");
        EXPECT_TRUE(LogExists(DatabasePath()));

        conn().BeginTrans();
        FindOrAddArtist(conn(), "Saved afterwards");
        conn().CommitTrans();
        EXPECT_EQ(StockTool(DatabasePath(), "select naam from Artiesten"), "Saved afterwards");

        CloseCatalogue(nullptr);
        EXPECT_EQ(StockTool(DatabasePath(), "pragma integrity_check"), "ok");
    }
}

// A save killed (SIGKILL) at any point leaves the file with all of it or none of it, in either
// journal mode; the next opening finds the file sound.
TEST_F(CatalogueTest, ASaveKilledAtAnyPointLeavesAllOrNothing)
{
    constexpr int kBatches = 40, kPerBatch = 250;
    enum class Expect { Nothing, Either, All };
    struct Point {
        const char* what;
        int batches;         // reports of written batches to wait for; kBatches + 1: the commit begun
        int thenMicroseconds; // then waited before the kill
        Expect expect;
    };
    const Point points[] = {
        {"after the first batch", 1, 0, Expect::Nothing},
        {"half way", kBatches / 2, 0, Expect::Nothing},
        {"as the commit begins", kBatches + 1, 0, Expect::Either},
        {"inside the commit", kBatches + 1, 300, Expect::Either},
        {"late in the commit", kBatches + 1, 3000, Expect::Either},
        {"after the commit", kBatches + 2, 0, Expect::All},
    };
    for (const char* mode : {"wal", "delete"}) {
        for (const Point& point : points) {
            SCOPED_TRACE(QStringLiteral("%1 mode, %2").arg(mode, point.what).toStdString());
            conn().Close();
            ASSERT_TRUE(CopyEmptyCatalogue(DatabasePath()));
            StockTool(DatabasePath(), QStringLiteral("pragma journal_mode = %1").arg(mode));
            int reports[2];
            ASSERT_EQ(::pipe(reports), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The program's save, in a process of its own; it reports each batch written, the
                // commit begun and the commit done.
                ::close(reports[0]);
                db::Connection program;
                program.Open(DatabasePath(), CatalogueTables());
                program.BeginTrans();
                for (int batch = 0; batch < kBatches; ++batch) {
                    const qint64 artist = FindOrAddArtist(program, QStringLiteral("Artist %1").arg(batch));
                    for (int i = 0; i < kPerBatch; ++i)
                        FindOrAddTrack(program, artist, QStringLiteral("Track %1 of a long save").arg(i), {}, {});
                    (void)!::write(reports[1], "b", 1);
                }
                // A kill meant to land before the commit does, however slowly the test goes on to it.
                if (point.expect == Expect::Nothing)
                    ::pause();
                (void)!::write(reports[1], "c", 1);
                program.CommitTrans();
                (void)!::write(reports[1], "d", 1);
                ::pause();
                ::_exit(0);
            }
            ::close(reports[1]);
            char report;
            for (int i = 0; i < point.batches; ++i)
                ASSERT_EQ(::read(reports[0], &report, 1), 1);
            if (point.thenMicroseconds > 0)
                ::usleep(useconds_t(point.thenMicroseconds));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ::close(reports[0]);

            ASSERT_EQ(OpenCatalogue(), OpenResult::Opened);
            const qint64 tracks = count("Tracks");
            const qint64 artists = count("Artiesten");
            CloseCatalogue(nullptr);
            EXPECT_EQ(StockTool(DatabasePath(), "pragma integrity_check"), "ok");
            EXPECT_TRUE((tracks == 0 && artists == 0) || (tracks == kBatches * kPerBatch && artists == kBatches))
                << tracks << " tracks, " << artists << " artists";
            if (point.expect == Expect::Nothing) {
                EXPECT_EQ(tracks, 0);
            } else if (point.expect == Expect::All) {
                EXPECT_EQ(tracks, kBatches * kPerBatch);
            }
        }
    }
    conn().Open(DatabasePath(), CatalogueTables());
}
