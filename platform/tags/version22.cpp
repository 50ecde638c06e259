#include "platform/tags/version22.h"

#include "platform/tags/framefactory.h"
#include "platform/tags/id3v2frames.h"

#include <taglib/id3v2tag.h>
#include <taglib/unknownframe.h>

namespace cddb {

namespace {

QByteArray idOf(const TagLib::ID3v2::Frame& frame)
{
    const TagLib::ByteVector id = frame.frameID();
    return QByteArray(id.data(), qsizetype(id.size()));
}

bool holdsId(const Id3v2Frames& frames, const QByteArray& id)
{
    for (const Id3v2Frames::Frame& frame : frames.frames)
        if (frame.id == id)
            return true;
    return false;
}

} // namespace

void AddVersion23Frames(const TagLib::ID3v2::Tag& tag, Id3v2Frames& frames)
{
    QList<QByteArray> rendered;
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
        frames.frames << Id3v2Frames::Frame::of(header + QByteArray(data.data(), qsizetype(size)));
    }
}

QStringList UncarriedFrames(const TagLib::ID3v2::Tag& tag, const Id3v2Frames& frames)
{
    // TagLib writes these version 2.4 frames of a version 2.2 tag as version 2.3 frames of other ids.
    const QList<std::pair<QByteArray, QByteArray>> renamed{
        {"TDRC", "TYER"}, {"TDOR", "TORY"}, {"TIPL", "IPLS"}, {"TMCL", "IPLS"}};
    QStringList uncarried;
    for (const TagLib::ID3v2::Frame* frame : tag.frameList()) {
        QByteArray id = idOf(*frame);
        for (const auto& [v24, v23] : renamed)
            if (id == v24)
                id = v23;
        if ((id.size() != 4 || !holdsId(frames, id)) && !uncarried.contains(QString::fromLatin1(idOf(*frame))))
            uncarried << QString::fromLatin1(idOf(*frame));
    }
    return uncarried;
}

} // namespace cddb
