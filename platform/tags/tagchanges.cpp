#include "platform/tags/tagchanges.h"

#include "platform/tags/id3v2frames.h"
#include "platform/tags/taglibtext.h"

#include <QRegularExpression>
#include <array>
#include <memory>
#include <taglib/commentsframe.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/uniquefileidentifierframe.h>

namespace cddb {

namespace {

struct TextField {
    TagField field;
    const char* id;
};
constexpr std::array<TextField, 8> textFields{{
    {&Id3TagObject::Album, "TALB"},
    {&Id3TagObject::LeadArtist, "TPE1"},
    {&Id3TagObject::Title, "TIT2"},
    {&Id3TagObject::TrackPosition, "TRCK"},
    {&Id3TagObject::PartOfSet, "TPOS"},
    {&Id3TagObject::Genre, "TCON"},
    {&Id3TagObject::CopyrightHolder, "TCOP"},
    {&Id3TagObject::Label, "TPUB"},
}};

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
QList<Id3v2Frames::Frame> yearFrames(const QString& date)
{
    static const QRegularExpression dated(QStringLiteral("^\\d{4}[-T]"));
    if (!dated.match(date).hasMatch())
        return {textFrame("TYER", date, 3)};
    QList<Id3v2Frames::Frame> frames{textFrame("TYER", date.left(4), 3)};
    if (date.size() >= 10 && date[4] == u'-' && date[7] == u'-') {
        frames << textFrame("TDAT", date.mid(8, 2) + date.mid(5, 2), 3);
        if (date.size() >= 16 && date[10] == u'T' && date[13] == u':')
            frames << textFrame("TIME", date.mid(11, 2) + date.mid(14, 2), 3);
    }
    return frames;
}

std::unique_ptr<TagLib::ID3v2::Frame> parsed(const Id3v2Frames::Frame& frame, int version)
{
    TagLib::ID3v2::Header header;
    header.setMajorVersion(uint(version));
    const TagLib::ByteVector bytes(frame.bytes.constData(), uint(frame.bytes.size()));
    return std::unique_ptr<TagLib::ID3v2::Frame>(TagLib::ID3v2::FrameFactory::instance()->createFrame(bytes, &header));
}

std::unique_ptr<TagLib::ID3v2::CommentsFrame> undescribedComment(const Id3v2Frames::Frame& frame, int version)
{
    if (frame.id != "COMM")
        return nullptr;
    auto comment = parsed(frame, version);
    if (auto* c = dynamic_cast<TagLib::ID3v2::CommentsFrame*>(comment.get()); c && c->description().isEmpty()) {
        comment.release();
        return std::unique_ptr<TagLib::ID3v2::CommentsFrame>(c);
    }
    return nullptr;
}

bool isOwnFileId(const Id3v2Frames::Frame& frame, int version)
{
    if (frame.id != "UFID")
        return false;
    const auto ufid = parsed(frame, version);
    auto* u = dynamic_cast<TagLib::ID3v2::UniqueFileIdentifierFrame*>(ufid.get());
    return u && u->owner() == UniqueFileIdOwner;
}

// Replaces the frames `matches` picks (at most `limit` of them) by `replacement`, which stands
// where the first of them stood, or else at the end.
template <typename Match>
void replace(Id3v2Frames& tag, Match matches, const QList<Id3v2Frames::Frame>& replacement, int limit = -1)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < tag.frames.size() && limit != 0;) {
        if (!matches(tag.frames[i])) {
            ++i;
            continue;
        }
        if (at < 0)
            at = i;
        tag.frames.removeAt(i);
        --limit;
    }
    if (at < 0)
        at = tag.frames.size();
    for (qsizetype i = 0; i < replacement.size(); ++i)
        tag.frames.insert(at + i, replacement[i]);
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
    for (const TextField& text : textFields) {
        if (!changed.contains(text.field))
            continue;
        const QString value = wanted.*text.field;
        replace(tag, [&](const Id3v2Frames::Frame& f) { return f.id == text.id; },
                value.isEmpty() ? QList<Id3v2Frames::Frame>{} : QList{textFrame(text.id, value, version)});
    }
    if (changed.contains(&Id3TagObject::TrackYear)) {
        const QString& year = wanted.TrackYear;
        if (version == 4)
            replace(tag, [](const Id3v2Frames::Frame& f) { return f.id == "TDRC"; },
                    year.isEmpty() ? QList<Id3v2Frames::Frame>{} : QList{textFrame("TDRC", year, 4)});
        else
            replace(tag,
                    [](const Id3v2Frames::Frame& f) {
                        return f.id == "TYER" || f.id == "TDAT" || f.id == "TIME" || f.id == "TDRC";
                    },
                    year.isEmpty() ? QList<Id3v2Frames::Frame>{} : yearFrames(year));
    }
    if (changed.contains(&Id3TagObject::Comments)) {
        // The undescribed comment keeps its language; comments with a description (players'
        // own notes) and further ones stay.
        QByteArray language("eng");
        for (const Id3v2Frames::Frame& f : tag.frames)
            if (const auto old = undescribedComment(f, version)) {
                if (old->language().size() == 3)
                    language = QByteArray(old->language().data(), 3);
                break;
            }
        QList<Id3v2Frames::Frame> comment;
        if (!wanted.Comments.isEmpty()) {
            auto* frame = new TagLib::ID3v2::CommentsFrame(TagLib::String::Latin1);
            frame->setLanguage(TagLib::ByteVector(language.constData(), 3));
            frame->setText(ToTagLib(wanted.Comments));
            comment << rendered(frame, version);
        }
        replace(tag, [&](const Id3v2Frames::Frame& f) { return undescribedComment(f, version) != nullptr; }, comment, 1);
    }
    if (changed.contains(&Id3TagObject::ID)) {
        QList<Id3v2Frames::Frame> ufid;
        if (!wanted.ID.isEmpty()) {
            const QByteArray id = wanted.ID.toUtf8();
            ufid << rendered(new TagLib::ID3v2::UniqueFileIdentifierFrame(
                                 UniqueFileIdOwner, TagLib::ByteVector(id.constData(), uint(id.size()))),
                             version);
        }
        replace(tag, [&](const Id3v2Frames::Frame& f) { return isOwnFileId(f, version); }, ufid);
    }
}

void ApplyToId3v1(QByteArray& block, const Id3TagObject& wanted, const QList<TagField>& changed)
{
    if (changed.contains(&Id3TagObject::Title))
        putText(block, 3, 30, wanted.Title);
    if (changed.contains(&Id3TagObject::LeadArtist))
        putText(block, 33, 30, wanted.LeadArtist);
    if (changed.contains(&Id3TagObject::Album))
        putText(block, 63, 30, wanted.Album);
    if (changed.contains(&Id3TagObject::TrackYear)) {
        static const QRegularExpression year(QStringLiteral("^\\d{4}"));
        if (wanted.TrackYear.isEmpty())
            block.replace(93, 4, QByteArray(4, '\0'));
        else if (year.match(wanted.TrackYear).hasMatch())
            block.replace(93, 4, wanted.TrackYear.left(4).toLatin1());
    }
    if (changed.contains(&Id3TagObject::TrackPosition)) {
        // The track number takes the last byte of the comment, after a zero byte (ID3v1.1). A
        // comment that reaches that zero byte (ID3v1.0) leaves no room for a track.
        bool number = false;
        const QString text = wanted.TrackPosition.section(u'/', 0, 0).trimmed();
        const uint track = text.isEmpty() ? 0 : text.toUInt(&number);
        if (block[125] == '\0' && (text.isEmpty() || (number && track <= 255)))
            block[126] = char(track);
    }
    if (changed.contains(&Id3TagObject::Comments)) {
        const bool withTrack = block[125] == '\0' && block[126] != '\0';
        putText(block, 97, withTrack ? 28 : 30, wanted.Comments);
    }
    if (changed.contains(&Id3TagObject::Genre)) {
        const int genre = wanted.Genre.isEmpty() ? 255 : TagLib::ID3v1::genreIndex(ToTagLib(wanted.Genre));
        if (wanted.Genre.isEmpty() || genre != 255)
            block[127] = char(genre);
    }
}

} // namespace cddb
