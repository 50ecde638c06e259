#pragma once

namespace db {
class Connection;
}

// Deletes placements whose title is gone, tracks without a placement, titles without a placement
// and artists nobody refers to, in one transaction. A failure rolls it back and shows the error
// under "Systeemfout". When the tables it reads fail their integrity check it deletes nothing,
// and says so once per run. False when its wait on another program's lock ended (stopped by the
// user or run out, db::IsWaitEnded), true otherwise.
bool PurgeUnreferenced(db::Connection& connection);
