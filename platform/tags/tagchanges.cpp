#include "platform/tags/tagchanges.h"

#include "platform/tags/framefactory.h"
#include "platform/tags/id3v2frames.h"
#include "platform/tags/tagfieldtable.h"
#include "platform/tags/taglibtext.h"

#include <QRegularExpression>
#include <memory>
#include <taglib/commentsframe.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/uniquefileidentifierframe.h>

namespace cddb {

namespace {

// The bytes of a new frame in a tag of `version`, as TagLib renders it there (which also picks its
// text encoding).
Id3v2Frames::Frame rendered(TagLib::ID3v2::Frame* frame, int version)
{
    TagLib::ID3v2::Tag tag;
    tag.addFrame(frame);
    const TagLib::ByteVector bytes = tag.render(version == 4 ? TagLib::ID3v2::v4 : TagLib::ID3v2::v3);
    const std::optional<Id3v2Frames> frames = ParseId3v2Frames(QByteArray(bytes.data(), qsizetype(bytes.size())));
    return frames.value().frames.value(0);
}

Id3v2Frames::Frame textFrame(const char* id, const QString& text, int version)
{
    // Latin-1 where it holds the text; TagLib takes UTF-16 (2.3) or UTF-8 (2.4) elsewhere.
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::Latin1);
    frame->setText(ToTagLib(text));
    return rendered(frame, version);
}

// The year frames of a version 2.3 tag, split the way TagLib writes a date into them: the year
// frame holds four digits, the day and the time go into frames of their own.
QList<Id3v2Frames::Frame> yearFrames(const char* yearId, const QString& date)
{
    static const QRegularExpression dated(QStringLiteral("^\\d{4}[-T]"));
    if (!dated.match(date).hasMatch())
        return {textFrame(yearId, date, 3)};
    QList<Id3v2Frames::Frame> frames{textFrame(yearId, date.left(4), 3)};
    if (date.size() >= 10 && date[4] == u'-' && date[7] == u'-') {
        frames << textFrame("TDAT", date.mid(8, 2) + date.mid(5, 2), 3);
        if (date.size() >= 16 && date[10] == u'T' && date[13] == u':')
            frames << textFrame("TIME", date.mid(11, 2) + date.mid(14, 2), 3);
    }
    return frames;
}

// How much of a compressed frame's data is inflated to learn whose it is: the fields that tell
// (a comment's description, an identifier's owner) stand at its start.
constexpr qsizetype IdentifyingBytes = 64 * 1024;

// The frame as TagLib reads it; a compressed one from the start of its data. None for a frame
// whose data cannot be read.
std::unique_ptr<TagLib::ID3v2::Frame> parsed(const Id3v2Frames::Frame& frame, int version)
{
    const std::optional<QByteArray> readable = ReadableFrame(frame.bytes(), version, IdentifyingBytes);
    if (!readable)
        return nullptr;
    TagLib::ID3v2::Header header;
    header.setMajorVersion(uint(version));
    const TagLib::ByteVector bytes(readable->constData(), uint(readable->size()));
    return std::unique_ptr<TagLib::ID3v2::Frame>(TagFrameFactory::instance()->createFrame(bytes, &header));
}

// Whether the frame of a tag of `version` holds `field`, known by the id the read knows it by (a
// version 2.2 id in a version 2.3 tag, as iTunes writes them, by its later form): what the user
// saw is what changes. The text kinds are known by their ids.
bool holds(const Id3v2Frames::Frame& frame, const TagFieldInfo& field, int version)
{
    if (frame.readId != field.frame24)
        return false;
    if (field.kind != FrameKind::Comment && field.kind != FrameKind::FileId)
        return true;
    const auto read = parsed(frame, version);
    return read && HoldsField(*read, field);
}

// Replaces the frames `matches` picks (at most `limit` of them) by `replacement`, which stands
// where the first of them stood, or else at the end. One pass: a tag may hold a hundred thousand
// frames of one field, and taking them out one by one moves the rest each time.
template <typename Match>
void replace(Id3v2Frames& tag, Match matches, const QList<Id3v2Frames::Frame>& replacement, int limit = -1)
{
    QList<Id3v2Frames::Frame> kept;
    kept.reserve(tag.frames.size() + replacement.size());
    bool placed = false;
    for (Id3v2Frames::Frame& frame : tag.frames) {
        if (limit == 0 || !matches(frame)) {
            kept << std::move(frame);
            continue;
        }
        if (!placed)
            kept << replacement;
        placed = true;
        --limit;
    }
    if (!placed)
        kept << replacement;
    tag.frames = std::move(kept);
}

bool isLatin1(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

void putText(QByteArray& block, int at, int width, const QString& text)
{
    if (!isLatin1(text))
        return;
    const QByteArray bytes = text.toLatin1().left(width);
    block.replace(at, width, bytes + QByteArray(width - bytes.size(), '\0'));
}

} // namespace

QList<TagField> ChangedFields(const Id3TagObject& wanted, const Id3TagObject& asRead)
{
    QList<TagField> changed;
    for (TagField field : TagFields())
        if (wanted.*field != asRead.*field)
            changed << field;
    return changed;
}

void ApplyToId3v2(Id3v2Frames& tag, const Id3TagObject& wanted, const QList<TagField>& changed)
{
    const int version = tag.version;
    for (const TagFieldInfo& field : TagFieldTable) {
        if (!changed.contains(field.member))
            continue;
        const QString& value = wanted.*field.member;
        const auto holdsIt = [&](const Id3v2Frames::Frame& f) { return holds(f, field, version); };
        QList<Id3v2Frames::Frame> frames;
        switch (field.kind) {
        case FrameKind::Text:
        case FrameKind::Genre:
            if (!value.isEmpty())
                frames << textFrame(version == 4 ? field.frame24 : field.frame23, value, version);
            replace(tag, holdsIt, frames);
            break;
        case FrameKind::Date:
            if (version == 4) {
                if (!value.isEmpty())
                    frames << textFrame(field.frame24, value, 4);
                replace(tag, holdsIt, frames);
            } else {
                // The year, day and time frames hold the date together; a date frame of 2.4 that
                // a writer left in a 2.3 tag goes with them, as does a year TagLib keeps unread
                // (compressed), whose id it does not change.
                if (!value.isEmpty())
                    frames = yearFrames(field.frame23, value);
                replace(tag,
                        [&](const Id3v2Frames::Frame& f) {
                            return f.readId == field.frame24 || f.readId == "TDAT" || f.readId == "TIME"
                                   || f.readId == field.frame23;
                        },
                        frames);
            }
            break;
        case FrameKind::Comment: {
            // The undescribed comment keeps its language; comments with a description (players'
            // own notes) and further ones stay.
            QByteArray language("eng");
            for (const Id3v2Frames::Frame& f : tag.frames)
                if (holdsIt(f)) {
                    const auto old = parsed(f, version);
                    const auto* comment = static_cast<const TagLib::ID3v2::CommentsFrame*>(old.get());
                    if (comment->language().size() == 3)
                        language = QByteArray(comment->language().data(), 3);
                    break;
                }
            if (!value.isEmpty()) {
                auto* frame = new TagLib::ID3v2::CommentsFrame(TagLib::String::Latin1);
                frame->setLanguage(TagLib::ByteVector(language.constData(), 3));
                frame->setText(ToTagLib(value));
                frames << rendered(frame, version);
            }
            replace(tag, holdsIt, frames, 1);
            break;
        }
        case FrameKind::FileId:
            if (!value.isEmpty()) {
                const QByteArray id = value.toUtf8();
                frames << rendered(new TagLib::ID3v2::UniqueFileIdentifierFrame(
                                       UniqueFileIdOwner, TagLib::ByteVector(id.constData(), uint(id.size()))),
                                   version);
            }
            replace(tag, holdsIt, frames);
            break;
        }
    }
}

// The track goes in before the comment, whose width depends on whether the tag holds one.
static_assert(TagFieldIndex(&Id3TagObject::TrackPosition) < TagFieldIndex(&Id3TagObject::Comments));

void ApplyToId3v1(QByteArray& block, const Id3TagObject& wanted, const QList<TagField>& changed)
{
    for (const TagFieldInfo& field : TagFieldTable) {
        if (!changed.contains(field.member))
            continue;
        const QString& value = wanted.*field.member;
        switch (field.id3v1) {
        case Id3v1Slot::None:
            break;
        case Id3v1Slot::Title:
            putText(block, 3, 30, value);
            break;
        case Id3v1Slot::Artist:
            putText(block, 33, 30, value);
            break;
        case Id3v1Slot::Album:
            putText(block, 63, 30, value);
            break;
        case Id3v1Slot::Year: {
            static const QRegularExpression year(QStringLiteral("^\\d{4}"));
            if (value.isEmpty())
                block.replace(93, 4, QByteArray(4, '\0'));
            else if (year.match(value).hasMatch())
                block.replace(93, 4, value.left(4).toLatin1());
            break;
        }
        case Id3v1Slot::Track: {
            // The track number takes the last byte of the comment, after a zero byte (ID3v1.1). A
            // comment that reaches that zero byte (ID3v1.0) leaves no room for a track.
            bool number = false;
            const QString text = value.section(u'/', 0, 0).trimmed();
            const uint track = text.isEmpty() ? 0 : text.toUInt(&number);
            if (block[125] == '\0' && (text.isEmpty() || (number && track <= 255)))
                block[126] = char(track);
            break;
        }
        case Id3v1Slot::Comment: {
            const bool withTrack = block[125] == '\0' && block[126] != '\0';
            putText(block, 97, withTrack ? 28 : 30, value);
            break;
        }
        case Id3v1Slot::Genre: {
            const int genre = value.isEmpty() ? 255 : TagLib::ID3v1::genreIndex(ToTagLib(value));
            if (value.isEmpty() || genre != 255)
                block[127] = char(genre);
            break;
        }
        }
    }
}

} // namespace cddb
