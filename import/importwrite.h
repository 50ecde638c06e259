#pragma once

#include <functional>

namespace db {
class Connection;
class Recordset;
} // namespace db

// Writes the rows of an import into the catalogue in one transaction: every row's artist and
// track found or added, every CD of the rows one title (after a question when the catalogue
// already holds a title by that name), every row one placement, with the ids the reading fixed.
struct ImportWriteResult {
    enum class Outcome {
        Written,   // committed
        Cancelled, // the user cancelled a question: rolled back
        Failed     // a statement failed, or another writer has taken an id the reading fixed: shown
                   // ("n - description", then the connection's errors), rolled back
    };
    Outcome outcome = Outcome::Written;
    int placements = 0; // written placements
};

ImportWriteResult WriteImport(db::Connection& connection, db::Recordset& rows, bool compilations,
                              const std::function<void(double percent)>& progress = {});
