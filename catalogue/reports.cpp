/*
 * Defines the reports of tabs 0 to 2 and shows them. Each tab's kind holds its query, chapter
 * alias, grouping fields and detail boxes. OpenCatalogueReport shapes the query's rows,
 * CatalogueReport keeps one designer per tab, and ShowCatalogueReport reads fresh rows, gives them
 * to that designer and shows it. hasReport turns away any other tab before kind is indexed.
 */
#include "catalogue/reports.h"

#include "platform/db/connection.h"
#include "platform/forms/screen.h"
#include "platform/report/datareport.h"
#include "shell/cataloguefile.h"
#include "shell/errormessages.h"
#include "shell/mainscreen.h"
#include "shell/uitext.h"

#include <QPointer>

namespace {

struct CatalogueReportKind {
    const char* caption; // the same English word in both languages
    const char* chapterAlias;
    QStringList groupBy;
    const char* command;
    QList<report::TextBox> detail;
};

// The artist stands to the left of the title; a report without artists gives the title the
// whole width.
const report::TextBox kArtistBox{QStringLiteral("artiest"), 0, 4200};
// Read as a left edge and a width, the title box ends at 4320 + 4680 = 9000, the same right edge
// as the title-only box, leaving 120 between artist and title.
const report::TextBox kTitleBox{QStringLiteral("titel"), 4320, 4680};
const report::TextBox kTitleOnlyBox{QStringLiteral("titel"), 0, 9000};

const CatalogueReportKind& kind(int tab)
{
    // Indexed by tab without a check of its own; each caller passes hasReport first.
    static const CatalogueReportKind kinds[] = {
        {"Compilations", "CompilationRep", {QStringLiteral("Titel")},
         "select cd.titel as titel from cdtitels as cd where cd_type='V' order by 1 collate UNICASE",
         {kTitleOnlyBox}},
        {"Albums", "AlbumRep", {QStringLiteral("Artiest"), QStringLiteral("Titel")},
         "select art.naam as artiest, cd.titel as titel from cdtitels as cd, artiesten as art "
         "where cd_type='E' and art.id=cd.artiest_id order by 1 collate UNICASE, 2 collate UNICASE",
         {kArtistBox, kTitleBox}},
        {"Records", "PlatenbakRep", {QStringLiteral("Artiest"), QStringLiteral("Titel")},
         "select art.naam as Artiest, trk.titel as titel from artiesten as art, tracks as trk "
         "where art.id = trk.artiest_id order by 1 collate UNICASE, 2 collate UNICASE",
         {kArtistBox, kTitleBox}},
    };
    return kinds[tab];
}

bool hasReport(int tab) { return tab >= 0 && tab <= 2; }

// The preview window's texts in the current language.
report::PreviewTexts previewTexts()
{
    // Filled anew from UIText on each call, so the texts follow the language in force at that
    // moment.
    report::PreviewTexts texts;
    texts.print = UIText("ReportPrintCaption");
    texts.exportCaption = UIText("ReportExportCaption");
    texts.exportTip = UIText("TTReportExport");
    texts.firstPage = UIText("TTReportFirstPage");
    texts.previousPage = UIText("TTReportPreviousPage");
    texts.nextPage = UIText("TTReportNextPage");
    texts.lastPage = UIText("TTReportLastPage");
    texts.ofPages = UIText("ReportOfPages");
    texts.zoom = UIText("TTReportZoom");
    texts.wholePage = UIText("ReportWholePage");
    texts.pageWidth = UIText("ReportPageWidth");
    texts.pdfFiles = UIText("ReportPdfFiles");
    texts.notPrinted = UIText("MsgReportNotPrinted");
    texts.replaceQuestion = UIText("QuestReplaceReport");
    texts.notSaved = UIText("MsgReportNotSaved");
    texts.notDrawn = UIText("MsgReportNotDrawn");
    texts.openCatalogue = UIText("MsgReportIsCatalogue");
    texts.printChooser = {UIText("ReportPrintCaption"), UIText("ReportPrinter"),     UIText("ReportNoPrinter"),
                          UIText("ReportAllPages"),     UIText("ReportPagesFrom"),   UIText("ReportPagesTo"),
                          UIText("ReportCopies"),       UIText("ReportPrintButton"), UIText("cmdCancelCaption"),
                          UIText("MsgReportPagesBackwards"), UIText("MsgReportPageOutside"),
                          UIText("MsgReportCopiesOutside")};
    return texts;
}

} // namespace

report::ShapedRecordset OpenCatalogueReport(db::Connection& connection, int tab)
{
    if (!hasReport(tab))
        return {};
    const CatalogueReportKind& k = kind(tab);
    return report::OpenShaped(connection, QLatin1String(k.command), QLatin1String(k.chapterAlias), k.groupBy);
}

report::DataReport* CatalogueReport(int tab)
{
    if (!hasReport(tab))
        return nullptr;
    // One designer per tab, made on first use; a QPointer turns null when its designer is
    // destroyed, so the next call builds a new one.
    static QPointer<report::DataReport> designers[3];
    QPointer<report::DataReport>& designer = designers[tab];
    if (!designer) {
        report::ReportDesign design;
        design.detail = kind(tab).detail;
        designer = new report::DataReport(design, previewTexts());
        designer->setObjectName(QLatin1String(tab == 0 ? "CompilationReport" : tab == 1 ? "AlbumReport" : "PlatenbakReport"));
    }
    return designer;
}

void ShowCatalogueReport(int tab, QWidget* window)
{
    if (!hasReport(tab))
        return;
    forms::SetMousePointer(window, forms::vbHourglass);
    try {
        // The rows are read before the designer is fetched, so a failed read leaves an existing
        // designer with its former rows.
        report::ShapedRecordset rows = OpenCatalogueReport(DbConnection(), tab);
        report::DataReport* designer = CatalogueReport(tab);
        designer->SetDataSource(std::move(rows));
        designer->SetCaption(QLatin1String(kind(tab).caption));
        // Set again on every showing, so a reused designer shows the current language's texts and
        // not those it was created with.
        designer->SetTexts(previewTexts());
        designer->Show();
        KeepInsideMainWindow(designer);
        forms::SetMousePointer(window, forms::vbDefault);
    } catch (const db::DbError& error) {
        // The hourglass goes before the failure message appears.
        forms::SetMousePointer(window, forms::vbDefault);
        ReportCatalogueFailure(error, DbConnection());
    }
}
