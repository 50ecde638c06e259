#pragma once

#include "platform/db/recordset.h"

#include <QString>
#include <memory>

// What the import wizard chose and what the reading made of the file: they outlive the
// wizard, so the reading, the review list and the write find them here.

// The file chosen with the wizard's Browse button; kept from an earlier import otherwise.
extern QString ImportFileName;
// The layout, exactly one true after the wizard's Import button.
extern bool ImportVerzamelGenest; // compilations, one field per line
extern bool ImportVerzamelPlat;   // compilations, one line per track
extern bool ImportEnkelGenest;    // albums, one field per line
extern bool ImportEnkelPlat;      // albums, one line per track
// The rows of the last complete reading, one per track; nullptr when there are none to show.
extern std::shared_ptr<db::Recordset> ImportRecordset;

// The file holds compilations (else albums).
bool ImportIsCompilations();
