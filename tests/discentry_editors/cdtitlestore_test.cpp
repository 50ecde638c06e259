/*
 * Checks two helpers that need no window: IsValidYearText, which the cases show accepts four
 * digits from 1901 up to 9999 and nothing else, and MainWindowSizeFor, which makes the main window
 * larger only along a side where it is smaller than the editor needs.
 */
#include "discentry/cdtitlestore.h"

#include <gtest/gtest.h>

TEST(CdTitleStore, YearRule)
{
    struct Case {
        const char* year;
        bool valid;
    };
    const Case cases[] = {{"1901", true}, {"2010", true}, {"9999", true}, {"1900", false}, {"19a5", false},
                          {"199", false}, {"12", false},  {"", false},    {"01999", false}, {"+999", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsValidYearText(c.year), c.valid) << c.year;
}

// The editor {745, 506} needs 1043 by 607, a margin of 298 in width and 101 in height. A width of
// 1200 or a height of 900, already above that, is kept, and a width of 500 or a height of 300
// grows to the needed size.
TEST(CdTitleStore, MainWindowGrowsOnlyWhereTheEditorDoesNotFit)
{
    EXPECT_EQ(MainWindowSizeFor({500, 300}, {745, 506}), QSize(1043, 607));
    EXPECT_EQ(MainWindowSizeFor({1200, 300}, {745, 506}), QSize(1200, 607));
    EXPECT_EQ(MainWindowSizeFor({1200, 900}, {745, 506}), QSize(1200, 900));
}
