#pragma once

#include "platform/db/storedcell.h"

#include <cstddef>
#include <vector>

namespace db {

// Blocks of cells that record sets let go of, kept for the next sets: a list refreshed or a
// search run again then fills memory the process already has, instead of fresh pages the system
// must hand out and clear one by one. What is kept is bounded; past that, blocks are freed.
namespace cellpool {

// An empty block with room for `capacity` cells.
std::vector<StoredCell> Take(size_t capacity);
void Give(std::vector<StoredCell>&& block);

} // namespace cellpool
} // namespace db
