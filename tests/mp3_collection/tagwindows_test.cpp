// The hand-over to the real tag editor, which the application registers by name.
#include "listview/rowscopectl.h"
#include "mp3/editmp3tags.h"
#include "mp3/frmcdrootmp3.h"
#include "mp3/mp3state.h"
#include "platform/cddb/dialogrunner.h"
#include "shell/windowfactory.h"
#include "tests/mp3_collection/collectionfixture.h"
#include "tests/support/message_recorder.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

class TagWindowsTest : public CollectionTest {};

TEST_F(TagWindowsTest, TheTagEditorOpensOnTheSelectedFileAndClosesBackToTheCollection)
{
    RegisterWindowMaker(QStringLiteral("EditMP3Tags"), [] { return new EditMP3Tags; });
    // The CDDB component's own dialogs (registration) are declined.
    const cddb::DialogRunner previous = cddb::InstallDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    mp3(QStringLiteral("a.mp3"), {"A", "one"});
    frmCDRootMP3* w = open(storeCollection(music(), "Name", {"a.mp3"}));
    w->TheMP3Collection->SetSelectedItem(w->TheMP3Collection->ListItems().Item(1));
    w->TheMP3Collection_Click();
    ASSERT_TRUE(w->cmdUpdateID3->isEnabled());

    QString shownFile;
    // Closes the editor as soon as it is up (its set-up may let events through before it shows).
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* editor = qobject_cast<EditMP3Tags*>(top); editor && editor->isVisible()) {
                shownFile = editor->filename();
                editor->reject();
            }
        }
    });
    closer.start();
    w->cmdUpdateID3_Click();
    EXPECT_EQ(shownFile, music() + "/a.mp3");
    EXPECT_FALSE(TagsSaved());
    cddb::InstallDialogRunner(previous);
}
