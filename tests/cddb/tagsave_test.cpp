// Saving a tag changes what the user changed and nothing else: files tagged by other programs,
// saved the way the tag editor and the tags processor save them, read back frame by frame.
#include "platform/tags/filerewrite.h"
#include "platform/tags/id3tagobject.h"
#include "tests/cddb/cddbtestcase.h"
#include "tests/cddb/fixtures.h"
#include "tests/support/preloaded_child.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/relativevolumeframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/uniquefileidentifierframe.h>
#include <unistd.h>

using namespace cddb;

namespace {

using TagLib::ID3v2::Frame;

TagLib::String utf8(const char* text) { return TagLib::String(text, TagLib::String::UTF8); }

Frame* text(const char* id, std::initializer_list<const char*> values)
{
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::UTF16);
    TagLib::StringList list;
    for (const char* value : values)
        list.append(utf8(value));
    frame->setText(list);
    return frame;
}

Frame* comment(const char* language, const char* description, const char* body)
{
    auto* frame = new TagLib::ID3v2::CommentsFrame(TagLib::String::UTF16);
    frame->setLanguage(language);
    frame->setDescription(utf8(description));
    frame->setText(utf8(body));
    return frame;
}

// What other programs put into tags, beside the fields the program shows.
QList<Frame*> richFrames(bool version4)
{
    QList<Frame*> frames{text("TIT2", {"Old title"}),
                         text("TPE1", {"Artist A", "Artist B"}),
                         text("TALB", {"Old album"}),
                         text("TCON", {"Rock", "Pop"}),
                         text("TDRC", {"2003-05-01"}),
                         text("TDOR", {"1999-02-03"}),
                         comment("eng", "", "English note"),
                         comment("deu", "", "Deutsche Notiz"),
                         comment("eng", "iTunNORM", " 0000044E 00000000"),
                         new TagLib::ID3v2::UniqueFileIdentifierFrame("http://musicbrainz.org", "mb-1234")};
    auto* picture = new TagLib::ID3v2::AttachedPictureFrame;
    picture->setMimeType("image/png");
    picture->setPicture(TagLib::ByteVector("\x89PNG not really", 15));
    frames << picture;
    if (version4) {
        frames << text("TMOO", {"Calm"});
        auto* gain = new TagLib::ID3v2::RelativeVolumeFrame;
        gain->setIdentification("track");
        gain->setVolumeAdjustment(-6.5f);
        frames << gain;
    }
    return frames;
}

QByteArray synchsafe(int size)
{
    return QByteArray(1, char((size >> 21) & 0x7f)) + char((size >> 14) & 0x7f) + char((size >> 7) & 0x7f) + char(size & 0x7f);
}

QByteArray rawTag(int version, const QByteArray& body)
{
    return QByteArray("ID3", 3) + char(version) + QByteArray(2, '\0') + synchsafe(int(body.size())) + body;
}

// A title, an artist and a comment as frames of `version`, in Latin-1.
QByteArray rawFrames(int version)
{
    const auto frame = [version](const char* id, const QByteArray& data) {
        const int size = int(data.size());
        const QByteArray plain = QByteArray(1, char(size >> 24)) + char(size >> 16) + char(size >> 8) + char(size);
        return QByteArray(id, 4) + (version == 4 ? synchsafe(size) : plain) + QByteArray(2, '\0') + data;
    };
    return frame("TIT2", QByteArray("\0Old title", 10)) + frame("TPE1", QByteArray("\0Old artist", 11))
           + frame("COMM", QByteArray("\0eng\0Old note", 13));
}

// A frame of 201 bytes (UTF-16 big endian) whose size is written plain, 0xC9, a byte no
// synchsafe size has, as some writers do in version 2.4; read as synchsafe (73) it would end on a
// zero byte of its text.
QByteArray plainSizedFrame()
{
    QByteArray data("\x02", 1);
    for (const char c : QByteArray("iTunes_CDDB_1"))
        data += QByteArray(1, '\0') + c;
    data += QByteArray(2, '\0');
    while (data.size() < 201)
        data += QByteArray("\0" "7", 2);
    return QByteArray("TXXX\0\0\0\xc9\0\0", 10) + data;
}

struct Shape {
    const char* name;
    int version;              // 2, 3 or 4; 0 without an ID3v2 tag
    bool shortTag;            // an ID3v1 tag too
    std::function<QList<Frame*>()> frames;
    std::function<QByteArray()> rawTag = {}; // a tag as some writers lay it out, which TagLib does not write
};

const QList<Shape>& shapes()
{
    static const QList<Shape> all{
        {"id3v1 only", 0, true, [] { return QList<Frame*>{}; }},
        {"id3v2.3 and id3v1 that disagree", 3, true,
         [] { return QList<Frame*>{text("TIT2", {"Long title"}), text("TPE1", {"Long artist"})}; }},
        {"id3v2.3 with full date, comments and pictures", 3, false, [] { return richFrames(false); }},
        {"id3v2.4 with replay gain, mood and several values", 4, true, [] { return richFrames(true); }},
        {"id3v2.4 with described comments only", 4, false,
         [] {
             return QList<Frame*>{text("TIT2", {"Gapless"}), comment("eng", "iTunNORM", " 0000044E"),
                                  comment("eng", "iTunPGAP", "0")};
         }},
        {"id3v2.2", 2, false, [] { return QList<Frame*>{}; }},
        {"id3v2.3 with a writer's note in its padding", 3, false, [] { return QList<Frame*>{}; },
         [] { return rawTag(3, rawFrames(3) + "MP3ext V3.3.19ANSI" + QByteArray(40, '\0')); }},
        {"id3v2.4 with a plain frame size", 4, false, [] { return QList<Frame*>{}; },
         [] { return rawTag(4, plainSizedFrame() + rawFrames(4) + QByteArray(40, '\0')); }},
    };
    return all;
}

QByteArray frame22(const char* id, const QByteArray& data)
{
    const int size = int(data.size());
    return QByteArray(id, 3) + char(size >> 16) + char(size >> 8) + char(size) + data;
}

// An ID3v2.2 tag, which TagLib does not write: title, artist and a comment, and `more` frames.
QByteArray version22Tag(const QByteArray& more = {})
{
    const QByteArray frames = frame22("TT2", QByteArray("\0Old title", 10)) + frame22("TP1", QByteArray("\0Old artist", 11))
                              + frame22("COM", QByteArray("\0eng\0Old note", 13)) + more;
    const int size = int(frames.size()) + 100;
    return QByteArray("ID3\x02\x00\x00", 6) + char((size >> 21) & 0x7f) + char((size >> 14) & 0x7f)
           + char((size >> 7) & 0x7f) + char(size & 0x7f) + frames + QByteArray(100, '\0');
}

void makeFile(const QString& path, const Shape& shape)
{
    WriteMp3(path, 20);
    if (shape.rawTag) {
        const QByteArray audio = ReadAll(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(shape.rawTag() + audio);
        return;
    }
    if (shape.version == 2) {
        const QByteArray audio = ReadAll(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(version22Tag() + audio);
        return;
    }
    TagLib::MPEG::File mp3(QFile::encodeName(path).constData(), false);
    int tags = 0;
    if (shape.version) {
        for (Frame* frame : shape.frames())
            mp3.ID3v2Tag(true)->addFrame(frame);
        tags |= TagLib::MPEG::File::ID3v2;
    }
    if (shape.shortTag) {
        TagLib::ID3v1::Tag* v1 = mp3.ID3v1Tag(true);
        v1->setTitle("Short title");
        v1->setArtist("Short artist");
        v1->setAlbum("Short album");
        v1->setComment("short note");
        v1->setYear(1980);
        v1->setTrack(9);
        v1->setGenre("Jazz");
        tags |= TagLib::MPEG::File::ID3v1;
    }
    ASSERT_TRUE(mp3.save(tags, TagLib::File::StripOthers,
                         shape.version == 4 ? TagLib::ID3v2::v4 : TagLib::ID3v2::v3, TagLib::File::DoNotDuplicate));
}

Id3TagObject loaded(const QString& path)
{
    Id3TagObject t;
    t.LoadFromFile(path, 1);
    return t;
}

// The frames a save of `changed` may touch: those of the changed fields, and of the comment only
// the first one without a description.
bool touches(const Frame& frame, const QList<QString Id3TagObject::*>& changed, bool* firstComment)
{
    const QByteArray id(frame.frameID().data(), qsizetype(frame.frameID().size()));
    const QList<std::pair<QString Id3TagObject::*, QList<QByteArray>>> ids{
        {&Id3TagObject::Album, {"TALB"}}, {&Id3TagObject::LeadArtist, {"TPE1"}}, {&Id3TagObject::Title, {"TIT2"}},
        {&Id3TagObject::TrackPosition, {"TRCK"}}, {&Id3TagObject::Genre, {"TCON"}},
        {&Id3TagObject::TrackYear, {"TDRC", "TYER", "TDAT", "TIME"}}};
    for (const auto& [field, frameIds] : ids)
        if (changed.contains(field) && frameIds.contains(id))
            return true;
    if (auto* c = dynamic_cast<const TagLib::ID3v2::CommentsFrame*>(&frame); c && c->description().isEmpty()) {
        const bool first = *firstComment;
        *firstComment = false;
        return first && changed.contains(&Id3TagObject::Comments);
    }
    if (auto* u = dynamic_cast<const TagLib::ID3v2::UniqueFileIdentifierFrame*>(&frame))
        return u->owner() == UniqueFileIdOwner && changed.contains(&Id3TagObject::ID);
    return false;
}

// Every frame of the file's ID3v2 tag that a save of `changed` leaves alone, as TagLib renders
// it (in the tag's own version): id and bytes.
QList<QByteArray> untouchedFrames(const QString& path, const QList<QString Id3TagObject::*>& changed, bool exact)
{
    TagLib::MPEG::File mp3(QFile::encodeName(path).constData(), false);
    QList<QByteArray> frames;
    if (!mp3.hasID3v2Tag())
        return frames;
    bool firstComment = true;
    for (const Frame* frame : mp3.ID3v2Tag()->frameList()) {
        if (touches(*frame, changed, &firstComment))
            continue;
        const TagLib::ByteVector bytes = exact ? frame->render() : frame->frameID() + frame->toString().data(TagLib::String::UTF8);
        frames << QByteArray(bytes.data(), qsizetype(bytes.size()));
    }
    return frames;
}

// The lines of MutagenFrames that a save of `changed` may touch.
QStringList withoutChanged(QStringList frames, const QList<QString Id3TagObject::*>& changed)
{
    const QList<std::pair<QString Id3TagObject::*, QStringList>> keys{
        {&Id3TagObject::Album, {"TALB"}}, {&Id3TagObject::LeadArtist, {"TPE1"}}, {&Id3TagObject::Title, {"TIT2"}},
        {&Id3TagObject::TrackPosition, {"TRCK"}}, {&Id3TagObject::Genre, {"TCON"}},
        {&Id3TagObject::TrackYear, {"TDRC", "TYER", "TDAT", "TIME"}}, {&Id3TagObject::ID, {"UFID:songvault-cddb"}}};
    bool firstComment = true;
    frames.removeIf([&](const QString& line) {
        const QString key = line.section(u' ', 0, 0);
        for (const auto& [field, ids] : keys)
            if (changed.contains(field) && ids.contains(key.section(u':', 0, key.startsWith(u"UFID") ? 1 : 0)))
                return true;
        if (key.startsWith(u"COMM::")) {
            const bool first = firstComment;
            firstComment = false;
            return first && changed.contains(&Id3TagObject::Comments);
        }
        return false;
    });
    return frames;
}

struct ShortTag {
    std::string title, artist, album, comment, genre;
    unsigned year = 0, track = 0;
    bool operator==(const ShortTag&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const ShortTag& t)
    {
        return out << t.title << '|' << t.artist << '|' << t.album << '|' << t.comment << '|' << t.genre << '|'
                   << t.year << '|' << t.track;
    }
};

std::optional<ShortTag> shortTagOf(const QString& path)
{
    TagLib::MPEG::File mp3(QFile::encodeName(path).constData(), false);
    if (!mp3.hasID3v1Tag())
        return std::nullopt;
    const TagLib::ID3v1::Tag* v1 = mp3.ID3v1Tag();
    return ShortTag{v1->title().to8Bit(true), v1->artist().to8Bit(true), v1->album().to8Bit(true),
                    v1->comment().to8Bit(true), v1->genre().to8Bit(true), v1->year(), v1->track()};
}

// The MPEG frames: everything after the ID3v2 tag and before the ID3v1 tag.
QByteArray audioOf(const QString& path)
{
    const QByteArray bytes = ReadAll(path);
    const qsizetype start = bytes.indexOf(Mp3Frames(1).left(4));
    const bool shortTag = bytes.size() >= 128 && bytes.mid(bytes.size() - 128, 3) == "TAG";
    return bytes.mid(start, bytes.size() - start - (shortTag ? 128 : 0));
}

struct Save {
    const char* by;
    std::function<void(Id3TagObject&)> change;
    QList<QString Id3TagObject::*> changed;
};

// The tag editor changes a title (here one that ID3v1 cannot hold) and the comment; the tags
// processor's match changes album, year (a full date), track, genre and file id.
const QList<Save>& saves()
{
    static const QList<Save> all{
        {"editor",
         [](Id3TagObject& t) {
             t.Title = QStringLiteral("Ωmega ✓");
             t.Comments = QStringLiteral("edited note");
         },
         {&Id3TagObject::Title, &Id3TagObject::Comments}},
        {"processor",
         [](Id3TagObject& t) {
             t.Album = QStringLiteral("Matched album");
             t.TrackYear = QStringLiteral("2004-06-07");
             t.TrackPosition = QStringLiteral("5/12");
             t.Genre = QStringLiteral("Pop");
             t.ID = QStringLiteral("rock/1f02e004/5");
         },
         {&Id3TagObject::Album, &Id3TagObject::TrackYear, &Id3TagObject::TrackPosition, &Id3TagObject::Genre,
          &Id3TagObject::ID}},
    };
    return all;
}

} // namespace

class TagSave : public CddbTestCase {
protected:
    QTemporaryDir dir;

    // A new title for the tag read as `asRead` is refused with `number`, naming the file, and
    // leaves the file as it was. Returns the error's detail.
    QString expectTitleSaveRefused(const QString& path, const Id3TagObject& asRead, int number)
    {
        const QByteArray before = ReadAll(path);
        Id3TagObject wanted = asRead;
        wanted.Title = QStringLiteral("New title");
        QString detail;
        try {
            control->GetFileTagHelper()->WriteTag(wanted, path, 1, asRead);
            ADD_FAILURE() << "saved";
        } catch (const CddbError& e) {
            EXPECT_EQ(e.number(), number) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(path)));
            detail = e.detail();
        }
        EXPECT_EQ(ReadAll(path), before);
        return detail;
    }
};

TEST_F(TagSave, ChangesOnlyTheChangedFieldsOfFilesTaggedByOtherPrograms)
{
    const bool checkWithMutagen = MutagenInstalled();
    for (const Shape& shape : shapes()) {
        for (const Save& save : saves()) {
            SCOPED_TRACE(std::string(shape.name) + ", saved by the " + save.by);
            const QString path = dir.filePath(QStringLiteral("%1 %2.mp3").arg(QString::fromLatin1(shape.name), QString::fromLatin1(save.by)));
            makeFile(path, shape);
            const QByteArray before = ReadAll(path);
            const QByteArray audio = audioOf(path);
            const Id3TagObject asRead = loaded(path);
            const std::optional<ShortTag> shortBefore = shortTagOf(path);
            // Kept frames are compared byte for byte where the version stays (2.2 goes on as 2.3).
            const bool exact = shape.version != 2;
            const QList<QByteArray> keptBefore = untouchedFrames(path, save.changed, exact);
            const QStringList otherReaderBefore = MutagenFrames(path, false);

            // Saving what was read (the processor without a match) leaves the file alone.
            control->GetFileTagHelper()->WriteTag(asRead, path, 1, asRead);
            EXPECT_EQ(ReadAll(path), before);

            Id3TagObject wanted = asRead;
            save.change(wanted);
            control->GetFileTagHelper()->WriteTag(wanted, path, 1, asRead);

            EXPECT_EQ(loaded(path), wanted);
            EXPECT_EQ(untouchedFrames(path, save.changed, exact), keptBefore);
            EXPECT_EQ(audioOf(path), audio);
            if (checkWithMutagen && exact) {
                EXPECT_EQ(withoutChanged(MutagenFrames(path, false), save.changed),
                          withoutChanged(otherReaderBefore, save.changed))
                    << "mutagen reads every other frame as before";
                const QStringList shown = MutagenFrames(path, true);
                const auto shows = [&](const QString& key, const QString& text) {
                    return std::any_of(shown.begin(), shown.end(), [&](const QString& line) {
                        return line.startsWith(key + u' ') && line.contains(text);
                    });
                };
                EXPECT_EQ(otherReaderBefore.isEmpty(), shape.version == 0);
                if (save.changed.contains(&Id3TagObject::Title)) {
                    EXPECT_TRUE(shows(QStringLiteral("TIT2"), wanted.Title)) << shown.join(u'\n').toStdString();
                }
                if (save.changed.contains(&Id3TagObject::TrackYear)) {
                    EXPECT_TRUE(shows(QStringLiteral("TDRC"), QStringLiteral("2004-06-07"))) << shown.join(u'\n').toStdString();
                }
            }
            const QByteArray after = ReadAll(path);
            EXPECT_EQ(after.mid(0, 4), QByteArray("ID3") + char(shape.version == 4 ? 4 : 3)) << "the tag keeps its version";
            if (shape.version == 3 && save.changed.contains(&Id3TagObject::TrackYear)) {
                EXPECT_TRUE(after.contains(QByteArray("TYER\0\0\0\x05\0\0\0" "2004", 15)) && after.contains("0706"))
                    << "a year frame of four digits, the day in a frame of its own";
            }

            // ID3v1 gets the changed fields it can hold and keeps the rest.
            ASSERT_EQ(shortTagOf(path).has_value(), shortBefore.has_value());
            if (shortBefore) {
                ShortTag expected = *shortBefore;
                if (save.changed.contains(&Id3TagObject::Comments))
                    expected.comment = "edited note";
                if (save.changed.contains(&Id3TagObject::Album)) {
                    expected.album = "Matched album";
                    expected.year = 2004;
                    expected.track = 5;
                    expected.genre = "Pop";
                }
                EXPECT_EQ(*shortTagOf(path), expected) << "the title outside Latin-1 stays as it was";
            }
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".tmp")), QStringList());
        }
    }
}

TEST_F(TagSave, DescribedCommentsAreNeitherShownNorChanged)
{
    const QString path = dir.filePath(QStringLiteral("gapless.mp3"));
    makeFile(path, shapes()[4]);
    const Id3TagObject asRead = loaded(path);
    EXPECT_EQ(asRead.Comments, QString()) << "a player's note is not the comment";
    Id3TagObject wanted = asRead;
    wanted.Comments = QStringLiteral("mine");
    control->GetFileTagHelper()->WriteTag(wanted, path, 1, asRead);
    TagLib::MPEG::File mp3(QFile::encodeName(path).constData(), false);
    QStringList comments;
    for (const Frame* frame : mp3.ID3v2Tag()->frameList("COMM")) {
        auto* c = static_cast<const TagLib::ID3v2::CommentsFrame*>(frame);
        comments << QString::fromStdString((c->description() + "=" + c->text()).to8Bit(true));
    }
    EXPECT_EQ(comments, (QStringList{QStringLiteral("iTunNORM= 0000044E"), QStringLiteral("iTunPGAP=0"),
                                     QStringLiteral("=mine")}));
}

// A tag made unsynchronised as a whole (0xFF followed by a stuffed zero byte) keeps its frames'
// texts, written back plain. Version 2.3 counts the plain bytes in a frame's size, version 2.4 the
// stuffed ones; some writers of 2.4 mark the tag only, not each frame.
TEST_F(TagSave, AnUnsynchronisedTagKeepsItsTexts)
{
    struct Case {
        int version;
        QByteArray artist;
    };
    const Case cases[] = {
        {3, QByteArray("TPE1\0\0\0\x04\0\0\0\xFF\0\xE0x", 15)},
        {4, QByteArray("TPE1\0\0\0\x05\0\0\0\xFF\0\xE0x", 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const QByteArray title = QByteArray("TIT2\0\0\0\x04\0\0\0Old", 14);
        const QByteArray frames = c.artist + title + QByteArray(32, '\0');
        const QString path = dir.filePath(QStringLiteral("unsynchronised %1.mp3").arg(c.version));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("ID3", 3) + char(c.version) + QByteArray("\x00\x80\0\0\0", 5) + char(frames.size())
                   + frames + Mp3Frames(20));
        file.close();
        const Id3TagObject asRead = loaded(path);
        ASSERT_EQ(asRead.LeadArtist, QStringLiteral("\u00FF\u00E0x"));
        Id3TagObject wanted = asRead;
        wanted.Title = QStringLiteral("New");
        control->GetFileTagHelper()->WriteTag(wanted, path, 1, asRead);
        EXPECT_EQ(loaded(path), wanted);
        EXPECT_EQ(ReadAll(path)[5], '\0') << "no longer marked unsynchronised";
    }
}

TEST_F(TagSave, ATagThatCannotBeReadIsNeverOverwritten)
{
    // Version 2.3 with an extended header: TagLib reads no frames from it.
    const QByteArray frame = QByteArray("TIT2\0\0\0\x0a\0\0\0Old title", 20);
    const QByteArray extended("\0\0\0\x06\0\0\0\0\0\0", 10);
    const int size = int(extended.size() + frame.size()) + 64;
    const QByteArray tag = QByteArray("ID3\x03\x00\x40\x00\x00", 8) + char(size >> 7) + char(size & 0x7f) + extended
                           + frame + QByteArray(64, '\0');
    const QString path = dir.filePath(QStringLiteral("extended.mp3"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(tag + Mp3Frames(20));
    file.close();
    const Id3TagObject asRead = loaded(path);
    ASSERT_EQ(asRead, Id3TagObject()) << "the reader sees an empty tag";
    expectTitleSaveRefused(path, asRead, UnreadableTagError);
}

// A version 2.2 tag goes on as 2.3; one that holds frames 2.3 has no form for, or several frames
// that 2.3 holds as one (two years, a year and a recording date), is refused, naming them, and left
// as it is. Each is named once, with how many there are: 99,000 years took 42 s and named each
// (20,000 here show it).
TEST_F(TagSave, AVersion22TagWithFramesVersion23CannotCarryIsKept)
{
    const QByteArray year = frame22("TYE", QByteArray("\0" "1999", 5));
    const QList<std::pair<QByteArray, QString>> cases{
        {frame22("CRM", QByteArray("owner\0note\0\x01\x02", 13)), QStringLiteral("CRM")},
        {frame22("XYZ", QByteArray("\0private", 8)), QStringLiteral("XYZ")},
        {year + frame22("TYE", QByteArray("\0" "2001", 5)), QStringLiteral("2 \u00d7 TYE")},
        {year.repeated(20000), QStringLiteral("20000 \u00d7 TYE")},
        {year + frame22("XYZ", QByteArray("\0private", 8)) + year, QStringLiteral("2 \u00d7 TYE, XYZ")},
        {year + frame22("TRD", QByteArray("\0" "1999", 5)), QStringLiteral("TYE, TRD")},
    };
    for (const auto& [more, named] : cases) {
        SCOPED_TRACE(named.toStdString());
        const QString path = dir.filePath(QStringLiteral("v22 %1.mp3").arg(named));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(version22Tag(more) + Mp3Frames(20));
        file.close();
        const Id3TagObject asRead = loaded(path);
        ASSERT_EQ(asRead.Title, QStringLiteral("Old title"));
        EXPECT_EQ(expectTitleSaveRefused(path, asRead, UnconvertibleTagError).toStdString(), named.toStdString());
    }
}

// A version 2.2 tag whose timing events the read keeps as their bytes, but the save, converting the
// tag, would build one by one, more than any real tag holds: it is read, a save that changes nothing
// leaves it alone, as the tags processor's Save of every file of a list does, and one that changes a
// field is refused as too large to convert.
TEST_F(TagSave, AVersion22TagTooLargeToConvertIsReadAndLeftAlone)
{
    const QByteArray events = frame22("ETC", '\x02' + QByteArray("\x01\0\0\0\x01", 5).repeated(100001));
    const QString path = dir.filePath(QStringLiteral("events.mp3"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(version22Tag(events) + Mp3Frames(20));
    file.close();
    const QByteArray before = ReadAll(path);
    const Id3TagObject asRead = loaded(path);
    ASSERT_EQ(asRead.Title, QStringLiteral("Old title"));
    control->GetFileTagHelper()->WriteTag(asRead, path, 1, asRead);
    control->GetFileTagHelper()->WriteTag(asRead, path, 1);
    EXPECT_EQ(ReadAll(path), before);
    expectTitleSaveRefused(path, asRead, OversizedConversionError);
}

// Version 2.3 has the day, time, volume, equaliser and size frames of version 2.2 (TDA, TIM, RVA,
// EQU, TSI) under other ids: such a tag goes on as 2.3 with each of them and its data, the day and
// time read as part of the date as in 2.3. Only frames 2.3 has no form for refuse the save, and
// the refusal names them.
TEST_F(TagSave, AVersion22TagWithDayTimeAndVolumeGoesOnAsVersion23)
{
    const QByteArray volume("\x03\x10\x01\x00\x02\x00", 6);
    const QByteArray equaliser("\x10\x80\x64\x01\x00", 5);
    const auto v23 = [](const char* id, const QByteArray& data) {
        return QByteArray(id, 4) + QByteArray(3, '\0') + char(data.size()) + QByteArray(2, '\0') + data;
    };
    struct Case {
        const char* name;
        QByteArray more;
        const char* year;
        QList<QByteArray> written; // version 2.3 frames the save writes
    };
    const QList<Case> cases{
        {"year, day, time, volume, equaliser and size",
         frame22("TYE", QByteArray("\0" "1999", 5)) + frame22("TDA", QByteArray("\0" "0305", 5))
             + frame22("TIM", QByteArray("\0" "1230", 5)) + frame22("RVA", volume) + frame22("EQU", equaliser)
             + frame22("TSI", QByteArray("\0" "123456", 7)),
         "1999-05-03T12:30",
         {v23("TYER", QByteArray("\0" "1999", 5)), v23("TDAT", QByteArray("\0" "0305", 5)),
          v23("TIME", QByteArray("\0" "1230", 5)), v23("RVAD", volume), v23("EQUA", equaliser),
          v23("TSIZ", QByteArray("\0" "123456", 7))}},
        {"a day without a year", frame22("TDA", QByteArray("\0" "0305", 5)), "", {v23("TDAT", QByteArray("\0" "0305", 5))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("v22 %1.mp3").arg(QString::fromLatin1(c.name)));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(version22Tag(c.more) + Mp3Frames(20));
        file.close();
        const Id3TagObject asRead = loaded(path);
        EXPECT_EQ(asRead.TrackYear, QString::fromLatin1(c.year));
        Id3TagObject wanted = asRead;
        wanted.Title = QStringLiteral("New title");
        control->GetFileTagHelper()->WriteTag(wanted, path, 1, asRead);
        EXPECT_EQ(loaded(path), wanted);
        const QByteArray after = ReadAll(path);
        EXPECT_EQ(after.left(4), QByteArray("ID3\x03"));
        for (const QByteArray& frame : c.written)
            EXPECT_TRUE(after.contains(frame)) << frame.left(4).toStdString();
    }

    const QString path = dir.filePath(QStringLiteral("v22 with a frame 2.3 has no form for.mp3"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(version22Tag(frame22("TDA", QByteArray("\0" "0305", 5)) + frame22("CRM", QByteArray("owner\0note\0\x01\x02", 13)))
               + Mp3Frames(20));
    file.close();
    EXPECT_EQ(expectTitleSaveRefused(path, loaded(path), UnconvertibleTagError), QStringLiteral("CRM"))
        << "only the frame without a version 2.3 form is named";
}

TEST_F(TagSave, TheFileKeepsOwnerModeAttributesAndLinks)
{
    const Shape& shape = shapes()[3];
    const QString path = dir.filePath(QStringLiteral("kept.mp3"));
    makeFile(path, shape);
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    const bool owned = ::getuid() == 0 && ::chown(name.constData(), 4321, 4322) == 0;
    const bool attributes = ::setxattr(name.constData(), "user.songvault.test", "kept", 4, 0) == 0;
    struct stat was {};
    ASSERT_EQ(::stat(name.constData(), &was), 0);

    // A title that fits the padding, then one that outgrows it (a new file is made).
    for (const QString& title : {QStringLiteral("Short"), QStringLiteral("Long ").repeated(400)}) {
        SCOPED_TRACE(title.size());
        const Id3TagObject asRead = loaded(path);
        Id3TagObject wanted = asRead;
        wanted.Title = title;
        control->GetFileTagHelper()->WriteTag(wanted, path, 1, asRead);
        EXPECT_EQ(loaded(path).Title, title);
        struct stat now {};
        ASSERT_EQ(::stat(name.constData(), &now), 0);
        EXPECT_EQ(now.st_mode, was.st_mode);
        if (owned) {
            EXPECT_TRUE(now.st_uid == 4321 && now.st_gid == 4322);
        }
        if (attributes) {
            char value[8] = {};
            EXPECT_EQ(::getxattr(name.constData(), "user.songvault.test", value, sizeof value), 4);
            EXPECT_STREQ(value, "kept");
        }
    }
    if (!attributes)
        GTEST_SKIP() << "the temporary folder takes no extended attributes";
}

// A folder the user may not write, as root (who may write every folder) sees none: the saves run
// in a child process that takes an unprivileged user, who owns the file.
TEST_F(TagSave, AWritableFileInAReadOnlyFolderIsSavedInPlace)
{
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/song.mp3");
    makeFile(path, shapes()[2]);
    const QByteArray name = QFile::encodeName(path);
    struct stat was {};
    ASSERT_EQ(::stat(name.constData(), &was), 0);
    constexpr uid_t Nobody = 65534;
    const bool root = ::getuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(name.constData(), Nobody, Nobody), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    const QString tagged = QStringLiteral("Long ").repeated(400);
    const auto save = [&] {
        for (const QString& title : {QStringLiteral("Short"), tagged}) {
            const Id3TagObject asRead = loaded(path);
            Id3TagObject wanted = asRead;
            wanted.Title = title;
            control->GetFileTagHelper()->WriteTag(wanted, path, 1, asRead);
        }
    };
    if (root) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool saved = false;
            if (::setgid(Nobody) == 0 && ::setuid(Nobody) == 0 && ::access(QFile::encodeName(folder).constData(), W_OK) != 0) {
                try {
                    save();
                    saved = true;
                } catch (const CddbError& e) {
                    std::fprintf(stderr, "%s\n", qPrintable(e.description()));
                }
            }
            ::_exit(saved ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged user saved both titles";
    } else {
        ASSERT_NE(::access(QFile::encodeName(folder).constData(), W_OK), 0);
        EXPECT_NO_THROW(save());
    }
    EXPECT_EQ(loaded(path).Title, tagged);
    struct stat now {};
    ASSERT_EQ(::stat(name.constData(), &now), 0);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(now.st_ino, was.st_ino);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("song.mp3")});
}

// An ID3v1.0 tag whose comment reaches its last bytes has no room for a track: a new or emptied
// track leaves every byte of it as it was, and a shorter comment still takes one.
TEST_F(TagSave, AFullId3v10CommentIsNeverCutForATrack)
{
    struct Case {
        const char* name;
        QByteArray comment; // the 30 bytes
        const char* trackRead;
        const char* trackWanted;
        QByteArray commentAfter;
    };
    const QByteArray full("123456789012345678901234567890");
    const QByteArray of29 = QByteArray("12345678901234567890123456789") + '\0';
    const QByteArray of28 = QByteArray("1234567890123456789012345678") + QByteArray(2, '\0');
    const QList<Case> cases{
        {"30 characters, a track set", full, "", "7", full},
        {"30 characters, the track emptied", full, "5", "", full},
        {"29 characters, a track set", of29, "", "7", of29},
        {"28 characters, a track set", of28, "", "7", of28.left(29) + '\x07'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("v10 %1.mp3").arg(QString::fromLatin1(c.name)));
        WriteMp3(path, 20);
        const QByteArray tag = QByteArray("TAG") + QByteArray("Title").leftJustified(30, '\0')
                               + QByteArray(60, '\0') + "1999" + c.comment + '\x11';
        ASSERT_EQ(tag.size(), 128);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(tag);
        file.close();
        Id3TagObject asRead;
        asRead.TrackPosition = QString::fromLatin1(c.trackRead);
        Id3TagObject wanted = asRead;
        wanted.TrackPosition = QString::fromLatin1(c.trackWanted);
        WriteId3Tag(wanted, path, asRead);
        const QByteArray after = ReadAll(path).right(128);
        EXPECT_EQ(after.left(97), tag.left(97));
        EXPECT_EQ(after.mid(97, 30), c.commentAfter);
        EXPECT_EQ(after[127], '\x11');
    }
}

// An APE tag of 131 bytes, as other tools write one (a header, one item, a footer), puts "TAG"
// 128 bytes before the end, inside its "APETAGEX": that is no ID3v1 tag, and a save leaves it be.
TEST_F(TagSave, AnApeTagEndingLikeAnId3v1TagIsLeftAsItWas)
{
    if (!MutagenInstalled())
        return;
    const QString path = WriteMp3(dir.filePath(QStringLiteral("ape.mp3")), 20);
    ASSERT_TRUE(RunMutagen(QStringLiteral("from mutagen.apev2 import APEv2\nt = APEv2()\nt['Title'] = 'x' * 53\nt.save(path)"), path));
    const QByteArray ape = ReadAll(path).right(131);
    ASSERT_TRUE(ape.startsWith("APETAGEX"));

    Id3TagObject wanted;
    wanted.Title = QStringLiteral("New title");
    WriteId3Tag(wanted, path, {});
    EXPECT_EQ(loaded(path).Title, wanted.Title);
    EXPECT_EQ(ReadAll(path).right(131), ape);
}

// Another program replaces the file by a rename, or removes it, after its tag was read and before
// the save writes: the save fails naming the file and writes nothing, neither into the file it
// read (which no longer has the name) nor at the path.
TEST_F(TagSave, AFileReplacedOrRemovedAfterItsReadIsNotWritten)
{
    struct Case {
        const char* name;
        bool removed;
        int growth; // bytes the new tag adds: 0 writes in place, else a new file is made
    };
    const Case cases[] = {
        {"replaced, in place", false, 0},
        {"replaced, a new file", false, 4096},
        {"removed, in place", true, 0},
        {"removed, a new file", true, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("%1.mp3").arg(QString::fromLatin1(c.name)));
        const QString other = dir.filePath(QStringLiteral("other.mp3"));
        WriteMp3(path, 20);
        WriteMp3(other, 3);
        const QByteArray read = ReadAll(path), otherBytes = ReadAll(other);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        FileParts before;
        before.head = read.left(64);
        before.bodyFrom = 64;
        before.bodyTo = read.size();
        if (c.removed)
            ASSERT_TRUE(QFile::remove(path));
        else
            ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
        try {
            ReplaceFileParts(fd, path, before, QByteArray(64 + c.growth, 'T'), {});
            ADD_FAILURE() << "saved";
        } catch (const CddbError& e) {
            EXPECT_EQ(e.number(), FileReplacedError);
            EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(path))) << e.description().toStdString();
        }
        QByteArray kept(read.size() + 1, '\0');
        EXPECT_EQ(::pread(fd, kept.data(), size_t(kept.size()), 0), read.size());
        EXPECT_EQ(kept.left(read.size()), read) << "the file that was read is untouched";
        ::close(fd);
        EXPECT_EQ(QFile::exists(path), !c.removed);
        if (!c.removed) {
            EXPECT_EQ(ReadAll(path), otherBytes) << "the file now at the path is untouched";
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".tmp")), QStringList());
    }
}

// Another program moves the file away and puts its own in its place (or none) while the save
// writes: just before the tag is written in place, before the new bytes go into a file with a
// second name, or before a new file takes the old one's place. The save fails naming the file; the
// file moved away keeps its bytes, and the path keeps whatever the other program left there. A
// file system that cannot exchange two names still saves. The saves run in a child process into
// which a library playing that other program is preloaded.
TEST_F(TagSave, AFileReplacedWhileItIsWrittenIsNotSavedInto)
{
    if (RanInPreloadedChild(REPLACING_PROGRAM))
        return;
    struct Case {
        const char* name;
        const char* before; // "write" or "rename"; none for a save nobody disturbs
        bool removed;
        int growth; // bytes the new tag adds: 0 writes in place, else a new file is made
        bool secondName = false;
        bool exchanges = true;
    };
    const Case cases[] = {
        {"in place, replaced", "write", false, 0},
        {"in place, removed", "write", true, 0},
        {"a new file, replaced", "rename", false, 4096},
        {"a new file, removed", "rename", true, 4096},
        {"a second name, replaced", "write", false, 4096, true},
        {"no exchange, not disturbed", nullptr, false, 4096, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("%1.mp3").arg(QString::fromLatin1(c.name)));
        const QString aside = path + QStringLiteral(".aside");
        const QString other = dir.filePath(QStringLiteral("other.mp3"));
        WriteMp3(path, 20);
        WriteMp3(other, 3);
        if (c.secondName) {
            ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + QStringLiteral(".2")).constData()), 0);
        }
        const QByteArray read = ReadAll(path), otherBytes = ReadAll(other);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        struct stat status {};
        ASSERT_EQ(::fstat(fd, &status), 0);
        FileParts before;
        before.head = read.left(64);
        before.bodyFrom = 64;
        before.bodyTo = read.size();
        const QByteArray head(64 + c.growth, 'T');
        qputenv("SONGVAULT_REPLACE_FILE", QByteArray::number(quint64(status.st_dev)) + ':' + QByteArray::number(quint64(status.st_ino)));
        qputenv("SONGVAULT_REPLACE_PATH", QFile::encodeName(path));
        qputenv("SONGVAULT_REPLACE_ASIDE", QFile::encodeName(aside));
        qputenv("SONGVAULT_REPLACE_WITH", c.removed ? QByteArray() : QFile::encodeName(other));
        if (c.before)
            qputenv("SONGVAULT_REPLACE_BEFORE", c.before);
        if (!c.exchanges)
            qputenv("SONGVAULT_NO_EXCHANGE", "1");
        QString error;
        try {
            ReplaceFileParts(fd, path, before, head, {});
        } catch (const CddbError& e) {
            EXPECT_EQ(e.number(), FileReplacedError);
            error = e.description();
        }
        qunsetenv("SONGVAULT_REPLACE_BEFORE");
        qunsetenv("SONGVAULT_NO_EXCHANGE");
        ::close(fd);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".tmp")), QStringList());
        if (!c.before) {
            EXPECT_EQ(error, QString());
            EXPECT_EQ(ReadAll(path), head + read.mid(64));
            continue;
        }
        if (error.isEmpty()) {
            ADD_FAILURE() << "saved";
            continue;
        }
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
        EXPECT_EQ(ReadAll(aside), read) << "the file moved away is as it was";
        if (c.secondName) {
            EXPECT_EQ(ReadAll(path + QStringLiteral(".2")), read);
        }
        EXPECT_EQ(QFile::exists(path), !c.removed) << "a removed file is not made again";
        if (!c.removed) {
            EXPECT_EQ(ReadAll(path), otherBytes) << "the other program's file is untouched";
        }
    }
}

// The disk fills up while a save writes the file's new bytes into it (the file has a second name,
// so the new file does not take its place): the file gets its old bytes back; where even those
// find no room, the error names the kept copy, which holds the whole tagged file. The save runs in
// a child process into which a library that lets the file's disk fill up is preloaded.
TEST_F(TagSave, ADiskThatFillsUpWhileTheFileIsWrittenLosesNothing)
{
    if (RanInPreloadedChild(FILLING_DISK))
        return;
    struct Case {
        const char* name;
        bool roomComesBack;
    };
    const Case cases[] = {{"room comes back", true}, {"no room at all", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("%1.mp3").arg(QString::fromLatin1(c.name)));
        makeFile(path, shapes()[2]);
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + QStringLiteral(".2")).constData()), 0);
        const QByteArray before = ReadAll(path);
        const QByteArray audio = audioOf(path);
        const Id3TagObject asRead = loaded(path);
        Id3TagObject wanted = asRead;
        wanted.Title = QStringLiteral("Long ").repeated(400);
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
        qputenv("SONGVAULT_FILLING_FILE", QByteArray::number(quint64(status.st_dev)) + ':' + QByteArray::number(quint64(status.st_ino)));
        qputenv("SONGVAULT_FILLING_ROOM", QByteArray::number(before.size() / 2));
        if (c.roomComesBack)
            qputenv("SONGVAULT_FILLING_ONCE", "1");
        QString error;
        try {
            control->GetFileTagHelper()->WriteTag(wanted, path, 1, asRead);
        } catch (const CddbError& e) {
            EXPECT_EQ(e.number(), FileAccessError);
            error = e.description();
        }
        qunsetenv("SONGVAULT_FILLING_FILE");
        qunsetenv("SONGVAULT_FILLING_ONCE");
        ASSERT_FALSE(error.isEmpty()) << "saved";
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
        const QString copyIntro = QStringLiteral("the tagged copy is ");
        const QStringList temporary = QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".tmp"));
        if (c.roomComesBack) {
            EXPECT_EQ(ReadAll(path), before) << "the old bytes are back";
            EXPECT_EQ(temporary, QStringList());
            EXPECT_FALSE(error.contains(copyIntro)) << error.toStdString();
            continue;
        }
        ASSERT_TRUE(error.contains(copyIntro)) << error.toStdString();
        const QString copy = QDir::fromNativeSeparators(error.mid(error.indexOf(copyIntro) + copyIntro.size()).chopped(1));
        EXPECT_EQ(temporary, QStringList{QFileInfo(copy).fileName()});
        EXPECT_EQ(loaded(copy), wanted);
        EXPECT_EQ(audioOf(copy), audio);
        QFile::remove(copy);
    }
}
