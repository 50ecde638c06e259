// The MP3 collection editor while one of its handlers lets events through: a close waits for the
// handler, a second command is dropped.
#include "listview/rowscopectl.h"
#include "mp3/frmcdrootmp3.h"
#include "platform/forms/handlers.h"
#include "shell/windowfactory.h"
#include "tests/mp3_collection/collectionfixture.h"
#include "tests/support/catalogue_window_double.h"
#include "tests/support/message_recorder.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The tag wizard: shown modally, closed at once.
class WizardDouble : public QDialog {
    Q_OBJECT
public:
    int exec() override { return 0; }
};

} // namespace

class CollectionPauseTest : public CollectionTest {
protected:
    QPointer<frmCDRootMP3> show(int id)
    {
        auto* w = new frmCDRootMP3;
        w->setMode(id ? QStringLiteral("U") : QStringLiteral("I"));
        w->setCollectionId(id);
        w->Form_Load();
        w->resize(w->sizeHint());
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    CatalogueWindowDouble catalogue;
};

TEST_F(CollectionPauseTest, ACloseDuringAHandlersPauseWaitsForIt)
{
    RegisterWindowMaker(QStringLiteral("frmTagWizardPg1"), [] { return new WizardDouble; });
    struct Case {
        const char* name;
        QPushButton* frmCDRootMP3::*button;
        bool renamed; // the header changed, so that saving refreshes the catalogue window
    };
    const Case cases[] = {
        {"refreshing the list", &frmCDRootMP3::cmdRefreshList, false},
        {"saving, which refreshes the catalogue window", &frmCDRootMP3::cmdOK, true},
        {"importing as a CD title", &frmCDRootMP3::cmdImportAsCD, false},
        {"making the tag wizard", &frmCDRootMP3::cmdTagWizard, false},
    };
    mp3(QStringLiteral("a.mp3"), {"Band", "One", "1"});
    mp3(QStringLiteral("b.mp3"), {"Band", "Two", "2"});
    const int id = storeCollection(music(), "Named", {"a.mp3", "b.mp3"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<frmCDRootMP3> w = show(id);
        select(w, {1, 2});
        w->TheMP3Collection_Click();
        if (c.renamed)
            w->txtTitel->setText(QStringLiteral("Renamed"));
        QPushButton* button = w.data()->*c.button;
        ASSERT_TRUE(button->isEnabled());
        bool paused = false;
        QTimer::singleShot(0, [&] {
            paused = forms::IsPaused(w);
            w->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(paused);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull() || !w->isVisible(); }));
        delete w.data();
    }
    EXPECT_EQ(conn().Scalar("select album from MP3Collections").toString(), "Renamed");
    EXPECT_EQ(count("MP3Collections"), 1);
}

TEST_F(CollectionPauseTest, ASecondOkOnANewCollectionStoresItOnce)
{
    mp3(QStringLiteral("a.mp3"), {"Band", "One"});
    mp3(QStringLiteral("b.mp3"), {"Band", "Two"});
    QPointer<frmCDRootMP3> w = show(0);
    w->txtFolder->setText(music());
    w->txtTitel->setText(QStringLiteral("New"));
    w->cmdScan_Click();
    ASSERT_TRUE(w->cmdOK->isEnabled());
    bool paused = false;
    QTimer::singleShot(0, [&] {
        paused = forms::IsPaused(w);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        QTest::keyClick(w->txtTitel, Qt::Key_Return);
    });
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(paused);
    EXPECT_EQ(count("MP3Collections"), 1);
    EXPECT_EQ(count("MP3Files"), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull() || !w->isVisible(); }));
    delete w.data();
}

// Two clicks (or a click and Enter) that both reach OK before the close it queues: the second
// finds the collection stored and stores nothing more.
TEST_F(CollectionPauseTest, AnOkBeforeTheCloseStoresNothingMore)
{
    mp3(QStringLiteral("a.mp3"), {"Band", "One"});
    mp3(QStringLiteral("b.mp3"), {"Band", "Two"});
    struct Case {
        const char* name;
        std::function<void(frmCDRootMP3*)> second;
    };
    const Case cases[] = {
        {"a second click", [](frmCDRootMP3* w) { QTest::mouseClick(w->cmdOK, Qt::LeftButton); }},
        {"Enter", [](frmCDRootMP3* w) { QTest::keyClick(w->txtTitel, Qt::Key_Return); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conn().Execute("delete from MP3Files");
        conn().Execute("delete from MP3Collections");
        catalogue.refreshed = 0;
        QPointer<frmCDRootMP3> w = show(0);
        w->txtFolder->setText(music());
        w->txtTitel->setText(QStringLiteral("New"));
        w->cmdScan_Click();
        ASSERT_TRUE(w->cmdOK->isEnabled());
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        c.second(w);
        EXPECT_EQ(count("MP3Collections"), 1);
        EXPECT_EQ(count("MP3Files"), 2);
        EXPECT_EQ(w->Mode(), "U");
        EXPECT_EQ(w->CollectionId(), conn().Scalar("select id from MP3Collections").toInt());
        EXPECT_EQ(catalogue.refreshed, 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull() || !w->isVisible(); }));
        delete w.data();
    }
}

// A right-button drag begun before a Scan and let go after it: the Scan rebuilt the list, and the
// drag ends with the rows it was over (a move over another row during the Scan counts for
// nothing either). Nothing moves, and nothing reads a row of the old list.
TEST_F(CollectionPauseTest, ADragThatOutlivesARebuildOfTheListEnds)
{
    for (const char* n : {"a", "b", "c", "d", "e"})
        mp3(QStringLiteral("%1.mp3").arg(QLatin1String(n)), {"Band", n});
    QPointer<frmCDRootMP3> w = show(0);
    w->txtFolder->setText(music());
    w->txtTitel->setText(QStringLiteral("New"));
    w->cmdScan_Click();
    // More files than before, so that the rebuilt list's rows lie elsewhere in memory.
    for (const char* n : {"f", "g", "h", "i", "j", "k", "l"})
        mp3(QStringLiteral("%1.mp3").arg(QLatin1String(n)), {"Band", n});
    QTreeView* view = w->TheMP3Collection->ListView();
    const auto rowPoint = [view](int row) { return view->visualRect(view->model()->index(row - 1, 1)).center(); };

    QTest::mousePress(view->viewport(), Qt::RightButton, {}, rowPoint(3));
    bool paused = false;
    QTimer::singleShot(0, [&] {
        paused = forms::IsPaused(w);
        QTest::mouseMove(view->viewport(), rowPoint(5));
    });
    QTest::keyClick(w->cmdScan, Qt::Key_Space);
    const QStringList scanned = listed(w);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, rowPoint(3));
    EXPECT_TRUE(paused);
    EXPECT_GT(scanned.size(), 5);
    EXPECT_EQ(listed(w), scanned);
    // The list takes a new drag as before.
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, rowPoint(2));
    QTest::mouseMove(view->viewport(), rowPoint(4));
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, rowPoint(4));
    EXPECT_EQ(listed(w).at(3), scanned.at(1));
    delete w.data();
}

#include "collectionpauses_test.moc"
