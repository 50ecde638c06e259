#include "mp3/tagfields.h"

#include "platform/cddb/id3tagobject.h"
#include "shell/uitext.h"

#include <array>

namespace {
using Field = QString cddb::Id3TagObject::*;
constexpr std::array<Field, TagFieldCount> fields{
    &cddb::Id3TagObject::Album,           &cddb::Id3TagObject::LeadArtist, &cddb::Id3TagObject::Title,
    &cddb::Id3TagObject::TrackPosition,   &cddb::Id3TagObject::PartOfSet,  &cddb::Id3TagObject::TrackYear,
    &cddb::Id3TagObject::Genre,           &cddb::Id3TagObject::CopyrightHolder, &cddb::Id3TagObject::Label,
    &cddb::Id3TagObject::Comments,        &cddb::Id3TagObject::ID,
};
} // namespace

const QStringList& TagFieldNames()
{
    static const QStringList names{
        QStringLiteral("Album"),     QStringLiteral("LeadArtist"), QStringLiteral("Title"),
        QStringLiteral("TrackPosition"), QStringLiteral("PartOfSet"), QStringLiteral("TrackYear"),
        QStringLiteral("Genre"),     QStringLiteral("CopyrightHolder"), QStringLiteral("Label"),
        QStringLiteral("Comments"),  QStringLiteral("ID")};
    return names;
}

QStringList TagFieldValues(const cddb::Id3TagObject& tag)
{
    QStringList values;
    for (Field field : fields)
        values << tag.*field;
    return values;
}

void SetTagFieldValues(cddb::Id3TagObject& tag, const QStringList& values)
{
    for (int i = 0; i < TagFieldCount; ++i)
        tag.*fields[i] = values.value(i);
}

QString UnreadableTagText(const QString& path)
{
    return UIText("TagUnreadablePart1") + path + UIText("TagUnreadablePart2");
}

QString ShortenedPath(const QString& path)
{
    if (path.size() <= 75)
        return path;
    return path.left(35) + QStringLiteral("...") + path.right(35);
}
