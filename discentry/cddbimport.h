#pragma once

#include "platform/catalogue/loadedtitle.h"
#include "platform/db/recordset.h"

#include <QString>
#include <functional>

namespace db {
class Connection;
}

// What the import of a CDDB disc takes from the CDDB disc window, as shown there.
struct CddbImportData {
    QString title;       // txtTitle
    QString genre;       // txtGenre
    QString year;        // txtYear
    QString albumArtist; // txtArtist; albums only
    QString discNumber;  // the disc's NumberInSet
    QString totalInSet;  // the disc's TotalInSet
    bool compilation = false;
    db::Recordset tracks; // TrackRecordset: Nr, Artiest (compilations), Titel, Genre, Hitjaar
};

// The checks before an import: the key of the message that stops it (empty when none), and
// whether a track lacks an artist or a title, so that the user must choose what to do.
struct CddbImportCheck {
    QString messageKey;
    bool incomplete = false;
};
CddbImportCheck CheckCddbImport(const CddbImportData& data);

// The title a later disc of a set belongs to, when its title does not name exactly one: the
// user's choice among the titles of a CD type ("V" or "E") as the choice listed it, no id (0)
// for none.
using ChooseCdTitle = std::function<LoadedTitle(const QString& searchKey, const QString& cdType)>;

enum class CddbImportResult { Imported, Stopped };

// Writes a checked disc into the catalogue in one transaction: a first disc as a new title,
// a later disc under the title it belongs to. Every refusal and failure is shown here and
// leaves the catalogue as it was.
CddbImportResult ImportCddbCompilation(db::Connection& connection, const CddbImportData& data,
                                       const ChooseCdTitle& chooseTitle);
CddbImportResult ImportCddbAlbum(db::Connection& connection, const CddbImportData& data,
                                 const ChooseCdTitle& chooseTitle);
