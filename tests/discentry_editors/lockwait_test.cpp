// A save that waits for another process's lock on the catalogue (the stock sqlite3 tool's): the
// windows paint meanwhile, and the editor's close or the main window's close stops the wait.
#include "tests/discentry_editors/editorfixture.h"

#include "platform/dialogs/lockwaitmessage.h"
#include "platform/forms/handlers.h"
#include "platform/forms/windowregistry.h"
#include "shell/cataloguefile.h"
#include "shell/mainscreen.h"
#include "shell/uitext.h"
#include "shell/windowfactory.h"
#include "tests/support/mdi_frame.h"
#include "tests/support/message_recorder.h"
#include "tests/support/other_process.h"
#include "tests/support/paints_in_the_wait.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

using dialogs::Answer;

// Ctrl+S saves a changed new title while the tool holds the catalogue: the editor repaints during
// the wait, and its frame's close button, the platform's close key (QKeySequence::Close: Ctrl+W on
// X11, where this runs too) or the main window's close stops the wait at once.
// The save says it was not done and why, writes nothing and keeps the edit, and the close then goes
// on as usual: the editor asks about its changes (No lets it go) and, for the main window's close,
// the main window closes too.
TEST_F(EditorTest, ACloseStopsASavesWaitOnAnotherProgramsLock)
{
    RegisterWindowMaker("frmCDRoot", [] { return new frmCDRoot; });
    struct Case {
        const char* what;
        std::function<void(MainScreen&, QMdiSubWindow*)> close;
        bool mainCloses;
    };
    const Case cases[] = {
        {"the frame's close button",
         [](MainScreen&, QMdiSubWindow* frame) { ClickFrameTitleBar(frame, QStyle::SC_TitleBarCloseButton); }, false},
        {"the close key",
         [](MainScreen&, QMdiSubWindow* frame) {
             const QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Close);
             ASSERT_FALSE(keys.isEmpty());
             const QKeyCombination key = keys.front()[0];
             QTest::keyClick(frame->widget()->focusWidget(), key.key(), key.keyboardModifiers());
         },
         false},
        {"the main window's close", [](MainScreen& main, QMdiSubWindow*) { main.close(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainScreen main;
        main.resize(1000, 700);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        QApplication::setActiveWindow(&main);
        QTest::keyClick(&main, Qt::Key_F2);
        forms::DoEvents();
        auto* e = qobject_cast<frmCDRoot*>(forms::FindWindow("frmCDRoot"));
        ASSERT_NE(e, nullptr);
        editor = e;
        QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(e->parentWidget());
        ASSERT_NE(frame, nullptr);
        QTest::keyClicks(e->txtTitel, "Hits");
        fillRow(1, "Artist", "Song");
        e->txtTitel->setFocus();
        Messages().shown.clear();
        Messages().answers = {Answer::OK, Answer::No}; // the box, then the close's question about the changes

        std::optional<StockToolLock> lock(std::in_place, DatabasePath(), "BEGIN IMMEDIATE");
        const PaintsInTheWait painted(e->txtTitel, 300, [&] {
            c.close(main, frame);
            lock.reset();
        });
        QTest::keyClick(e->txtTitel, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(lock);
        EXPECT_GT(painted.Paints(), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); }));
        EXPECT_EQ(messages(), (QStringList{dialogs::LockWaitEndedText(db::kWaitStopped, LanguageCode()),
                                           UIText("QuestSaveChanges")}));
        EXPECT_EQ(main.isVisible(), !c.mainCloses);
        if (c.mainCloses) {
            EXPECT_FALSE(DbConnection().IsOpen()); // the close went on to its end
            DbConnection().Open(DatabasePath(), CatalogueTables());
        }
        EXPECT_EQ(count("CDTitels"), 0);
        EXPECT_EQ(count("Tracks"), 0);
        EXPECT_EQ(conn().TransactionLevel(), 0);
    }
}

// A disc delete that waits for the tool's lock: the editor's close stops the wait. The delete says
// it was not done in the program's words (not the disc editor's raw error), deletes nothing, and
// the close then goes on.
TEST_F(EditorTest, ACloseStopsADiscDeletesWaitOnAnotherProgramsLock)
{
    addTitle(5, "V", "Hits", 2, 1);
    CdTitleEditor& e = open(false, "U", 5);
    e.txtYear->setFocus();
    QTest::keyClick(e.txtYear, Qt::Key_PageDown); // into the track list
    forms::DoEvents();
    ASSERT_TRUE(e.ListHasFocus());
    Messages().shown.clear();
    Messages().answers = {Answer::Yes, Answer::OK}; // the delete's question, then the box

    std::optional<StockToolLock> lock(std::in_place, DatabasePath(), "BEGIN IMMEDIATE");
    QTimer::singleShot(300, [&] {
        e.close();
        lock.reset();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_FALSE(lock);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isNull() || !editor->isVisible(); }));
    EXPECT_EQ(messages(), (QStringList{"Are you sure to delete this disc?",
                                       dialogs::LockWaitEndedText(db::kWaitStopped, LanguageCode())}));
    EXPECT_EQ(placements(5, 1), "Song 1.1@1");
    EXPECT_EQ(placements(5, 2), "Song 2.1@1");
    EXPECT_EQ(conn().TransactionLevel(), 0);
}
