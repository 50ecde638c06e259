// Tables of contents: the CDDB disc id, the TOC text, and discs read through the drive layer.
#include "platform/cdaudio/cdaudio.h"
#include "platform/cddb/cddbcontrol.h"
#include "platform/cddb/cddberror.h"
#include "platform/cddb/toc.h"
#include "tests/cddb/fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
