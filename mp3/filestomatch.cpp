/*
 * Creates the empty record set that the collection window fills for the tags processor. It holds
 * Nr and Filename, then one text field for each name in FilesToMatchTagFields in that order, so
 * Album stands at index 2, as FilesToMatchFirstTag says.
 */
#include "mp3/filestomatch.h"

const char* const FilesToMatchTagFields[11] = {"Album",     "Artist",          "Title", "TrackPosition",
                                               "PartOfSet", "TrackYear",       "Genre", "CopyrightHolder",
                                               "Label",     "Comments",        "ID"};

std::shared_ptr<db::Recordset> NewFilesToMatch()
{
    auto files = std::make_shared<db::Recordset>();
    files->Append(QStringLiteral("Nr"), db::FieldType::Integer);
    files->Append(QStringLiteral("Filename"), db::FieldType::Text);
    for (const char* field : FilesToMatchTagFields)
        files->Append(QString::fromLatin1(field), db::FieldType::Text);
    return files;
}
