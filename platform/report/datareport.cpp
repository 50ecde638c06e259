/*
 * A print preview window for one report design: a toolbar with print, PDF export, page navigation
 * and zoom sits above a scroll area holding a PageView that paints the current page from pages_.
 * Changing the data source rebuilds pages_ from the design and the new data and keeps the old page
 * layout. ShowPage keeps page_ within the pages and refreshes the navigation controls, while
 * updatePageView turns zoom_ and the window size into the view's scale and size. Hiding the
 * window, other than by the window system, drops the data again.
 */
#include "platform/report/datareport.h"

#include "platform/db/connection.h"
#include "platform/dialogs/fileservice.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/screen.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

// One page as it prints, on a grey desk, at the window's zoom.
class DataReport::PageView : public QWidget {
public:
    explicit PageView(DataReport* report) : QWidget(report), report_(report) {}

    // Screen pixels per twip.
    double scale = 1.0 / 15;
    // Grey margin in pixels around the page, on every side; updatePageView leaves room for it too.
    static constexpr int Border = 12;

    QSize pageSize() const
    {
        const QSizeF twips = report_->pages_.PageSizeTwips();
        return QSize(int(twips.width() * scale), int(twips.height() * scale));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        // Centred across the view, but never nearer than Border to its left edge: a 700 px view
        // and a 600 px page give x = 50, while a 610 px view gives 5, raised to 12.
        const QRect page(QPoint(std::max(Border, (width() - pageSize().width()) / 2), Border), pageSize());
        // The shadow is painted first and 3 px down and right, so the white page covers all of it
        // but its right and bottom edges.
        painter.fillRect(page.translated(3, 3), QColor(0, 0, 0, 90));
        painter.fillRect(page, Qt::white);
        painter.setClipRect(page);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The translation comes before the scale so that it is in pixels; from here on PaintPage
        // draws in twips from the page's corner.
        painter.translate(page.topLeft());
        painter.scale(scale, scale);
        report_->pages_.PaintPage(painter, report_->page_);
    }

private:
    DataReport* report_;
};

namespace {

QIcon themeIcon(const char* name, QStyle::StandardPixmap fallback, const QWidget* widget)
{
    return QIcon::fromTheme(QLatin1String(name), widget->style()->standardIcon(fallback));
}

} // namespace

// pages_ starts on an empty data source, so the window has a page layout but no records until
// SetDataSource.
DataReport::DataReport(const ReportDesign& design, const PreviewTexts& texts)
    : QWidget(nullptr), design_(design), pages_(design, {})
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolbar_ = new QToolBar(this);
    toolbar_->setIconSize(QSize(20, 20));
    printAction_ = toolbar_->addAction(themeIcon("document-print", QStyle::SP_FileIcon, this), QString());
    printAction_->setShortcut(QKeySequence::Print);
    connect(printAction_, &QAction::triggered, this, &DataReport::cmdPrint_Click);
    exportAction_ = toolbar_->addAction(themeIcon("document-save-as", QStyle::SP_DialogSaveButton, this), QString());
    connect(exportAction_, &QAction::triggered, this, &DataReport::cmdExport_Click);
    for (QAction* action : {printAction_, exportAction_})
        if (auto* button = qobject_cast<QToolButton*>(toolbar_->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar_->addSeparator();

    // `step` maps the current page to the wanted one; ShowPage clamps the result, so Previous on
    // page 1 stays on page 1.
    auto addPageAction = [this](const char* icon, QStyle::StandardPixmap fallback, const QKeySequence& key, auto step) {
        QAction* action = toolbar_->addAction(themeIcon(icon, fallback, this), QString());
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, [this, step] { ShowPage(step(page_)); });
        return action;
    };
    firstAction_ = addPageAction("go-first", QStyle::SP_MediaSkipBackward, QKeySequence(Qt::CTRL | Qt::Key_Home),
                                 [](int) { return 1; });
    previousAction_ = addPageAction("go-previous", QStyle::SP_MediaSeekBackward, QKeySequence(Qt::Key_PageUp),
                                    [](int p) { return p - 1; });
    pageBox_ = new QSpinBox(toolbar_);
    pageBox_->setMinimum(1);
    // With tracking off, valueChanged fires once the number is entered rather than at every digit
    // typed.
    pageBox_->setKeyboardTracking(false);
    toolbar_->addWidget(pageBox_);
    pageCountLabel_ = new QLabel(toolbar_);
    pageCountLabel_->setContentsMargins(6, 0, 6, 0);
    toolbar_->addWidget(pageCountLabel_);
    connect(pageBox_, &QSpinBox::valueChanged, this, &DataReport::ShowPage);
    nextAction_ = addPageAction("go-next", QStyle::SP_MediaSeekForward, QKeySequence(Qt::Key_PageDown),
                                [](int p) { return p + 1; });
    lastAction_ = addPageAction("go-last", QStyle::SP_MediaSkipForward, QKeySequence(Qt::CTRL | Qt::Key_End),
                                [this](int) { return pages_.PageCount(); });
    toolbar_->addSeparator();

    zoomBox_ = new QComboBox(toolbar_);
    zoomBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The item data holds the zoom: the two named modes, or a percentage for the items below.
    zoomBox_->addItem(QString(), ZoomWholePage);
    zoomBox_->addItem(QString(), ZoomPageWidth);
    for (int percent : {50, 75, 100, 150, 200})
        zoomBox_->addItem(QStringLiteral("%1%").arg(percent), percent);
    zoomBox_->setCurrentIndex(1);
    // activated fires only when the user picks an item, not when SetZoom moves the index, so
    // SetZoom does not run twice.
    connect(zoomBox_, &QComboBox::activated, this, [this](int index) { SetZoom(zoomBox_->itemData(index).toInt()); });
    toolbar_->addWidget(zoomBox_);
    layout->addWidget(toolbar_);

    scrollArea_ = new QScrollArea(this);
    scrollArea_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrollArea_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(this);
    scrollArea_->setWidget(view_);
    layout->addWidget(scrollArea_);

    // An open report does not keep the program running once its main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(860, 960);
    SetTexts(texts);
}

void DataReport::SetTexts(const PreviewTexts& texts)
{
    texts_ = texts;
    // The texts are taken by reference from texts_, which was just assigned, not from the
    // argument.
    const std::pair<QAction*, const QString&> actions[] = {
        {printAction_, texts_.print},           {exportAction_, texts_.exportCaption},
        {firstAction_, texts_.firstPage},       {previousAction_, texts_.previousPage},
        {nextAction_, texts_.nextPage},         {lastAction_, texts_.lastPage}};
    for (const auto& [action, text] : actions) {
        action->setText(text);
        action->setToolTip(text);
    }
    // The loop gave Export its caption as tooltip; it gets its own tip instead.
    exportAction_->setToolTip(texts_.exportTip);
    zoomBox_->setToolTip(texts_.zoom);
    zoomBox_->setItemText(zoomBox_->findData(ZoomWholePage), texts_.wholePage);
    zoomBox_->setItemText(zoomBox_->findData(ZoomPageWidth), texts_.pageWidth);
    updateNavigation();
}

void DataReport::SetDataSource(ShapedRecordset data)
{
    data_ = std::move(data);
    // The layout is kept from the old pages and given to the new ones, which are built from the
    // design alone.
    const QPageLayout layout = pages_.PageLayout();
    pages_ = ReportPages(design_, data_);
    pages_.SetPageLayout(layout);
    page_ = 1;
    updateNavigation();
    updatePageView();
}

void DataReport::Show()
{
    ShowPage(1);
    show();
    raise();
    activateWindow();
}

void DataReport::ShowPage(int page)
{
    page = std::clamp(page, 1, pages_.PageCount());
    if (page != page_) {
        page_ = page;
        // The scroll position goes back to the top only on a real page change, so showing the same
        // page again keeps it.
        scrollArea_->verticalScrollBar()->setValue(0);
    }
    updateNavigation();
    view_->update();
}

void DataReport::SetZoom(int zoom)
{
    zoom_ = zoom;
    zoomBox_->setCurrentIndex(std::max(0, zoomBox_->findData(zoom)));
    updatePageView();
}

void DataReport::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updatePageView();
}

void DataReport::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system; hide() or close() releases the data by
    // setting an empty source.
    if (!event->spontaneous()) // a minimized window still shows its report
        SetDataSource({});
}

void DataReport::updateNavigation()
{
    // The blocker keeps setValue from calling ShowPage again through valueChanged. The maximum is
    // set first so the value is not clamped to the old count: with 3 pages before and page_ at 5,
    // the box still shows 5.
    const QSignalBlocker block(pageBox_);
    pageBox_->setMaximum(pages_.PageCount());
    pageBox_->setValue(page_);
    // ofPages is the text before the count, such as " of ".
    pageCountLabel_->setText(texts_.ofPages + QString::number(pages_.PageCount()));
}

void DataReport::updatePageView()
{
    const QSizeF twips = pages_.PageSizeTwips();
    // Room beside the vertical scroll bar, which a page taller than the window always has.
    const int scrollBar = scrollArea_->verticalScrollBar()->sizeHint().width();
    // The room left for the page at scale: the scroll area minus the borders and frame on both
    // sides, and minus the scroll bar on the width only.
    const QSize room = scrollArea_->size() - QSize(2 * PageView::Border + scrollBar + 2 * scrollArea_->frameWidth(),
                                                   2 * PageView::Border + 2 * scrollArea_->frameWidth());
    // Pixels per twip at 100%, at 1440 twips an inch: 96 dpi gives 96 / 1440 = 1/15, the view's
    // starting scale.
    const double actual = logicalDpiX() / 1440.0;
    double scale;
    // Whole page takes the smaller ratio: a room of 800 × 900 px and a page of 11906 × 16838 twips
    // give 0.067 and 0.053, so 0.053 and the full height fits.
    if (zoom_ == ZoomWholePage)
        scale = std::min(room.width() / twips.width(), room.height() / twips.height());
    else if (zoom_ == ZoomPageWidth)
        scale = room.width() / twips.width();
    else
        scale = actual * zoom_ / 100.0;
    // A window smaller than the borders gives a negative room; the floor keeps the scale positive
    // and the page drawable.
    view_->scale = std::max(scale, 0.01);
    const QSize page = view_->pageSize();
    // At least as wide as the room so the grey desk fills the area beside a narrow page; the
    // height follows the page alone.
    view_->resize(std::max(page.width() + 2 * PageView::Border, room.width() + 2 * PageView::Border),
                  page.height() + 2 * PageView::Border);
    view_->update();
}

void DataReport::cmdPrint_Click()
{
    // A PDF is saved by the export, which checks the file it is given; the chooser offers the
    // printers alone.
    PrintChooser chooser(pages_.PageCount(), texts_.printChooser, this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrintChoice(chooser.Choice(), printer);
    // Set after the choice is applied, so the printer uses the report's own page layout.
    printer.setPageLayout(pages_.PageLayout());
    printer.setDocName(Caption());
    forms::HourglassGuard hourglass(this);
    if (!pages_.Print(printer))
        dialogs::MsgBox(texts_.notPrinted, dialogs::Icon::Critical);
}

void DataReport::cmdExport_Click()
{
    QString path = dialogs::FileDialogs().SaveFile(texts_.exportCaption, QDir::homePath(), texts_.pdfFiles);
    if (path.isEmpty())
        return;
    // A suffix is added only when the name has none: "report.txt" is kept as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    ExportPdf(path);
}

bool DataReport::ExportPdf(const QString& path)
{
    // The PDF would take the open catalogue's place while its connection still writes to the file
    // it had: every later save would be lost with that file.
    if (db::IsOpenByAConnection(path)) {
        dialogs::MsgBox(texts_.notSaved + QDir::toNativeSeparators(path) + QStringLiteral(":\r") + texts_.openCatalogue,
                        dialogs::Icon::Critical);
        return false;
    }
    // An existing file is replaced only on a Yes; any other answer leaves it and writes nothing.
    if (QFileInfo::exists(path) &&
        dialogs::MsgBox(QDir::toNativeSeparators(path) + texts_.replaceQuestion, dialogs::Icon::Question,
                        dialogs::Buttons::YesNo, {}, 1) != dialogs::Answer::Yes)
        return false;
    QString error;
    bool written;
    {
        forms::HourglassGuard hourglass(this);
        written = pages_.WritePdf(path, Caption(), &error);
    }
    // The writer's own error text is shown when it gave one, else the general text for a page that
    // could not be drawn.
    if (!written)
        dialogs::MsgBox(texts_.notSaved + QDir::toNativeSeparators(path) + QStringLiteral(":\r") +
                            (error.isEmpty() ? texts_.notDrawn : error),
                        dialogs::Icon::Critical);
    return written;
}

} // namespace report
