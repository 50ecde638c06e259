#include "tests/discentry_editors/editorfixture.h"

#include "platform/forms/handlers.h"
#include "platform/forms/windowregistry.h"
#include "shell/mainscreen.h"
#include "shell/windowfactory.h"
#include "tests/support/message_recorder.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyleHints>
#include <QTabBar>
#include <QTest>
#include <cmath>

using dialogs::Answer;

// The editors as the main window opens them: inside its area, placed and sized against it.
TEST_F(EditorTest, MainWindowOpensAndSavesTheEditors)
{
    RegisterWindowMaker("frmCDRoot", [] { return new frmCDRoot; });
    RegisterWindowMaker("frmCDRootE", [] { return new frmCDRootE; });
    MainScreen main;
    main.resize(500, 400);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.mnuCDInsert_Click();
    forms::DoEvents();
    auto* compilation = qobject_cast<frmCDRoot*>(forms::FindWindow("frmCDRoot"));
    ASSERT_NE(compilation, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(compilation->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(compilation->size(), compilation->sizeHint());
    // Narrower and lower than the editor: the main window grows to 1.4 and 1.2 times its size.
    EXPECT_EQ(main.width(), int(std::nearbyint(sub->width() * 1.4)));
    EXPECT_EQ(main.height(), int(std::nearbyint(sub->height() * 1.2)));
    EXPECT_EQ(sub->pos(), QPoint(int(std::nearbyint(main.width() * 0.2)), 0));
    EXPECT_EQ(compilation->Mode(), "I");

    main.mnuInsertEnkelCD_Click();
    forms::DoEvents();
    auto* album = qobject_cast<frmCDRootE*>(forms::FindWindow("frmCDRootE"));
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->parentWidget()->pos(), QPoint(int(std::nearbyint(main.width() * 0.42)), 0));

    compilation->txtTitel->setText("Compilation");
    compilation->TheDisk->Row(1)->setArtist("A");
    compilation->TheDisk->Row(1)->setTitle("One");
    album->txtArtiest->setText("B");
    album->txtTitel->setText("Album");
    album->TheDiskE->Row(1)->setTitle("Two");
    main.mnuSave_Click();
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_EQ(titleRow(compilation->CdId()), "Compilation|V|-|-|-");
    EXPECT_EQ(titleRow(album->CdId()), "Album|E|B|-|-");
    main.Area()->closeAllSubWindows();
    forms::DoEvents();
    EXPECT_EQ(forms::FindWindow("frmCDRoot"), nullptr);
    EXPECT_EQ(forms::FindWindow("frmCDRootE"), nullptr);
}


// What the screen shows of the editor after a disc switch is what its controls hold: the switch
// froze the main window while typed text still waited to be drawn, and the release draws it all.
TEST_F(EditorTest, TheScreenShowsTheDiscSwitchedTo)
{
    RegisterWindowMaker("frmCDRoot", [] { return new frmCDRoot; });
    QGuiApplication::styleHints()->setCursorFlashTime(0); // a caret that does not blink
    MainScreen main;
    main.resize(500, 400);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.mnuCDInsert_Click();
    forms::DoEvents();
    auto* e = qobject_cast<frmCDRoot*>(forms::FindWindow("frmCDRoot"));
    ASSERT_NE(e, nullptr);
    editor = e;
    e->txtTitel->setFocus();
    QTest::keyClicks(e->txtTitel, "Compilation");
    e->TheDisk->Row(1)->setArtist("A");
    e->TheDisk->Row(1)->setTitle("One");
    QTest::keyClick(e->txtTitel, Qt::Key_Insert, Qt::ShiftModifier);
    forms::DoEvents();
    ASSERT_EQ(tabs().size(), 2);
    e->TheDisk->Row(1)->setArtist("B");
    e->TheDisk->Row(1)->setTitle("Two");
    QTest::mouseClick(e->DiscsTab, Qt::LeftButton, {}, e->DiscsTab->tabRect(0).center());
    ASSERT_EQ(e->DiscsTab->currentIndex(), 0);
    ASSERT_EQ(e->TheDisk->Row(1)->Title(), "One");
    EXPECT_EQ(placements(e->CdId(), 2), "Two@1");
    const auto expectShown = [&](QWidget* shown) {
        SCOPED_TRACE(shown->metaObject()->className());
        QTest::qWait(50);
        const QImage screen = main.screen()->grabWindow(main.winId()).toImage();
        const QImage drawn = shown->grab().toImage().convertToFormat(screen.format());
        EXPECT_EQ(screen.copy(QRect(shown->mapTo(&main, QPoint()), shown->size())), drawn);
    };
    expectShown(e->TheDisk->Row(1));
    expectShown(e->DiscsTab);
    expectShown(e->txtTitel);
    // And what is typed afterwards is drawn as it comes.
    e->TheDisk->Row(1)->setTitle("One more");
    expectShown(e->TheDisk->Row(1));
    QGuiApplication::styleHints()->setCursorFlashTime(1000);
    main.Area()->closeAllSubWindows();
    forms::DoEvents();
}

// A new editor opened by its key and left as it opened (one empty track row, an empty header)
// closes without a question, by its close box or with the main window.
TEST_F(EditorTest, AnUntouchedNewEditorClosesWithoutAQuestion)
{
    RegisterWindowMaker("frmCDRoot", [] { return new frmCDRoot; });
    RegisterWindowMaker("frmCDRootE", [] { return new frmCDRootE; });
    MainScreen main;
    main.resize(1000, 700);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QApplication::setActiveWindow(&main);
    const auto press = [&](Qt::Key key, const char* name) {
        QTest::keyClick(&main, key);
        forms::DoEvents();
        return QPointer<QWidget>(forms::FindWindow(name));
    };
    for (const auto& [key, name] : {std::pair{Qt::Key_F2, "frmCDRoot"}, std::pair{Qt::Key_F3, "frmCDRootE"}}) {
        SCOPED_TRACE(name);
        QPointer<QWidget> opened = press(key, name);
        ASSERT_NE(opened, nullptr);
        opened->parentWidget()->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened.isNull(); }));
        EXPECT_EQ(messages(), QStringList());
    }
    const QPointer<QWidget> compilation = press(Qt::Key_F2, "frmCDRoot");
    const QPointer<QWidget> album = press(Qt::Key_F3, "frmCDRootE");
    ASSERT_TRUE(compilation && album);
    EXPECT_TRUE(main.close());
    EXPECT_TRUE(QTest::qWaitFor([&] { return compilation.isNull() && album.isNull(); }));
    EXPECT_EQ(messages(), QStringList());
}

// When an editor keeps its changes as the main window closes, the program stays as it was: every
// other window is still open.
TEST_F(EditorTest, AnEditorThatKeepsItsChangesKeepsEveryWindowOpen)
{
    RegisterWindowMaker("frmCDRoot", [] { return new frmCDRoot; });
    MainScreen main;
    main.resize(1000, 700);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QApplication::setActiveWindow(&main);
    const QPointer<QWidget> other = new QWidget;
    main.ShowChild(other);
    QTest::keyClick(&main, Qt::Key_F2);
    forms::DoEvents();
    auto* e = qobject_cast<frmCDRoot*>(forms::FindWindow("frmCDRoot"));
    ASSERT_NE(e, nullptr);
    editor = e;
    QTest::keyClicks(e->txtTitel, "Hits");
    Messages().answers = {Answer::Yes}; // the empty track row is then refused
    EXPECT_FALSE(main.close());
    forms::DoEvents();
    ASSERT_EQ(messages().size(), 3);
    EXPECT_EQ(messages().front(), "Do yo want to save changes?");
    EXPECT_EQ(messages().back(), "Window cannot be closed!");
    EXPECT_TRUE(main.isVisible());
    ASSERT_FALSE(editor.isNull());
    ASSERT_FALSE(other.isNull());
    EXPECT_TRUE(other->isVisible());
    EXPECT_EQ(main.Area()->subWindowList().size(), 2);

    e->cmdCancel_Click();
    EXPECT_TRUE(main.close());
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isNull() && other.isNull(); }));
}
