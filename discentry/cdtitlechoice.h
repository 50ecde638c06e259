#pragma once

#include "platform/db/recordset.h"

#include <QString>

namespace db {
class Connection;
}

// The queries of the title chooser (frmWhatCD).

// The part of a disc title that is searched for: up to its first "(", trimmed.
QString TitleSearchText(const QString& searchKey);

// The titles of a CD type whose trimmed title contains the search text ("%" and "_" in it
// keep their wildcard meaning): fields ID, titel for compilations ("V"), ID, artiest, titel for
// any other type, ordered by artist and title.
db::Recordset MatchingCdTitles(db::Connection& connection, const QString& cdType, const QString& searchText);
// Every title of the CD type, in the same form.
db::Recordset AllCdTitles(db::Connection& connection, const QString& cdType);
