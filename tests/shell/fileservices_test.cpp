#include "platform/db/connection.h"
#include "shell/fileservices.h"
#include "shell/uitext.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/message_recorder.h"
#include "tests/support/preloaded_child.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class FileServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Messages().shown.clear();
        FileDialogAnswers().answers.clear();
    }
    QString path(const QString& relative) const { return dir.path() + '/' + relative; }
    void write(const QString& relative, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile f(path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& relative) const
    {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every line of a file, read the way the import reads it.
    QStringList lines(const QString& relative) const
    {
        int n = 0;
        QStringList result;
        if (!OpenFileForInput(path(relative), &n))
            return {"<not opened>"};
        while (!EndOfFile(n))
            result << ReadTextLine(n);
        CloseFile(n);
        return result;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(FileServices, ScanFolderListsFilesBeforeSubfoldersAndSkipsWhatItMust)
{
    for (const char* f : {"b.mp3", "A.MP3", "notes.txt", "sub/c.mp3", "sub/deeper/d.mp3", "sub/x.mp3.txt",
                          "folder.mp3/e.mp3", "Processed 2001/skipped.mp3", "processed/kept.mp3",
                          "SYSTEM FILES/hidden.mp3", "zz/.dot.mp3"})
        write(f, "x");
    // A link back up the tree, a link to a file and a link to nothing.
    ASSERT_TRUE(QFile::link(dir.path(), path("sub/loop")));
    ASSERT_TRUE(QFile::link(path("b.mp3"), path("zz/linked.mp3")));
    ASSERT_TRUE(QFile::link(path("gone.mp3"), path("zz/broken.mp3")));

    const QString root = dir.path();
    const QStringList expected = {
        root + "/A.MP3",
        root + "/b.mp3",
        root + "/folder.mp3/e.mp3", // a folder named like a file is searched, not listed
        root + "/processed/kept.mp3",
        root + "/sub/c.mp3",
        root + "/sub/deeper/d.mp3",
        root + "/zz/.dot.mp3",
        root + "/zz/linked.mp3",
    };
    EXPECT_EQ(ScanFolder(root, "*.mp3"), expected);
    EXPECT_EQ(ScanFolder(root + "/", "*.mp3"), expected);
    // From below, the link up the tree leads to folders not yet searched, once each.
    EXPECT_EQ(ScanFolder(root + "/sub", "*.MP3"),
              QStringList({root + "/sub/c.mp3", root + "/sub/deeper/d.mp3", root + "/sub/loop/A.MP3",
                           root + "/sub/loop/b.mp3", root + "/sub/loop/folder.mp3/e.mp3",
                           root + "/sub/loop/processed/kept.mp3", root + "/sub/loop/zz/.dot.mp3",
                           root + "/sub/loop/zz/linked.mp3"}));
    EXPECT_TRUE(ScanFolder(root + "/missing", "*.mp3").isEmpty());
    EXPECT_TRUE(ScanFolder(root + "/SYSTEM FILES", "*.mp3").isEmpty());
    EXPECT_TRUE(Messages().shown.isEmpty());
}

// A FIFO or a device of a matching name would block or never end the reading of the files listed.
// A name that is not valid UTF-8 cannot be listed; the caller gets it to name.
TEST_F(FileServices, ScanFolderTakesOnlyRegularFilesAndReturnsTheNamesItCannotTake)
{
    write("ok.mp3", "x");
    write("sub/other.MP3", "x");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.mp3")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.mp3")));
    ASSERT_TRUE(QFile::link(path("ok.mp3"), path("sub/linked.mp3")));
    const QByteArray root = QFile::encodeName(dir.path());
    for (const QByteArray& name : {root + "/bad\xff.mp3", root + "/sub/bad\xe9.txt"})
        ::close(::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    ASSERT_EQ(::mkdir(root + "/folder\xfe", 0700), 0);
    ::close(::open(root + "/folder\xfe/in.mp3", O_CREAT | O_WRONLY | O_CLOEXEC, 0600));

    QStringList notText{"left from before"};
    EXPECT_EQ(ScanFolder(dir.path(), "*.mp3", &notText),
              QStringList({path("ok.mp3"), path("sub/linked.mp3"), path("sub/other.MP3")}));
    EXPECT_EQ(notText, QStringList({path("bad\uFFFD.mp3"), path("folder\uFFFD")}));
    EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(FileServices, ReadTextLineEndsLinesAtCrLfLfOrCrAndDecodesEveryEncoding)
{
    const auto utf16 = [](QStringEncoder::Encoding encoding, const QString& text) {
        return QByteArray(QStringEncoder(encoding, QStringEncoder::Flag::WriteBom).encode(text));
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList expected;
    };
    const Case cases[] = {
        {"crlf", "one\r\ntwo\r\n", {"one", "two"}},
        {"lf", "one\nt\xC3\xA9o\n", {"one", "t\u00E9o"}},
        {"cr", "one\rtwo", {"one", "two"}},
        {"mixed, empty lines kept", "a\r\n\nb\r\r\n", {"a", "", "b", ""}},
        {"no end on the last line", "a\r\nlast", {"a", "last"}},
        {"utf-8 with byte order mark", "\xEF\xBB\xBF" "Caf\xC3\xA9 \xE2\x82\xAC\r\n", {"Caf\u00E9 \u20AC"}},
        {"windows-1252", "Caf\xE9 \x80 \x93quoted\x94 \x8A\x9F\r\nna\xEFve\r\n",
         {"Caf\u00E9 \u20AC \u201Cquoted\u201D \u0160\u0178", "na\u00EFve"}},
        {"each line its own encoding", "Bj\xC3\xB6rk\r\nCaf\xE9\r\n\xE2\x82\xAC", {"Bj\u00F6rk", "Caf\u00E9", "\u20AC"}},
        {"utf-16 little-endian", utf16(QStringEncoder::Utf16LE, "Bj\u00F6rk \u03A9\r\n1\n"), {"Bj\u00F6rk \u03A9", "1"}},
        {"utf-16 big-endian", utf16(QStringEncoder::Utf16BE, "Bj\u00F6rk \u03A9\r\n1\n"), {"Bj\u00F6rk \u03A9", "1"}},
        {"nul bytes left out", QByteArray("Bj\0\xC3\xB6rk\r\n\0\r\nCaf\xE9\0", 17), {"Bj\u00F6rk", "", "Caf\u00E9"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        write("in.txt", c.bytes);
        EXPECT_EQ(lines("in.txt"), c.expected) << c.name;
    }
    EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(FileServices, ReadingPastTheEndOrFromAClosedNumberIsReported)
{
    write("in.txt", "only\r\n");
    int n = 0;
    ASSERT_TRUE(OpenFileForInput(path("in.txt"), &n));
    EXPECT_EQ(ReadTextLine(n), "only");
    EXPECT_TRUE(EndOfFile(n));
    EXPECT_EQ(ReadTextLine(n), "");
    EXPECT_TRUE(CloseFile(n));
    EXPECT_EQ(ReadTextLine(n), "");
    EXPECT_TRUE(CloseFile(n));
    ASSERT_EQ(Messages().shown.size(), 2);
    EXPECT_EQ(Messages().shown[0].text, "62 : Input past end of file");
    EXPECT_EQ(Messages().shown[1].text, "52 : Bad file name or number");
    for (const dialogs::Message& m : Messages().shown) {
        EXPECT_EQ(m.title, "File Error");
        EXPECT_EQ(m.icon, dialogs::Icon::Critical);
    }
}

TEST_F(FileServices, OpenFailuresAreReportedWithTheProgramsTitle)
{
    struct Case {
        bool input;
        QString file;
        QString text;
    };
    // A catalogue a connection has open, under another name too, and the files the engine keeps
    // beside it, made yet or not: reading one would drop the connection's locks, writing one would
    // destroy the catalogue or the changes in its log.
    ASSERT_TRUE(CopyEmptyCatalogue(path("catalogue.qvl")));
    ASSERT_TRUE(QFile::link(path("catalogue.qvl"), path("catalogue.txt")));
    db::Connection catalogue;
    catalogue.Open(path("catalogue.qvl"));
    catalogue.Execute("pragma journal_mode = wal");
    catalogue.Execute("insert into Artiesten (id, naam) values (1, 'In the log')");
    const QByteArray catalogueBytes = read("catalogue.qvl");
    const qint64 logSize = QFileInfo(path("catalogue.qvl-wal")).size();
    ASSERT_GT(logSize, 0);
    const Case cases[] = {
        {true, path("catalogue.qvl"), "70 : Permission denied"},
        {false, path("catalogue.txt"), "70 : Permission denied"},
        {false, path("catalogue.qvl-wal"), "70 : Permission denied"},
        {false, path("catalogue.qvl-shm"), "70 : Permission denied"},
        {false, path("catalogue.qvl-journal"), "70 : Permission denied"},
        {true, path("catalogue.qvl-wal"), "70 : Permission denied"},
        {true, path("missing.txt"), "53 : File not found"},
        {true, path("nofolder/in.txt"), "76 : Path not found"},
        {true, dir.path(), "75 : Path/File access error"},
        {true, "", "75 : Path/File access error"},
        {false, path("nofolder/out.txt"), "76 : Path not found"},
        {false, dir.path(), "75 : Path/File access error"},
    };
    for (const Case& c : cases) {
        Messages().shown.clear();
        int n = -1;
        EXPECT_FALSE(c.input ? OpenFileForInput(c.file, &n) : OpenFileForOutput(c.file, &n)) << qPrintable(c.file);
        EXPECT_EQ(n, 0);
        ASSERT_EQ(Messages().shown.size(), 1);
        EXPECT_EQ(Messages().shown[0].text, c.text);
        EXPECT_EQ(Messages().shown[0].title, "");
        EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
    }
    EXPECT_EQ(read("catalogue.qvl"), catalogueBytes);
    EXPECT_EQ(QFileInfo(path("catalogue.qvl-wal")).size(), logSize);
    EXPECT_FALSE(QFile::exists(path("catalogue.qvl-journal")));
    EXPECT_EQ(catalogue.Scalar("select naam from Artiesten").toString(), "In the log");
}

// A FIFO would block the open, /dev/zero would be read until memory runs out: neither is read,
// and neither is a file larger than the reader holds. Each is named; a link to a file is read.
TEST_F(FileServices, OnlyRegularFilesOfABoundedSizeAreReadForInput)
{
    SetLanguageCode(LanguageEnglish);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.txt")));
    QFile huge(path("huge.txt"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(257) * 1024 * 1024)); // sparse
    huge.close();
    write("real.txt", "line\r\n");
    ASSERT_TRUE(QFile::link(path("real.txt"), path("link.txt")));

    const QString notRegular = "'%1' is not a regular file (but a device or a pipe, for instance), so it is not read.";
    const QString tooLarge = "'%1' is larger than 256 MB, so it is not read.\rSplit the file into smaller parts.";
    const std::pair<QString, QString> cases[] = {
        {path("pipe.txt"), notRegular.arg(path("pipe.txt"))},
        {path("zero.txt"), notRegular.arg(path("zero.txt"))},
        {path("huge.txt"), tooLarge.arg(path("huge.txt"))},
    };
    for (const auto& [file, text] : cases) {
        Messages().shown.clear();
        int n = -1;
        EXPECT_FALSE(OpenFileForInput(file, &n)) << qPrintable(file);
        EXPECT_EQ(n, 0);
        ASSERT_EQ(Messages().shown.size(), 1);
        EXPECT_EQ(Messages().shown[0].text, text);
        EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
    }
    Messages().shown.clear();
    EXPECT_EQ(lines("link.txt"), QStringList{"line"});
    EXPECT_TRUE(Messages().shown.isEmpty());
}

// Reading a file memory cannot hold ended in "Error at line 0: Invalid file format". A second
// process with little memory to spare reads a file of 200 MB.
TEST_F(FileServices, AFileMemoryCannotHoldIsNamed)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than any limit leaves";
#endif
    SetLanguageCode(LanguageEnglish);
    QFile big(path("big.txt"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(200) * 1024 * 1024)); // sparse
    big.close();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The bytes fit in what is left; the decoded text does not.
        QFile statm("/proc/self/statm");
        const qint64 pages = statm.open(QIODevice::ReadOnly) ? statm.readAll().split(' ').value(0).toLongLong() : 0;
        const rlim_t limit = rlim_t(pages * ::sysconf(_SC_PAGESIZE) + qint64(300) * 1024 * 1024);
        const rlimit address{limit, limit};
        int n = 0;
        const bool opened = pages > 0 && ::setrlimit(RLIMIT_AS, &address) == 0 && OpenFileForInput(path("big.txt"), &n);
        const bool told = Messages().shown.size() == 1
                          && Messages().shown[0].text == "There is not enough memory to read '" + path("big.txt")
                                                             + "'.\rClose other programs or split the file into smaller parts.";
        ::_exit(!opened && told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST_F(FileServices, WriteTextLineWritesUtf8WithCrLfIntoAnEmptiedFile)
{
    write("out.txt", "old content that must go\r\n");
    int out = 0, in = 0;
    ASSERT_TRUE(OpenFileForOutput(path("out.txt"), &out));
    write("in.txt", "x");
    ASSERT_TRUE(OpenFileForInput(path("in.txt"), &in));
    EXPECT_NE(in, out); // each open file has its own number
    EXPECT_TRUE(WriteTextLine(out, "\"Abc\",\"1999\""));
    EXPECT_TRUE(WriteTextLine(out, QString::fromUtf8("\xC3\x89\xC3\xA9n \xE2\x82\xAC")));
    EXPECT_TRUE(WriteTextLine(out, ""));
    EXPECT_EQ(read("out.txt"), QByteArray("\"Abc\",\"1999\"\r\n\xC3\x89\xC3\xA9n \xE2\x82\xAC\r\n\r\n"));
    EXPECT_FALSE(WriteTextLine(in, "not into an input file"));
    CloseFile(out);
    CloseFile(in);
    EXPECT_FALSE(WriteTextLine(out, "closed"));
    ASSERT_EQ(Messages().shown.size(), 2);
    EXPECT_EQ(Messages().shown[0].text, "54 : Bad file mode");
    EXPECT_EQ(Messages().shown[1].text, "52 : Bad file name or number");
    EXPECT_EQ(Messages().shown[1].title, "File Error");
}

TEST_F(FileServices, ExistenceTests)
{
    write("folder/song.mp3", "x");
    write("folder/0[1]-a*b?.mp3", "x");
    const QString folder = path("folder");
    QFile::link(folder + "/nowhere", folder + "/dangling");
    QFile::link(folder + "/song.mp3", folder + "/linked");
    struct Case {
        QString path;
        bool file;
        bool folder;
    };
    const Case cases[] = {
        {"", false, false},
        {"   ", false, false},
        {folder, true, true},
        {folder + "/", true, true},
        {"  " + folder + "/ ", false, true},
        {folder + "/song.mp3", true, false},
        // Wildcard letters are letters of the name: only that very name is found.
        {folder + "/*.MP3", false, false},
        {folder + "/s?ng.mp3", false, false},
        {folder + "/*", false, false},
        {folder + "/0[1]-a*b?.mp3", true, false},
        {folder + "/01-aXb?.mp3", false, false},
        {folder + "/0[1]-a*b*", false, false},
        {folder + "/linked", true, false},
        {folder + "/dangling", false, false}, // a link that leads nowhere leads to no file
        {folder + "/missing", false, false},
        {"/", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(c.path), c.file) << "FileExists " << qPrintable(c.path);
        EXPECT_EQ(FolderExists(c.path), c.folder) << "FolderExists " << qPrintable(c.path);
    }
    // What a move would replace: the link itself.
    EXPECT_TRUE(EntryExists(folder + "/dangling"));
    EXPECT_TRUE(EntryExists(folder + "/song.mp3"));
    EXPECT_FALSE(EntryExists(folder + "/missing"));
    EXPECT_FALSE(EntryExists(""));
}

TEST_F(FileServices, MoveFileAnswersTrueWhenMovedAndSaysWhyItFailed)
{
    write("old.mp3", "new content");
    write("taken.mp3", "old content");
    MoveFailure why{};
    // An existing target is kept unless the caller says to replace it.
    EXPECT_FALSE(MoveFile(path("old.mp3"), path("taken.mp3")));
    EXPECT_FALSE(MoveFile(path("old.mp3"), path("taken.mp3"), ExistingTarget::Keep, &why));
    EXPECT_EQ(why, MoveFailure::NameTaken);
    EXPECT_EQ(read("old.mp3"), "new content");
    EXPECT_EQ(read("taken.mp3"), "old content");
    EXPECT_TRUE(MoveFile(path("old.mp3"), path("taken.mp3"), ExistingTarget::Replace));
    EXPECT_FALSE(QFile::exists(path("old.mp3")));
    EXPECT_EQ(read("taken.mp3"), "new content");
    // A free name is taken either way.
    EXPECT_TRUE(MoveFile(path("taken.mp3"), path("free.mp3")));
    EXPECT_TRUE(MoveFile(path("free.mp3"), path("taken.mp3"), ExistingTarget::Replace));

    struct Case {
        QString source, target;
        MoveFailure why;
    };
    QDir().mkpath(path("adir"));
    const Case cases[] = {
        {path("gone.mp3"), path("free.mp3"), MoveFailure::Other},
        {path("taken.mp3"), path("nofolder/x.mp3"), MoveFailure::Other},
        {path("taken.mp3"), path("adir"), MoveFailure::NameTaken},
        {path("taken.mp3"), path(QString(300, u'n') + ".mp3"), MoveFailure::NameTooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        why = MoveFailure::NameTaken == c.why ? MoveFailure::Other : MoveFailure::NameTaken;
        EXPECT_FALSE(MoveFile(c.source, c.target, ExistingTarget::Keep, &why));
        EXPECT_EQ(why, c.why);
    }
    EXPECT_EQ(read("taken.mp3"), "new content");
    EXPECT_TRUE(QFileInfo(path("adir")).isDir());
    EXPECT_TRUE(Messages().shown.isEmpty());
}

// Where the file system refuses both a rename that keeps the target and hard links (FUSE mounts
// such as exfat-fuse or sshfs), a free name is still taken and a taken one still kept. The moves
// run in a child process into which a library that refuses both is preloaded.
TEST_F(FileServices, MovesWhereTheFileSystemRefusesLinks)
{
    if (RanInPreloadedChild(LINK_REFUSING_FS))
        return;
    write("a.mp3", "a");
    write("taken.mp3", "kept");
    ASSERT_NE(::link(QFile::encodeName(path("a.mp3")).constData(), QFile::encodeName(path("b.mp3")).constData()), 0)
        << "links are refused here";
    MoveFailure why{};
    EXPECT_TRUE(MoveFile(path("a.mp3"), path("free.mp3"), ExistingTarget::Keep, &why));
    EXPECT_EQ(read("free.mp3"), "a");
    EXPECT_FALSE(MoveFile(path("free.mp3"), path("taken.mp3"), ExistingTarget::Keep, &why));
    EXPECT_EQ(why, MoveFailure::NameTaken);
    EXPECT_EQ(read("free.mp3"), "a");
    EXPECT_EQ(read("taken.mp3"), "kept");
    EXPECT_FALSE(MoveFile(path("free.mp3"), path(QString(300, u'n') + ".mp3"), ExistingTarget::Keep, &why));
    EXPECT_EQ(why, MoveFailure::NameTooLong);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"free.mp3", "taken.mp3"}));
}

// There, another program creating a file under the new name while the move runs (just before its
// rename) either finds the name taken or keeps its file: the move never replaces it.
TEST_F(FileServices, AMoveWhereLinksAreRefusedNeverReplacesANameMadeMeanwhile)
{
    if (RanInPreloadedChild(LINK_REFUSING_FS))
        return;
    write("a.mp3", "a");
    qputenv("SONGVAULT_NAME_WANTED_TOO", QFile::encodeName(path("b.mp3")));
    MoveFailure why{};
    const bool moved = MoveFile(path("a.mp3"), path("b.mp3"), ExistingTarget::Keep, &why);
    qunsetenv("SONGVAULT_NAME_WANTED_TOO");
    ASSERT_TRUE(moved) << "the name was free when the move began";
    EXPECT_EQ(read("b.mp3"), "a");
    EXPECT_EQ(read("b.mp3.elsewhere"), "theirs") << "the other program found the name taken";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"b.mp3", "b.mp3.elsewhere"}));
}

TEST_F(FileServices, BrowseForFolderGoesThroughTheDialogService)
{
    FileDialogAnswers().answers = {dir.path() + "/music/", "/", ""};
    FileDialogAnswers().asked = 0;
    EXPECT_EQ(BrowseForFolder("Find folder", dir.path()), dir.path() + "/music");
    EXPECT_EQ(BrowseForFolder("Find folder", dir.path()), "/");
    EXPECT_EQ(BrowseForFolder("Find folder", dir.path()), ""); // cancelled
    EXPECT_EQ(FileDialogAnswers().asked, 3);
}
