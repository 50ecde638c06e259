#include "tests/discentry_editors/editorfixture.h"

#include "platform/forms/handlers.h"
#include "platform/forms/windowregistry.h"
#include "shell/mainscreen.h"
#include "shell/windowfactory.h"
#include "tests/support/message_recorder.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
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
