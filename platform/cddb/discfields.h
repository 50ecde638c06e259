#pragma once

#include "platform/cddb/discinfo.h"

#include <QString>
#include <QStringList>

namespace cddb {

// The data of a disc as its editor shows them.
struct DiscFields {
    QString artist;
    QString title;
    QString year;
    QString genre; // shown name
    QString numberInSet;
    QString totalInSet;
    bool compilation = false;
    QStringList trackArtists;
    QStringList trackTitles;

    bool operator==(const DiscFields&) const = default;
};

DiscFields FieldsOf(const DiscInfo& disc, int language);
// Puts edited fields into the disc: on an album every track gets the disc's artist, and every
// track the disc's year and genre.
void ApplyFields(const DiscFields& fields, DiscInfo& disc);
// The message for fields the editor cannot accept, or an empty text.
QString CheckFields(const DiscFields& fields, int language);

} // namespace cddb
