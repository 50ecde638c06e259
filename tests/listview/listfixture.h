#pragma once

#include "listview/controlerror.h"
#include "listview/rowscopectl.h"

#include <QHeaderView>
#include <QStringList>
#include <QTest>
#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>

// A record set built in memory: text fields by name, rows of values (an invalid QVariant is NULL).
inline std::shared_ptr<db::Recordset> MakeRecordset(const QStringList& fields, const QList<QVariantList>& rows)
{
    auto set = std::make_shared<db::Recordset>();
    for (const QString& field : fields)
        set->Append(field, db::FieldType::Text);
    for (const QVariantList& row : rows) {
        set->AddNew();
        for (int i = 0; i < row.size(); ++i)
            set->SetValue(i, row[i]);
    }
    set->MoveFirst();
    return set;
}

// The texts of one column, top row first.
inline QStringList ColumnTexts(rowscope::RowscopeCTL& list, int column)
{
    QStringList texts;
    for (int i = 1; i <= list.ListItems().Count(); ++i)
        texts << (column == 0 ? list.ListItems().Item(i)->Text() : list.ListItems().Item(i)->SubItems(column));
    return texts;
}

// A shown list on a host window, with a font of 8.25 points so a character is 181.5 twips wide.
class ListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(640, 400);
        list = new rowscope::RowscopeCTL(&host);
        list->setGeometry(0, 0, 640, 400);
        QFont font = list->Font();
        font.setPointSizeF(8.25);
        list->SetFont(font);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    void Fill(const QStringList& fields, const QList<QVariantList>& rows)
    {
        list->SetDataSource(MakeRecordset(fields, rows));
        list->Refresh();
    }

    // Clicks a column header as the user does.
    void ClickHeader(int column)
    {
        QHeaderView* header = list->ListView()->header();
        const int logical = column - 1;
        const QPoint point(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                           header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, point);
    }

    QWidget host;
    rowscope::RowscopeCTL* list = nullptr;
};
