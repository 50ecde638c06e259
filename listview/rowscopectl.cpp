#include "listview/rowscopectl.h"

#include "listview/celltexts.h"
#include "listview/frmabout.h"
#include "platform/db/dberror.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

namespace rowscope {
namespace {

constexpr int kObjectClosed = 3704;

// Twips per character: the font's size in points, held to four decimals, times 22
// (8.25 points give 181.5).
double CharacterWidth(const QFont& font)
{
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    const auto tenThousandths = qint64(std::nearbyint(points * 10000.0));
    return double(tenThousandths * 22) / 10000.0;
}

} // namespace

RowscopeCTL::RowscopeCTL(QWidget* parent) : QWidget(parent), listView_(new InnerListView(this))
{
    setObjectName(QStringLiteral("RowscopeCTL"));
    listView_->setObjectName(QStringLiteral("ListView"));
    setFocusProxy(listView_);
    connect(listView_, &InnerListView::ColumnClick, this, &RowscopeCTL::ListView_ColumnClick);
    connect(listView_, &InnerListView::ItemClick, this, &RowscopeCTL::ItemClick);
    connect(listView_, &InnerListView::AfterLabelEdit, this, &RowscopeCTL::AfterLabelEdit);
    connect(listView_, &InnerListView::BeforeLabelEdit, this, &RowscopeCTL::BeforeLabelEdit);
    connect(listView_, &InnerListView::Click, this, &RowscopeCTL::Click);
    connect(listView_, &InnerListView::DblClick, this, &RowscopeCTL::DblClick);
    connect(listView_, &InnerListView::KeyDown, this, &RowscopeCTL::KeyDown);
    connect(listView_, &InnerListView::KeyPress, this, &RowscopeCTL::KeyPress);
    connect(listView_, &InnerListView::KeyUp, this, &RowscopeCTL::KeyUp);
    connect(listView_, &InnerListView::MouseMove, this, &RowscopeCTL::MouseMove);
    connect(listView_, &InnerListView::MouseDown, this, &RowscopeCTL::MouseDown);
    connect(listView_, &InnerListView::MouseUp, this, &RowscopeCTL::MouseUp);
    connect(listView_, &InnerListView::Validate, this, &RowscopeCTL::Validate);
}

void RowscopeCTL::resizeEvent(QResizeEvent* event)
{
    listView_->setGeometry(0, 0, width(), height());
    QWidget::resizeEvent(event);
}

QFont RowscopeCTL::AmbientFont() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font(this);
}

void RowscopeCTL::ShowAbout()
{
    frmAbout about; // a fresh box each time, without an owner
    about.exec();
}

void RowscopeCTL::Refresh()
{
    const double charWidth = CharacterWidth(listView_->font());
    if (!viewRecordset_) {
        listView_->RemoveAll();
        throw db::DbError(kObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    }
    // Every Refresh shows the set from its first row, wherever the host's own cursor stands
    // and however often the host refreshes.
    const db::Recordset& rows = *viewRecordset_;
    const int fieldCount = rows.FieldCount();

    QStringList captions;
    std::vector<float> widths;
    for (int field = 0; field < fieldCount; ++field) {
        captions << rows.FieldName(field);
        widths.push_back(float(double(rows.FieldName(field).size()) * charWidth));
    }
    // The widest text of each column, measured without making the texts.
    CellTexts texts;
    for (int field = 0; field < fieldCount; ++field)
        widths[size_t(field)] = std::max(widths[size_t(field)], float(double(texts.Widest(rows, field)) * charWidth));
    // The list keeps a copy: the host may change or replace its set until the next Refresh.
    listView_->Fill(captions, widths, rows);
    emit PostRefresh();
}

void RowscopeCTL::ListView_ColumnClick(ColumnHeader* header)
{
    if (listView_->Sorted()) {
        if (header->Index() == listView_->SortKey() + 1)
            listView_->SetSortOrder(listView_->SortOrder() == lvwAscending ? lvwDescending : lvwAscending);
        else
            listView_->SetSortState(qint16(header->Index() - 1), lvwAscending);
    }
    emit ColumnClick(header); // the host's handler may change what was just set
}

ListItem* RowscopeCTL::FindItem(const QString& sz, const QVariant& Where, const QVariant& Index,
                                const QVariant& fPartial) const
{
    return listView_->FindItem(sz, Where, Index, fPartial);
}

void RowscopeCTL::SetDataSource(std::shared_ptr<db::Recordset> value)
{
    assignedSource_ = std::move(value);
    viewRecordset_ = assignedSource_;
    emit PropertyChanged(QStringLiteral("DataSource"));
}

void RowscopeCTL::SetSelectedItem(ListItem* item)
{
    listView_->SetSelectedItem(item);
    emit PropertyChanged(QStringLiteral("SelectedItem"));
}

void RowscopeCTL::SetDropHighlight(ListItem* item)
{
    listView_->SetDropHighlight(item);
    emit PropertyChanged(QStringLiteral("DropHighlight"));
}

} // namespace rowscope
