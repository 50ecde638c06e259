#pragma once

#include "platform/report/shapedrecordset.h"

class QWidget;
namespace db {
class Connection;
}
namespace report {
class DataReport;
}

// The reports of the catalogue window's tabs: 0 the compilations, 1 the albums, 2 the whole
// collection (the records tree). Other tabs have none.

// The tab's grouped rows as the report shows them; an empty set for a tab without a report.
report::ShapedRecordset OpenCatalogueReport(db::Connection& connection, int tab);

// The tab's report designer (CompilationReport, AlbumReport, PlatenbakReport), created on first
// use and kept with the last rows it was given; nullptr for a tab without a report.
report::DataReport* CatalogueReport(int tab);

// cmdStartReport: reads the tab's rows afresh from the catalogue and shows its report, modeless.
// The hourglass shows on `window` meanwhile, and goes whatever happens; a failure is reported.
void ShowCatalogueReport(int tab, QWidget* window = nullptr);
