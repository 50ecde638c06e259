#include "platform/tags/version22.h"

#include "platform/tags/framefactory.h"
#include "platform/tags/id3v2frames.h"

#include <taglib/id3v2tag.h>
#include <taglib/unknownframe.h>

#include <QHash>
#include <QSet>

namespace cddb {

namespace {

QByteArray idOf(const TagLib::ID3v2::Frame& frame)
{
    const TagLib::ByteVector id = frame.frameID();
    return QByteArray(id.data(), qsizetype(id.size()));
}

} // namespace

void AddVersion23Frames(const TagLib::ID3v2::Tag& tag, Id3v2Frames& frames)
{
    // A set: a tag may hold a hundred thousand frames.
    QSet<QByteArray> rendered;
    for (const Id3v2Frames::Frame& frame : frames.frames)
        rendered << frame.id;
    for (const TagLib::ID3v2::Frame* frame : tag.frameList()) {
        const QByteArray id = idOf(*frame);
        const auto* unknown = dynamic_cast<const TagLib::ID3v2::UnknownFrame*>(frame);
        bool kept = false;
        for (const auto& form : Version23Forms)
            kept = kept || id == form.second;
        if (!unknown || !kept || rendered.contains(id))
            continue;
        const TagLib::ByteVector data = unknown->data();
        const quint32 size = data.size();
        const QByteArray header = id + char(size >> 24) + char(size >> 16) + char(size >> 8) + char(size) + QByteArray(2, '\0');
        // TagLib knows them by these ids, keeping them unread.
        frames.frames << Id3v2Frames::Frame::of(header + QByteArray(data.data(), qsizetype(size)), id);
    }
}

QStringList UncarriedFrames(const TagLib::ID3v2::Tag& tag, const Id3v2Frames& frames, const QByteArray& bytes)
{
    // TagLib writes these version 2.4 frames of a version 2.2 tag as version 2.3 frames of other ids.
    const QList<std::pair<QByteArray, QByteArray>> renamed{
        {"TDRC", "TYER"}, {"TDOR", "TORY"}, {"TIPL", "IPLS"}, {"TMCL", "IPLS"}};
    const auto version23Id = [&](const TagLib::ID3v2::Frame& frame) {
        QByteArray id = idOf(frame);
        for (const auto& [v24, v23] : renamed)
            if (id == v24)
                id = v23;
        return id;
    };
    QHash<QByteArray, qsizetype> carried; // frames of each id in the version 2.3 form
    for (const Id3v2Frames::Frame& frame : frames.frames)
        ++carried[frame.id];
    // TagLib reads each version 2.2 frame as one frame of a later version's id; the message names
    // them as the tag does, where the two lists pair up.
    const QList<QByteArray> own = Id3v2FrameIds(bytes);
    const TagLib::ID3v2::FrameList list = tag.frameList();
    QList<QByteArray> ids;
    QHash<QByteArray, qsizetype> read; // frames of each id TagLib read
    for (const TagLib::ID3v2::Frame* frame : list) {
        ids << version23Id(*frame);
        ++read[ids.last()];
    }
    // Each name once, with how many of it are left out: a tag may hold thousands of one.
    QStringList names;
    QHash<QString, qsizetype> times;
    qsizetype i = 0;
    for (const TagLib::ID3v2::Frame* frame : list) {
        const QString name = QString::fromLatin1(own.size() == ids.size() ? own[i] : idOf(*frame));
        const qsizetype kept = ids[i].size() == 4 ? carried.value(ids[i]) : 0;
        // Version 2.3 has no form for it, or it is one of several that version 2.3 holds once (two
        // years, a year and a recording date).
        if (kept == 0 || read.value(ids[i]) > kept) {
            if (!times.contains(name))
                names << name;
            ++times[name];
        }
        ++i;
    }
    // The frames the read passes over, which TagLib never built, so never renders; their ids may
    // be any bytes.
    for (QByteArray id : Id3v2PassedFrameIds(bytes)) {
        for (char& c : id)
            c = c >= ' ' && c <= '~' ? c : '?';
        const QString name = QString::fromLatin1(id);
        if (!times.contains(name))
            names << name;
        ++times[name];
    }
    QStringList uncarried;
    for (const QString& name : names)
        uncarried << (times.value(name) > 1 ? QStringLiteral("%1 \u00d7 %2").arg(times.value(name)).arg(name) : name);
    return uncarried;
}

} // namespace cddb
