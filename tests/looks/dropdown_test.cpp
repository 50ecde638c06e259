// The open list of a drop-down box shows its longest entry whole, however narrow the box.
#include "platform/forms/dropdown.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <gtest/gtest.h>

TEST(DropDownList, IsAsWideAsItsLongestEntryAlsoAfterNewEntries)
{
    QComboBox box;
    box.setFixedWidth(60);
    box.addItems({"Pop", "Dance/Disco"});
    forms::WidenDropDownList(&box);
    QAbstractItemView* list = box.view();
    EXPECT_GE(list->minimumWidth(), list->fontMetrics().horizontalAdvance("Dance/Disco"));

    const QString longer = QStringLiteral("Alternatieve muziek en meer");
    box.addItem(longer);
    EXPECT_GE(list->minimumWidth(), list->fontMetrics().horizontalAdvance(longer));
}
