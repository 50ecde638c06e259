/*
 * Tests how the list control's settings behave. A refused BorderStyle shows one message box, while
 * other refused values throw ControlError to the caller. ReadProperties and WriteProperties carry
 * settings through a PropertyBag, filling in defaults and checking stored types. The tests also
 * check which writes raise PropertyChanged, and the About box. Settings() turns every property the
 * control declares into one map, so defaults and round trips are compared property by property.
 * The tests look at the message boxes recorded by Messages(), which is cleared before each test.
 */
#include "tests/listview/listfixture.h"

#include "listview/frmabout.h"
#include "listview/olecolor.h"
#include "tests/support/message_recorder.h"

#include <QApplication>
#include <QLabel>
#include <QMetaProperty>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using rowscope::ControlError;
using forms::PropertyBag;
using rowscope::RowscopeCTL;

namespace {

class PropertiesTest : public ListTest {
protected:
    void SetUp() override
    {
        // Cleared before the list is built, so messages left by an earlier test do not count.
        Messages().shown.clear();
        ListTest::SetUp();
    }
};

// Every stored setting of `list` by name, pictures as images so they compare.
QVariantMap Settings(const RowscopeCTL& list)
{
    QVariantMap settings;
    const QMetaObject* meta = list.metaObject();
    // Starting at propertyOffset skips the properties inherited from QWidget, leaving only the
    // control's own settings.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        QVariant value = meta->property(i).read(&list);
        // QPixmap cannot be compared for equality, but QImage can, so pictures are converted
        // before being stored in the map.
        if (value.metaType() == QMetaType::fromType<QPixmap>())
            value = QVariant::fromValue(value.value<QPixmap>().toImage());
        settings.insert(meta->property(i).name(), value);
    }
    return settings;
}

} // namespace

TEST_F(PropertiesTest, InvalidBorderStyleShowsTheMessageOnceAndKeepsTheOldStyle)
{
    QSignalSpy changed(list, &RowscopeCTL::PropertyChanged);
    list->SetBorderStyle(2); // no error reaches the caller
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].text, "-2147219503 Invalid BorderStyle");
    EXPECT_EQ(Messages().shown[0].title, "Vexa Rowscope Control 1.0");
    EXPECT_EQ(Messages().shown[0].icon, dialogs::Icon::Critical);
    EXPECT_EQ(Messages().shown[0].buttons, dialogs::Buttons::OK);
    // The refused value leaves the default ccFixedSingle in place, and no PropertyChanged is
    // raised.
    EXPECT_EQ(list->BorderStyle(), rowscope::ccFixedSingle);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(PropertiesTest, ValidBorderStylesAreTakenSilentlyAndMarkedChanged)
{
    QSignalSpy changed(list, &RowscopeCTL::PropertyChanged);
    list->SetBorderStyle(0);
    EXPECT_EQ(list->BorderStyle(), 0);
    // Style 0 takes away the inner view's frame.
    EXPECT_EQ(list->ListView()->frameShape(), QFrame::NoFrame);
    list->SetBorderStyle(1);
    EXPECT_EQ(list->BorderStyle(), 1);
    EXPECT_TRUE(Messages().shown.isEmpty());
    // Each accepted value is marked once, and the signal carries the property's name.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].toString(), "BorderStyle");
}

TEST_F(PropertiesTest, OtherRefusedValuesReachTheCaller)
{
    // These setters throw instead of showing a message. Appearance staying cc3D shows a refused
    // value is not kept.
    EXPECT_THROW(list->SetAppearance(2), ControlError);
    EXPECT_THROW(list->SetSortOrder(2), ControlError);
    EXPECT_THROW(list->SetBackColor(0x01000000u), ControlError);
    EXPECT_EQ(list->Appearance(), rowscope::cc3D);
    EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(PropertiesTest, EmptyStoreGivesEveryDefault)
{
    QFont ambient = host.font();
    ambient.setPointSizeF(13);
    // The host's font is changed after the list was given 8.25 points. Reading an empty bag must
    // make the list take the host's 13-point font.
    host.setFont(ambient);
    // Values other than the defaults first, to see reading put every one back.
    list->SetGridLines(true);
    list->SetLabelEdit(rowscope::lvwManual);
    list->SetSortKey(3);
    list->SetToolTipText("tip");
    list->SetEnabled(false);
    list->SetBackColor(255);
    QSignalSpy changed(list, &RowscopeCTL::PropertyChanged);

    // An empty bag holds no setting, so every property falls back to its default.
    list->ReadProperties(PropertyBag());

    const QVariantMap expected = {
        {"AllowColumnReorder", false}, {"Appearance", 1}, {"Arrange", 0},
        {"BackColor", QVariant::fromValue(rowscope::kSystemWindow)}, {"BorderStyle", 1},
        {"CausesValidation", true}, {"Checkboxes", false},
        {"ColumnHeaderIcons", QVariant::fromValue<QObject*>(nullptr)}, {"Enabled", true},
        {"FlatScrollBar", false}, {"Font", QVariant::fromValue(ambient)},
        {"ForeColor", QVariant::fromValue(rowscope::kSystemWindowText)}, {"GridLines", false},
        {"HideColumnHeaders", false}, {"HideSelection", true}, {"HotTracking", false},
        {"HoverSelection", false}, {"LabelEdit", 0}, {"LabelWrap", true},
        {"MouseIcon", QVariant::fromValue(QImage())}, {"MousePointer", 0}, {"MultiSelect", false}, {"OLEDragMode", 0},
        {"OLEDropMode", 0}, {"Picture", QVariant::fromValue(QImage())}, {"PictureAlignment", 0},
        {"SmallIcons", QVariant::fromValue<QObject*>(nullptr)}, {"Sorted", false},
        {"SortKey", QVariant::fromValue(qint16(0))}, {"SortOrder", 0}, {"TextBackground", 0},
        {"ToolTipText", QString()}, {"WhatsThisHelpID", 0}, {"FullRowSelect", false},
    };
    const QVariantMap actual = Settings(*list);
    // The key lists are compared first, so a property added to the control without an expected
    // default fails here.
    ASSERT_EQ(actual.keys(), expected.keys());
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(actual.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(list->DataSource(), nullptr);
    EXPECT_EQ(list->ListView()->font().pointSizeF(), 13);
    // The view's base colour matches the application palette again, so the earlier
    // SetBackColor(255) no longer shows.
    EXPECT_EQ(list->ListView()->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    // Only the image lists and pictures go through the component's own writes.
    QStringList marked;
    for (const QList<QVariant>& signal : changed)
        marked << signal[0].toString();
    EXPECT_EQ(marked, QStringList({"ColumnHeaderIcons", "MouseIcon", "Picture", "SmallIcons"}));
}

TEST_F(PropertiesTest, WrittenSettingsReadBackIntoAnotherList)
{
    QObject imageList;
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    QFont font = list->Font();
    font.setPointSize(11);
    font.setBold(true);
    auto source = MakeRecordset({"id"}, {{"1"}, {"2"}});
    list->SetGridLines(true);
    list->SetFullRowSelect(true);
    list->SetAllowColumnReorder(true);
    list->SetAppearance(rowscope::ccFlat);
    list->SetArrange(rowscope::lvwAutoTop);
    list->SetBackColor(0x00C0FFEEu);
    list->SetBorderStyle(0);
    list->SetCausesValidation(false);
    list->SetCheckboxes(true);
    list->SetColumnHeaderIcons(&imageList);
    list->SetEnabled(false);
    list->SetFlatScrollBar(true);
    list->SetFont(font);
    list->SetForeColor(255);
    list->SetHideColumnHeaders(true);
    list->SetHideSelection(false);
    list->SetHotTracking(true);
    list->SetHoverSelection(true);
    list->SetLabelEdit(rowscope::lvwAutomatic);
    list->SetLabelWrap(false);
    list->SetMouseIcon(picture);
    list->SetMousePointer(rowscope::ccCustom);
    list->SetMultiSelect(true);
    list->SetOLEDragMode(rowscope::ccOLEDragAutomatic);
    list->SetOLEDropMode(rowscope::ccOLEDropManual);
    list->SetPicture(picture);
    list->SetPictureAlignment(rowscope::lvwTile);
    list->SetSmallIcons(&imageList);
    list->SetSorted(true);
    list->SetSortKey(2);
    list->SetSortOrder(rowscope::lvwDescending);
    list->SetTextBackground(rowscope::lvwOpaque);
    list->SetToolTipText("Titels");
    list->SetWhatsThisHelpID(-5);
    list->SetDataSource(source);

    PropertyBag bag;
    list->WriteProperties(bag);
    // Writing keeps these types. A stored value of the wrong type makes reading throw, as the
    // type-mismatch test below shows.
    EXPECT_EQ(bag.ReadProperty("SortKey").typeId(), QMetaType::Short);
    EXPECT_EQ(bag.ReadProperty("BackColor").typeId(), QMetaType::Int);
    EXPECT_EQ(bag.ReadProperty("GridLines").typeId(), QMetaType::Bool);

    // A second control on the same host reads the bag. Every setting written by the first must
    // come back equal.
    RowscopeCTL other(&host);
    other.ReadProperties(bag);
    const QVariantMap written = Settings(*list), read = Settings(other);
    for (auto it = written.begin(); it != written.end(); ++it)
        EXPECT_EQ(read.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(other.GridLines());
    EXPECT_TRUE(other.FullRowSelect());
    // A stored data source comes back, the list stays empty.
    EXPECT_EQ(other.DataSource(), source);
    EXPECT_EQ(other.ListItems().Count(), 0);
}

TEST_F(PropertiesTest, SettingsEqualToTheirDefaultsAreNotKept)
{
    PropertyBag bag;
    list->ReadProperties(bag);
    // Reading an empty bag puts every default back. Writing then leaves the bag empty, because
    // only settings that differ from their defaults are stored.
    list->WriteProperties(bag);
    EXPECT_TRUE(bag.Names().isEmpty()) << bag.Names().join(',').toStdString();
}

TEST_F(PropertiesTest, StoredValueOfTheWrongTypeStopsTheReadingThere)
{
    PropertyBag bag;
    bag.WriteProperty("AllowColumnReorder", true);
    bag.WriteProperty("Appearance", "abc");
    bag.WriteProperty("Arrange", 2);
    try {
        list->ReadProperties(bag);
        FAIL() << "a text was read as a number";
    } catch (const ControlError& error) {
        // The text under Appearance is refused as a type mismatch.
        EXPECT_EQ(error.number(), rowscope::kTypeMismatch);
    }
    EXPECT_TRUE(list->AllowColumnReorder());
    // AllowColumnReorder, before Appearance, was applied. Arrange, stored as 2, is still lvwNone.
    EXPECT_EQ(list->Arrange(), rowscope::lvwNone);
}

TEST_F(PropertiesTest, StoredBorderStyleGoesUncheckedToTheListWhichRefusesIt)
{
    PropertyBag bag;
    bag.WriteProperty("BorderStyle", 2);
    // Unlike a call to SetBorderStyle, the stored 2 reaches the caller as a ControlError and no
    // message box is shown.
    EXPECT_THROW(list->ReadProperties(bag), ControlError);
    EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(PropertiesTest, AboutBoxShowsItsTextsAndClosesOnOK)
{
    QStringList seen;
    // ShowAbout blocks in a modal window, so a zero timer runs once its event loop turns. It reads
    // the visible about window's texts, checks it, then clicks OK to let ShowAbout return.
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* about = qobject_cast<rowscope::frmAbout*>(window);
            if (!about || !about->isVisible())
                continue;
            seen << about->windowTitle() << about->lblTitle->text() << about->Label2->text();
            EXPECT_TRUE(about->isModal());
            // The about window has no parent widget and is modal.
            EXPECT_EQ(about->parentWidget(), nullptr);
            EXPECT_TRUE(about->lblTitle->font().bold());
            EXPECT_EQ(about->picIcon->pixmap().size(), QSize(24, 22));
            about->cmdOK->click();
        }
    });
    list->ShowAbout(); // returns once OK was clicked
    EXPECT_EQ(seen, QStringList({"About Quarvel Rowscope", "Quarvel Rowscope Control 1.2",
                                 "Met behulp van deze component kunnen gegevens uit een datasource worden getoond "
                                 "in een Listview."}));
}
