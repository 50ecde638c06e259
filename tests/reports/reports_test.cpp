// The three grouped catalogue reports on a small catalogue, and the report layer's pages and PDF.
#include "catalogue/reports.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/screen.h"
#include "platform/report/datareport.h"
#include "shell/uitext.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/log_kept.h"
#include "tests/support/message_recorder.h"
#include "tests/support/stock_tool.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <optional>

// Readable failures.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Groups and rows of a shaped set as text: "group key|...: row; row", the key being the grouping
// values of the group's first row.
QStringList Describe(const report::ShapedRecordset& shaped)
{
    const db::Recordset& rows = shaped.rows;
    QStringList groups;
    for (int g = 0, first = 0; g < shaped.GroupCount(); first = shaped.groupEnds[size_t(g++)]) {
        QStringList keys;
        for (const QString& column : shaped.groupBy)
            keys << rows.ValueAt(first, rows.FieldIndex(column)).toString();
        QStringList texts;
        for (int r = first; r < shaped.groupEnds[size_t(g)]; ++r) {
            QStringList fields;
            for (int f = 0; f < rows.FieldCount(); ++f)
                fields << rows.ValueAt(r, f).toString();
            texts << fields.join(u'/');
        }
        groups << keys.join(u'|') + QStringLiteral(": ") + texts.join(QStringLiteral("; "));
    }
    return groups;
}

// pdftotext's text of a PDF file, or a null string when the tool is missing.
QString PdfText(const QString& path, int firstPage = 0, int lastPage = 0)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QStringList args{QStringLiteral("-layout")};
    if (firstPage > 0)
        args << QStringLiteral("-f") << QString::number(firstPage) << QStringLiteral("-l") << QString::number(lastPage);
    args << path << QStringLiteral("-");
    QProcess process;
    process.start(tool, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class ReportsTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // Compilations "Hits 1990" (twice, once in other letter case; one with an artist in
        // its artist column), a three-disc album, an album whose artist row is missing, a
        // track that no title places, and two Tracks rows with the same artist and title.
        exec("insert into Artiesten (id, naam) values (1, 'Abba'), (2, 'Beatles'), (3, 'Cher'), (4, 'Émile')");
        exec("insert into CDTitels (id, titel, artiest_id, cd_type) values "
             "(1, 'Hits 1990', null, 'V'), (2, 'HITS 1990', 3, 'V'), (3, 'Summer', null, 'V'), "
             "(4, 'Arrival', 1, 'E'), (5, 'Anthology', 2, 'E'), (6, 'Abbey Road', 2, 'E'), (7, 'Lost', 99, 'E')");
        exec("insert into Tracks (id, artiest_id, titel) values (1, 1, 'Dancing Queen'), (2, 3, 'Believe'), "
             "(3, 2, 'Help'), (4, 2, 'Yesterday'), (5, 4, 'Ça va'), (6, 1, 'Dancing Queen')");
        exec("insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values "
             "(1, 1, 1, 1, 1), (2, 1, 1, 2, 2), (3, 2, 1, 1, 3), (4, 3, 1, 1, 4), (5, 4, 1, 1, 6), "
             "(6, 5, 1, 1, 3), (7, 5, 2, 1, 3), (8, 5, 3, 1, 4), (9, 6, 1, 1, 4), (10, 7, 1, 1, 4)");
    }
    void TearDown() override
    {
        for (int tab = 0; tab < 3; ++tab)
            if (report::DataReport* designer = CatalogueReport(tab))
                designer->hide();
        CatalogueTest::TearDown();
    }
    // Tracks "Song 001" to "Song 150" (or `count`) by Cher: the records report then takes several pages.
    void addSongs(int count = 150)
    {
        conn().BeginTrans();
        for (int i = 1; i <= count; ++i)
            conn().Execute("insert into Tracks (id, artiest_id, titel) values (?, 3, ?)",
                           {100 + i, QStringLiteral("Song %1").arg(i, 3, 10, QChar(u'0'))});
        conn().CommitTrans();
    }
};

TEST_F(ReportsTest, EachReportGroupsItsRows)
{
    struct Case {
        int tab;
        const char* alias;
        QStringList groupBy;
        QStringList groups;
    };
    const Case cases[] = {
        // Two compilations with one title (in any letter case) form one group; the artist
        // column of a compilation does not matter.
        {0, "CompilationRep", {"Titel"}, {"Hits 1990: Hits 1990; HITS 1990", "Summer: Summer"}},
        // The album whose artist row is missing is left out; the three-disc album is one row.
        {1, "AlbumRep", {"Artiest", "Titel"},
         {"Abba|Arrival: Abba/Arrival", "Beatles|Abbey Road: Beatles/Abbey Road",
          "Beatles|Anthology: Beatles/Anthology"}},
        // Every Tracks row once, placed or not, however many discs place it; accented names sort
        // with their base letter.
        {2, "PlatenbakRep", {"Artiest", "Titel"},
         {"Abba|Dancing Queen: Abba/Dancing Queen; Abba/Dancing Queen", "Beatles|Help: Beatles/Help",
          "Beatles|Yesterday: Beatles/Yesterday", "Cher|Believe: Cher/Believe", "Émile|Ça va: Émile/Ça va"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        const report::ShapedRecordset shaped = OpenCatalogueReport(conn(), c.tab);
        EXPECT_EQ(shaped.chapterAlias, QLatin1String(c.alias));
        EXPECT_EQ(shaped.groupBy, c.groupBy);
        EXPECT_EQ(Describe(shaped), c.groups);
    }
    EXPECT_EQ(OpenCatalogueReport(conn(), 3).GroupCount(), 0);
}

// A command whose rows do not come in group order: each row still joins its group, the groups
// come in the order of their values, and the rows keep the command's order within a group.
TEST_F(ReportsTest, RowsOutOfGroupOrderJoinTheirGroups)
{
    const report::ShapedRecordset shaped =
        report::OpenShaped(conn(),
                           "select art.naam as artiest, trk.titel as titel from artiesten as art, tracks as trk "
                           "where art.id = trk.artiest_id order by trk.id desc",
                           "ByArtist", {"Artiest"});
    EXPECT_EQ(Describe(shaped), (QStringList{"Abba: Abba/Dancing Queen; Abba/Dancing Queen",
                                             "Beatles: Beatles/Yesterday; Beatles/Help", "Cher: Cher/Believe",
                                             "Émile: Émile/Ça va"}));
}

TEST_F(ReportsTest, StartReportShowsTheCatalogueAtTheMomentOfTheClick)
{
    QWidget window;
    ShowCatalogueReport(1, &window);
    report::DataReport* albums = CatalogueReport(1);
    ASSERT_NE(albums, nullptr);
    EXPECT_TRUE(albums->isVisible());
    EXPECT_EQ(albums->Caption(), "Albums");
    EXPECT_EQ(albums->parentWidget(), nullptr);
    EXPECT_EQ(albums->Pages().LineCount(), 3);
    EXPECT_EQ(forms::MousePointer(&window), forms::vbDefault);

    exec("insert into CDTitels (id, titel, artiest_id, cd_type) values (8, 'Voulez-Vous', 1, 'E')");
    ShowCatalogueReport(1, &window);
    EXPECT_EQ(CatalogueReport(1), albums); // the designer exists once
    EXPECT_EQ(albums->Pages().LineCount(), 4);
    EXPECT_EQ(albums->Pages().Line(1), QStringList({"Abba", "Voulez-Vous"}));

    ShowCatalogueReport(0, &window);
    EXPECT_EQ(CatalogueReport(0)->Caption(), "Compilations");
    ShowCatalogueReport(2, &window);
    EXPECT_EQ(CatalogueReport(2)->Caption(), "Records");
    EXPECT_EQ(CatalogueReport(3), nullptr);
    ShowCatalogueReport(3, &window); // the MP3 tab has no report
    EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(ReportsTest, AClosedReportLetsItsRowsGoAndShowsTheCatalogueAgainWhenAskedFor)
{
    QWidget window;
    ShowCatalogueReport(2, &window);
    report::DataReport* records = CatalogueReport(2);
    ASSERT_EQ(records->Pages().LineCount(), 6);
    records->close();
    EXPECT_EQ(records->Pages().LineCount(), 0);
    EXPECT_EQ(records->DataSource().rows.RecordCount(), 0);
    ShowCatalogueReport(2, &window);
    EXPECT_EQ(records->Pages().LineCount(), 6);
    EXPECT_EQ(records->Pages().Line(5), QStringList({"Émile", "Ça va"}));
}

TEST_F(ReportsTest, AFailingCommandIsReportedAndThePointerReturns)
{
    exec("drop table Tracks");
    QWidget window;
    ShowCatalogueReport(2, &window);
    EXPECT_EQ(forms::MousePointer(&window), forms::vbDefault);
    ASSERT_GE(Messages().shown.size(), 2);
    EXPECT_EQ(Messages().shown[0].title, UIText("MsgSysErr"));
    EXPECT_TRUE(Messages().shown[0].text.contains("no such table"));
    EXPECT_TRUE(Messages().shown[1].text.startsWith("ADO-error: "));
}

TEST_F(ReportsTest, PdfHoldsTheRowsPageByPage)
{
    // Enough tracks for several pages: the last one must land on the last page.
    addSongs();
    ShowCatalogueReport(2);
    report::DataReport* records = CatalogueReport(2);
    const report::ReportPages& pages = records->Pages();
    ASSERT_EQ(pages.LineCount(), 156);
    // Lines of one text line each fill every page but the last.
    const int perPage = int((pages.PageSizeTwips().height() - 2 * 1440) / 285);
    ASSERT_GT(perPage, 30);
    const int pageCount = (156 + perPage - 1) / perPage;
    EXPECT_EQ(pages.PageCount(), pageCount);
    EXPECT_GE(pageCount, 2);
    for (int page = 1; page <= pageCount; ++page)
        EXPECT_EQ(pages.Layout().FirstLine(page), (page - 1) * perPage);

    QTemporaryDir dir;
    const QString path = dir.filePath("records.pdf");
    ASSERT_TRUE(records->ExportPdf(path));
    const QString first = PdfText(path, 1, 1);
    if (first.isNull())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(QRegularExpression("Abba +Dancing Queen\\s+Abba +Dancing Queen\\s+Beatles +Help\\s+Beatles +Yesterday\\s+Cher +Believe").match(first).hasMatch())
        << first.toStdString();
    EXPECT_FALSE(first.contains("Song 150"));
    const QString last = PdfText(path, pageCount, pageCount);
    EXPECT_TRUE(last.contains("Cher") && last.contains("Song 150"));
    EXPECT_TRUE(PdfText(path).contains("Émile") && PdfText(path).contains("Ça va"));
    EXPECT_TRUE(PdfText(path, pageCount + 1, pageCount + 1).trimmed().isEmpty());
}

TEST_F(ReportsTest, PdfPlacesTextsThatNeedAnotherFontAmongTheOthers)
{
    if (QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
        GTEST_SKIP() << "no font for Japanese letters";
    // The report's font lacks these letters: the title comes from two fonts, on the same line
    // as its artist and between the titles before and after it.
    exec("insert into Tracks (id, artiest_id, titel) values (7, 3, '東京 Tokyo'), (8, 3, 'Zoo')");
    ShowCatalogueReport(2);
    QTemporaryDir dir;
    const QString path = dir.filePath("records.pdf");
    ASSERT_TRUE(CatalogueReport(2)->ExportPdf(path));
    const QString text = PdfText(path);
    if (text.isNull())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(QRegularExpression("Cher +Believe\\s+Cher +Zoo\\s+Cher +東京 Tokyo\\s+Émile +Ça va").match(text).hasMatch())
        << text.toStdString();
}

// Boxes as "left+width" in whole twips.
QString Boxes(const QList<report::TextBox>& boxes)
{
    QStringList shown;
    for (const report::TextBox& box : boxes)
        shown << QStringLiteral("%1+%2").arg(std::lround(box.left)).arg(std::lround(box.width));
    return shown.join(u' ');
}

TEST(FittedBoxes, AWiderColumnTakesTheWidthTheRowLeavesFree)
{
    const QList<report::TextBox> design{{"artiest", 0, 4200}, {"titel", 4320, 4680}};
    struct Case {
        const char* what;
        double artist, title; // the widest text of each box
        double rowWidth;
        const char* fitted;
    };
    const Case cases[] = {
        {"every text fits: nothing moves", 4200, 4680, 9026, "0+4200 4320+4680"},
        {"the room right of the last box first", 1000, 4700, 9026, "0+4200 4320+4700"},
        {"then what the artists leave unused", 1000, 5680, 9026, "0+3226 3346+5680"},
        {"no box gives more than it leaves unused", 1000, 20000, 9026, "0+1000 1120+7906"},
        {"no room at all: the design stays", 4200, 20000, 9000, "0+4200 4320+4680"},
        {"a narrower page gives no room to the right", 1000, 5680, 8000, "0+3200 3320+5680"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Boxes(report::FittedBoxes(design, {c.artist, c.title}, c.rowWidth)), c.fitted) << c.what;

    // Two wider boxes share what is free by what each lacks; the gaps stay.
    const QList<report::TextBox> three{{"a", 0, 2000}, {"b", 2100, 3000}, {"c", 5200, 3000}};
    EXPECT_EQ(Boxes(report::FittedBoxes(three, {3000, 1000, 5000}, 8200)), "0+2667 2767+1000 3867+4333");
}

// Titles a little too wide for the design's title box take the width the artists leave; a title
// wider than the whole row wraps onto the lines below it, every word kept, and the lines after
// it move down. No text of the report is cut.
TEST_F(ReportsTest, LongTitlesAreShownWholeNeverCut)
{
    const QString tooLong = QStringLiteral(
        "A title far too long for any page: it goes on and on with words, naming every musician, every "
        "studio and every town the record was made in, until it has to carry on below itself, end");
    conn().BeginTrans();
    for (int i = 1; i <= 40; ++i)
        conn().Execute("insert into Tracks (id, artiest_id, titel) values (?, 3, ?)",
                       {100 + i, QStringLiteral("Song %1 with a long title that only changes at its very end %1")
                                     .arg(i, 2, 10, QChar(u'0'))});
    conn().Execute("insert into Tracks (id, artiest_id, titel) values (200, 3, ?)", {tooLong});
    conn().CommitTrans();
    ShowCatalogueReport(2);
    const report::ReportPages& pages = CatalogueReport(2)->Pages();
    const report::DetailLayout& layout = pages.Layout();

    // The title box grew to the left into what the short artists leave unused.
    ASSERT_EQ(layout.Boxes().size(), 2);
    EXPECT_LT(layout.Boxes()[0].width, 4200);
    EXPECT_GT(layout.Boxes()[1].width, 4680);
    int wrappedLine = -1;
    for (int line = 0; line < pages.LineCount(); ++line) {
        EXPECT_EQ(layout.Wrapped(line, 0), nullptr) << line;
        const QStringList* parts = layout.Wrapped(line, 1);
        if (pages.Line(line)[1] != tooLong) {
            EXPECT_EQ(parts, nullptr) << pages.Line(line)[1].toStdString();
            continue;
        }
        wrappedLine = line;
        ASSERT_NE(parts, nullptr);
        EXPECT_GE(parts->size(), 2);
        EXPECT_EQ(parts->join(u' '), tooLong);
        EXPECT_NEAR(layout.LineHeight(line), 285 + (parts->size() - 1) * layout.LineSpacing(), 0.01);
    }
    ASSERT_GE(wrappedLine, 0);

    QTemporaryDir dir;
    const QString path = dir.filePath("records.pdf");
    ASSERT_TRUE(CatalogueReport(2)->ExportPdf(path));
    const QString text = PdfText(path);
    if (text.isNull())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();
    for (int i = 1; i <= 40; ++i) {
        const QString title =
            QStringLiteral("Song %1 with a long title that only changes at its very end %1").arg(i, 2, 10, QChar(u'0'));
        EXPECT_TRUE(QRegularExpression("Cher +" + QRegularExpression::escape(title) + "\\n").match(text).hasMatch())
            << title.toStdString();
    }
    // The wrapped title reads whole, in order, before the next artist's line.
    QString flowing = text;
    flowing.replace(QRegularExpression("\\s+"), QStringLiteral(" "));
    EXPECT_TRUE(flowing.contains("Cher " + tooLong + " Cher Believe")) << flowing.toStdString();
}

TEST_F(ReportsTest, ExportAsksBeforeReplacingAFile)
{
    ShowCatalogueReport(0);
    QTemporaryDir dir;
    const QString path = dir.filePath("existing.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();

    Messages().answers = {dialogs::Answer::No};
    EXPECT_FALSE(CatalogueReport(0)->ExportPdf(path));
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Question);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "keep me");
    file.close();

    Messages().answers = {dialogs::Answer::Yes};
    EXPECT_TRUE(CatalogueReport(0)->ExportPdf(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));

    // A file that cannot be written says so and leaves nothing behind.
    Messages().shown.clear();
    EXPECT_FALSE(CatalogueReport(0)->ExportPdf(dir.filePath("missing/folder/report.pdf")));
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
}

// The open catalogue, chosen by mistake as the PDF file, would be replaced while its connection
// still writes to it: every later save would go to a file no longer on the disk; a PDF over its
// log would throw away the changes the log holds. It is refused, under a link's name too, and so
// is each file the engine keeps beside it, whatever the user answers.
TEST_F(ReportsTest, ExportNeverReplacesTheOpenCatalogue)
{
    SetLanguageCode(LanguageEnglish);
    conn().Execute("pragma journal_mode = wal");
    ShowCatalogueReport(0);
    const QString catalogue = conn().Path();
    const QString link = folder() + "/report.pdf";
    ASSERT_TRUE(QFile::link(catalogue, link));
    QFile file(catalogue);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const qint64 logSize = QFileInfo(catalogue + "-wal").size();
    for (const QString& path : {catalogue, link, catalogue + "-wal", catalogue + "-shm", catalogue + "-journal"}) {
        Messages().shown.clear();
        Messages().answers = {dialogs::Answer::Yes};
        EXPECT_FALSE(CatalogueReport(0)->ExportPdf(path)) << qPrintable(path);
        ASSERT_EQ(Messages().shown.size(), 1);
        EXPECT_EQ(Messages().shown[0].text, "The report could not be saved as " + path +
                                                ":\rIt is the catalogue that is open, or a file that belongs to it.");
        EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(QFileInfo(catalogue + "-wal").size(), logSize);
    EXPECT_FALSE(QFile::exists(catalogue + "-journal"));
    EXPECT_EQ(count("CDTitels"), 7);
}

// Shows the printer chooser as the user does (the report window's Print button), runs `whileShown`
// on it, then closes it with Escape.
void WhileThePrinterChooserIsShown(report::DataReport* report, const std::function<void(report::PrintChooser&)>& whileShown)
{
    QToolButton* print = nullptr;
    for (QToolButton* button : report->findChildren<QToolButton*>())
        if (button->defaultAction() && button->defaultAction()->text() == UIText("ReportPrintCaption"))
            print = button;
    ASSERT_NE(print, nullptr);
    bool shown = false;
    QTimer poll;
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* chooser = qobject_cast<report::PrintChooser*>(QApplication::activeModalWidget());
        if (!chooser && ++ticks < 1000)
            return;
        poll.stop();
        if (!chooser)
            return;
        shown = true;
        whileShown(*chooser);
        QTest::keyClick(chooser, Qt::Key_Escape);
    });
    poll.start(10);
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_TRUE(shown);
}

// Printing lists the printers and nothing else: Qt's print dialog completes file names over the
// home folder and reads the files it lists, which drops the catalogue's locks where the catalogue
// lies there. Another program beside it keeps its log and its changes.
TEST_F(ReportsTest, ThePrinterChooserLeavesTheCataloguesFilesInTheHomeFolderAlone)
{
    LogKeptCheck check(conn());
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(QFileInfo(conn().Path()).absolutePath()));
    ShowCatalogueReport(0);
    WhileThePrinterChooserIsShown(CatalogueReport(0), [&](report::PrintChooser& chooser) {
        EXPECT_TRUE(chooser.findChildren<QFileSystemModel*>().isEmpty());
        EXPECT_EQ(StockTool(conn().Path(), "select count(*) from CDTitels"), "7");
    });
    qputenv("HOME", home);
    CatalogueReport(0)->hide();
    check.ExpectLogKept();
}

// The chooser offers the system's printers, says so plainly when there is none, and offers the
// report's pages; what is chosen is what the printer prints.
TEST_F(ReportsTest, ThePrinterChooserOffersThePrintersAndTheReportsPages)
{
    addSongs();
    ShowCatalogueReport(2);
    report::DataReport* records = CatalogueReport(2);
    const int pageCount = records->Pages().PageCount();
    ASSERT_GE(pageCount, 3);
    report::PrintChoice choice;
    WhileThePrinterChooserIsShown(records, [&](report::PrintChooser& chooser) {
        const QStringList printers = QPrinterInfo::availablePrinterNames();
        auto* list = chooser.findChild<QComboBox*>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), printers.size());
        QStringList labels;
        for (const QLabel* label : chooser.findChildren<QLabel*>())
            if (label->isVisibleTo(&chooser))
                labels << label->text();
        EXPECT_EQ(labels.contains(dialogs::DisplayText(UIText("ReportNoPrinter"))), printers.isEmpty());
        QPushButton* print = nullptr;
        for (QPushButton* button : chooser.findChildren<QPushButton*>())
            if (button->text() == UIText("ReportPrintButton"))
                print = button;
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->isEnabled(), !printers.isEmpty());

        EXPECT_EQ(chooser.Choice().from, 0) << "all pages unless asked";
        const QList<QLineEdit*> boxes = chooser.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly); // from, to, copies
        ASSERT_EQ(boxes.size(), 3);
        EXPECT_EQ(boxes[0]->text(), "1");
        EXPECT_EQ(boxes[1]->text(), QString::number(pageCount));
        QLineEdit* copies = boxes[2];
        EXPECT_EQ(copies->text(), "1");
        // As a user does: the box's text selected (the focus may be in it already), then a digit.
        copies->setFocus(Qt::TabFocusReason);
        copies->selectAll();
        QTest::keyClicks(copies, "2");
        choice = chooser.Choice();
    });
    EXPECT_EQ(choice.from, 0);
    EXPECT_EQ(choice.copies, 2);
    QPrinter printer(QPrinter::HighResolution);
    report::ApplyPrintChoice(choice, printer);
    EXPECT_EQ(printer.copyCount(), 2);
    EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
}

// The pages typed into the chooser, digit by digit as the user types them, are the pages the
// printer gets, and each box shows what was typed: no keystroke is refused and nothing is put
// back at Print. Neither box moves the other ("12" typed into the last passes through 1). A range
// that is not one (typed backwards, a box emptied, 0, a page past the last) is said at Print, in
// the user's language, and stays as typed with the box to put right selected; nothing prints. The
// copies box is read the same way, up to the most copies the chooser prints.
TEST_F(ReportsTest, ThePrinterChooserPrintsThePagesTyped)
{
    addSongs(900);
    ShowCatalogueReport(2);
    report::DataReport* records = CatalogueReport(2);
    const int pageCount = records->Pages().PageCount();
    ASSERT_GE(pageCount, 13);
    ASSERT_LE(pageCount, 29) << "\"30\" is past the last page, \"3\" is not";
    QTemporaryDir dir;
    const QString all = dir.filePath("all.pdf");
    ASSERT_TRUE(records->ExportPdf(all));
    if (PdfText(all).isNull())
        GTEST_SKIP() << "pdftotext is not installed";

    const QString last = QString::number(pageCount);
    const QString pastLast = QString::number(pageCount + 1);
    const QString outsideEn = QString("The pages of this report are numbered 1 to %1.\rType a page number from 1 to "
                                      "%1 in the selected box.")
                                  .arg(pageCount);
    const QString outsideNl = QString("De pagina's van dit rapport zijn genummerd van 1 tot en met %1.\rVul in het "
                                      "geselecteerde vak een paginanummer van 1 tot en met %1 in.")
                                  .arg(pageCount);
    const QString copiesEn =
        "A report is printed in 1 to 999 copies.\rType a number of copies from 1 to 999 in the selected box.";
    const QString copiesNl = "Een rapport wordt in 1 tot en met 999 exemplaren afgedrukt.\rVul in het geselecteerde "
                             "vak een aantal exemplaren van 1 tot en met 999 in.";
    struct Case {
        int language;
        QString from; // typed over the box's text; empty: the box emptied with Backspace
        QString to;
        QString said; // at Print, for a range or a count of copies that is not one
        int wrongBox; // the box selected to put it right: 0 from, 1 to, 2 copies
        std::optional<QString> copies = std::nullopt; // typed as the pages are; none: left at 1
    };
    const Case cases[] = {
        {LanguageEnglish, "10", "12", {}, 0},
        {LanguageDutch, "10", "12", {}, 0},
        {LanguageEnglish, "3", "3", {}, 0},
        {LanguageEnglish, "1", "13", {}, 0},
        {LanguageEnglish, "1", last, {}, 0},
        {LanguageEnglish, "12", "10",
         "Page 12 comes after page 10.\rType the first page you want printed in the first box, and the last one "
         "in the second.",
         0},
        {LanguageDutch, "13", "2",
         "Pagina 13 komt na pagina 2.\rVul in het eerste vak de eerste pagina in die u wilt afdrukken, en in het "
         "tweede de laatste.",
         0},
        {LanguageEnglish, "10", "0", outsideEn, 1},
        {LanguageDutch, "10", "0", outsideNl, 1},
        {LanguageEnglish, "0", "12", outsideEn, 0},
        {LanguageEnglish, "", "", outsideEn, 0},
        {LanguageDutch, "", "", outsideNl, 0},
        {LanguageEnglish, "10", "", outsideEn, 1},
        {LanguageEnglish, "1", pastLast, outsideEn, 1},
        {LanguageDutch, "1", pastLast, outsideNl, 1},
        {LanguageEnglish, "1", "30", outsideEn, 1},
        {LanguageEnglish, "30", last, outsideEn, 0},
        {LanguageEnglish, "10", "12", {}, 0, "2"},
        {LanguageDutch, "10", "12", {}, 0, "2"},
        {LanguageEnglish, "10", "12", copiesEn, 2, "0"},
        {LanguageDutch, "10", "12", copiesNl, 2, "0"},
        {LanguageEnglish, "10", "12", copiesEn, 2, ""},
        {LanguageDutch, "10", "12", copiesNl, 2, ""},
        {LanguageEnglish, "10", "12", copiesEn, 2, "1000"},
        {LanguageDutch, "10", "12", copiesNl, 2, "1000"},
        {LanguageEnglish, "0", "12", outsideEn, 0, "0"}, // the pages are put right first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable("\"" + c.from + "\" to \"" + c.to + "\", copies \"" + c.copies.value_or("1")
                                + (c.language == LanguageDutch ? "\" (nl)" : "\" (en)")));
        SetLanguageCode(c.language);
        ShowCatalogueReport(2);
        Messages().shown.clear();
        report::PrintChoice choice;
        bool printed = false;
        WhileThePrinterChooserIsShown(records, [&](report::PrintChooser& chooser) {
            // The report's own activation, asked for when it was shown, may come after the chooser's.
            ASSERT_TRUE(QTest::qWaitFor([&] {
                chooser.activateWindow();
                return QApplication::activeWindow() == &chooser;
            }));
            for (QRadioButton* some : chooser.findChildren<QRadioButton*>())
                if (some->text() == UIText("ReportPagesFrom"))
                    QTest::mouseClick(some, Qt::LeftButton);
            QPushButton* print = nullptr;
            for (QPushButton* button : chooser.findChildren<QPushButton*>())
                if (button->text() == UIText("ReportPrintButton"))
                    print = button;
            ASSERT_NE(print, nullptr);
            const QList<QLineEdit*> boxes = chooser.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly); // from, to, copies
            ASSERT_EQ(boxes.size(), 3);
            const QString shown[] = {c.from, c.to, c.copies.value_or("1")};
            for (int b = 0; b < (c.copies ? 3 : 2); ++b) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), boxes[b]);
                const QString& typed = shown[b];
                if (typed.isEmpty())
                    QTest::keyClick(boxes[b], Qt::Key_Backspace);
                else
                    QTest::keyClicks(boxes[b], typed);
            }
            // Print as the user presses it: Enter in the box. The machine may have no printer, which
            // leaves the button disabled and Enter without effect; the button's own handler stands in.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (!print->isEnabled())
                chooser.accept();
            printed = !chooser.isVisible();
            for (int b = 0; b < 3; ++b)
                EXPECT_EQ(boxes[b]->text(), shown[b]) << "as typed";
            if (!printed) {
                EXPECT_EQ(QApplication::focusWidget(), boxes[c.wrongBox]) << "where it is put right";
                EXPECT_EQ(boxes[c.wrongBox]->selectedText(), boxes[c.wrongBox]->text());
            }
            choice = chooser.Choice();
        });
        if (!c.said.isEmpty()) {
            EXPECT_FALSE(printed);
            ASSERT_EQ(Messages().shown.size(), 1);
            EXPECT_EQ(Messages().shown[0].text, c.said);
            EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Exclamation);
            continue;
        }
        EXPECT_TRUE(printed);
        EXPECT_TRUE(Messages().shown.isEmpty());
        EXPECT_EQ(choice.from, c.from.toInt()) << "as typed";
        EXPECT_EQ(choice.to, c.to.toInt()) << "as typed";
        EXPECT_EQ(choice.copies, c.copies.value_or("1").toInt()) << "as typed";
        // The chosen printer gets the choice; a PDF printer stands in for one here.
        QPrinter printer(QPrinter::HighResolution);
        report::ApplyPrintChoice(choice, printer);
        EXPECT_EQ(printer.copyCount(), choice.copies);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("printed.pdf"));
        ASSERT_TRUE(records->Pages().Print(printer));
        const QString text = PdfText(dir.filePath("printed.pdf"));
        EXPECT_EQ(text.count(u'\f'), choice.to - choice.from + 1);
        EXPECT_EQ(text, PdfText(all, choice.from, choice.to));
    }
}

} // namespace
