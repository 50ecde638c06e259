#pragma once

#include "platform/db/storedcell.h"

#include <cstddef>
#include <vector>

namespace db {

// Blocks of cells that record sets let go of, kept for the next sets: a list refreshed or a
// search run again then fills memory the process already has, instead of fresh pages the system
// must hand out and clear one by one. What is kept is bounded, and blocks of the width asked for
// last win over others.
namespace cellpool {

// A record set stores its rows in blocks of this many rows.
constexpr size_t kBlockRows = 1024;

// An empty block with room for `capacity` cells.
std::vector<StoredCell> Take(size_t capacity);
// Kept when it holds a whole number of blocks' rows (of some width) and fits the bound.
void Give(std::vector<StoredCell>&& block);

} // namespace cellpool
} // namespace db
