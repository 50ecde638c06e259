#include "platform/cddb/id3tagobject.h"

#include "platform/cddb/cddberror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/uniquefileidentifierframe.h>

namespace cddb {

const char* const UniqueFileIdOwner = "songvault-cddb";

namespace {

QString toQString(const TagLib::String& s)
{
    return QString::fromWCharArray(s.toCWString(), qsizetype(s.size()));
}

TagLib::String toTagLib(const QString& s)
{
    return TagLib::String(s.toUtf8().constData(), TagLib::String::UTF8);
}

QString frameText(const TagLib::ID3v2::FrameListMap& frames, const char* id)
{
    const auto it = frames.find(id);
    return it == frames.end() || it->second.isEmpty() ? QString() : toQString(it->second.front()->toString());
}

QString uniqueFileId(const TagLib::ID3v2::FrameListMap& frames)
{
    const auto it = frames.find("UFID");
    if (it == frames.end())
        return {};
    for (TagLib::ID3v2::Frame* frame : it->second) {
        auto* ufid = dynamic_cast<TagLib::ID3v2::UniqueFileIdentifierFrame*>(frame);
        if (ufid && ufid->owner() == UniqueFileIdOwner)
            return QString::fromUtf8(ufid->identifier().data(), int(ufid->identifier().size()));
    }
    return {};
}

[[noreturn]] void notFound(const QString& path)
{
    Raise(FileAccessError, QStringLiteral("The file %1 cannot be found.").arg(QDir::toNativeSeparators(path)));
}

// The bytes that are neither the ID3v2 tag at the start nor the ID3v1 tag at the end. Raises
// InvalidFileError for a tag that runs past the end of the file.
QByteArray audioBytes(const QByteArray& file, const QString& path)
{
    qsizetype start = 0;
    if (file.size() >= 10 && file.startsWith("ID3")) {
        qsizetype size = 0;
        for (int i = 6; i < 10; ++i)
            size = (size << 7) | (quint8(file[i]) & 0x7f);
        start = 10 + size + ((quint8(file[5]) & 0x10) ? 10 : 0);
        if (start > file.size())
            Raise(InvalidFileError, QStringLiteral("The file %1 is truncated: its tag runs past its end.")
                                        .arg(QDir::toNativeSeparators(path)));
    }
    qsizetype end = file.size();
    if (end - start >= 128 && file.mid(end - 128, 3) == "TAG")
        end -= 128;
    return file.mid(start, end - start);
}

void setText(TagLib::ID3v2::Tag* tag, const char* id, const QString& value)
{
    tag->removeFrames(id);
    if (value.isEmpty())
        return;
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::Latin1);
    frame->setText(toTagLib(value));
    tag->addFrame(frame);
}

void fillTag(TagLib::ID3v2::Tag* tag, const Id3TagObject& t)
{
    setText(tag, "TALB", t.Album);
    setText(tag, "TPE1", t.LeadArtist);
    setText(tag, "TIT2", t.Title);
    setText(tag, "TRCK", t.TrackPosition);
    setText(tag, "TPOS", t.PartOfSet);
    // The year goes out as the ID3v2.3 frame itself, whatever its text: the 2.4 date frame would be
    // cut to four characters on the way down.
    for (const char* id : {"TDRC", "TDAT", "TIME"})
        tag->removeFrames(id);
    setText(tag, "TYER", t.TrackYear);
    setText(tag, "TCON", t.Genre);
    setText(tag, "TCOP", t.CopyrightHolder);
    setText(tag, "TPUB", t.Label);

    const TagLib::ID3v2::FrameList comments = tag->frameList("COMM");
    for (TagLib::ID3v2::Frame* frame : comments) {
        auto* comment = dynamic_cast<TagLib::ID3v2::CommentsFrame*>(frame);
        if (comment && comment->description().isEmpty())
            tag->removeFrame(frame);
    }
    if (!t.Comments.isEmpty()) {
        auto* comment = new TagLib::ID3v2::CommentsFrame(TagLib::String::Latin1);
        comment->setLanguage("eng");
        comment->setText(toTagLib(t.Comments));
        tag->addFrame(comment);
    }

    const TagLib::ID3v2::FrameList ids = tag->frameList("UFID");
    for (TagLib::ID3v2::Frame* frame : ids) {
        auto* ufid = dynamic_cast<TagLib::ID3v2::UniqueFileIdentifierFrame*>(frame);
        if (ufid && ufid->owner() == UniqueFileIdOwner)
            tag->removeFrame(frame);
    }
    if (!t.ID.isEmpty()) {
        const QByteArray id = t.ID.toUtf8();
        tag->addFrame(new TagLib::ID3v2::UniqueFileIdentifierFrame(UniqueFileIdOwner, TagLib::ByteVector(id.constData(), uint(id.size()))));
    }
}

// Players that read only the short tag at the end of the file show the same texts as the ID3v2
// tag; the fields it has no room for are cut by the tag itself.
void fillShortTag(TagLib::ID3v1::Tag* shortTag, const TagLib::ID3v2::Tag& tag, const Id3TagObject& t)
{
    shortTag->setTitle(toTagLib(t.Title));
    shortTag->setArtist(toTagLib(t.LeadArtist));
    shortTag->setAlbum(toTagLib(t.Album));
    shortTag->setComment(toTagLib(t.Comments));
    shortTag->setGenre(tag.genre()); // the genre's name, also when the frame holds "(17)"
    shortTag->setYear(t.TrackYear.left(4).toUInt());
    shortTag->setTrack(t.TrackPosition.section(u'/', 0, 0).toUInt());
}

// Writes the bytes over the file's own contents, so every name of the file (hard links) sees
// them, and puts them on the disk.
bool overwrite(const QByteArray& name, const QByteArray& bytes)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    const bool ok = done == bytes.size() && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

} // namespace

void Id3TagObject::LoadFromFile(const QString& path, int)
{
    const QByteArray name = QFile::encodeName(path);
    TagLib::MPEG::File file(name.constData(), false);
    if (!file.isOpen()) {
        if (!QFileInfo::exists(path))
            notFound(path);
        Raise(FileAccessError, QStringLiteral("The file %1 cannot be read.").arg(QDir::toNativeSeparators(path)));
    }
    *this = Id3TagObject();
    if (!file.hasID3v2Tag()) {
        if (file.firstFrameOffset() < 0)
            Raise(InvalidFileError, QStringLiteral("The file %1 is not an MP3 file.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    struct stat status {};
    if (::stat(name.constData(), &status) == 0 && qint64(tag->header()->completeTagSize()) > qint64(status.st_size))
        Raise(InvalidFileError, QStringLiteral("The file %1 is truncated: its tag runs past its end.")
                                    .arg(QDir::toNativeSeparators(path)));
    const TagLib::ID3v2::FrameListMap& frames = tag->frameListMap();
    Album = frameText(frames, "TALB");
    LeadArtist = frameText(frames, "TPE1");
    Title = frameText(frames, "TIT2");
    TrackPosition = frameText(frames, "TRCK");
    PartOfSet = frameText(frames, "TPOS");
    TrackYear = frameText(frames, "TDRC");
    Genre = toQString(tag->genre());
    CopyrightHolder = frameText(frames, "TCOP");
    Label = frameText(frames, "TPUB");
    Comments = toQString(tag->comment());
    ID = uniqueFileId(frames);
}

void WriteId3Tag(const Id3TagObject& tag, const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile())
        notFound(path);
    // Through a symbolic link the tag goes into the file the link leads to; the link stays.
    const QFileInfo info(QFileInfo(path).canonicalFilePath());
    const QByteArray target = QFile::encodeName(info.filePath());
    // The owner's write permission is the file's read-only mark, which counts for every user.
    if (!(info.permissions() & QFileDevice::WriteOwner))
        Raise(FileAccessError, QStringLiteral("The file %1 is read-only.").arg(shown));
    QFile original(info.filePath());
    if (!original.open(QIODevice::ReadWrite))
        Raise(FileAccessError, QStringLiteral("The file %1 cannot be written: %2").arg(shown, original.errorString()));
    const QByteArray before = original.readAll();
    const bool complete = before.size() == original.size();
    original.close();
    if (!complete)
        Raise(FileAccessError, QStringLiteral("The file %1 cannot be read.").arg(shown));
    const QByteArray audioBefore = audioBytes(before, path);

    // The new file is made and checked beside the old one before the old one changes.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.songvault-XXXXXX.tmp"));
    if (!temp.open() || temp.write(before) != before.size() || !temp.flush())
        Raise(FileAccessError, QStringLiteral("The folder of %1 cannot be written: %2").arg(shown, temp.errorString()));
    {
        const QByteArray tempName = QFile::encodeName(temp.fileName());
        TagLib::MPEG::File file(tempName.constData(), false);
        if (!file.isValid() || file.firstFrameOffset() < 0)
            Raise(InvalidFileError, QStringLiteral("The file %1 is not an MP3 file.").arg(shown));
        TagLib::ID3v2::Tag* longTag = file.ID3v2Tag(true);
        fillTag(longTag, tag);
        int tags = TagLib::MPEG::File::ID3v2;
        if (file.hasID3v1Tag()) {
            fillShortTag(file.ID3v1Tag(), *longTag, tag);
            tags |= TagLib::MPEG::File::ID3v1;
        }
        // Not duplicated: that would only fill the empty fields of each tag from the other, so an
        // emptied field would come back from the old tag.
        if (!file.save(tags, TagLib::File::StripNone, TagLib::ID3v2::v3, TagLib::File::DoNotDuplicate))
            Raise(FileAccessError, QStringLiteral("The tag of %1 cannot be written.").arg(shown));
    }
    QFile written(temp.fileName());
    const QByteArray after = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    if (audioBytes(after, path) != audioBefore)
        Raise(InvalidFileError, QStringLiteral("The tag of %1 cannot be written without changing its audio.").arg(shown));
    temp.setPermissions(info.permissions());
    // On the disk before the old file changes.
    if (::fsync(temp.handle()) != 0)
        Raise(FileAccessError, QStringLiteral("The tag of %1 cannot be written to the disk.").arg(shown));
    temp.close();

    struct stat status {};
    if (::stat(target.constData(), &status) != 0)
        notFound(path);
    if (status.st_nlink <= 1) {
        // The only name of the file: the new file takes its place in one step.
        if (std::rename(QFile::encodeName(temp.fileName()).constData(), target.constData()) != 0)
            Raise(FileAccessError, QStringLiteral("The file %1 cannot be replaced.").arg(shown));
        temp.setAutoRemove(false);
        return;
    }
    // A file with other names (hard links) must stay the same file, so the new bytes go into it.
    // A failure puts the old bytes back; should the machine stop half-way, the finished copy
    // beside it is still on the disk.
    if (!overwrite(target, after)) {
        if (overwrite(target, before))
            Raise(FileAccessError, QStringLiteral("The tag of %1 cannot be written.").arg(shown));
        temp.setAutoRemove(false);
        Raise(FileAccessError, QStringLiteral("The tag of %1 cannot be written; the tagged copy is %2.")
                                   .arg(shown, QDir::toNativeSeparators(temp.fileName())));
    }
}

} // namespace cddb
