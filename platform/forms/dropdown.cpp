#include "platform/forms/dropdown.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <algorithm>

namespace forms {

void WidenDropDownList(QComboBox* box)
{
    const auto fit = [box] {
        QAbstractItemView* list = box->view();
        const int scrollBar =
            box->count() > box->maxVisibleItems() ? box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) : 0;
        // Measured from the texts themselves: the style's item hint follows the box's width, not
        // the text (it stays the floor), and the view's column hint counts only the rows it
        // would show. The margin leaves room for the check column and padding on either side.
        const QFontMetrics metrics = list->fontMetrics();
        int widest = 0;
        const int margin = 2 * box->style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, box) + 4 * metrics.averageCharWidth();
        for (int row = 0; row < box->count(); ++row)
            widest = std::max({widest, metrics.horizontalAdvance(box->itemText(row)) + margin,
                               list->sizeHintForIndex(box->model()->index(row, box->modelColumn())).width()});
        list->setMinimumWidth(widest + 2 * list->frameWidth() + scrollBar);
    };
    QAbstractItemModel* model = box->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, box, fit);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, box, fit);
    QObject::connect(model, &QAbstractItemModel::modelReset, box, fit);
    QObject::connect(model, &QAbstractItemModel::dataChanged, box, fit);
    fit();
}

} // namespace forms
