// ID3v2 tags of MP3 files, and finding a file's disc again.
#include "platform/cddb/discmapping.h"
#include "platform/tags/id3tagobject.h"
#include "platform/tags/id3v2frames.h"
#include "platform/tags/tagfieldtable.h"
#include "platform/cddb/toc.h"
#include "tests/cddb/cddbtestcase.h"
#include "tests/cddb/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/mpegfile.h>
#include <unistd.h>

using namespace cddb;

namespace {

// Every field is set, with texts that test encodings: the artist fits Latin-1, while the title,
// genre, label and comments need more, the comments hold a line break, and the year is a lone "?".
Id3TagObject fullTag()
{
    Id3TagObject t;
    t.Album = QStringLiteral("Plain Album");
    t.LeadArtist = QStringLiteral("Björk Guðmundsdóttir");
    t.Title = QStringLiteral("Ωmega — 明日");
    t.TrackPosition = QStringLiteral("3/12");
    t.PartOfSet = QStringLiteral("2/3");
    t.TrackYear = QStringLiteral("?");
    t.Genre = QStringLiteral("Электроника");
    t.CopyrightHolder = QStringLiteral("© 1997 One Little Indian");
    t.Label = QStringLiteral("Łabel");
    t.Comments = QStringLiteral("Line one\nLine two ✓");
    // The file id has the form category/disc id/track, the form LookupByFileId reads in the disc
    // lookup test below.
    t.ID = QStringLiteral("rock/1f02e004/3");
    return t;
}

Id3TagObject loaded(const QString& path)
{
    Id3TagObject t;
    // Errors of the read are not caught here, so callers see them through ErrorOf as
    // FileAccessError or InvalidFileError.
    t.LoadFromFile(path, 1);
    return t;
}

// The MPEG frames of a file: what follows the ID3v2 tag.
QByteArray audioOf(const QString& path)
{
    const QByteArray bytes = ReadAll(path);
    // The first MPEG frame is found by the first four bytes of a written frame, and a file without
    // one yields an empty array. A trailing ID3v1 tag is not cut off, which is why the ID3v1 test
    // chops its 128 bytes itself.
    const qsizetype start = bytes.indexOf(Mp3Frames(1).left(4));
    return start < 0 ? QByteArray() : bytes.mid(start);
}

} // namespace

class Tags : public CddbTestCase {
protected:
    // Writes an MP3 of `frames` frames into the fixture's folder and returns its path;
    // QTemporaryDir deletes the folder with the fixture.
    QString file(const QString& name, int frames = 20) { return WriteMp3(dir.filePath(name), frames); }
    QTemporaryDir dir;
};

TEST_F(Tags, ElevenFieldsRoundTripAsId3v23WithAudioUntouched)
{
    const QString path = file(QStringLiteral("song.mp3"));
    // The untagged file is all audio, so comparing audioOf with it after each save proves that
    // only a tag was put in front.
    const QByteArray audio = ReadAll(path);
    EXPECT_EQ(loaded(path), Id3TagObject()) << "an untagged file reads as empty fields";

    control->GetFileTagHelper()->WriteTag(fullTag(), path, 1);
    EXPECT_EQ(loaded(path), fullTag());
    const QByteArray bytes = ReadAll(path);
    // The fourth header byte is the tag's major version, 3 here.
    EXPECT_TRUE(bytes.startsWith(QByteArray("ID3\x03", 4))) << "ID3v2.3";
    EXPECT_TRUE(bytes.contains("Bj\xF6rk Gu\xF0mundsd\xF3ttir")) << "Latin-1 where it holds the text";
    EXPECT_TRUE(bytes.contains(QByteArray("\xFF\xFE\xA9\x03m\0e\0", 8))) << "UTF-16 elsewhere";
    EXPECT_EQ(audioOf(path), audio);

    // A second write over the tag, with fields emptied and shortened.
    Id3TagObject shorter;
    shorter.Title = QStringLiteral("x");
    shorter.TrackYear = QStringLiteral("1997");
    // The new tag is smaller than the one on the file, yet the audio must still come out byte for
    // byte.
    control->GetFileTagHelper()->WriteTag(shorter, path, 1);
    EXPECT_EQ(loaded(path), shorter);
    EXPECT_EQ(audioOf(path), audio);
    // Hidden is included so that a dot-named temporary file would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("song.mp3")})
        << "no temporary file left behind";
}

TEST_F(Tags, FilesThatCannotBeWrittenOrReadAreRefusedUntouched)
{
    const QString readOnly = file(QStringLiteral("readonly.mp3"));
    // Only read permission is left, for owner and group; the write must fail with FileAccessError
    // and leave every byte.
    QFile(readOnly).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const QByteArray before = ReadAll(readOnly);
    EXPECT_EQ(ErrorOf([&] { control->GetFileTagHelper()->WriteTag(fullTag(), readOnly, 1); }), FileAccessError);
    EXPECT_EQ(ReadAll(readOnly), before);

    const QString vanished = dir.filePath(QStringLiteral("gone.mp3"));
    // A path with no file: neither the write nor the read may create it.
    EXPECT_EQ(ErrorOf([&] { control->GetFileTagHelper()->WriteTag(fullTag(), vanished, 1); }), FileAccessError);
    EXPECT_EQ(ErrorOf([&] { loaded(vanished); }), FileAccessError);
    EXPECT_FALSE(QFile::exists(vanished));

    const QString text = dir.filePath(QStringLiteral("notes.mp3"));
    QFile notes(text);
    notes.open(QIODevice::WriteOnly);
    notes.write("These are notes, not music.\n");
    notes.close();
    // A tag whose header claims more bytes than the file holds: a download broken off.
    const QString truncated = dir.filePath(QStringLiteral("truncated.mp3"));
    QFile cut(truncated);
    cut.open(QIODevice::WriteOnly);
    // The size bytes 0x7f 0x7f are synchsafe, seven bits each: 127 × 128 + 127 = 16383 bytes are
    // claimed, against the 44 that follow the header.
    cut.write(QByteArray("ID3\x03\x00\x00\x00\x00\x7f\x7f", 10) + "TIT2" + QByteArray(40, 'a'));
    cut.close();
    // The text file and the cut-off tag must both be refused with InvalidFileError on read and on
    // write, with their bytes unchanged.
    for (const QString& bad : {text, truncated}) {
        const QByteArray original = ReadAll(bad);
        EXPECT_EQ(ErrorOf([&] { loaded(bad); }), InvalidFileError) << qPrintable(bad);
        EXPECT_EQ(ErrorOf([&] { control->GetFileTagHelper()->WriteTag(fullTag(), bad, 1); }), InvalidFileError)
            << qPrintable(bad);
        EXPECT_EQ(ReadAll(bad), original);
    }
}

TEST_F(Tags, LinkedFilesAreTaggedWhereTheyAreAndStayLinked)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("store")) && QDir(dir.path()).mkpath(QStringLiteral("list")));
    const QString real = file(QStringLiteral("store/real.mp3"));
    const QByteArray audio = audioOf(real);
    // plain is tagged by WriteId3Tag beside every linked save and gives the expected bytes.
    const QString plain = file(QStringLiteral("plain.mp3")); // the same file under one name only

    // A symbolic link in another folder: the file it leads to gets the tag, the link stays.
    const QString symlink = dir.filePath(QStringLiteral("list/link.mp3"));
    // The link target is relative to list/, so it resolves only while both folders stay where they
    // were made.
    ASSERT_EQ(::symlink("../store/real.mp3", QFile::encodeName(symlink).constData()), 0);
    control->GetFileTagHelper()->WriteTag(fullTag(), symlink, 1);
    WriteId3Tag(fullTag(), plain);
    EXPECT_TRUE(QFileInfo(symlink).isSymLink());
    // The link still resolves to real.mp3, so the save wrote through the link instead of putting a
    // file in its place.
    EXPECT_EQ(QFileInfo(symlink).canonicalFilePath(), QFileInfo(real).canonicalFilePath());
    EXPECT_EQ(loaded(real), fullTag());
    EXPECT_EQ(ReadAll(real), ReadAll(plain)) << "byte for byte what a file of one name gets";
    EXPECT_EQ(audioOf(real), audio);

    // A second name of the same file: both names still share one file, which holds the new tag.
    const QString hard = dir.filePath(QStringLiteral("list/hard.mp3"));
    ASSERT_EQ(::link(QFile::encodeName(real).constData(), QFile::encodeName(hard).constData()), 0);
    // The inode before the save, to check that the file was written in place and not swapped for a
    // new one.
    struct stat was {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &was), 0);
    Id3TagObject shorter;
    shorter.Title = QStringLiteral("x");
    control->GetFileTagHelper()->WriteTag(shorter, hard, 1);
    WriteId3Tag(shorter, plain);
    struct stat now {};
    ASSERT_EQ(::stat(QFile::encodeName(hard).constData(), &now), 0);
    // The same inode and a link count of 2 mean both names still lead to the one file.
    EXPECT_EQ(now.st_ino, was.st_ino);
    EXPECT_EQ(now.st_nlink, nlink_t(2));
    EXPECT_EQ(loaded(real), shorter);
    EXPECT_EQ(ReadAll(real), ReadAll(plain));
    EXPECT_EQ(audioOf(real), audio);

    // A longer tag through the symbolic link to the hard-linked file.
    control->GetFileTagHelper()->WriteTag(fullTag(), symlink, 1);
    WriteId3Tag(fullTag(), plain);
    EXPECT_EQ(ReadAll(hard), ReadAll(plain));
    EXPECT_TRUE(QFileInfo(symlink).isSymLink());
    // System also lists special entries, so a leftover of any kind would show.
    const QDir::Filters all = QDir::Files | QDir::Hidden | QDir::System;
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("store"))).entryList(all), QStringList{QStringLiteral("real.mp3")})
        << "no temporary file left behind";
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("list"))).entryList(all),
              (QStringList{QStringLiteral("hard.mp3"), QStringLiteral("link.mp3")}));
}

// Each field goes into the frame the field table gives for the tag's version, and only there, and
// is read back from it.
TEST_F(Tags, EachFieldIsWrittenToTheFrameOfItsVersionAndReadBackFromIt)
{
    const Id3TagObject values = [] {
        Id3TagObject t = fullTag();
        // A four-digit year and a plain genre, so that each field can be expected to land in the
        // single frame the check at the end names.
        t.TrackYear = QStringLiteral("2004");
        t.Genre = QStringLiteral("Pop");
        return t;
    }();
    for (const int version : {3, 4}) {
        for (const TagFieldInfo& field : TagFieldTable) {
            SCOPED_TRACE(std::string(field.name) + " in version 2." + std::to_string(version));
            const QString path = file(QStringLiteral("%1 %2.mp3").arg(QString::fromLatin1(field.name)).arg(version));
            {
                // TagLib writes a tag that holds only an unrelated TCOM frame, in the version of
                // this pass. StripOthers drops other tag types, and the scope ends so that the
                // file is closed before the program reads it.
                TagLib::MPEG::File mp3(QFile::encodeName(path).constData(), false);
                auto* other = new TagLib::ID3v2::TextIdentificationFrame("TCOM", TagLib::String::Latin1);
                other->setText("Composer");
                mp3.ID3v2Tag(true)->addFrame(other);
                ASSERT_TRUE(mp3.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers,
                                     version == 4 ? TagLib::ID3v2::v4 : TagLib::ID3v2::v3));
            }
            const Id3TagObject asRead = loaded(path);
            Id3TagObject wanted = asRead;
            // Through the field's member pointer, wanted differs from what was read in this one
            // field only.
            wanted.*field.member = values.*field.member;
            WriteId3Tag(wanted, path, asRead);

            EXPECT_EQ(loaded(path), wanted);
            const std::optional<Id3v2Frames> frames = ParseId3v2Frames(ReadAll(path));
            ASSERT_TRUE(frames.has_value());
            QList<QByteArray> ids;
            for (const Id3v2Frames::Frame& frame : frames->frames)
                ids << frame.id;
            // The unrelated frame must be kept and come first, and the field must add exactly the
            // frame that the table names for this version.
            EXPECT_EQ(ids, (QList<QByteArray>{"TCOM", version == 4 ? field.frame24 : field.frame23}));
        }
    }
}

TEST_F(Tags, AnIdThreeVersionOneTagGetsTheNewTexts)
{
    const QString path = file(QStringLiteral("old.mp3"));
    {
        TagLib::MPEG::File mp3(QFile::encodeName(path).constData(), false);
        // ID3v1Tag(true) creates the tag, and the save with only the ID3v1 flag writes just that
        // tag.
        TagLib::ID3v1::Tag* old = mp3.ID3v1Tag(true);
        old->setTitle("Old title");
        old->setArtist("Old artist");
        old->setComment("old note");
        old->setYear(1980);
        old->setTrack(9);
        ASSERT_TRUE(mp3.save(TagLib::MPEG::File::ID3v1));
    }
    // The ID3v1 tag is the 128 bytes at the end of the file. audioOf keeps them, so they are
    // chopped on both sides of the comparison.
    const QByteArray audio = audioOf(path).chopped(128);

    Id3TagObject tag;
    tag.Title = QStringLiteral("New title");
    tag.LeadArtist = QStringLiteral("Björk");
    tag.Album = QStringLiteral("Homogenic");
    // The date is longer than the four digits ID3v1 holds; the expected year 2003 is its first
    // four. The track 3 comes from "3/12" without the total.
    tag.TrackYear = QStringLiteral("20030501");
    tag.TrackPosition = QStringLiteral("3/12");
    tag.Genre = QStringLiteral("Pop");
    control->GetFileTagHelper()->WriteTag(tag, path, 1);

    EXPECT_EQ(loaded(path), tag);
    TagLib::MPEG::File mp3(QFile::encodeName(path).constData(), false);
    ASSERT_TRUE(mp3.hasID3v1Tag());
    const TagLib::ID3v1::Tag* v1 = mp3.ID3v1Tag();
    EXPECT_EQ(v1->title().to8Bit(true), "New title");
    EXPECT_EQ(v1->artist().to8Bit(true), "Björk");
    EXPECT_EQ(v1->album().to8Bit(true), "Homogenic");
    EXPECT_EQ(v1->comment().to8Bit(true), "old note") << "a field left as it was keeps its text";
    EXPECT_EQ(v1->year(), 2003u);
    EXPECT_EQ(v1->track(), 3u);
    EXPECT_EQ(v1->genre().to8Bit(true), "Pop");
    EXPECT_EQ(audioOf(path).chopped(128), audio);

    // A file without one does not get one.
    const QString bare = file(QStringLiteral("bare.mp3"));
    WriteId3Tag(tag, bare);
    EXPECT_FALSE(TagLib::MPEG::File(QFile::encodeName(bare).constData(), false).hasID3v1Tag());
}

TEST_F(Tags, TrackTagFindsItsDiscAgainThroughTheFileId)
{
    // The fake server answers this exact command with the Homogenic entry; the file id below makes
    // the lookup send it.
    server.answer(QStringLiteral("cddb read rock 1f02e004"), HomogenicEntry());
    const DiscInfoPtr disc = control->LookupByFileId(QStringLiteral("rock/1f02e004/1"), 0, nullptr);
    ASSERT_TRUE(disc);
    FileTagHelper* helper = control->GetFileTagHelper();
    // A tag for track 3: the expectations show the position without a total, the disc as part 1 of
    // 1, and a file id that ends in the track number.
    const Id3TagObject tag = helper->MakeTrackTag(disc, 3);
    EXPECT_EQ(tag.Album, QStringLiteral("Homogenic"));
    EXPECT_EQ(tag.LeadArtist, QStringLiteral("The Björk Band"));
    EXPECT_EQ(tag.Title, QStringLiteral("Ωmega ✓"));
    EXPECT_EQ(tag.TrackPosition, QStringLiteral("3"));
    EXPECT_EQ(tag.PartOfSet, QStringLiteral("1/1"));
    EXPECT_EQ(tag.TrackYear, QStringLiteral("1997"));
    EXPECT_EQ(tag.Genre, QStringLiteral("Electronic"));
    EXPECT_EQ(tag.ID, QStringLiteral("rock/1f02e004/3"));
    // A track number the disc lacks is refused with InvalidArgumentError.
    EXPECT_EQ(ErrorOf([&] { helper->MakeTrackTag(disc, 5); }), InvalidArgumentError);

    const QString path = file(QStringLiteral("03 omega.mp3"));
    helper->WriteTag(tag, path, 1);
    int track = 0;
    // The id read back from the file leads to the same disc and sets track to 3 through the out
    // pointer.
    const DiscInfoPtr again = control->LookupByFileId(loaded(path).ID, 0, &track);
    ASSERT_TRUE(again);
    EXPECT_EQ(track, 3);
    EXPECT_EQ(again->Tracks().Item(track).Title(), QStringLiteral("Ωmega ✓"));

    // LookupByFile goes by the file id first, without a query.
    const qsizetype asked = server.requests.size();
    track = 0;
    EXPECT_TRUE(helper->LookupByFile(path, 0, &track));
    EXPECT_EQ(track, 3);
    // Exactly one more request, and it is the read, so no query by lengths was sent.
    ASSERT_EQ(server.requests.size(), asked + 1);
    EXPECT_EQ(server.requests.last().parameter(QStringLiteral("cmd")), QStringLiteral("cddb read rock 1f02e004"));

    track = 7;
    // An id that does not parse gives a null disc, resets track from 7 to 0 and sends nothing.
    EXPECT_FALSE(control->LookupByFileId(QStringLiteral("a file id of another program"), 0, &track));
    EXPECT_EQ(track, 0);
    EXPECT_EQ(server.requests.size(), asked + 1);
}

TEST_F(Tags, UntaggedFileIsLookedUpByTheLengthsOfItsFolder)
{
    // 3, 4 and 5 seconds, give or take a frame; "10" sorts after "02" as a number.
    const QString a = file(QStringLiteral("01 a.mp3"), 115);
    const QString b = file(QStringLiteral("02 b.mp3"), 154);
    const QString c = file(QStringLiteral("10 c.mp3"), 192);
    // A file that is not an .mp3 is not counted, since the query lists three offsets.
    file(QStringLiteral("notes.txt"), 1);
    // The first track starts at 150 and the tracks follow in name order: 375 − 150 = 225 frames is
    // 3 s at 75 a second, then 301 and 375. The lead-out 1051 gives the query's 14 s (1051 / 75,
    // rounded down).
    const Toc byName{{150, 375, 676}, 1051};
    server.answer(QStringLiteral("cddb query ") + DiscId(byName),
                  "200 misc " + DiscId(byName).toLatin1() + " Various / Short Ones\r\n");
    server.answer(QStringLiteral("cddb read misc"),
                  "210 misc " + DiscId(byName).toLatin1() + " entry\r\n# xmcd\r\nDISCID=" + DiscId(byName).toLatin1()
                      + "\r\nDTITLE=Various / Short Ones\r\nTTITLE0=X / One\r\nTTITLE1=Y / Two\r\nTTITLE2=Z / Three\r\n.\r\n");
    int track = 0;
    // b is the second file by name, so its track is 2. Item takes that 1-based number, and
    // TTITLE1's "Y / Two" gives the title "Two".
    const DiscInfoPtr disc = control->GetFileTagHelper()->LookupByFile(b, 0, &track);
    ASSERT_TRUE(disc);
    EXPECT_EQ(track, 2);
    EXPECT_EQ(disc->Tracks().Item(2).Title(), QStringLiteral("Two"));
    EXPECT_EQ(server.requests.first().parameter(QStringLiteral("cmd")),
              QStringLiteral("cddb query %1 3 150 375 676 14").arg(DiscId(byName)));

    // Track numbers in the tags decide the order when every file has its own.
    for (const auto& [path, position] : {std::pair{a, "3"}, std::pair{b, "2"}, std::pair{c, "1"}}) {
        Id3TagObject tag;
        tag.TrackPosition = QString::fromLatin1(position);
        WriteId3Tag(tag, path);
    }
    const Toc byTag{{150, 525, 826}, 1051};
    // A 211 reply lists close matches only, so no disc comes back and the match list holds them
    // instead.
    server.answer(QStringLiteral("cddb query ") + DiscId(byTag), "211 close\r\nmisc 0badcafe Some / Disc\r\n.\r\n");
    track = 9;
    // A failed lookup also resets track, here from 9 to 0.
    EXPECT_FALSE(control->GetFileTagHelper()->LookupByFile(a, 0, &track));
    EXPECT_EQ(track, 0);
    ASSERT_TRUE(control->GetMatchList());
    EXPECT_EQ(control->GetMatchList()->Item(1)->IdText2(), QStringLiteral("0badcafe"));
    EXPECT_EQ(server.requests.last().parameter(QStringLiteral("cmd")),
              QStringLiteral("cddb query %1 3 150 525 826 14").arg(DiscId(byTag)));
}
