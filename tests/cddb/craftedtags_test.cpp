// Files made to harm a tag reader: frames nested without end, frames that inflate to gigabytes,
// and entries named like MP3 files that are no files at all.
#include "platform/cddb/cddberror.h"
#include "platform/cddb/folderdisc.h"
#include "platform/tags/id3tagobject.h"
#include "tests/cddb/fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace cddb;

namespace {

QByteArray synchsafe(quint32 n)
{
    return QByteArray(1, char((n >> 21) & 0x7f)) + char((n >> 14) & 0x7f) + char((n >> 7) & 0x7f) + char(n & 0x7f);
}

QByteArray bigEndian(quint32 n) { return QByteArray(1, char(n >> 24)) + char(n >> 16) + char(n >> 8) + char(n); }

// A frame of a version 2.3 or 2.4 tag, with its format flags (the second flag byte).
QByteArray frame(int version, const char* id, const QByteArray& body, char format = 0)
{
    const quint32 size = quint32(body.size());
    return QByteArray(id, 4) + (version == 4 ? synchsafe(size) : bigEndian(size)) + '\0' + format + body;
}

QByteArray tag(int version, const QByteArray& frames)
{
    return QByteArray("ID3", 3) + char(version) + QByteArray(2, '\0') + synchsafe(quint32(frames.size())) + frames;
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
        bytes += QByteArray(id, 4) + synchsafe(quint32((depth - level) * (10 + fields.size()) - 10))
                 + QByteArray(2, '\0') + fields;
    return bytes;
}

Id3TagObject loaded(const QString& path)
{
    Id3TagObject t;
    t.LoadFromFile(path, 1);
    return t;
}

class CraftedTags : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        return f.fileName();
    }
    QTemporaryDir dir;
};

} // namespace

// TagLib reads the frames inside a chapter one call deeper per level: 20,000 levels ran the stack
// out. The program has no use for chapters; they are kept unread and saved back as they were.
TEST_F(CraftedTags, ChaptersNestedThousandsDeepAreKeptUnread)
{
    for (const char* id : {"CHAP", "CTOC"}) {
        SCOPED_TRACE(id);
        const QByteArray chapters = nestedChapters(id, 20000);
        const QString path =
            write(QString(id) + ".mp3", tag(4, frame(4, "TIT2", QByteArray("\0Deep", 5)) + chapters) + Mp3Frames(20));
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
    const auto v23 = [](const char* id, const QByteArray& text) { return frame(3, id, qCompress(text, 9), '\x80'); };
    const auto v24 = [](const char* id, const QByteArray& text) {
        return frame(4, id, synchsafe(quint32(text.size())) + qCompress(text, 9).mid(4), '\x09');
    };
    for (int version : {3, 4}) {
        SCOPED_TRACE(version);
        const auto compressed = version == 3 ? v23 : v24;
        const QByteArray frames = compressed("TIT2", title) + compressed("COMM", comment);
        ASSERT_LT(frames.size(), 16 * 1024);
        const QString path = write(QStringLiteral("packed%1.mp3").arg(version),
                                   tag(version, frames + frame(version, "TPE1", QByteArray("\0Band", 5))) + Mp3Frames(20));
        const Id3TagObject read = loaded(path);
        EXPECT_TRUE(read.Title.isEmpty()) << read.Title.size();
        EXPECT_TRUE(read.Comments.isEmpty()) << read.Comments.size();
        EXPECT_EQ(read.LeadArtist, "Band");

        Id3TagObject changed = read;
        changed.Album = QStringLiteral("Album");
        changed.Comments = QStringLiteral("A note of my own");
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
