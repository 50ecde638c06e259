#pragma once

// The catalogue rules live beside the database layer, so that the component libraries can
// follow them too; the purge, with its message, is the program's own.
#include "platform/catalogue/cataloguerules.h"

namespace db {
class Connection;
}

// Deletes tracks without a placement, titles without a placement and artists nobody refers to,
// in one transaction. A failure rolls it back and shows the error under "Systeemfout". When the
// tables it reads fail their integrity check it deletes nothing, and says so once per run.
void PurgeUnreferenced(db::Connection& connection);
