#pragma once

#include <QString>

// The four tabs of the catalogue window and what each shows: its list, its buttons, its status
// text. The window applies these; the rules live here so they can be checked without a window.
enum CatalogueTab { TabCompilations = 0, TabAlbums = 1, TabRecords = 2, TabMP3Collections = 3 };

struct CatalogueCounts {
    int compilations = 0;
    int albums = 0;
    int collections = 0;
    int tracks = 0;
};

// The first status panel: the tab's text followed by its count.
QString TabStatusText(int tab, const CatalogueCounts& counts);

// Rows in the list of a tab; the tree (and any other tab) counts as having none.
int RowsOfTab(int tab, const CatalogueCounts& counts);

struct ButtonStates {
    bool deleteEnabled = false;
    bool updateEnabled = false;
    bool reportEnabled = false;
};
// After a rebuild of the lists: the report button follows the list's rows as well, and is off
// on the MP3 tab.
ButtonStates ButtonsAfterFill(int tab, const CatalogueCounts& counts);

struct TabLayout {
    bool colListShown = false;
    bool sngListShown = false;
    bool platenbakShown = false;
    bool mp3ListShown = false;
    bool deleteShown = false;
    bool insertShown = false;
    bool updateShown = false;
    ButtonStates enabled;
};
// When the user switches to a tab: an empty list stays hidden, the report button (always shown)
// is on for the three CD tabs whatever their count.
TabLayout LayoutOfTab(int tab, const CatalogueCounts& counts);
