#include "platform/forms/dropdown.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>

namespace forms {

void WidenDropDownList(QComboBox* box)
{
    const auto fit = [box] {
        QAbstractItemView* list = box->view();
        const int scrollBar =
            box->count() > box->maxVisibleItems() ? box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) : 0;
        list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() + scrollBar);
    };
    QAbstractItemModel* model = box->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, box, fit);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, box, fit);
    QObject::connect(model, &QAbstractItemModel::modelReset, box, fit);
    QObject::connect(model, &QAbstractItemModel::dataChanged, box, fit);
    fit();
}

} // namespace forms
