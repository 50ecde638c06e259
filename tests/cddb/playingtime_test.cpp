// The playing time of an MP3 file as the lookup by file reads it: TagLib's reckoning on the file's
// audio alone, no tag parsed, whatever tags other tools put around it.
#include "platform/cddb/folderdisc.h"
#include "platform/cddb/playingtime.h"
#include "tests/cddb/fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <taglib/mpegfile.h>
#include <unistd.h>

using namespace cddb;

namespace {

QByteArray littleEndian(quint32 n) { return QByteArray(1, char(n)) + char(n >> 8) + char(n >> 16) + char(n >> 24); }

// An APE tag (version 2.0, a header and a footer) of `count` items of a one-byte value, each under
// a key of its own, as TagLib keeps one item a key.
QByteArray crowdedApeTag(int count)
{
    QByteArray items;
    items.reserve(qsizetype(count) * 15);
    for (int i = 0; i < count; ++i)
        items += littleEndian(1) + littleEndian(0) + 'K' + QByteArray::number(i, 36).rightJustified(4, '0') + '\0' + 'x';
    const auto block = [&](quint32 flags) {
        return QByteArray("APETAGEX") + littleEndian(2000) + littleEndian(quint32(items.size() + 32))
               + littleEndian(quint32(count)) + littleEndian(flags) + QByteArray(8, '\0');
    };
    return block(0xA0000000) + items + block(0x80000000);
}

// The file's playing time as the lookup reads it.
int playingTimeOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const int ms = fd < 0 ? -1 : PlayingTimeMs(fd);
    ::close(fd);
    return ms;
}

// As TagLib reads it when it reads the whole file, tags and all.
int taglibPlayingTime(const QString& path)
{
    const TagLib::MPEG::File file(QFile::encodeName(path).constData(), true, TagLib::AudioProperties::Average);
    return file.audioProperties() ? file.audioProperties()->lengthInMilliseconds() : -1;
}

// Runs a script of mutagen (another program's tag writer) on the file at `path`.
bool mutagen(const char* script, const QString& path)
{
    const QString prelude = QStringLiteral(R"(
from mutagen.id3 import ID3, TIT2, PRIV
from mutagen.apev2 import APEv2, APEBinaryValue
frames = bytes([0xFF, 0xFB, 0x90, 0x64]) + bytes(413)
)");
    return RunMutagen(prelude + QString::fromLatin1(script), path).has_value();
}

using PlayingTime = FilesTest;

} // namespace

// Tags as other tools write them, before the audio and after it, some holding bytes that look like
// MPEG frames (a picture of any kind may), and two shapes of tag other writers leave: the playing
// time is TagLib's own to the millisecond, the audio found where TagLib finds it between the tags.
TEST_F(PlayingTime, IsTagLibsOnTheAudioBetweenTheTags)
{
    struct Case {
        const char* name;
        QByteArray bytes;      // the file before mutagen's script
        const char* script;    // mutagen's changes; none for a file left as it is
    };
    const QByteArray audio = Mp3Frames(40);
    const QByteArray junk = QByteArray("left by another tool ").repeated(48).left(1000);
    // A tag byte by byte: a private frame holding three MPEG frames, of version 2.3, and of version
    // 2.4 whose header announces a footer the writer left out.
    const auto privateTag = [](char version, char flags) {
        const auto size = [&](quint32 n, bool synchsafe) {
            const int shift = synchsafe ? 7 : 8;
            const quint32 mask = synchsafe ? 0x7f : 0xff;
            return QByteArray(1, char((n >> 3 * shift) & mask)) + char((n >> 2 * shift) & mask)
                   + char((n >> shift) & mask) + char(n & mask);
        };
        const QByteArray body = QByteArray("o", 2) + Mp3Frames(3);
        const QByteArray frame = "PRIV" + size(quint32(body.size()), version == 4) + QByteArray(2, '\0') + body;
        return QByteArray("ID3", 3) + version + '\0' + flags + size(quint32(frame.size()), true) + frame;
    };
    // A first frame holding a Xing header, as encoders of a variable bit rate write it: 1,000
    // frames, which TagLib takes for the playing time.
    QByteArray xing = Mp3Frames(1);
    xing.replace(36, 16, "Xing" + QByteArray::fromHex("00000003" "000003E8" "00065CE8")); // flags, frames, bytes
    const Case cases[] = {
        {"no tag", audio, nullptr},
        {"a Xing header, ID3v2 and APE tags", xing + audio,
         "a = APEv2(); a['Title'] = 'y'; a.save(path)\n"
         "t = ID3(); t.add(PRIV(owner='o', data=frames * 3)); t.save(path, v2_version=3)"},
        {"an ID3v2.3 tag", audio, "t = ID3(); t.add(TIT2(encoding=1, text='x')); t.save(path, v2_version=3)"},
        {"an ID3v2.4 tag holding frames, an ID3v1 tag", audio,
         "t = ID3(); t.add(PRIV(owner='o', data=frames * 3)); t.save(path, v1=2, v2_version=4)"},
        {"an APE tag holding frames", audio,
         "a = APEv2(); a['Title'] = 'y'; a['Cover'] = APEBinaryValue(frames * 3); a.save(path)"},
        {"every tag, each holding frames", audio,
         "a = APEv2(); a['Cover'] = APEBinaryValue(frames * 3); a.save(path)\n"
         "t = ID3(); t.add(PRIV(owner='o', data=frames * 3)); t.save(path, v1=2, v2_version=4)"},
        {"an ID3v2 tag after other bytes", junk + privateTag('\x03', '\0') + audio, nullptr},
        {"a footer announced, none written", privateTag('\x04', '\x10') + audio, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QStringLiteral("track.mp3"), c.bytes);
        if (c.script) {
            if (!MutagenInstalled())
                continue;
            ASSERT_TRUE(mutagen(c.script, path));
        }
        const int ms = playingTimeOf(path);
        EXPECT_GT(ms, 0);
        EXPECT_EQ(ms, taglibPlayingTime(path));
    }
}

// TagLib builds an object of some hundred bytes for each item of an APE tag it parses: a neighbour
// of the chosen file with a million one-byte items (15 MB) took the lookup some 800 MB, a larger one
// ran out of memory inside TagLib. The lookup reads its playing time without the tag, as long as
// the same audio without one plays, and adds less than the tag's bytes, measured in a child process.
TEST_F(PlayingTime, ACrowdedApeTagBesideTheChosenFileCostsTheLookupNothing)
{
    const QByteArray crowded = crowdedApeTag(1000000);
    const QString chosen = WriteMp3(dir.filePath(QStringLiteral("01 chosen.mp3")), 200);
    write(QStringLiteral("02 crowded.mp3"), Mp3Frames(300) + crowded);
    WriteMp3(dir.filePath(QStringLiteral("03 last.mp3")), 100);
    QTemporaryDir elsewhere;
    const int bare = taglibPlayingTime(WriteMp3(elsewhere.filePath(QStringLiteral("bare.mp3")), 300));

    int results[2];
    ASSERT_EQ(::pipe(results), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto peakKb = [] {
            QFile status(QStringLiteral("/proc/self/status"));
            if (status.open(QIODevice::ReadOnly))
                for (const QByteArray& line : status.readAll().split('\n'))
                    if (line.startsWith("VmHWM:"))
                        return line.mid(6).trimmed().split(' ').first().toLong();
            return -1L;
        };
        QFile clear(QStringLiteral("/proc/self/clear_refs")); // the peak starts again from what is held
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        const long start = peakKb();
        long found[3] = {-1, 0, 0}; // the peak added, the tracks, the crowded file's frames
        try {
            const std::optional<FolderDisc> disc = FolderDiscOf(chosen);
            if (disc && disc->toc.offsets.size() == 3) {
                found[1] = 3;
                found[2] = disc->toc.offsets[2] - disc->toc.offsets[1];
            }
        } catch (...) {
        }
        found[0] = peakKb() - start;
        [[maybe_unused]] const ssize_t n = ::write(results[1], found, sizeof found);
        ::_exit(0);
    }
    ::close(results[1]); // so that the read ends if the child does without writing
    long found[3] = {-1, 0, 0};
    EXPECT_EQ(::read(results[0], found, sizeof found), ssize_t(sizeof found));
    ::waitpid(child, nullptr, 0);
    ::close(results[0]);
    const long tagKb = long(crowded.size() / 1024);
    EXPECT_GE(found[0], 0);
    EXPECT_LT(found[0], tagKb) << "the lookup added " << found[0] << " kB beside a tag of " << tagKb << " kB";
    EXPECT_EQ(found[1], 3) << "a disc of the three files";
    EXPECT_EQ(found[2], std::lround(bare * 75.0 / 1000.0)) << "the crowded file plays as long as its audio";
}
