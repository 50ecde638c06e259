/*
 * Converts between an ID3 tag object and lists of its field values, and turns tag errors and long
 * paths into the texts the tag windows show. TagFieldValues and SetTagFieldValues both walk
 * cddb::TagFields(), so a list read by one can be written back by the other, index for index.
 */
#include "mp3/tagfields.h"

#include "platform/cddb/cddberror.h"
#include "platform/dialogs/errortext.h"
#include "platform/tags/id3tagobject.h"
#include "shell/uitext.h"

#include <QHash>

const QStringList& TagFieldNames()
{
    // The list is built once, on the first call, from the table's Latin-1 names. The returned
    // reference then stays valid for the rest of the run.
    static const QStringList names = [] {
        QStringList list;
        for (const cddb::TagFieldInfo& field : cddb::TagFieldTable)
            list << QString::fromLatin1(field.name);
        return list;
    }();
    return names;
}

QStringList TagFieldValues(const cddb::Id3TagObject& tag)
{
    QStringList values;
    for (cddb::TagField field : cddb::TagFields())
        values << tag.*field;
    return values;
}

void SetTagFieldValues(cddb::Id3TagObject& tag, const QStringList& values)
{
    for (int i = 0; i < TagFieldCount; ++i)
        tag.*cddb::TagFields()[i] = values.value(i);
}

QString TagRefusedText(int errorNumber, const QString& path, const QString& frames)
{
    static const QHash<int, QString> texts{{cddb::UnreadableTagError, QStringLiteral("TagUnreadable")},
                                           {cddb::UnconvertibleTagError, QStringLiteral("TagUnconvertible")},
                                           {cddb::FileReplacedError, QStringLiteral("TagFileReplaced")},
                                           {cddb::OversizedTagError, QStringLiteral("TagOversized")},
                                           {cddb::OversizedConversionError, QStringLiteral("TagConversionOversized")},
                                           {cddb::CatalogueFileError, QStringLiteral("TagCatalogueFile")},
                                           {cddb::TagAfterOtherBytesError, QStringLiteral("TagAfterOtherBytes")},
                                           {cddb::TagEndUnreadError, QStringLiteral("TagEndUnread")}};
    // An error with no entry in the table gives an empty key. The empty result then tells
    // TagErrorText to fall back to the number-and-description text.
    const QString key = texts.value(errorNumber);
    if (key.isEmpty())
        return {};
    // The text is assembled from UIText parts around the path. For example, TagOversized reads
    // TagOversizedPart1, then the path, then TagOversizedPart2. Only the unconvertible error adds
    // the frame names and a Part3.
    const QString text = UIText(key + QStringLiteral("Part1")) + path + UIText(key + QStringLiteral("Part2"));
    return errorNumber == cddb::UnconvertibleTagError ? text + frames + UIText(key + QStringLiteral("Part3")) : text;
}

QString TagErrorText(const cddb::CddbError& error, const QString& path)
{
    const QString refused = TagRefusedText(error.number(), path, error.detail());
    return refused.isEmpty() ? NumberDashText(error.number(), error.description()) : refused;
}

QString ShortenedPath(const QString& path)
{
    if (path.size() <= 75)
        return path;
    // The result is 35 + 3 + 35 = 73 characters, so a 76-character path loses its middle six
    // characters.
    return path.left(35) + QStringLiteral("...") + path.right(35);
}
