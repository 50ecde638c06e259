// Frames other writers leave where TagLib 1.13 reads otherwise than other readers: frames it ends
// its parse at (LAME 3.93's empty year, iTunes's sort frames of three letters and a space, ids of
// lower-case letters, a version 2.4 data length of no data, a grouped frame of no data, a size past
// the tag's end), and the
// version 2.2 ids iTunes writes into version 2.3 tags. Each file is read and saved as a user does,
// and compared with what mutagen, another program's reader, shows before and after.
#include "platform/cddb/cddberror.h"
#include "platform/tags/framefactory.h"
#include "platform/tags/id3tagobject.h"
#include "platform/tags/id3v2frames.h"
#include "tests/cddb/fixtures.h"

#include <gtest/gtest.h>

using namespace cddb;

namespace {

QByteArray tag(int version, const QByteArray& frames)
{
    const QByteArray data = frames + QByteArray(64, '\0');
    return QByteArray("ID3", 3) + char(version) + QByteArray(2, '\0') + Synchsafe(quint32(data.size())) + data;
}

// The four fields' frames of a tag of `version`: a title, then `odd`, then an album, a comment and
// a picture.
QByteArray framesAround(int version, const QByteArray& odd)
{
    const bool v22 = version == 2;
    return Id3Frame(version, v22 ? "TT2" : "TIT2", QByteArray("\0Old title", 10)) + odd
           + Id3Frame(version, v22 ? "TAL" : "TALB", QByteArray("\0Kept album", 11))
           + Id3Frame(version, v22 ? "COM" : "COMM", QByteArray("\0eng\0Kept comment", 17))
           + (v22 ? Id3Frame(2, "PIC", QByteArray("\0PNG\x03\0\x89PNG", 10))
                  : Id3Frame(version, "APIC", QByteArray("\0image/png\0\x03\0\x89PNG", 18)));
}

Id3TagObject loaded(const QString& path)
{
    Id3TagObject t;
    t.LoadFromFile(path, 1);
    return t;
}

// The error number a save raises; 0 for none.
int savedWith(const Id3TagObject& wanted, const QString& path, const Id3TagObject& asRead)
{
    try {
        WriteId3Tag(wanted, path, asRead);
    } catch (const CddbError& e) {
        return e.number();
    }
    return 0;
}

using OddFrames = FilesTest;

} // namespace

// Where TagLib ends its parse at a frame whose header still says where the next begins, the read
// goes on past it, as mutagen does, and a save keeps that frame where it stood, with every other.
// Where nothing says where the next frame begins, the tag is read as far as it goes, and a save is
// refused with the file left as it was. A version 2.2 tag goes on as 2.3, which has no form for
// such a frame: its save is refused too, naming it.
TEST_F(OddFrames, AFrameTagLibStopsAtIsReadPastAndKeptOrTheSaveIsRefused)
{
    struct Case {
        const char* name;
        int version;
        QByteArray odd;
        int refusal; // the save's error; 0 where it saves
    };
    const Case cases[] = {
        {"an empty frame", 3, Id3Frame(3, "TCOM", {}), 0},
        {"an empty frame", 4, Id3Frame(4, "TDRC", {}), 0},
        {"an empty frame", 2, Id3Frame(2, "TYE", {}), UnconvertibleTagError},
        {"a sort frame of three letters and a space", 3, Id3Frame(3, "TSA ", QByteArray("\0Sort album", 11)), 0},
        {"a sort frame of three letters and a space", 4, Id3Frame(4, "TSP ", QByteArray("\0Sort artist", 12)), 0},
        {"a sort frame of two letters and a space", 2, Id3Frame(2, "TS ", QByteArray("\0Sort", 5)), UnconvertibleTagError},
        {"an id with a lower-case letter", 3, Id3Frame(3, "TsT2", QByteArray("\0Sort title", 11)), 0},
        {"an id with a lower-case letter", 4, Id3Frame(4, "Tcom", QByteArray("\0x", 2)), 0},
        {"an id with a lower-case letter", 2, Id3Frame(2, "Tal", QByteArray("\0x", 2)), UnconvertibleTagError},
        {"a data length of no data", 4, Id3Frame(4, "TCOM", BigEndian(1), '\x01', 4), 0},
        // TagLib would take the group byte for the text; without it, nothing is left to build.
        {"a grouped frame of its group byte alone", 3, Id3Frame(3, "TCOM", "\x01", '\x20'), 0},
        {"a grouped frame of its group byte alone", 4, Id3Frame(4, "TCOM", "\x01", '\x40'), 0},
        {"a size past the tag's end", 3, Id3Frame(3, "TCOM", QByteArray("\0c", 2), 0, 5000), TagEndUnreadError},
        {"a size past the tag's end", 4, Id3Frame(4, "TCOM", QByteArray("\0c", 2), 0, 5000), TagEndUnreadError},
        {"a size past the tag's end", 2, Id3Frame(2, "TCM", QByteArray("\0c", 2), 0, 5000), TagEndUnreadError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ", version 2." << c.version);
        const QByteArray tagBytes = tag(c.version, framesAround(c.version, c.odd));
        const QByteArray bytes = tagBytes + Mp3Frames(20);
        const QString path = write(QStringLiteral("odd.mp3"), bytes);
        const bool past = c.refusal != TagEndUnreadError;

        const Id3TagObject read = loaded(path);
        EXPECT_EQ(read.Title, QStringLiteral("Old title"));
        EXPECT_EQ(read.Album, past ? QStringLiteral("Kept album") : QString());
        EXPECT_EQ(read.Comments, past ? QStringLiteral("Kept comment") : QString());
        const QString before = MutagenFrames(path).join(u'\n');
        if (past && MutagenInstalled()) {
            EXPECT_TRUE(before.contains(QStringLiteral("Kept album"))) << before.toStdString();
            EXPECT_TRUE(before.contains(QStringLiteral("Kept comment"))) << before.toStdString();
        }
        // The bound on a tag's frames counts the frames past the odd one, and the odd one: five.
        if (past) {
            EXPECT_TRUE(Id3v2HoldsMoreFrames(tagBytes, 4, *TagFrameFactory::instance()));
            EXPECT_FALSE(Id3v2HoldsMoreFrames(tagBytes, 5, *TagFrameFactory::instance()));
        }

        Id3TagObject wanted = read;
        wanted.Title = QStringLiteral("New title");
        ASSERT_EQ(savedWith(wanted, path, read), c.refusal);
        if (c.refusal != 0) {
            EXPECT_EQ(ReadAll(path), bytes) << "the file is left as it was";
            continue;
        }
        EXPECT_EQ(loaded(path), wanted);
        // Every frame but the title stays byte for byte where it stood, the odd one too.
        const std::optional<Id3v2Frames> old = ParseId3v2Frames(bytes);
        const std::optional<Id3v2Frames> saved = ParseId3v2Frames(ReadAll(path));
        ASSERT_TRUE(old && saved);
        ASSERT_EQ(saved->frames.size(), old->frames.size());
        EXPECT_EQ(saved->frames[0].readId, "TIT2");
        for (qsizetype i = 1; i < old->frames.size(); ++i)
            EXPECT_EQ(saved->frames[i].bytes(), old->frames[i].bytes()) << i;
        EXPECT_EQ(saved->frames[1].bytes(), c.odd);
        if (MutagenInstalled()) {
            QString expected = before;
            expected.replace(QStringLiteral("Old title"), QStringLiteral("New title"));
            EXPECT_EQ(MutagenFrames(path).join(u'\n'), expected);
        }
    }
}

// The version 2.2 ids iTunes writes into version 2.3 tags, padded with a zero byte, are read under
// their later ids; a save of each field replaces its frame where it stood, under its version 2.3
// id, and the program and mutagen read the new value alone.
TEST_F(OddFrames, AFieldUnderAVersion22IdInAVersion23TagIsChangedWhereItStands)
{
    const QByteArray frames = Id3Frame(3, "TT2\0", QByteArray("\0Old title", 10))
                              + Id3Frame(3, "TAL\0", QByteArray("\0Old album", 10))
                              + Id3Frame(3, "TP1\0", QByteArray("\0Old artist", 11))
                              + Id3Frame(3, "TCO\0", QByteArray("\0Rock", 5))
                              + Id3Frame(3, "TYE\0", QByteArray("\0" "1999", 5))
                              + Id3Frame(3, "TRK\0", QByteArray("\0" "3/12", 5))
                              + Id3Frame(3, "COM\0", QByteArray("\0eng\0Old comment", 16));
    const QByteArray bytes = tag(3, frames) + Mp3Frames(20);
    struct Case {
        QString Id3TagObject::*field;
        qsizetype place;  // of its frame
        QByteArray id;    // of the new frame
        QString old;
        QString value;
    };
    const Case cases[] = {
        {&Id3TagObject::Title, 0, "TIT2", QStringLiteral("Old title"), QStringLiteral("New title")},
        {&Id3TagObject::Album, 1, "TALB", QStringLiteral("Old album"), QStringLiteral("New album")},
        {&Id3TagObject::LeadArtist, 2, "TPE1", QStringLiteral("Old artist"), QStringLiteral("New artist")},
        {&Id3TagObject::Genre, 3, "TCON", QStringLiteral("Rock"), QStringLiteral("Jazz")},
        {&Id3TagObject::TrackYear, 4, "TYER", QStringLiteral("1999"), QStringLiteral("2004")},
        {&Id3TagObject::TrackPosition, 5, "TRCK", QStringLiteral("3/12"), QStringLiteral("7/12")},
        {&Id3TagObject::Comments, 6, "COMM", QStringLiteral("Old comment"), QStringLiteral("New comment")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.constData());
        const QString path = write(QStringLiteral("itunes.mp3"), bytes);
        const Id3TagObject read = loaded(path);
        ASSERT_EQ(read.*c.field, c.old);
        Id3TagObject wanted = read;
        wanted.*c.field = c.value;
        WriteId3Tag(wanted, path, read);
        EXPECT_EQ(loaded(path), wanted);

        const std::optional<Id3v2Frames> saved = ParseId3v2Frames(ReadAll(path));
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->frames.size(), 7);
        EXPECT_EQ(saved->frames[c.place].id, c.id);
        const std::optional<Id3v2Frames> old = ParseId3v2Frames(bytes);
        for (qsizetype i = 0; i < 7; ++i)
            EXPECT_TRUE(i == c.place || saved->frames[i].bytes() == old->frames[i].bytes()) << i;
        if (MutagenInstalled()) {
            const QString shown = MutagenFrames(path).join(u'\n');
            EXPECT_TRUE(shown.contains(c.value)) << shown.toStdString();
            EXPECT_FALSE(shown.contains(c.old)) << shown.toStdString();
        }
    }
}
