#include "tests/discentry_editors/editorfixture.h"

#include "platform/forms/handlers.h"
#include "platform/forms/windowregistry.h"
#include "shell/mainscreen.h"
#include "shell/windowfactory.h"
#include "tests/support/message_recorder.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyleHints>
#include <QTabBar>
#include <QTest>
#include <cmath>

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
