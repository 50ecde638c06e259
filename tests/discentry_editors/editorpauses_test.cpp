// The CD-title editor while one of its handlers lets events through: a close or a second command
// that arrives then neither crashes it nor runs inside the handler.
#include "tests/discentry_editors/editorfixture.h"

#include "platform/db/connection.h"
#include "platform/forms/handlers.h"
#include "tests/support/message_recorder.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QTimer>
#include <functional>

namespace {

QWidget* focused() { return QApplication::focusWidget(); }

void enterList(CdTitleEditor& e)
{
    e.txtYear->setFocus();
    QTest::keyClick(e.txtYear, Qt::Key_PageDown);
    forms::DoEvents();
}

} // namespace

TEST_F(EditorTest, ACloseOrKeyDuringAPauseWaitsForTheHandlerOrIsDropped)
{
    struct Case {
        const char* name;
        int discs;
        bool inYearBox; // else on the last track's first field, as PageDown leaves it
        std::function<void()> start; // a real key, as the user types it
        bool closeMeanwhile;                                     // else Esc arrives meanwhile
        QString titleAfter;
    };
    const auto ctrlS = [] { QTest::keyClick(focused(), Qt::Key_S, Qt::ControlModifier); };
    const Case cases[] = {
        {"Ctrl+S in the list, Esc behind it", 1, false, ctrlS, false, "Hits!|V|-|Rock|1999"},
        {"Ctrl+S in the list, closed meanwhile", 1, false, ctrlS, true, "Hits!|V|-|Rock|1999"},
        {"Shift+Insert adds a disc, closed meanwhile", 1, false,
         [] { QTest::keyClick(focused(), Qt::Key_Insert, Qt::ShiftModifier); }, true,
         "Hits!|V|-|Rock|1999"},
        {"Shift+End deletes a disc, closed meanwhile", 2, false,
         [] {
             Messages().answers = {dialogs::Answer::Yes};
             QTest::keyClick(focused(), Qt::Key_End, Qt::ShiftModifier);
         },
         true, "Hits|V|-|Rock|1999"},
        {"a list key's action, closed meanwhile", 1, false,
         [] { QTest::keyClick(focused(), Qt::Key_Up); }, true, "Hits|V|-|Rock|1999"},
        {"the year box's message, closed meanwhile", 1, true,
         [] {
             auto* year = qobject_cast<QLineEdit*>(focused());
             ASSERT_NE(year, nullptr);
             year->selectAll();
             QTest::keyClicks(year, "1850");
         },
         true, "Hits|V|-|Rock|1999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addTitle(5, "V", "Hits", c.discs, 3);
        CdTitleEditor& e = open(false, "U", 5);
        e.txtTitel->setText("Hits!");
        enterList(e);
        ASSERT_TRUE(e.ListHasFocus());
        if (c.inYearBox) {
            disk().setFocusAtTrack(1);
            disk().setFocusAtItem(4); // the hit year
            forms::DoEvents();
        }
        Messages().shown.clear();
        Messages().answers.clear();
        QPointer<CdTitleEditor> window = &e;
        bool paused = false;
        QTimer::singleShot(0, [&] {
            paused = forms::IsPaused(window);
            if (c.closeMeanwhile) {
                // The close does not save: what is stored is the handler's doing. The year box's
                // message, which follows its pause, is answered first.
                if (c.inYearBox)
                    Messages().answers = {dialogs::Answer::OK, dialogs::Answer::No};
                else
                    Messages().answers = {dialogs::Answer::No};
                window->close();
            } else {
                QTest::keyClick(focused(), Qt::Key_Escape);
            }
        });
        c.start();
        EXPECT_TRUE(paused);
        if (c.closeMeanwhile) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
        } else {
            forms::DoEvents();
            ASSERT_FALSE(window.isNull());
            EXPECT_TRUE(window->isVisible());
        }
        EXPECT_EQ(titleRow(5), c.titleAfter);
        EXPECT_EQ(conn().TransactionLevel(), 0);
        delete window.data();
        conn().Execute("delete from CompactDiscs");
        conn().Execute("delete from CDTitels");
    }
}

// A save whose transaction is open lets events through; another editor's save clicked then must
// not run inside it, where the first one's rollback would take it back after it was reported.
TEST_F(EditorTest, NoSecondSaveStartsInsideAnOpenTransaction)
{
    addTitle(6, "V", "Other", 1, 1);
    auto* other = new frmCDRoot;
    other->setMode("U");
    other->setCdId(6);
    other->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other));
    other->txtTitel->setText("Other changed");
    QWidget* otherSave = other->TheDiskToolbar->widgetForAction(other->ToolbarButtons[2]);

    CdTitleEditor& e = open(false, "I");
    e.txtTitel->setText("New");
    fillRow(1, "Artist", ""); // a track without its title: the disc is refused and all rolled back
    bool clicked = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (conn().TransactionLevel() == 0 || clicked)
            return;
        clicked = true;
        QTest::mouseClick(otherSave, Qt::LeftButton);
    });
    watch.start();
    QTest::mouseClick(e.TheDiskToolbar->widgetForAction(e.ToolbarButtons[2]), Qt::LeftButton);
    watch.stop();

    EXPECT_TRUE(clicked);
    EXPECT_TRUE(e.SaveFailed());
    EXPECT_EQ(messages(), QStringList{"You forgot to fill in the title of the track!"});
    EXPECT_EQ(count("CDTitels"), 1);
    EXPECT_EQ(titleRow(6), "Other|V|-|Rock|1999");
    EXPECT_EQ(conn().TransactionLevel(), 0);
    // Its change is still to be saved: clicked again now, the save runs and stays. (Had it run
    // inside the rollback, it would think itself saved and write nothing now.)
    QTest::mouseClick(otherSave, Qt::LeftButton);
    EXPECT_EQ(titleRow(6), "Other changed|V|-|Rock|1999");
    delete other;
}
