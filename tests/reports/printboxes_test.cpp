// The print chooser's rule for the pages and copies its boxes show, on what a box may show besides
// digits.
#include "platform/report/printboxes.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using Fault = report::TypedPageRange::Fault;

// A box shows a page only as digits: a sign, a letter or a number too large for an int is no page,
// however a number reader would take it.
TEST(PageRange, ABoxShowsAPageOnlyAsDigitsOfOneOfTheReportsPages)
{
    struct Case {
        const char* from;
        const char* to;
        Fault fault;
        int pageFrom;
        int pageTo;
    };
    const Case cases[] = {
        {"010", " 12 ", Fault::None, 10, 12},
        {"+3", "12", Fault::FromOutside, 0, 12},
        {"3", "-12", Fault::ToOutside, 3, 0},
        {"3", "1e1", Fault::ToOutside, 3, 0},
        {"4294967299", "12", Fault::FromOutside, 0, 12}, // 2^32 + 3
        {"23", "0", Fault::FromOutside, 0, 0}, // the first box is put right first
        {"22", "21", Fault::Backwards, 22, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        const report::TypedPageRange range = report::ReadPageRange(c.from, c.to, 22);
        EXPECT_EQ(range.fault, c.fault);
        EXPECT_EQ(range.from, c.pageFrom);
        EXPECT_EQ(range.to, c.pageTo);
    }
}

// The copies are read as the pages are, from 1 to the most copies the chooser prints.
TEST(Copies, TheBoxShowsACountOnlyAsDigitsUpToTheMost)
{
    const std::pair<const char*, int> cases[] = {{"999", 999}, {" 02 ", 2}, {"+2", 0}, {"2 2", 0}};
    for (const auto& [typed, copies] : cases)
        EXPECT_EQ(report::ReadCopies(typed), copies) << typed;
}

} // namespace
