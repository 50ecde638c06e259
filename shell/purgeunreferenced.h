#pragma once

namespace db {
class Connection;
}

// Deletes tracks without a placement, titles without a placement and artists nobody refers to,
// in one transaction. A failure rolls it back and shows the error under "Systeemfout".
void PurgeUnreferenced(db::Connection& connection);
