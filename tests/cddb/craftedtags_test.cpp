// Files made to harm a tag reader: frames nested without end, frames that inflate to gigabytes,
// millions of tiny frames, entries named like MP3 files that are no files at all; and tags using
// the flags other writers set (a footer, grouped and compressed frames), hand-built byte by byte.
#include "platform/cddb/cddberror.h"
#include "platform/cddb/folderdisc.h"
#include "platform/tags/framefactory.h"
#include "platform/tags/id3tagobject.h"
#include "platform/tags/id3v2frames.h"
#include "platform/tags/taglibtext.h"
#include "tests/cddb/fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <new>
#include <random>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <taglib/eventtimingcodesframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>
#include <unistd.h>

using namespace cddb;

namespace {

// A frame of a version 2.2 tag.
QByteArray frame22(const char* id, const QByteArray& body)
{
    const quint32 size = quint32(body.size());
    return QByteArray(id, 3) + char(size >> 16) + char(size >> 8) + char(size) + body;
}

QByteArray tag(int version, const QByteArray& frames)
{
    return QByteArray("ID3", 3) + char(version) + QByteArray(2, '\0') + Synchsafe(quint32(frames.size())) + frames;
}

// A version 2.3 tag of `count` tiny frames of `id`: private ones by default, which TagLib keeps as
// their bytes; text frames of a field TagLib builds as objects of a text each.
QByteArray crowdedTag(int count, const char* id = "PRIV")
{
    const QByteArray tiny = QByteArray(id) == "PRIV" ? Id3Frame(3, id, QByteArray(1, '\x01')) : Id3Frame(3, id, QByteArray("\0a", 2));
    QByteArray frames;
    frames.reserve(count * tiny.size());
    for (int i = 0; i < count; ++i)
        frames += tiny;
    return tag(3, frames);
}

// `depth` frames of `id` (CHAP or CTOC) of a version 2.4 tag, each embedded in the one before:
// written from the outside in, each frame's size counting those inside it.
QByteArray nestedChapters(const char* id, int depth)
{
    const QByteArray fields = QByteArray(id) == "CHAP" ? QByteArray("c\0", 2) + QByteArray(16, '\0') // times, offsets
                                                       : QByteArray("t\0\x03\0", 4); // flags, no entries
    QByteArray bytes;
    bytes.reserve(depth * (10 + fields.size()));
    for (int level = 0; level < depth; ++level)
        bytes += QByteArray(id, 4) + Synchsafe(quint32((depth - level) * (10 + fields.size()) - 10))
                 + QByteArray(2, '\0') + fields;
    return bytes;
}

// The ids of the frames of the file's tag, in order.
QList<QByteArray> frameIds(const QString& path)
{
    QList<QByteArray> ids;
    const std::optional<Id3v2Frames> frames = ParseId3v2Frames(ReadAll(path));
    for (const Id3v2Frames::Frame& frame : frames ? frames->frames : QList<Id3v2Frames::Frame>{})
        ids << frame.id;
    return ids;
}

// The frames as mutagen (another program's reader) reads them, one "key repr" a line.
QString mutagenFrames(const QString& path) { return MutagenFrames(path).join(u'\n'); }

Id3TagObject loaded(const QString& path)
{
    Id3TagObject t;
    t.LoadFromFile(path, 1);
    return t;
}

// Both the read and a save of the file at `path` are refused as holding a tag of too many frames,
// naming the file.
void expectReadAndSaveRefused(const QString& path)
{
    Id3TagObject wanted;
    wanted.Title = QStringLiteral("New");
    for (const auto& step : {std::function<void()>([&] { loaded(path); }),
                             std::function<void()>([&] { WriteId3Tag(wanted, path, {}); })}) {
        try {
            step();
            ADD_FAILURE() << "read or saved";
        } catch (const CddbError& e) {
            EXPECT_EQ(e.number(), OversizedTagError);
            EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(path))) << e.description().toStdString();
        }
    }
}

// A value of this process's /proc/self/status, in kB (-1 where there is none).
long statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').first().toLong();
    return -1L;
}

// The memory `step` adds to what this process holds at its peak, in kB; a CddbError it raises is
// taken as its end.
long addedPeakKb(const std::function<void()>& step)
{
    // What an earlier step freed goes back first: a step that reuses it would add nothing to the peak.
    ::malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs")); // the peak starts again from what is held
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const long start = statusKb("VmHWM:");
    try {
        step();
    } catch (const CddbError&) {
    }
    return statusKb("VmHWM:") - start;
}

// Runs `measure` in a child process, which fills `count` numbers; they come back through a pipe,
// all -1 where the child ends without them.
QList<long> inChild(int count, const std::function<void(long*)>& measure)
{
    QList<long> found(count, -1L);
    int results[2];
    if (::pipe(results) != 0)
        return found;
    const pid_t child = ::fork();
    if (child == 0) {
        QList<long> values(count, -1L);
        try {
            measure(values.data());
        } catch (...) { // what was found so far goes back
        }
        [[maybe_unused]] const ssize_t n = ::write(results[1], values.constData(), sizeof(long) * size_t(count));
        ::_exit(0);
    }
    ::close(results[1]); // so that the read ends if the child does without writing
    if (child > 0 && ::read(results[0], found.data(), sizeof(long) * size_t(count)) != ssize_t(sizeof(long) * size_t(count)))
        found.fill(-1L);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    ::close(results[0]);
    return found;
}

using CraftedTags = FilesTest;

} // namespace

// TagLib reads the frames inside a chapter one call deeper per level: 20,000 levels ran the stack
// out. The program has no use for chapters; they are kept unread and saved back as they were.
TEST_F(CraftedTags, ChaptersNestedThousandsDeepAreKeptUnread)
{
    for (const char* id : {"CHAP", "CTOC"}) {
        SCOPED_TRACE(id);
        const QByteArray chapters = nestedChapters(id, 20000);
        const QString path =
            write(QString(id) + ".mp3", tag(4, Id3Frame(4, "TIT2", QByteArray("\0Deep", 5)) + chapters) + Mp3Frames(20));
        const Id3TagObject read = loaded(path);
        EXPECT_EQ(read.Title, "Deep");
        EXPECT_NO_THROW(FolderDiscOf(path));

        Id3TagObject changed = read;
        changed.Title = QStringLiteral("Shallow");
        WriteId3Tag(changed, path, read);
        EXPECT_EQ(loaded(path), changed);
        EXPECT_TRUE(ReadAll(path).contains(chapters));
    }
}

// TagLib inflates a compressed frame whole before anything can look at its size (a few kilobytes
// here hold 4 MB; as many hold gigabytes). Such frames stay compressed, unread, and are saved back
// as they were when other fields change.
TEST_F(CraftedTags, CompressedFramesAreKeptCompressedAndUnread)
{
    const QByteArray title = QByteArray(1, '\0') + QByteArray(4 << 20, 'A');
    const QByteArray comment = QByteArray("\0eng\0", 5) + QByteArray(4 << 20, 'B');
    // qCompress gives the inflated size (4 bytes, big-endian) and then the zlib stream.
    const auto v23 = [](const char* id, const QByteArray& text) { return Id3Frame(3, id, qCompress(text, 9), '\x80'); };
    const auto v24 = [](const char* id, const QByteArray& text) {
        return Id3Frame(4, id, Synchsafe(quint32(text.size())) + qCompress(text, 9).mid(4), '\x09');
    };
    for (int version : {3, 4}) {
        SCOPED_TRACE(version);
        const auto compressed = version == 3 ? v23 : v24;
        const QByteArray frames = compressed("TIT2", title) + compressed("COMM", comment);
        ASSERT_LT(frames.size(), 16 * 1024);
        const QString path = write(QStringLiteral("packed%1.mp3").arg(version),
                                   tag(version, frames + Id3Frame(version, "TPE1", QByteArray("\0Band", 5))) + Mp3Frames(20));
        const Id3TagObject read = loaded(path);
        EXPECT_TRUE(read.Title.isEmpty()) << read.Title.size();
        EXPECT_TRUE(read.Comments.isEmpty()) << read.Comments.size();
        EXPECT_EQ(read.LeadArtist, "Band");

        Id3TagObject changed = read;
        changed.Album = QStringLiteral("Album");
        WriteId3Tag(changed, path, read);
        EXPECT_EQ(loaded(path), changed);
        EXPECT_TRUE(ReadAll(path).contains(frames));
    }
}

// A pipe would block the read until some other program writes to it, /dev/zero never ends; the
// disc of a folder is made of its real files only.
TEST_F(CraftedTags, APipeOrADeviceNamedLikeAnMp3FileIsNotRead)
{
    const QString pipe = dir.filePath("pipe.mp3");
    const QString zero = dir.filePath("zero.mp3");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    for (const QString& path : {pipe, zero}) {
        try {
            loaded(path);
            ADD_FAILURE() << qPrintable(path) << " was read";
        } catch (const CddbError& e) {
            EXPECT_EQ(e.number(), FileAccessError);
            EXPECT_EQ(e.description(), path + " is not a regular file, so it is not read.");
        }
    }
    const QString real = WriteMp3(dir.filePath("real.mp3"), 200);
    const std::optional<FolderDisc> disc = FolderDiscOf(real);
    ASSERT_TRUE(disc);
    EXPECT_EQ(disc->toc.offsets.size(), 1);
    EXPECT_EQ(disc->trackNumber, 1);
}

// TagLib builds an object of some hundred bytes for every frame: millions of tiny frames took
// gigabytes. A tag of more frames than any real tag holds is refused before TagLib reads it, in
// every version, naming the file, and never written over.
TEST_F(CraftedTags, ATagOfMoreFramesThanAnyRealTagIsRefused)
{
    constexpr int Frames = 100001;
    for (int version : {2, 3, 4}) {
        SCOPED_TRACE(version);
        const QByteArray tiny = version == 2 ? QByteArray("XXX\0\0\x01\x01", 7) : Id3Frame(version, "PRIV", QByteArray(1, '\x01'));
        QByteArray frames;
        frames.reserve(Frames * tiny.size());
        for (int i = 0; i < Frames; ++i)
            frames += tiny;
        const QString path = write(QStringLiteral("crowded%1.mp3").arg(version), tag(version, frames) + Mp3Frames(20));
        const QByteArray before = ReadAll(path);
        expectReadAndSaveRefused(path);
        EXPECT_EQ(ReadAll(path), before);
    }
}

// Some tools leave bytes before the tag; TagLib looks for a tag from the start of the file up to the
// first MPEG frame and reads one it finds there. The count of frames holds wherever TagLib would
// find the tag: a crowded tag after 1,000 bytes is refused by the read, the save and the disc of
// its folder, where it lies beside the file looked up, and named. A tag after the first frame is
// one TagLib never finds: it is neither read nor refused.
TEST_F(CraftedTags, ATagIsCountedWhereverTagLibFindsIt)
{
    const QByteArray junk = QByteArray("left by another tool ").repeated(48).left(1000);
    const QByteArray crowded = crowdedTag(100001);
    const QByteArray titled = tag(3, Id3Frame(3, "TIT2", QByteArray("\0Found", 6)));
    struct Case {
        const char* name;
        QByteArray bytes;
        bool refused;
        const char* title; // read where not refused
    };
    const Case cases[] = {
        {"crowded at the start", crowded + Mp3Frames(20), true, ""},
        {"crowded after other bytes", junk + crowded + Mp3Frames(20), true, ""},
        {"titled after other bytes", junk + titled + Mp3Frames(20), false, "Found"},
        {"crowded after the first frame", junk + Mp3Frames(3) + crowded + Mp3Frames(20), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("neighbour.mp3"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(c.bytes) == c.bytes.size());
        }
        const QString chosen = WriteMp3(folder.filePath(QStringLiteral("chosen.mp3")), 200);
        if (!c.refused) {
            EXPECT_EQ(loaded(path).Title, QString::fromLatin1(c.title));
            const std::optional<FolderDisc> disc = FolderDiscOf(chosen);
            ASSERT_TRUE(disc);
            EXPECT_EQ(disc->toc.offsets.size(), 2);
            continue;
        }
        expectReadAndSaveRefused(path);
        try {
            FolderDiscOf(chosen);
            ADD_FAILURE() << "the disc of the folder was made";
        } catch (const CddbError& e) {
            EXPECT_EQ(e.number(), InvalidFileError);
            EXPECT_TRUE(e.description().contains(path)) << "the neighbour is named: " << e.description().toStdString();
        }
        EXPECT_EQ(ReadAll(path), c.bytes);
    }
}

// TagLib stops looking for a tag at the first MPEG frame: a file without a tag is read up to it,
// not whole. Here a tag no reader finds lies 256 MB into the file (sparse on the disk).
TEST_F(CraftedTags, AFileWithoutATagIsReadUpToItsFirstFrame)
{
    const QString path = dir.filePath(QStringLiteral("untagged.mp3"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Mp3Frames(20));
        ASSERT_TRUE(file.seek(256LL << 20));
        file.write(crowdedTag(100001) + Mp3Frames(20));
    }
    const auto bytesRead = [] {
        QFile io(QStringLiteral("/proc/self/io"));
        if (io.open(QIODevice::ReadOnly))
            for (const QByteArray& line : io.readAll().split('\n'))
                if (line.startsWith("rchar:"))
                    return line.mid(6).trimmed().toLongLong();
        return -1LL;
    };
    const qint64 before = bytesRead();
    EXPECT_EQ(loaded(path), Id3TagObject());
    EXPECT_LT(bytesRead() - before, 1 << 20);
}

// Running out of memory while one file's tag is read or saved is that file's failure: the read
// and the save raise an error naming the file, and the file stays as it was. The process is a
// child whose address space ends a little above what it holds; its tag's title takes far more.
TEST_F(CraftedTags, RunningOutOfMemoryOnOneFileIsAnErrorAboutThatFile)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer ends the process where memory runs out, whatever the program catches";
#else
    const QByteArray title = QByteArray(1, '\0') + QByteArray(24 << 20, 'T');
    const QString path = write(QStringLiteral("huge.mp3"), tag(3, Id3Frame(3, "TIT2", title)) + Mp3Frames(20));
    const QByteArray before = ReadAll(path);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long heldKb = 0;
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmSize:"))
                    heldKb = line.mid(7).trimmed().split(' ').first().toLong();
        const rlimit limit{rlim_t(heldKb + 64 * 1024) * 1024, rlim_t(heldKb + 64 * 1024) * 1024};
        if (heldKb == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(10);
        int failures = 0;
        Id3TagObject wanted;
        wanted.Album = QStringLiteral("New");
        for (int step = 0; step < 2; ++step) {
            try {
                if (step == 0)
                    loaded(path);
                else
                    WriteId3Tag(wanted, path, {});
                failures += 1; // no error at all
            } catch (const CddbError& e) {
                if (e.number() != OversizedTagError || !e.description().contains(path))
                    failures += 1;
            } catch (...) {
                failures += 1;
            }
        }
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "read and save each failed with an error naming the file";
    EXPECT_EQ(ReadAll(path), before);
#endif
}

// A read or a save of a crowded tag after other bytes (a million one-byte frames, 11 MB) adds a few
// times the tag's bytes, measured in a child process; TagLib's parse of it took some 500 MB. A read
// or a save that runs out of memory while TagLib builds a tag within the count gives back what it
// took: TagLib left the frames it had built allocated (the save's own parse too), and the allocator
// kept those freed resident.
TEST_F(CraftedTags, ACrowdedOrFailedReadLeavesNoMemoryTaken)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory and ends the process where memory runs out";
#else
    const QByteArray crowded = crowdedTag(1000000);
    const QString path = write(QStringLiteral("crowded.mp3"),
                               QByteArray("left by another tool ").repeated(48).left(1000) + crowded + Mp3Frames(20));
    const QString within = write(QStringLiteral("within.mp3"), crowdedTag(100000, "TIT2") + Mp3Frames(20));
    const QByteArray before = ReadAll(path);
    const QByteArray withinBefore = ReadAll(within);
    const QList<long> found = inChild(7, [&](long* values) {
        Id3TagObject wanted;
        wanted.Title = QStringLiteral("New");
        values[0] = addedPeakKb([&] { loaded(path); });
        values[1] = addedPeakKb([&] { WriteId3Tag(wanted, path, {}); });
        const long held = statusKb("VmSize:");
        values[2] = values[3] = values[4] = values[5] = values[6] = 0;
        const rlimit limit{rlim_t(held + 24 * 1024) * 1024, rlim_t(held + 24 * 1024) * 1024};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            return;
        long resident = statusKb("VmRSS:");
        try {
            loaded(within);
        } catch (const CddbError& e) {
            values[2] = statusKb("VmRSS:") - resident;
            values[3] = e.number() == OversizedTagError;
        }
        // The save parses the tag in its own pass.
        resident = statusKb("VmRSS:");
        try {
            WriteId3Tag(wanted, within, {});
        } catch (const CddbError& e) {
            values[4] = statusKb("VmRSS:") - resident;
            values[5] = e.number() == OversizedTagError;
        }
        try {
            values[6] = QByteArray(16 << 20, 'x').size() == 16 << 20;
        } catch (const std::bad_alloc&) {
        }
    });
    const long tagKb = long(crowded.size() / 1024);
    EXPECT_GE(found[0], 0);
    EXPECT_LT(found[0], 4 * tagKb) << "the read added " << found[0] << " kB for a tag of " << tagKb << " kB";
    EXPECT_GE(found[1], 0);
    EXPECT_LT(found[1], 4 * tagKb) << "the save added " << found[1] << " kB for a tag of " << tagKb << " kB";
    EXPECT_EQ(found[3], 1) << "the read of a tag within the count ran out of memory";
    EXPECT_LT(found[2], 4 * 1024) << "after the failed read " << found[2] << " kB more stay resident";
    EXPECT_EQ(found[5], 1) << "the save of a tag within the count ran out of memory";
    EXPECT_LT(found[4], 4 * 1024) << "after the failed save " << found[4] << " kB more stay resident";
    EXPECT_EQ(found[6], 1) << "after the failed save the process can take 16 MB again";
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(ReadAll(within), withinBefore);
#endif
}

// Tags TagLib reads otherwise than the format has them, each of `count` one-byte frames after what
// the shape puts first; TagLib builds every one of those frames.
struct TagLibShape {
    const char* name;
    std::function<QByteArray(int count)> tag;
    int before; // frames TagLib builds of what the shape puts first
};

QByteArray repeated(const QByteArray& frame, int count)
{
    QByteArray frames;
    frames.reserve(qsizetype(count) * frame.size());
    for (int i = 0; i < count; ++i)
        frames += frame;
    return frames;
}

const std::vector<TagLibShape>& tagLibShapes()
{
    static const std::vector<TagLibShape> shapes{
        {"version byte 5, read as 2.4", [](int n) { return tag(5, repeated(Id3Frame(4, "PRIV", "\x01"), n)); }, 0},
        {"version byte 0, read as 2.2", [](int n) { return tag(0, repeated(QByteArray("XXX\0\0\x01\x01", 7), n)); }, 0},
        {"2.3 extended header of size 10, which TagLib skips",
         [](int n) {
             // TagLib also takes the ten bytes off the end, which padding fills.
             const QByteArray data = QByteArray("\0\0\0\x0A", 4) + QByteArray(6, '\0') + repeated(Id3Frame(3, "PRIV", "\x01"), n)
                                     + QByteArray(20, '\0');
             return QByteArray("ID3\x03\0\x40", 6) + Synchsafe(quint32(data.size())) + data;
         },
         0},
        {"2.3 frames of a 2.2 id and a zero byte", [](int n) { return tag(3, repeated(Id3Frame(3, "TT3\0", QByteArray(1, '\0')), n)); }, 0},
        {"2.4 frame whose plain size lands on the next frame",
         [](int n) {
             // 00 00 01 00: synchsafe 128, which lands on a zero byte; plain 256, which TagLib takes.
             const QByteArray first = QByteArray("PRIV\0\0\x01\0\0\0", 10) + QByteArray(256, '\0');
             return tag(4, first + repeated(Id3Frame(4, "PRIV", "\x01"), n));
         },
         1},
    };
    return shapes;
}

// The objects TagLib builds of `tag` parsed through `factory`: each frame, and with `parts` each
// part it builds inside one past the first (the texts of a text frame; the timed texts of
// synchronised lyrics and the events of timing codes, each); -1 for no tag.
int tagLibObjects(const QByteArray& tag, TagFrameFactory* factory = TagFrameFactory::instance(), bool parts = false)
{
    TagLib::ByteVectorStream stream(TagLib::ByteVector(tag.constData(), uint(tag.size())));
    TagLib::MPEG::File file(&stream, factory, false);
    if (!file.hasID3v2Tag())
        return -1;
    int objects = 0;
    for (const TagLib::ID3v2::Frame* frame : file.ID3v2Tag()->frameList()) {
        ++objects;
        if (!parts)
            continue;
        if (const auto* text = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frame))
            objects += int(text->fieldList().size()) - 1;
        else if (const auto* lyrics = dynamic_cast<const TagLib::ID3v2::SynchronizedLyricsFrame*>(frame))
            objects += int(lyrics->synchedText().size());
        else if (const auto* events = dynamic_cast<const TagLib::ID3v2::EventTimingCodesFrame*>(frame))
            objects += int(events->synchedEvents().size());
    }
    return objects;
}

int tagLibFrames(const QByteArray& tag) { return tagLibObjects(tag); }

// The frames the program's read builds of `tag`, through its own walk.
int readFrames(const QByteArray& bytes)
{
    TagLib::ID3v2::Tag tag(nullptr, 0, TagFrameFactory::instance());
    const TagLib::ByteVector vector(bytes.constData(), uint(bytes.size()));
    tag.header()->setData(vector.mid(0, 10));
    BuildId3v2Frames(tag, vector, *TagFrameFactory::instance());
    return int(tag.frameList().size());
}

// The count of a tag before TagLib parses it follows TagLib's own walk, not the format: in each shape
// TagLib reads otherwise, the count is what TagLib builds.
TEST_F(CraftedTags, TheCountIsOfTheFramesTagLibBuilds)
{
    for (const TagLibShape& shape : tagLibShapes()) {
        SCOPED_TRACE(shape.name);
        const QByteArray small = shape.tag(5);
        EXPECT_EQ(tagLibFrames(small), shape.before + 5) << "TagLib builds the frames";
        EXPECT_EQ(Id3v2FrameIds(small).size(), shape.before + 5);
        EXPECT_TRUE(Id3v2HoldsMoreFrames(small, shape.before + 4, *TagFrameFactory::instance()));
        EXPECT_FALSE(Id3v2HoldsMoreFrames(small, shape.before + 5, *TagFrameFactory::instance()));
    }
    // Inside the frames TagLib builds, the parts are counted by TagLib's rules: a text splits at a
    // delimiter of two zero bytes in the UTF-16 encodings, of one in any other, looked for at every
    // second byte where the encoding is neither Latin-1 nor UTF-8; a timed text of synchronised
    // lyrics ends at the same delimiter, looked for at its own width. A frame the program does not
    // read is built of nothing but its bytes, whatever it holds, except in the save of a version
    // 2.2 tag, which builds every frame.
    const QByteArray lyrics9 = QByteArray("\x09" "eng\x02\x01" "d\0", 8) + QByteArray("x\0\0\0\0\x01", 6).repeated(7);
    const QByteArray lyrics16 = QByteArray("\x01" "eng\x02\x01" "\xff\xfe" "d\0\0\0", 12)
                                + QByteArray("x\0\0\0\0\0\0\x01", 8).repeated(5);
    const QByteArray events = QByteArray("\x02", 1) + QByteArray("\x01\0\0\0\x01", 5).repeated(4);
    struct Row {
        const char* name;
        QByteArray tag;
        int read;   // objects a read builds
        int saved;  // objects a save builds
    };
    const Row rows[] = {
        {"Latin-1 texts", tag(3, Id3Frame(3, "TIT2", QByteArray("\0a\0b\0c", 6))), 3, 3},
        {"UTF-8 texts", tag(4, Id3Frame(4, "TPE1", QByteArray("\x03" "ab\0cd", 6))), 2, 2},
        {"UTF-16 texts", tag(3, Id3Frame(3, "TALB", QByteArray("\x01\xff\xfe" "a\0\0\0\xff\xfe" "b\0", 10))), 2, 2},
        {"UTF-16BE texts", tag(4, Id3Frame(4, "TPUB", QByteArray("\x02\0a\0\0\0b\0\0\0c", 12))), 3, 3},
        {"UTF-16LE texts", tag(4, Id3Frame(4, "TCOP", QByteArray("\x04" "a\0\0\0b\0", 7))), 2, 2},
        {"texts of an unknown encoding", tag(3, Id3Frame(3, "TIT2", QByteArray("\x09" "ab\0cd\0e", 9))), 3, 3},
        {"a user text, unread", tag(3, Id3Frame(3, "TXXX", QByteArray("\0d\0a\0b\0c", 8))), 1, 1},
        {"lyrics of an unknown encoding, unread", tag(3, Id3Frame(3, "SYLT", lyrics9)), 1, 1},
        {"version 2.2 texts", tag(2, frame22("TT2", QByteArray("\0a\0b", 4))), 2, 2},
        {"version 2.2 lyrics of an unknown encoding", tag(2, frame22("SLT", lyrics9)), 1, 8},
        {"version 2.2 UTF-16 lyrics", tag(2, frame22("SLT", lyrics16)), 1, 6},
        {"version 2.2 timing codes", tag(2, frame22("ETC", events)), 1, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TagFrameFactory* const saving = row.tag[3] == 2 ? TagFrameFactory::converting() : TagFrameFactory::instance();
        for (const auto& [factory, objects] : {std::pair(TagFrameFactory::instance(), row.read), std::pair(saving, row.saved)}) {
            EXPECT_EQ(tagLibObjects(row.tag, factory, true), objects) << "TagLib builds them";
            EXPECT_TRUE(Id3v2HoldsMoreFrames(row.tag, objects - 1, *factory));
            EXPECT_FALSE(Id3v2HoldsMoreFrames(row.tag, objects, *factory));
        }
    }
    // Tags of every version byte and flag, their bytes changed at random: the count never differs
    // from what the read builds, nor, where the walk passes over no frame TagLib stops at, from what
    // TagLib builds.
    std::mt19937 random(51);
    const QByteArray tags[] = {tag(3, repeated(Id3Frame(3, "TIT2", QByteArray("\0ab", 3)), 6)),
                               tag(4, repeated(Id3Frame(4, "TPE1", QByteArray("\0abc", 4)), 6)),
                               tag(3, repeated(Id3Frame(3, "TT2\0", QByteArray("\0ab", 3)), 6)),
                               tagLibShapes()[4].tag(3)};
    for (int round = 0; round < 4000; ++round) {
        QByteArray bytes = tags[round % 4];
        bytes[3] = char(random() % 6);
        bytes[5] = char(random() & 0xF0);
        for (int change = int(random() % 4); change > 0; --change)
            bytes[qsizetype(10 + random() % quint32(bytes.size() - 10))] = char(random());
        const qsizetype counted = Id3v2FrameIds(bytes).size();
        ASSERT_EQ(counted, readFrames(bytes)) << bytes.toHex().toStdString();
        if (Id3v2PassedFrameIds(bytes).isEmpty())
            ASSERT_EQ(counted, tagLibFrames(bytes)) << bytes.toHex().toStdString();
        else
            ASSERT_GE(counted, tagLibFrames(bytes)) << bytes.toHex().toStdString();
    }
}

// A million one-byte frames in each shape TagLib reads otherwise (11 MB), and frames TagLib builds
// many objects of, or reads the rest of the tag in, are refused or read by the read and the save at
// a few times the tag's bytes, measured in a child process: TagLib's parse of them took some 500 MB
// and seconds, for a text of a million zero bytes 1.7 GB, for text frames whose data length runs on
// past them gigabytes.
TEST_F(CraftedTags, TagLibsShapesOfAMillionFramesCostWhatTheirBytesCost)
{
    enum Refused { Neither, SaveOnly, Both };
    struct Case {
        std::string name;
        QByteArray tag;
        Refused refused = Both;
        long times = 4; // the bound of what a read or a save adds, in the tag's bytes
    };
    std::vector<Case> cases;
    for (const TagLibShape& shape : tagLibShapes())
        cases.push_back({shape.name, shape.tag(1000000)});
    // TagLib splits a text at each delimiter, into an object of its own even where nothing stands
    // between two.
    cases.push_back({"a text of a million zero bytes", tag(3, Id3Frame(3, "TIT2", QByteArray("\0a", 2) + QByteArray(1000000, '\0') + 'a'))});
    const QByteArray utf16Delimiters = QByteArray("\x01\xff\xfe" "d\0", 5) + QByteArray(2000000, '\0') + QByteArray("a\0", 2);
    cases.push_back({"a UTF-16 text of a million delimiters", tag(4, Id3Frame(4, "TPE1", utf16Delimiters))});
    // A frame the program does not read costs its bytes, whatever TagLib would build inside it: a
    // user text, synchronised lyrics of an object for each timed text (of an unknown encoding, one
    // for each zero byte; without a delimiter, one for each four bytes after a search through the
    // rest of the frame), timing events. A version 2.2 tag's save builds every frame, to write
    // them as version 2.3: there it is refused.
    cases.push_back({"a user text of a million delimiters", tag(4, Id3Frame(4, "TXXX", utf16Delimiters)), Neither});
    cases.push_back({"synchronised lyrics of a million timed texts",
                     tag(3, Id3Frame(3, "SYLT", QByteArray("\0eng\x02\x01" "d\0", 8) + QByteArray("\0\0\0\0\x01", 5).repeated(1000000))),
                     Neither});
    const QByteArray zeroLyrics = QByteArray("\x09" "eng\x02\x01" "d\0", 8) + QByteArray(10000000, '\0');
    cases.push_back({"synchronised lyrics of an unknown encoding, ten million zero bytes", tag(3, Id3Frame(3, "SYLT", zeroLyrics)), Neither});
    cases.push_back({"the same in a version 2.2 tag", tag(2, frame22("SLT", zeroLyrics)), SaveOnly});
    cases.push_back({"synchronised lyrics whose texts end without a delimiter",
                     tag(3, Id3Frame(3, "SYLT", QByteArray("\0eng\x02\x01" "d\0", 8) + QByteArray(360000, 'a'))), Neither});
    cases.push_back({"event timing codes of a million events",
                     tag(3, Id3Frame(3, "ETCO", '\x02' + QByteArray("\x01\0\0\0\x01", 5).repeated(1000000))), Neither});
    // Each frame gives a data length far past its end, and TagLib read that much: 2 MB of the frame
    // after them, two hundred times.
    // So in tags a save does not write back: of version byte 5, which TagLib reads as 2.4, and with
    // more than padding where TagLib does not look (a footer's size off its end).
    const QByteArray runningOn = repeated(Id3Frame(4, "TIT2", Synchsafe(0x0fffffff) + '\0', '\x01'), 200)
                                 + Id3Frame(4, "ZZZZ", QByteArray(2 << 20, 'a'));
    QByteArray version5 = tag(4, runningOn);
    version5[3] = '\x05';
    QByteArray footerFlag = tag(4, runningOn + QByteArray(10, 'x'));
    footerFlag[5] = '\x10';
    // Read and saved, the tag is copied a few times over, and the address sanitizer keeps the copies
    // freed.
    cases.push_back({"text frames whose data length runs on through the tag", tag(4, runningOn), Neither, 8});
    cases.push_back({"the same, of version byte 5", version5, Neither, 8});
    cases.push_back({"the same, with bytes where TagLib does not look", footerFlag, Neither, 8});
    std::vector<QString> paths;
    std::vector<QByteArray> contents;
    for (const Case& c : cases) {
        contents.push_back(c.tag + Mp3Frames(20));
        paths.push_back(write(QStringLiteral("shape%1.mp3").arg(paths.size()), contents.back()));
    }
    const int count = int(cases.size());
    const QList<long> found = inChild(4 * count, [&](long* values) {
        Id3TagObject wanted;
        wanted.Title = QStringLiteral("New");
        for (int i = 0; i < count; ++i) {
            // 1: refused as too large to read; 2: read, but too large to convert for a save.
            const auto refused = [&](const std::function<void()>& step) {
                try {
                    step();
                } catch (const CddbError& e) {
                    return e.number() == OversizedTagError ? 1L : e.number() == OversizedConversionError ? 2L : 0L;
                }
                return 0L;
            };
            values[4 * i] = addedPeakKb([&] { loaded(paths[i]); });
            values[4 * i + 2] = refused([&] { loaded(paths[i]); });
            values[4 * i + 1] = addedPeakKb([&] { WriteId3Tag(wanted, paths[i], {}); });
            values[4 * i + 3] = refused([&] { WriteId3Tag(wanted, paths[i], {}); });
        }
    });
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].name);
        const long tagKb = long(contents[i].size() / 1024);
        EXPECT_EQ(found[4 * i + 2], long(cases[i].refused == Both)) << "the read is refused, or read";
        EXPECT_EQ(found[4 * i + 3], cases[i].refused == Both ? 1L : cases[i].refused == SaveOnly ? 2L : 0L)
            << "the save is refused, or saved";
        EXPECT_GE(found[4 * i], 0);
        EXPECT_LT(found[4 * i], cases[i].times * tagKb) << "the read added " << found[4 * i] << " kB for a tag of " << tagKb << " kB";
        EXPECT_GE(found[4 * i + 1], 0);
        EXPECT_LT(found[4 * i + 1], cases[i].times * tagKb) << "the save added " << found[4 * i + 1] << " kB for a tag of " << tagKb << " kB";
        if (cases[i].refused != Neither) {
            EXPECT_EQ(ReadAll(paths[i]), contents[i]);
        }
    }
}

// A version 2.4 header may announce a footer (flag 0x10) that the writer then left out: the tag
// ends where its size says, and the audio follows at once. A save keeps every byte of the audio;
// a footer that is there is the tag's last ten bytes and is written over by the new tag alone.
TEST_F(CraftedTags, AFooterFlagWithoutAFooterLeavesTheAudioAlone)
{
    struct Case {
        const char* name;
        bool footer;
        int titleLength; // a long title outgrows the tag
    };
    const Case cases[] = {
        {"flag without footer, in place", false, 5},
        {"flag without footer, tag grows", false, 3000},
        {"real footer, in place", true, 5},
        {"real footer, tag grows", true, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray body = Id3Frame(4, "TIT2", QByteArray("\0Old title", 10)) + QByteArray(64, '\0');
        const QByteArray header = QByteArray("ID3\x04\0\x10", 6) + Synchsafe(quint32(body.size()));
        const QByteArray footer = c.footer ? QByteArray("3DI\x04\0\x10", 6) + Synchsafe(quint32(body.size())) : QByteArray();
        const QByteArray audio = Mp3Frames(20);
        const QString path = write(QStringLiteral("%1.mp3").arg(QString::fromLatin1(c.name)), header + body + footer + audio);
        const qsizetype sizeBefore = ReadAll(path).size();
        const Id3TagObject read = loaded(path);
        ASSERT_EQ(read.Title, "Old title");
        Id3TagObject wanted = read;
        wanted.Title = QStringLiteral("N").repeated(c.titleLength);
        WriteId3Tag(wanted, path, read);
        const QByteArray after = ReadAll(path);
        EXPECT_TRUE(after.endsWith(audio)) << "the first MPEG frame is kept";
        if (c.titleLength < 50) {
            EXPECT_EQ(after.size(), sizeBefore) << "saved in place";
        }
        EXPECT_EQ(Id3v2TagSize(after) + audio.size(), after.size()) << "the tag ends where the audio begins";
        EXPECT_EQ(loaded(path), wanted);
        EXPECT_TRUE(!MutagenInstalled() || mutagenFrames(path).contains(wanted.Title)) << mutagenFrames(path).toStdString();
    }
}

// TagLib takes an extended header's size, and a footer's, off the end of the tag's data, and never
// looks there, whatever the tag's version: a short last frame there is one it does not read, though
// other readers do. A save never writes over it (a version 2.2 tag's save, which writes the frames
// TagLib read as version 2.3, would drop it): the frame stays in the file, and a refusal says so.
TEST_F(CraftedTags, AFrameWhereTagLibDoesNotLookIsNeverLost)
{
    const QByteArray title = Id3Frame(4, "TIT2", QByteArray("\0Old title", 10));
    const QByteArray track = Id3Frame(4, "TRCK", QByteArray("\0" "1/10", 5));
    const QByteArray title22 = frame22("TT2", QByteArray("\0Old title", 10));
    const QByteArray album22 = frame22("TAL", QByteArray("\0" "Album", 6));
    struct Case {
        const char* name;
        QByteArray tag;
        QByteArray unread; // the last frame, which TagLib does not read
        const char* shown; // what another reader shows of it; none where it reads no such tag
    };
    const QByteArray extended = Synchsafe(6) + QByteArray("\x01\0", 2); // version 2.4: the size counts itself
    // Version 2.2 has neither: TagLib reads the flags as version 2.4 has them.
    const QByteArray header22 = QByteArray("ID3\x02\0\x10", 6) + Synchsafe(quint32(title22.size() + album22.size()));
    const QByteArray extended22 = QByteArray("ID3\x02\0\x40", 6) + Synchsafe(quint32(extended.size() + title22.size() + album22.size()));
    const Case cases[] = {
        {"footer", QByteArray("ID3\x04\0\x10", 6) + Synchsafe(quint32(title.size() + track.size())) + title + track
                       + QByteArray("3DI\x04\0\x10", 6) + Synchsafe(quint32(title.size() + track.size())), track, "1/10"},
        {"extended header", QByteArray("ID3\x04\0\x40", 6) + Synchsafe(quint32(extended.size() + title.size() + track.size()))
                                + extended + title + track, track, "1/10"},
        {"version 2.2, footer flag", header22 + title22 + album22, album22, "Album"},
        // Another reader takes the flag for version 2.2's compression, which no writer ever used.
        {"version 2.2, extended header flag", extended22 + extended + title22 + album22, album22, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QStringLiteral("%1.mp3").arg(QString::fromLatin1(c.name)), c.tag + Mp3Frames(20));
        ASSERT_TRUE(!c.shown || !MutagenInstalled() || mutagenFrames(path).contains(c.shown)) << "another reader shows it";
        const Id3TagObject read = loaded(path);
        ASSERT_EQ(read.Title, "Old title");
        Id3TagObject wanted = read;
        wanted.Title = QStringLiteral("New title");
        try {
            WriteId3Tag(wanted, path, read);
            ADD_FAILURE() << "saved";
        } catch (const CddbError& e) {
            EXPECT_EQ(e.number(), TagEndUnreadError) << e.description().toStdString();
        }
        EXPECT_TRUE(ReadAll(path).contains(c.unread)) << "the frame TagLib does not read is kept";
    }
}

// A frame with the grouping flag carries a group byte before its data (in version 2.4 before the
// data length too, where one is given); the text begins after them. The frame is saved back
// intact while its field stays, and replaced when its field changes.
TEST_F(CraftedTags, AGroupedFrameIsReadAfterItsGroupByte)
{
    const QByteArray text("\0Grouped title", 14);
    struct Case {
        const char* name;
        int version;
        QByteArray frame;
    };
    const Case cases[] = {
        {"version 2.3", 3, Id3Frame(3, "TIT2", '\x07' + text, '\x20')},
        {"version 2.4", 4, Id3Frame(4, "TIT2", '\x07' + text, '\x40')},
        {"version 2.4 with a data length", 4, Id3Frame(4, "TIT2", '\x07' + Synchsafe(quint32(text.size())) + text, '\x41')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QStringLiteral("%1.mp3").arg(QString::fromLatin1(c.name)),
                                   tag(c.version, c.frame + QByteArray(32, '\0')) + Mp3Frames(20));
        const Id3TagObject read = loaded(path);
        EXPECT_EQ(read.Title, "Grouped title");

        Id3TagObject wanted = read;
        wanted.Album = QStringLiteral("Album");
        WriteId3Tag(wanted, path, read);
        EXPECT_EQ(loaded(path), wanted);
        EXPECT_TRUE(ReadAll(path).contains(c.frame)) << "the grouped frame is kept as it was";

        const Id3TagObject saved = wanted;
        wanted.Title = QStringLiteral("New title");
        WriteId3Tag(wanted, path, saved);
        EXPECT_EQ(loaded(path), wanted);
        EXPECT_EQ(frameIds(path).count("TIT2"), 1);
    }
}

// A comment or file id held only in a compressed frame is that field's frame: a save of the field
// replaces it, so the tag keeps one comment of its language and one identifier of this program,
// as ID3v2 allows; left alone, it stays byte for byte (CompressedFramesAreKeptCompressedAndUnread).
TEST_F(CraftedTags, ACompressedFrameOfAnEditedFieldIsReplaced)
{
    const QByteArray comment("\0eng\0Old note", 13);
    const QByteArray fileId = QByteArray(UniqueFileIdOwner) + '\0' + "rock/1f02e004/1";
    const auto v23 = [](const char* id, const QByteArray& data) { return Id3Frame(3, id, qCompress(data, 9), '\x80'); };
    const auto v24 = [](const char* id, const QByteArray& data) {
        return Id3Frame(4, id, Synchsafe(quint32(data.size())) + qCompress(data, 9).mid(4), '\x09');
    };
    for (int version : {3, 4}) {
        SCOPED_TRACE(version);
        const auto compressed = version == 3 ? v23 : v24;
        const QByteArray frames = compressed("COMM", comment) + compressed("UFID", fileId)
                                  + Id3Frame(version, "TPE1", QByteArray("\0Band", 5)) + QByteArray(64, '\0');
        const QString path = write(QStringLiteral("packed%1.mp3").arg(version), tag(version, frames) + Mp3Frames(20));
        const Id3TagObject read = loaded(path);
        Id3TagObject wanted = read;
        wanted.Comments = QStringLiteral("New note");
        wanted.ID = QStringLiteral("rock/1f02e004/2");
        WriteId3Tag(wanted, path, read);
        EXPECT_EQ(loaded(path), wanted);
        const QList<QByteArray> ids = frameIds(path);
        EXPECT_EQ(ids.count("COMM"), 1);
        EXPECT_EQ(ids.count("UFID"), 1);
        const QString other = mutagenFrames(path);
        EXPECT_TRUE(!MutagenInstalled() || (other.count(QStringLiteral("COMM::")) == 1 && other.contains("New note")))
            << other.toStdString();
    }
}

// A save puts a field's new frames where its first old frame stood and takes out its others; the
// frames between them keep their places. Of the comments only the first undescribed one goes, and
// a field the tag does not hold yet goes at the end.
TEST_F(CraftedTags, AChangedFieldStandsWhereItsFirstFrameStood)
{
    const auto text = [](const char* id, const char* value) { return Id3Frame(3, id, '\0' + QByteArray(value)); };
    const QByteArray title1 = text("TIT2", "One"), title2 = text("TIT2", "Two"), title3 = text("TIT2", "Three");
    const QByteArray album = text("TALB", "Album"), artist = text("TPE1", "Artist");
    const QByteArray note1 = Id3Frame(3, "COMM", QByteArray("\0eng\0First", 10));
    const QByteArray note2 = Id3Frame(3, "COMM", QByteArray("\0eng\0Second", 11));
    const QByteArray year = text("TYER", "1999"), day = text("TDAT", "0102"), time = text("TIME", "1200");
    struct Case {
        const char* name;
        QList<QByteArray> frames;
        std::function<void(Id3TagObject&)> change;
        QList<QByteArray> saved; // a frame's bytes where it stays, its id alone where it is new
    };
    const Case cases[] = {
        {"a title of three frames", {title1, album, title2, artist, title3},
         [](Id3TagObject& t) { t.Title = QStringLiteral("New"); }, {"TIT2", album, artist}},
        {"the same, emptied", {title1, album, title2, artist, title3},
         [](Id3TagObject& t) { t.Title.clear(); }, {album, artist}},
        {"a comment of two", {note1, album, note2},
         [](Id3TagObject& t) { t.Comments = QStringLiteral("New"); }, {"COMM", album, note2}},
        {"a date of three frames", {album, year, artist, day, time},
         [](Id3TagObject& t) { t.TrackYear = QStringLiteral("2004-06-07"); }, {album, "TYER", "TDAT", artist}},
        {"an album the tag does not hold", {title1, artist},
         [](Id3TagObject& t) { t.Album = QStringLiteral("New"); }, {title1, artist, "TALB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QStringLiteral("%1.mp3").arg(QString::fromLatin1(c.name)),
                                   tag(3, c.frames.join() + QByteArray(64, '\0')) + Mp3Frames(20));
        const Id3TagObject read = loaded(path);
        Id3TagObject wanted = read;
        c.change(wanted);
        WriteId3Tag(wanted, path, read);
        EXPECT_EQ(loaded(path), wanted);
        const std::optional<Id3v2Frames> saved = ParseId3v2Frames(ReadAll(path));
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->frames.size(), c.saved.size()) << frameIds(path).join(' ').toStdString();
        for (qsizetype i = 0; i < c.saved.size(); ++i) {
            const Id3v2Frames::Frame& f = saved->frames[i];
            EXPECT_EQ(c.saved[i].size() == 4 ? f.id : f.bytes().toByteArray(), c.saved[i]) << "frame " << i;
        }
    }
}

// The genre as TagLib names it: the texts of the first genre frame, a number up to 255 taken for the
// name ID3v1 gives it (none for some), each text once, joined by spaces.
TEST_F(CraftedTags, TheGenreReadsAsTagLibNamesIt)
{
    const auto latin1 = [](const QByteArrayList& texts) { return '\0' + texts.join('\0'); };
    const auto utf16 = [](const QStringList& texts) {
        QByteArray body(1, '\x01');
        for (const QString& text : texts)
            body += "\xff\xfe" + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2) + QByteArray(2, '\0');
        return body;
    };
    const auto genre = [](int version, const QByteArray& body) { return Id3Frame(version, version == 2 ? "TCO" : "TCON", body); };
    struct Case {
        const char* name;
        int version;
        QByteArray frames;
        QString expected;
    };
    const Case cases[] = {
        {"no genre frame", 3, Id3Frame(3, "TIT2", latin1({"Title"})), ""},
        {"a number in brackets before its name", 3, genre(3, latin1({"(17)Rock"})), "Rock"},
        {"a number in brackets before another name", 3, genre(3, latin1({"(17)Jazz"})), "Rock Jazz"},
        {"a number, its name, and its name again", 4, genre(4, latin1({"17", "Rock", "Rock"})), "Rock"},
        {"numbers ID3v1 has no name for", 4, genre(4, latin1({"Pop", "255", "200"})), "Pop "},
        {"numbers as TagLib reads them", 4, genre(4, latin1({" 17", "+17", "-1", "17 ", "017", "4294967313"})),
         "Rock -1 17  4294967313"},
        {"empty texts", 4, genre(4, latin1({"Pop", "", "Pop"})), "Pop"},
        {"UTF-16 texts", 3, genre(3, utf16({"Électro", "(2)", "Électro"})), "Électro Country"},
        {"texts that differ in a lone surrogate", 4, genre(4, utf16({QString::fromUtf16(u"a\xd800"), QString::fromUtf16(u"a\xdc00")})),
         QString::fromUtf16(u"a\xd800" u" a\xdc00")},
        {"two genre frames", 3, genre(3, latin1({"Pop"})) + genre(3, latin1({"Rock"})), "Pop"},
        {"an encrypted genre frame first", 3, Id3Frame(3, "TCON", '\x01' + latin1({"Pop"}), '\x40') + genre(3, latin1({"Rock"})), ""},
        {"version 2.2", 2, genre(2, latin1({"(17)Rock", "(2)(17)"})), "Rock Country"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QStringLiteral("%1.mp3").arg(QString::fromLatin1(c.name)),
                                   tag(c.version, c.frames + QByteArray(32, '\0')) + Mp3Frames(20));
        TagLib::MPEG::File plain(QFile::encodeName(path).constData(), false);
        ASSERT_TRUE(plain.hasID3v2Tag());
        const QString read = loaded(path).Genre;
        EXPECT_EQ(read, ToQString(plain.ID3v2Tag()->genre()));
        EXPECT_EQ(read, c.expected);
    }
}

// One genre frame of the most texts a tag may hold: TagLib looks each text up in those it kept
// before it, which took minutes for a read, and a save reads the tag three times. genre_bench shows
// the read growing with the frame as TagLib's parse does.
TEST_F(CraftedTags, AGenreFrameOfTheMostTextsATagMayHoldIsReadAndSaved)
{
    constexpr int Genres = 99990;
    QByteArrayList genres;
    for (int i = 0; i < Genres; ++i) {
        QByteArray name(4, 'a');
        for (int n = i, at = 3; at >= 0; n /= 26, --at)
            name[at] = char('a' + n % 26);
        genres << name;
    }
    const QString path = write(QStringLiteral("genres.mp3"),
                               tag(4, Id3Frame(4, "TCON", '\0' + genres.join('\0')) + QByteArray(32, '\0')) + Mp3Frames(20));
    const Id3TagObject read = loaded(path);
    const QString expected = QString::fromLatin1(genres.join(' '));
    EXPECT_TRUE(read.Genre == expected) << read.Genre.left(50).toStdString() << "... of " << read.Genre.size();

    Id3TagObject wanted = read;
    wanted.Title = QStringLiteral("New title");
    WriteId3Tag(wanted, path, read);
    EXPECT_TRUE(loaded(path) == wanted);
}
