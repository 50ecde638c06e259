/*
 * Pure rules mapping a tab index and the current counts to a status text, a list row count and
 * button and visibility states. The window calls LayoutOfTab on a tab switch and ButtonsAfterFill
 * after a rebuild. A tab outside 0 to 3 gets an empty text and no rows.
 */
#include "catalogue/cataloguetabs.h"

#include "shell/uitext.h"

QString TabStatusText(int tab, const CatalogueCounts& counts)
{
    switch (tab) {
    case TabCompilations: return UIText("NumCompCol") + QString::number(counts.compilations);
    case TabAlbums: return UIText("NumAlbCol") + QString::number(counts.albums);
    case TabRecords: return UIText("DiffTracks") + QString::number(counts.tracks);
    case TabMP3Collections: return UIText("NumMP3Coll") + QString::number(counts.collections);
    }
    return {};
}

int RowsOfTab(int tab, const CatalogueCounts& counts)
{
    switch (tab) {
    case TabCompilations: return counts.compilations;
    case TabAlbums: return counts.albums;
    case TabMP3Collections: return counts.collections;
    }
    return 0;
}

ButtonStates ButtonsAfterFill(int tab, const CatalogueCounts& counts)
{
    const bool hasRows = RowsOfTab(tab, counts) != 0;
    ButtonStates b;
    b.deleteEnabled = hasRows;
    b.updateEnabled = hasRows;
    // For example, the records tab always gets the report button, an album tab with 0 albums does
    // not, and the MP3 tab never does.
    b.reportEnabled = tab == TabRecords || (hasRows && tab != TabMP3Collections);
    return b;
}

TabLayout LayoutOfTab(int tab, const CatalogueCounts& counts)
{
    const bool hasRows = RowsOfTab(tab, counts) != 0;
    TabLayout l;
    l.colListShown = tab == TabCompilations && hasRows;
    l.sngListShown = tab == TabAlbums && hasRows;
    l.platenbakShown = tab == TabRecords;
    l.mp3ListShown = tab == TabMP3Collections && hasRows;
    const bool listTab = tab != TabRecords;
    l.deleteShown = listTab;
    l.insertShown = listTab;
    l.updateShown = listTab;
    l.enabled.deleteEnabled = listTab && hasRows;
    l.enabled.updateEnabled = listTab && hasRows;
    // Unlike ButtonsAfterFill, the row count plays no part here, so an empty compilation tab still
    // enables the report.
    l.enabled.reportEnabled = tab != TabMP3Collections;
    return l;
}
