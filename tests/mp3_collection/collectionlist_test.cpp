// The list commands that the user drives with the mouse and keys, the hand-over to the tags
// processor and the import from the window.
#include "listview/rowscopectl.h"
#include "mp3/frmcdrootmp3.h"
#include "mp3/mp3state.h"
#include "platform/forms/handlers.h"
#include "platform/forms/keys.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/windowfactory.h"
#include "tests/mp3_collection/collectionfixture.h"
#include "tests/support/catalogue_window_double.h"
#include "tests/support/message_recorder.h"

#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using dialogs::Answer;

namespace {

// Stands in for the tags processor: keeps what it was handed.
class TagsProcessorDouble : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString TheDirectory MEMBER TheDirectory)
    Q_PROPERTY(std::shared_ptr<db::Recordset> FilesToMatch MEMBER FilesToMatch)
public:
    // The Q_PROPERTY lines let these two members be set by name through Qt's property system.
    QString TheDirectory;
    std::shared_ptr<db::Recordset> FilesToMatch;
    // These are static so the count and the copies outlive the dialog once it has closed; tests
    // reset shown before the call they check.
    static inline int shown = 0;
    static inline QString directory;
    static inline QStringList rows;
    int exec() override
    {
        ++shown;
        directory = TheDirectory;
        rows.clear();
        // FilesToMatch may be unset. Each row becomes its fields joined by '|', so an empty field
        // shows as two bars side by side, as in "3|c.mp3||C|three||||||||".
        for (int r = 0; FilesToMatch && r < FilesToMatch->RecordCount(); ++r) {
            QStringList cells;
            for (int f = 0; f < FilesToMatch->FieldCount(); ++f)
                cells << FilesToMatch->ValueAt(r, f).toString();
            rows << cells.join('|');
        }
        // Returns at once without a modal loop, so the command that showed it carries on within
        // the same call.
        close();
        return 0;
    }
};

} // namespace

class CollectionListTest : public CollectionTest {
protected:
    // Shown and laid out at its hint size, so the rows have on-screen rectangles for rowPoint to
    // measure.
    frmCDRootMP3* shown(int id)
    {
        frmCDRootMP3* w = open(id);
        w->resize(w->sizeHint());
        w->show();
        w->Form_Resize();
        return w;
    }
    // The middle of a row, in twips of the list control.
    QPointF rowPoint(frmCDRootMP3* w, int row)
    {
        auto* view = w->TheMP3Collection->ListView();
        // List rows count from 1 and model rows from 0; column 1 is the file name column.
        const QRect rect = view->visualRect(view->model()->index(row - 1, 1));
        // Mapped into the list control's own coordinates and converted to twips, the units its
        // mouse handlers take.
        const QPoint inControl = view->viewport()->mapTo(w->TheMP3Collection, rect.center());
        return {forms::PixelsToTwips(inControl.x()), forms::PixelsToTwips(inControl.y())};
    }
    void drag(frmCDRootMP3* w, int from, int onto)
    {
        const QPointF a = rowPoint(w, from);
        const QPointF b = rowPoint(w, onto);
        // Button 2 is the right button and the shift mask is 0. The press, the move over the
        // target and the drop come in the order of a real drag.
        w->TheMP3Collection_MouseDown(2, 0, float(a.x()), float(a.y()));
        w->TheMP3Collection_DragOver(float(b.x()), float(b.y()));
        w->TheMP3Collection_DragDrop();
    }
};

TEST_F(CollectionListTest, DraggingWithTheRightButtonMovesARow)
{
    QStringList names;
    for (const char* n : {"1", "2", "3", "4", "5"})
        mp3(QString("%1.mp3").arg(n), {"A", n}), names << QString("%1.mp3").arg(n);
    frmCDRootMP3* w = shown(storeCollection(music(), "Name", names));

    // Dragging row 2 onto row 4 takes 2.mp3 out and puts it in fourth place, giving 1 3 4 2 5; the
    // moved row stays selected, and the drag back undoes the move.
    drag(w, 2, 4);
    EXPECT_EQ(listed(w), (QStringList{"1.mp3", "3.mp3", "4.mp3", "2.mp3", "5.mp3"}));
    EXPECT_EQ(selected(w), (QStringList{"2.mp3"}));
    drag(w, 4, 2);
    EXPECT_EQ(listed(w), (QStringList{"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3"}));
    EXPECT_EQ(selected(w), (QStringList{"2.mp3"}));

    // A drop on the dragged row moves nothing and leaves it selected.
    drag(w, 3, 3);
    EXPECT_EQ(listed(w).at(2), "3.mp3");
    EXPECT_EQ(selected(w), (QStringList{"3.mp3"}));

    // A right press on no row deselects everything and starts no drag.
    w->TheMP3Collection_MouseDown(2, 0, 10, float(forms::PixelsToTwips(w->TheMP3Collection->height() - 5)));
    // The press was at x 10 twips and 5 pixels above the bottom of the control, below the last of
    // the five rows.
    EXPECT_TRUE(selected(w).isEmpty());
    EXPECT_FALSE(w->cmdUpdateID3->isEnabled() && w->SelectedCount() == 1);
}

// An opened collection whose list does not have the focus shows its selected row, in the
// highlight colour of a list without the focus, and its other rows as they are.
TEST_F(CollectionListTest, TheSelectedRowShowsWhileTheListDoesNotHaveTheFocus)
{
    QStringList names;
    for (const char* n : {"1", "2", "3"})
        mp3(QString("%1.mp3").arg(n), {"A", n}), names << QString("%1.mp3").arg(n);
    frmCDRootMP3* w = shown(storeCollection(music(), "Name", names));
    ASSERT_EQ(selected(w), (QStringList{"1.mp3"}));
    w->txtTitel->setFocus();
    auto* view = w->TheMP3Collection->ListView();
    ASSERT_FALSE(view->hasFocus());

    // The grabbed viewport is the list as drawn, so the colours checked are the ones painted while
    // the list lacks the focus.
    const QImage shownList = view->viewport()->grab().toImage();
    auto colourOfRow = [&](int row) {
        // Right inside the file name column, clear of its text and of the grid line.
        const QRect cell = view->visualRect(view->model()->index(row, 1));
        // Four pixels inside the cell's right edge, at its vertical middle.
        return shownList.pixelColor(cell.right() - 4, cell.center().y());
    };
    const QPalette& palette = view->palette();
    EXPECT_EQ(colourOfRow(0), palette.color(QPalette::Inactive, QPalette::Highlight));
    EXPECT_NE(colourOfRow(0), palette.color(QPalette::Inactive, QPalette::Base));
    EXPECT_EQ(colourOfRow(1), palette.color(QPalette::Inactive, QPalette::Base));
}

TEST_F(CollectionListTest, KeysAndClicksKeepTheSelectionRules)
{
    for (const char* n : {"a", "b", "c"})
        mp3(QString("%1.mp3").arg(n), {"A", n});
    frmCDRootMP3* w = shown(storeCollection(music(), "Name", {"a.mp3", "b.mp3", "c.mp3"}));
    EXPECT_EQ(selected(w), (QStringList{"a.mp3"})) << "the remembered row after load";

    select(w, {1, 2});
    w->TheMP3Collection_KeyUp(forms::key::Down, forms::ShiftMask);
    EXPECT_EQ(selected(w).size(), 2) << "Shift+Down extends the selection";
    // Two selected rows enable the tag wizard and disable the tag editor; a single row turns them
    // the other way round.
    EXPECT_TRUE(w->cmdTagWizard->isEnabled());
    EXPECT_FALSE(w->cmdUpdateID3->isEnabled());
    w->TheMP3Collection_KeyUp(forms::key::Down, 0);
    EXPECT_EQ(selected(w).size(), 1);
    EXPECT_TRUE(w->cmdUpdateID3->isEnabled());
    EXPECT_FALSE(w->cmdTagWizard->isEnabled());

    // Delete in the list removes the selection; the remembered row, now gone, falls back to the last.
    select(w, {3});
    w->TheMP3Collection_Click();
    w->TheMP3Collection_KeyUp(forms::key::Delete, 0);
    EXPECT_EQ(listed(w), (QStringList{"a.mp3", "b.mp3"}));
    // Row 3 was the remembered row; once it is deleted the selection falls on the last row left,
    // b.mp3.
    EXPECT_EQ(selected(w), (QStringList{"b.mp3"}));

    // Column widths the user set survive a reload.
    w->TheMP3Collection->ColumnHeaders().Item(13)->SetWidth(900);
    w->cmdRefreshList_Click();
    // Column 13 was set to 900 twips, and the reload must give that width back within 15 twips,
    // allowing for rounding between twips and pixels.
    EXPECT_NEAR(w->TheMP3Collection->ColumnHeaders().Item(13)->Width(), 900, 15);
}

TEST_F(CollectionListTest, ADownKeyKeepsOneRowAndADeleteTakesEverySelectedRowAtOnce)
{
    QStringList names;
    for (const char* n : {"a", "b", "c", "d", "e", "f"})
        mp3(QString("%1.mp3").arg(n), {"A", n}), names << QString("%1.mp3").arg(n);
    frmCDRootMP3* w = shown(storeCollection(music(), "Name", names));
    // Collects the column 0 text of each item, the row number shown in the list.
    auto numbers = [&] {
        QStringList texts;
        for (int i = 1; i <= w->TheMP3Collection->ListItems().Count(); ++i)
            texts << w->TheMP3Collection->ListItems().Item(i)->Text();
        return texts;
    };

    select(w, {1, 3, 4});
    auto* view = w->TheMP3Collection->ListView();
    view->setFocus();
    // A real key press on the focused view rather than a handler call: Down from a three-row
    // selection leaves one row, and the window's own count agrees.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(selected(w), (QStringList{"b.mp3"}));
    EXPECT_EQ(w->SelectedCount(), 1);

    select(w, {2, 4, 5});
    w->cmdDelete_Click();
    EXPECT_EQ(listed(w), (QStringList{"a.mp3", "c.mp3", "f.mp3"}));
    // After rows 2, 4 and 5 of six are deleted, the rows left are numbered 1 to 3 and the file
    // recordset holds the same three.
    EXPECT_EQ(numbers(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(w->FileListRs().RecordCount(), 3);
    select(w, {1, 2, 3});
    w->cmdDelete_Click();
    EXPECT_TRUE(listed(w).isEmpty());
    EXPECT_EQ(w->FileListRs().RecordCount(), 0);
}

TEST_F(CollectionListTest, RowNumbersAreNotEditedInPlace)
{
    // An edited number would no longer be the row's place in the file list, and the commands
    // that go by it would act on another file.
    for (const char* n : {"a", "b", "c"})
        mp3(QString("%1.mp3").arg(n), {"A", n});
    frmCDRootMP3* w = shown(storeCollection(music(), "Name", {"a.mp3", "b.mp3", "c.mp3"}));
    auto* view = w->TheMP3Collection->ListView();
    select(w, {3});
    view->setFocus();
    // F2 is the view's edit key. An editor that opens fails the test but is still committed with
    // "1", so the delete below shows the effect.
    QTest::keyClick(view, Qt::Key_F2);
    if (auto* editor = view->findChild<QLineEdit*>()) {
        ADD_FAILURE() << "the row number opened for editing";
        editor->setText("1");
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor goes away through the event loop after Return, hence the wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->findChild<QLineEdit*>() == nullptr; }));
    }
    select(w, {3});
    w->cmdDelete_Click();
    EXPECT_EQ(listed(w), (QStringList{"a.mp3", "b.mp3"}));
}

TEST_F(CollectionListTest, TheTagsProcessorGetsTheSelectedRowsUnlessOneHasGone)
{
    // The tag wizard window is made from this name, so the command below gets the double.
    RegisterWindowMaker(QStringLiteral("frmTagWizardPg1"), [] { return new TagsProcessorDouble; });
    mp3(QStringLiteral("a.mp3"), {"A", "one", "1", "1/1", "Alb", "1999", "Pop"});
    mp3(QStringLiteral("b.mp3"), {"B", "two"});
    mp3(QStringLiteral("c.mp3"), {"C", "three"});
    frmCDRootMP3* w = shown(storeCollection(music(), "Name", {"a.mp3", "b.mp3", "c.mp3"}));
    select(w, {1, 3});
    w->TheMP3Collection_Click();
    ASSERT_TRUE(w->cmdTagWizard->isEnabled());
    TagsProcessorDouble::shown = 0;
    w->cmdTagWizard_Click();
    EXPECT_EQ(TagsProcessorDouble::shown, 1);
    // The folder is handed over with a trailing slash.
    EXPECT_EQ(TagsProcessorDouble::directory, music() + "/");
    // Each selected row has thirteen fields: row number, file name, album, artist, title, track,
    // part of set, year, genre, then four empty ones. b.mp3, which is not selected, is left out.
    const QStringList expected{"1|a.mp3|Alb|A|one|1|1/1|1999|Pop||||", "3|c.mp3||C|three||||||||"};
    EXPECT_EQ(TagsProcessorDouble::rows.join('\n').toStdString(), expected.join('\n').toStdString());

    // c.mp3 is removed from disk after loading. The next wizard command shows a message instead of
    // the wizard and marks row 3 with "n" in column 12, as a missing file is marked on load.
    QFile::remove(music() + "/c.mp3");
    select(w, {1, 3});
    w->TheMP3Collection_Click();
    w->cmdTagWizard_Click();
    EXPECT_EQ(TagsProcessorDouble::shown, 1) << "not shown when a file has gone";
    EXPECT_TRUE(Messages().shown.back().text.startsWith("One or more files"));
    EXPECT_EQ(w->TheMP3Collection->ListItems().Item(3)->SubItems(12), "n");
    // Unloads any wizard left over and lets pending events run before the fixture tears down.
    if (QWidget* wizard = forms::FindWindow("frmTagWizardPg1"))
        forms::UnloadWindow(wizard);
    forms::DoEvents();
}

TEST_F(CollectionListTest, ImportingFromTheWindowRefreshesTheCatalogueWindow)
{
    mp3(QStringLiteral("a.mp3"), {"Band", "One", "1"});
    mp3(QStringLiteral("b.mp3"), {"Band", "Two", "2"});
    frmCDRootMP3* w = shown(storeCollection(music(), "Named", {"a.mp3", "b.mp3"}));
    CatalogueWindowDouble catalogue;
    select(w, {2});
    w->TheMP3Collection_Click();
    // Only the selected row 2 is imported. Both files share one artist, so the title is an album,
    // type E, named after the collection.
    w->cmdImportAsCD_Click();
    EXPECT_EQ(conn().Scalar("select titel || cd_type from CDTitels").toString(), "NamedE");
    EXPECT_EQ(conn().Scalar("select count(*) from CompactDiscs").toInt(), 1);
    EXPECT_EQ(catalogue.refreshed, 1);
    EXPECT_EQ(Messages().shown.back().text, "CD imported.");
    EXPECT_EQ(forms::MousePointer(w), forms::vbDefault);
    forms::UnloadWindow(&catalogue);
}

TEST_F(CollectionListTest, InsideTheMainWindowItLoadsWhenShownAndRereadsTagsWhenActivated)
{
    mp3(QStringLiteral("a.mp3"), {"A", "one"});
    const int id = storeCollection(music(), "Name", {"a.mp3"});
    QMdiArea area;
    area.resize(1200, 900);
    // Not loaded through open(): the window gets its mode and id, and showing it inside the MDI
    // area loads it, as FormReady and the loaded name confirm.
    auto* w = new frmCDRootMP3;
    w->setMode("U");
    w->setCollectionId(id);
    QMdiSubWindow* sub = area.addSubWindow(w);
    auto* other = area.addSubWindow(new QWidget);
    area.show();
    sub->show();
    other->show();
    ASSERT_TRUE(w->FormReady());
    EXPECT_EQ(w->txtTitel->text(), "Name");

    area.setActiveSubWindow(other);
    mp3(QStringLiteral("a.mp3"), {"A", "retagged"});
    // A tag is changed on disk while the window is inactive, and TagsSaved is raised. Activating
    // the window again rereads the tags, puts the new title in column 4 and clears the flag.
    TagsSaved() = true;
    area.setActiveSubWindow(sub);
    EXPECT_FALSE(TagsSaved());
    EXPECT_EQ(w->TheMP3Collection->ListItems().Item(1)->SubItems(4), "retagged");
}

#include "collectionlist_test.moc"
