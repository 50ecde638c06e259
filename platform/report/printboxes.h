#pragma once

#include <QString>

namespace report {

// The most copies the print chooser prints at once.
constexpr int kMaxCopies = 999;

// The pages the print chooser's two boxes show, read as shown. Nothing is corrected, filled in or
// widened: a correction would print pages other than those on the screen, so a range that is not
// one is said at Print for the user to put right.
struct TypedPageRange {
    enum class Fault {
        None,
        FromOutside, // the first box shows no page of the report: nothing, 0, a page past the last, not a number
        ToOutside,   // the same of the second box
        Backwards,   // both show pages, the first one after the last one
    };
    Fault fault = Fault::None;
    int from = 0; // 0 where the box shows no page of the report
    int to = 0;
};

TypedPageRange ReadPageRange(const QString& from, const QString& to, int pageCount);

// The copies the chooser's copies box shows, read as shown as the pages are: 0 where it shows no
// count from 1 to kMaxCopies.
int ReadCopies(const QString& copies);

} // namespace report
