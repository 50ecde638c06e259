/*
 * Tests a repeater that shows one row widget per record of a recordset and fills the widget's Name
 * property from the field name. Its 1-based current record follows the recordset's position. The
 * tests check that entering another row raises Validate before the row becomes current, and that
 * MouseDown comes after it. KeyDown can consume a key by zeroing its code, and a key claim keeps a
 * key from the window's shortcuts.
 */
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/forms/keys.h"
#include "platform/repeater/datarepeater.h"
#include "tests/disccontrols/dischost.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A row with one box, its text bound by name.
class NameRow : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE setName)
public:
    // The box fills the whole row, so a click on the row lands in the box.
    NameRow() : box(new QLineEdit(this)) { resize(200, 24); box->resize(200, 24); }
    QString Name() const { return box->text(); }
    // This is the write side of the Name property that the binding fills from the name field.
    void setName(const QString& v) { box->setText(v); }
    QLineEdit* box;
};

class RepeaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rs.Append("name", db::FieldType::Text);
        for (const char* n : {"one", "two", "three"}) {
            rs.AddNew();
            rs.SetValue("name", QString(n));
        }
        // Places the recordset on the first record, so the list starts with record 1 current.
        rs.MoveFirst();
        list = new repeater::DataRepeater(&window);
        list->resize(240, 120);
        list->SetRepeatedControl([] { return new NameRow; }, QSize(200, 24));
        list->AddBinding("Name", "name");
        list->SetDataSource(&rs);
        window.resize(300, 200);
        // Focus and mouse tests need a window that is really active, so setup stops here if it did
        // not become so.
        ASSERT_TRUE(ShowActive(&window));
    }
    NameRow* row(int n) { return static_cast<NameRow*>(list->Row(n)); }

    db::Recordset rs;
    QWidget window;
    repeater::DataRepeater* list = nullptr;
};
} // namespace

TEST_F(RepeaterTest, OneBoundRowPerRecordAndTheCurrentRecordMovesTheRecordSet)
{
    list->Refresh();
    ASSERT_EQ(list->RecordCount(), 3);
    EXPECT_EQ(row(3)->Name(), "three");
    // Record numbers are 1-based here, as AbsolutePosition is.
    EXPECT_EQ(list->CurrentRecord(), 1);
    list->SetCurrentRecord(3);
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    EXPECT_EQ(list->RepeatedControl(), row(3));
    // There are only three records, so record 4 is refused with a DbError.
    EXPECT_THROW(list->SetCurrentRecord(4), db::DbError);

    // After the last record went, the list stands on the new last one.
    rs.MoveLast();
    rs.Delete();
    list->Refresh();
    EXPECT_EQ(list->RecordCount(), 2);
    EXPECT_EQ(list->CurrentRecord(), 2);
    // Once the last record is gone, its row widget goes too.
    EXPECT_EQ(list->Row(3), nullptr);
}

TEST_F(RepeaterTest, EnteringAnotherRowValidatesFirstThenMakesItCurrent)
{
    list->Refresh();
    QStringList notices;
    // Each notice records the current record at the moment the signal fires, so the list shows
    // whether validation ran before the move.
    QObject::connect(list, &repeater::DataRepeater::Validate,
                     [&](bool*) { notices << QString("validate at %1").arg(list->CurrentRecord()); });
    QObject::connect(list, &repeater::DataRepeater::MouseDown,
                     [&] { notices << QString("mouse at %1").arg(list->CurrentRecord()); });
    QTest::mouseClick(row(2)->box, Qt::LeftButton);
    EXPECT_EQ(notices, QStringList({"validate at 1", "mouse at 2"}));
    EXPECT_EQ(list->CurrentRecord(), 2);
    // A validator that cancels keeps the focus where it was.
    QObject::connect(list, &repeater::DataRepeater::Validate, [](bool* cancel) { *cancel = true; });
    row(3)->box->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), row(2)->box);
    EXPECT_EQ(list->CurrentRecord(), 2);
}

TEST_F(RepeaterTest, KeysReachTheListOnceAndAConsumedKeyGoesNoFurther)
{
    list->Refresh();
    QAction save(&window);
    save.setShortcut(QKeySequence("Ctrl+S"));
    window.addAction(&save);
    QSignalSpy saved(&save, &QAction::triggered);
    QList<int> codes;
    QObject::connect(list, &repeater::DataRepeater::KeyDown, [&](int* code, int shift) {
        // Each code is stored as key times 10 plus the shift state. For example, Ctrl+S is stored
        // as 'S' * 10 + CtrlMask. Zeroing the code consumes End and S.
        codes << *code * 10 + shift;
        if (*code == forms::key::End || *code == 'S')
            *code = 0;
    });
    // The claim takes only Ctrl+S, so the list gets it before the window's Ctrl+S action.
    list->SetKeyClaim([](int code, int shift) { return code == 'S' && shift == forms::CtrlMask; });
    row(1)->box->setFocus();
    QTest::keyClick(row(1)->box, Qt::Key_X);
    QTest::keyClick(row(1)->box, Qt::Key_End);
    QTest::keyClick(row(1)->box, Qt::Key_S, Qt::ControlModifier);
    // The Ctrl key itself is a key press of its own.
    EXPECT_EQ(codes, QList<int>({'X' * 10, forms::key::End * 10, forms::key::Control * 10 + forms::CtrlMask,
                                 'S' * 10 + forms::CtrlMask}));
    // Only the X reached the box: the consumed End and Ctrl+S left the text unchanged.
    EXPECT_EQ(row(1)->Name(), "onex");
    EXPECT_EQ(row(1)->box->cursorPosition(), 4);
    EXPECT_EQ(saved.count(), 0); // the claimed key was kept from the window's shortcut
}

#include "datarepeater_test.moc"
