/*
 * Presents the list's columns as 1-based objects over the model's 0-based captions and header
 * sections. A width is stored in twips first and then applied by the list. Rebuild replaces every
 * header whenever the list is refilled.
 */
#include "listview/columnheader.h"

#include "listview/controlerror.h"
#include "listview/innerlistview.h"
#include "listview/listmodel.h"

namespace rowscope {

QString ColumnHeader::Text() const { return list_->Model().Caption(index_ - 1); }

void ColumnHeader::SetText(const QString& caption) { list_->Model().SetCaption(index_ - 1, caption); }

void ColumnHeader::SetWidth(float twips)
{
    // Written as !(twips >= 0) so that a NaN width is refused as well as a negative one.
    if (!(twips >= 0))
        ThrowInvalidValue();
    width_ = twips;
    list_->applyColumnWidth(index_ - 1);
}

ColumnHeader* ColumnHeaders::Item(int index) const
{
    if (index < 1 || index > Count())
        throw ControlError(kIndexOutOfBounds, QStringLiteral("Index out of bounds"));
    return columns_[size_t(index - 1)].get();
}

void ColumnHeaders::Rebuild(const std::vector<float>& widths)
{
    columns_.clear();
    for (size_t i = 0; i < widths.size(); ++i)
        columns_.push_back(std::unique_ptr<ColumnHeader>(new ColumnHeader(list_, int(i) + 1, widths[i])));
}

} // namespace rowscope
