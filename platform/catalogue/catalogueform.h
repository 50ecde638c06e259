#pragma once

namespace db {
class Connection;
}

// The catalogue file is plain SQLite that any tool may read, check and write: the case-insensitive
// lookups of artists by name, tracks by artist and title, and CD titles by title go through a
// folded key stored beside the name (`Artiesten.zoeknaam`, `Tracks.zoektitel`,
// `CDTitels.zoektitel`) under plain indexes. This brings an open catalogue to that form: a file
// from a build that indexed names under its own NOCASE, or from one before titles had their key,
// gets the key columns and indexes (only the indexes that build made are dropped; every other
// index stays), and keys another tool left missing or out of date are filled again.
// All of it is one transaction; a file that cannot be brought up to date (read-only, damaged) is
// left exactly as it was and the call throws db::DbError saying so. Keys known to be current
// (see keystamp.h) are not read again unless the file's form has to change.
enum class StoredKeys { Check, KnownCurrent };
void PrepareCatalogue(db::Connection& connection, StoredKeys keys = StoredKeys::Check);

// Called before every lookup by folded key: when another connection has written the file since
// the keys were last known current, every key is made current again first (in a transaction of
// its own, nested in the caller's). A read-only connection is left as it is.
void KeepStoredKeysCurrent(db::Connection& connection);
