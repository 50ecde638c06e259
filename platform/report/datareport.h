#pragma once

#include "platform/report/printchooser.h"
#include "platform/report/reportpages.h"
#include "platform/report/shapedrecordset.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace report {

// What the preview window says, in the interface language of the program that shows it. Texts
// joined with data keep their blanks: `ofPages` stands before the page count, `replaceQuestion`
// after a file's path, `notSaved` before it.
struct PreviewTexts {
    QString print;
    QString exportCaption;
    QString exportTip;
    QString firstPage;
    QString previousPage;
    QString nextPage;
    QString lastPage;
    QString ofPages;
    QString zoom;
    QString wholePage;
    QString pageWidth;
    QString pdfFiles;
    QString notPrinted;
    QString replaceQuestion;
    QString notSaved;
    QString notDrawn;
    QString openCatalogue; // why the report is not saved as the file that is the open catalogue
    PrintChooserTexts printChooser;
};

// A report designer at run time: it shows its grouped record set in a preview window whose
// pages are drawn exactly as they print, prints them, and saves them as a PDF file. The window
// has no owner; closing it only hides it, and lets its rows and pages go: a report of the whole
// catalogue is large, and the next showing brings its own rows.
class DataReport : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    DataReport(const ReportDesign& design, const PreviewTexts& texts);

    // The toolbar's and the messages' texts, for a window shown again after the language changed.
    void SetTexts(const PreviewTexts& texts);

    void SetDataSource(ShapedRecordset data);
    const ShapedRecordset& DataSource() const { return data_; }
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    // Modeless, in front of the other windows, at its first page.
    void Show();

    const ReportPages& Pages() const { return pages_; }
    int CurrentPage() const { return page_; }
    void ShowPage(int page);

    // Zoom: a percentage, or one of the two fitting modes.
    static constexpr int ZoomWholePage = 0;
    static constexpr int ZoomPageWidth = -1;
    void SetZoom(int zoom);
    int Zoom() const { return zoom_; }

    // Toolbar commands.
    void cmdPrint_Click();
    void cmdExport_Click();
    // Saves the pages as a PDF file, asking before it replaces a file; false when nothing was
    // written (refused, or failed with a message).
    bool ExportPdf(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class PageView;
    void updatePageView();
    void updateNavigation();

    ReportDesign design_;
    PreviewTexts texts_;
    ShapedRecordset data_;
    ReportPages pages_;
    int page_ = 1;
    int zoom_ = ZoomPageWidth;

    QToolBar* toolbar_;
    QAction* printAction_;
    QAction* exportAction_;
    QAction* firstAction_;
    QAction* previousAction_;
    QAction* nextAction_;
    QAction* lastAction_;
    QSpinBox* pageBox_;
    QLabel* pageCountLabel_;
    QComboBox* zoomBox_;
    QScrollArea* scrollArea_;
    PageView* view_;
};

} // namespace report
