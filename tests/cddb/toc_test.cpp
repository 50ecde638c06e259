// Tables of contents: the CDDB disc id, the TOC text, and discs read through the drive layer.
#include "platform/cdaudio/cdaudio.h"
#include "platform/cddb/cddbcontrol.h"
#include "platform/cddb/cddberror.h"
#include "platform/cddb/toc.h"
#include "shell/cataloguefile.h"
#include "tests/cddb/fixtures.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/log_kept.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace cddb;

TEST(DiscId, KnownVectors)
{
    struct Case {
        QList<int> offsets;
        int leadOut;
        const char* id;
    };
    const Case cases[] = {
        {{150, 11563, 25174, 45863}, 55370, "1f02e004"},
        {{150, 21834, 43363, 63436, 89772, 115596, 138570, 167224, 190210}, 2819 * 75, "820b0109"},
        {{150, 375, 675}, 1050, "10000c03"},
    };
    for (const Case& c : cases) {
        const Toc toc{c.offsets, c.leadOut};
        EXPECT_EQ(DiscId(toc), QLatin1String(c.id));
        EXPECT_EQ(ParseToc(TocText(toc)).offsets, c.offsets);
    }
}

TEST(TocText, TextsNoDiscCanHaveAreRefused)
{
    for (const char* text : {"", "150", "150 abc 300", "150 100 300", "150 300 300", "-5 150 300",
                             "150 11563 999999999", "150 1e3 2000"}) {
        try {
            ParseToc(QString::fromLatin1(text));
            ADD_FAILURE() << "accepted: " << text;
        } catch (const CddbError& e) {
            EXPECT_EQ(e.number(), InvalidTocError) << text;
        }
    }
    QString hundredTracks;
    for (int i = 0; i <= 100; ++i)
        hundredTracks += QString::number(150 + i * 100) + u' ';
    EXPECT_THROW(ParseToc(hundredTracks), CddbError);
}

class DriveTest : public ::testing::Test {
protected:
    void TearDown() override { qunsetenv("SONGVAULT_CD_DEVICES"); }
    QTemporaryDir dir;
};

TEST_F(DriveTest, CueImageReadsAsDiscWithTocAndDiscId)
{
    const QString cue = WriteCueImage(dir.path(), {3, 4, 5});
    qputenv("SONGVAULT_CD_DEVICES", ("/no/such/drive:" + cue).toUtf8());
    const QStringList drives = cdaudio::Drives();
    ASSERT_TRUE(drives.contains(cue));
    ASSERT_TRUE(drives.contains(QStringLiteral("/no/such/drive")));

    const int device = cdaudio::OpenDevice(cue);
    ASSERT_GT(device, 0);
    EXPECT_EQ(cdaudio::TrackCount(device), 3);
    CDDBControl control;
    const QString toc = control.GetDiscToc(device);
    cdaudio::CloseDevice(device);
    EXPECT_EQ(toc, QStringLiteral("150 375 675 1050"));
    EXPECT_EQ(DiscId(ParseToc(toc)), QStringLiteral("10000c03"));
    EXPECT_EQ(control.GetDiscToc(device), QString()) << "a closed device has no table";
}

TEST_F(DriveTest, DrivesWithoutAudioDiscGiveNoTracksAndNoToc)
{
    QFile text(dir.filePath(QStringLiteral("notes.cue")));
    text.open(QIODevice::WriteOnly);
    text.write("this is no cue sheet\n");
    text.close();
    const QString missingBin = dir.filePath(QStringLiteral("missing.cue"));
    QFile cue(missingBin);
    cue.open(QIODevice::WriteOnly);
    cue.write("FILE \"gone.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    cue.close();

    CDDBControl control;
    for (const QString& drive : {QStringLiteral("/no/such/drive"), QStringLiteral("0"), QString(), text.fileName(),
                                 missingBin, QStringLiteral("/dev/null")}) {
        const int device = cdaudio::OpenDevice(drive); // must not end the process, whatever libcdio says
        EXPECT_EQ(cdaudio::TrackCount(device), 0) << qPrintable(drive);
        EXPECT_EQ(control.GetDiscToc(device), QString()) << qPrintable(drive);
        cdaudio::CloseDevice(device);
    }
}

namespace {

// A sheet `name`.cue of `tracks` tracks of a second each in `name`.bin (written beside it), which
// also names `files` files (`name`-0.bin, `name`-1.bin, ..., made empty beside it): the first file
// holds the first track, each further file one more, and files beyond the tracks hold none. The
// tracks are numbered from `first` on.
QString writeSheet(const QString& folder, const QString& name, int files, int tracks, int first = 1)
{
    QByteArray sheet;
    for (int i = 0; i < std::max(files, tracks); ++i) {
        if (i < files) {
            const QByteArray file = name.toLatin1() + '-' + QByteArray::number(i) + ".bin";
            sheet += "FILE \"" + file + "\" BINARY\n";
            QFile(QDir(folder).filePath(QString::fromLatin1(file))).open(QIODevice::WriteOnly);
        }
        if (i < tracks)
            sheet += QStringLiteral("  TRACK %1 AUDIO\n    INDEX 01 %2:%3:00\n")
                         .arg(i + first, 2, 10, QLatin1Char('0'))
                         .arg(i / 60, 2, 10, QLatin1Char('0'))
                         .arg(i % 60, 2, 10, QLatin1Char('0'))
                         .toLatin1();
    }
    QFile bin(QDir(folder).filePath(name + QStringLiteral(".bin")));
    bin.open(QIODevice::WriteOnly);
    bin.resize(qint64(tracks + 2) * 75 * 2352);
    QFile cue(QDir(folder).filePath(name + QStringLiteral(".cue")));
    cue.open(QIODevice::WriteOnly);
    cue.write(sheet);
    return cue.fileName();
}

void makeFifo(const QString& path)
{
    QFile::remove(path);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

} // namespace

// A disc image is checked before libcdio reads any of it: libcdio writes past its tables for a
// sheet of more tracks or files than a disc has, and waits for good on a pipe. Each refused
// image says which file is at fault and why.
TEST_F(DriveTest, DiscImagesAreCheckedBeforeLibcdioReadsThem)
{
    using cdaudio::ImageFault;
    const QDir folder(dir.path());
    const QString good = WriteCueImage(dir.path(), {3, 4, 5});
    // A sheet of three tracks, one of them numbered otherwise.
    const auto renumbered = [&](const QString& name, const QByteArray& from, const QByteArray& to) {
        const QString sheet = writeSheet(dir.path(), name, 1, 3);
        QFile file(sheet);
        file.open(QIODevice::ReadOnly);
        const QByteArray text = file.readAll().replace(from, to);
        file.close();
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
        return sheet;
    };
    struct Case {
        const char* name;
        std::function<QString()> make; // the drive entry
        int tracks;                     // when read
        ImageFault fault = ImageFault::None;
        QString faultyFile = {};        // relative to the folder
    };
    const QList<Case> cases = {
        {"99 tracks in 99 files", [&] { return writeSheet(dir.path(), "fine", 99, 99); }, 99},
        {"the BIN file of a sheet", [&] { return folder.filePath("disc.bin"); }, 3},
        {"101 files of a track each", [&] { return writeSheet(dir.path(), "crash", 101, 101); }, 0,
         ImageFault::TooManyTracks, "crash.cue"},
        {"101 files, 99 tracks", [&] { return writeSheet(dir.path(), "files", 101, 99); }, 0,
         ImageFault::TooManyFiles, "files.cue"},
        {"100 tracks", [&] { return writeSheet(dir.path(), "tracks", 1, 100); }, 0, ImageFault::TooManyTracks,
         "tracks.cue"},
        {"a track hidden behind a long line",
         [&] {
             const QString sheet = writeSheet(dir.path(), "long", 1, 99);
             QFile file(sheet);
             file.open(QIODevice::Append);
             file.write("REM " + QByteArray(4091, 'x') + "TRACK 100 AUDIO\n");
             return sheet;
         },
         0, ImageFault::NotCueSheet, "long.cue"},
        {"a sheet beyond a megabyte",
         [&] {
             const QString sheet = writeSheet(dir.path(), "large", 1, 3);
             QFile file(sheet);
             file.open(QIODevice::Append);
             for (int i = 0; i < 20000; ++i)
                 file.write("REM " + QByteArray(60, 'x') + '\n');
             return sheet;
         },
         0, ImageFault::TooLarge, "large.cue"},
        {"a pipe as the sheet", [&] { makeFifo(folder.filePath("pipe.cue")); return folder.filePath("pipe.cue"); }, 0,
         ImageFault::NotRegular, "pipe.cue"},
        {"a pipe as its BIN file",
         [&] {
             const QString sheet = writeSheet(dir.path(), "pipebin", 1, 3);
             makeFifo(folder.filePath("pipebin.bin"));
             return sheet;
         },
         0, ImageFault::NotRegular, "pipebin.bin"},
        {"a pipe named by the sheet",
         [&] {
             const QString sheet = writeSheet(dir.path(), "named", 2, 3);
             makeFifo(folder.filePath("named-1.bin"));
             return sheet;
         },
         0, ImageFault::NotRegular, "named-1.bin"},
        {"a named file missing",
         [&] {
             const QString sheet = writeSheet(dir.path(), "gone", 1, 3);
             QFile::remove(folder.filePath("gone-0.bin"));
             return sheet;
         },
         0, ImageFault::Missing, "gone-0.bin"},
        {"a cdrdao table", [&] { QFile::copy(good, folder.filePath("disc.toc")); return folder.filePath("disc.toc"); },
         0, ImageFault::NotCueSheet, "disc.toc"},
        {"a folder", [&] { folder.mkpath("cd.cue"); return folder.filePath("cd.cue"); }, 0, ImageFault::NotRegular,
         "cd.cue"},
        // libcdio places a track by its number less the first one's, counting on 1 as the first:
        // any other numbering writes outside its table.
        {"the first track 2", [&] { return writeSheet(dir.path(), "two", 1, 3, 2); }, 0, ImageFault::TrackNumbers,
         "two.cue"},
        {"the first track 70", [&] { return writeSheet(dir.path(), "seventy", 30, 30, 70); }, 0,
         ImageFault::TrackNumbers, "seventy.cue"},
        {"a lone track 99", [&] { return writeSheet(dir.path(), "last", 1, 1, 99); }, 0, ImageFault::TrackNumbers,
         "last.cue"},
        {"a track left out", [&] { return renumbered("gap", "TRACK 03", "TRACK 04"); }, 0, ImageFault::TrackNumbers,
         "gap.cue"},
        {"a track twice", [&] { return renumbered("twice", "TRACK 03", "TRACK 02"); }, 0, ImageFault::TrackNumbers,
         "twice.cue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString drive = c.make();
        cdaudio::ImageCheck refused;
        refused.fault = ImageFault::Missing;
        const int device = cdaudio::OpenDevice(drive, &refused);
        EXPECT_EQ(cdaudio::TrackCount(device), c.tracks);
        cdaudio::CloseDevice(device);
        EXPECT_EQ(refused.fault, c.fault);
        if (c.fault != ImageFault::None) {
            EXPECT_EQ(refused.file.toStdString(), folder.filePath(c.faultyFile).toStdString());
        }
    }
    // A hundredth file passes too (a sheet may keep audio hidden before the first track in a file
    // of its own). libcdio reads such a sheet, but keeps one file name for good, so here it is
    // only checked.
    const cdaudio::ImageCheck hidden = cdaudio::CheckDiscImage(writeSheet(dir.path(), "hidden", 100, 99));
    EXPECT_EQ(hidden.fault, ImageFault::None);
    EXPECT_EQ(hidden.sheet.toStdString(), folder.filePath("hidden.cue").toStdString());
}

// libcdio opens the sheet and every file it reads by a descriptor of its own: the open catalogue's
// files, under any name, are refused before it sees them, as the sheet's other faults are.
TEST_F(DriveTest, TheOpenCataloguesFilesAreNoDiscImage)
{
    using cdaudio::ImageFault;
    const QDir folder(dir.path());
    const QString catalogue = folder.filePath("Dovovor4.qvl");
    ASSERT_TRUE(CopyEmptyCatalogue(catalogue));
    db::Connection connection;
    connection.Open(catalogue, CatalogueTables());
    LogKeptCheck check(connection);
    const QString index = catalogue + "-shm";
    const QString hardLink = folder.filePath("hard.bin");
    ASSERT_EQ(::link(QFile::encodeName(catalogue).constData(), QFile::encodeName(hardLink).constData()), 0);
    const struct {
        const char* name;
        std::function<QString()> make; // the drive entry
        QString faultyFile;
    } cases[] = {
        {"the log's index as the sheet",
         [&] {
             QFile::link(index, folder.filePath("index.cue"));
             return folder.filePath("index.cue");
         },
         folder.filePath("index.cue")},
        {"the catalogue named by the sheet",
         [&] {
             const QString sheet = writeSheet(dir.path(), "named", 1, 3);
             QFile file(sheet);
             file.open(QIODevice::Append);
             file.write("FILE \"hard.bin\" BINARY\n");
             return sheet;
         },
         hardLink},
        {"the log's index as the BIN file",
         [&] {
             const QString sheet = writeSheet(dir.path(), "image", 1, 3);
             QFile::remove(folder.filePath("image.bin"));
             QFile::link("./Dovovor4.qvl-shm", folder.filePath("image.bin"));
             return sheet;
         },
         folder.filePath("image.bin")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cdaudio::ImageCheck refused;
        const int device = cdaudio::OpenDevice(c.make(), &refused);
        cdaudio::CloseDevice(device);
        EXPECT_EQ(device, 0);
        EXPECT_EQ(refused.fault, ImageFault::Catalogue);
        EXPECT_EQ(refused.file.toStdString(), c.faultyFile.toStdString());
    }
    check.ExpectLogKept();
}

