#pragma once

// The catalogue rules live beside the database layer, so that the component libraries can
// follow them too; the purge, with its message, is the program's own.
#include "platform/catalogue/cataloguerules.h"

namespace db {
class Connection;
}

// Deletes tracks without a placement, titles without a placement and artists nobody refers to,
// in one transaction. A failure rolls it back and shows the error under "Systeemfout".
void PurgeUnreferenced(db::Connection& connection);
