#include "platform/db/cellpool.h"

#include <mutex>
#include <unordered_map>

namespace db::cellpool {
namespace {

// Enough for the cells of a search over a large collection.
constexpr size_t kKeptBytes = size_t(64) << 20;

struct Pool {
    std::mutex mutex; // sets may be let go on any thread
    std::unordered_map<size_t, std::vector<std::vector<StoredCell>>> byCapacity;
    size_t keptBytes = 0;
};

Pool& ThePool()
{
    // Never destroyed: a set let go while the program exits still finds it.
    static Pool* pool = new Pool;
    return *pool;
}

} // namespace

std::vector<StoredCell> Take(size_t capacity)
{
    Pool& pool = ThePool();
    {
        const std::lock_guard lock(pool.mutex);
        const auto kept = pool.byCapacity.find(capacity);
        if (kept != pool.byCapacity.end() && !kept->second.empty()) {
            std::vector<StoredCell> block = std::move(kept->second.back());
            kept->second.pop_back();
            pool.keptBytes -= capacity * sizeof(StoredCell);
            return block;
        }
    }
    std::vector<StoredCell> block;
    block.reserve(capacity);
    return block;
}

void Give(std::vector<StoredCell>&& block)
{
    const size_t capacity = block.capacity();
    if (capacity == 0 || capacity % kBlockRows != 0)
        return; // a partial copy: no set asks for its size
    const size_t bytes = capacity * sizeof(StoredCell);
    std::vector<StoredCell> kept = std::move(block);
    kept.clear();
    Pool& pool = ThePool();
    const std::lock_guard lock(pool.mutex);
    // Sets of other widths give way: the sets to come are likely the ones that came last.
    for (auto other = pool.byCapacity.begin(); pool.keptBytes + bytes > kKeptBytes && other != pool.byCapacity.end();) {
        if (other->first == capacity) {
            ++other;
            continue;
        }
        pool.keptBytes -= other->first * sizeof(StoredCell) * other->second.size();
        other = pool.byCapacity.erase(other);
    }
    if (pool.keptBytes + bytes > kKeptBytes)
        return; // freed here, with `kept`
    pool.keptBytes += bytes;
    pool.byCapacity[capacity].push_back(std::move(kept));
}

} // namespace db::cellpool
