#include "platform/repeater/datarepeater.h"

#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/forms/keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace repeater {
namespace {

QColor currentRowColor(const QPalette& palette)
{
    // A light tint of the selection colour: the row stays readable as an editable row.
    const QColor base = palette.color(QPalette::Base);
    const QColor mark = palette.color(QPalette::Highlight);
    return QColor((base.red() * 4 + mark.red()) / 5, (base.green() * 4 + mark.green()) / 5,
                  (base.blue() * 4 + mark.blue()) / 5);
}
} // namespace

DataRepeater::DataRepeater(QWidget* parent) : QScrollArea(parent), container_(new QWidget)
{
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Base);
    container_->setAutoFillBackground(true);
    container_->setBackgroundRole(QPalette::Base);
    container_->resize(0, 0);
    setWidget(container_);
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &DataRepeater::focusChanged);
}

DataRepeater::~DataRepeater()
{
    // The rows go with the scroll area after this: their focus moves are no business of ours.
    disconnect(qApp, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
}

void DataRepeater::SetRepeatedControl(RowFactory factory, QSize rowSize)
{
    factory_ = std::move(factory);
    rowSize_ = rowSize;
}

void DataRepeater::ClearBindings() { bindings_.clear(); }

void DataRepeater::AddBinding(const QString& propertyName, const QString& fieldName)
{
    bindings_.push_back({propertyName, fieldName});
}

void DataRepeater::SetDataSource(db::Recordset* recordset) { source_ = recordset; }

int DataRepeater::RecordCount() const { return source_ ? source_->RecordCount() : 0; }

bool DataRepeater::contains(const QWidget* widget) const
{
    return widget && (widget == this || isAncestorOf(widget));
}

int DataRepeater::rowIndexOf(const QWidget* widget) const
{
    for (; widget && widget != this; widget = widget->parentWidget()) {
        if (widget->parentWidget() == container_) {
            for (size_t i = 0; i < rows_.size(); ++i)
                if (rows_[i] == widget)
                    return int(i);
            return -1;
        }
    }
    return -1;
}

void DataRepeater::Refresh()
{
    const int count = RecordCount();
    if (int(rows_.size()) > count) {
        // A row that goes must not take the keyboard with it: the list keeps it, on no field.
        QWidget* focus = QApplication::focusWidget();
        if (focus && rowIndexOf(focus) >= count)
            setFocus(Qt::OtherFocusReason);
        while (int(rows_.size()) > count) {
            delete rows_.back();
            rows_.pop_back();
        }
    }
    while (int(rows_.size()) < count && factory_) {
        QWidget* row = factory_();
        row->setParent(container_);
        row->setAutoFillBackground(true);
        row->setBackgroundRole(QPalette::Window);
        row->setGeometry(0, int(rows_.size()) * rowSize_.height(), rowSize_.width(), rowSize_.height());
        rows_.push_back(row);
        row->show();
        emit RowCreated(row);
    }
    container_->resize(rowSize_.width(), int(rows_.size()) * rowSize_.height());
    for (int i = 0; i < int(rows_.size()); ++i)
        pushValues(i);
    current_ = 0;
    if (count > 0) {
        const int position = source_->AbsolutePosition();
        SetCurrentRecord(position > 0 ? position : source_->IsEOF() ? count : 1);
    }
}

void DataRepeater::pushValues(int index)
{
    QWidget* row = rows_[index];
    for (const Binding& b : bindings_) {
        const int field = source_->FieldIndex(b.field);
        if (field < 0)
            throw db::ItemNotFoundError(b.field);
        row->setProperty(b.property.toUtf8().constData(), source_->ValueAt(index, field));
    }
}

void DataRepeater::SetCurrentRecord(int record)
{
    if (!source_)
        throw db::DbError(db::kItemNotFound, QStringLiteral("The list has no data source."));
    source_->SetAbsolutePosition(record); // throws for a number outside the records
    current_ = record;
    showCurrent();
}

void DataRepeater::showCurrent()
{
    const QColor mark = currentRowColor(palette());
    for (int i = 0; i < int(rows_.size()); ++i) {
        QPalette p = rows_[i]->palette();
        p.setColor(QPalette::Window, i + 1 == current_ ? mark : palette().color(QPalette::Base));
        rows_[i]->setPalette(p);
    }
    if (QWidget* row = RepeatedControl())
        ensureWidgetVisible(row, 0, 0);
}

QWidget* DataRepeater::RepeatedControl() const { return Row(current_); }

QWidget* DataRepeater::Row(int record) const
{
    return record >= 1 && record <= int(rows_.size()) ? rows_[record - 1] : nullptr;
}

void DataRepeater::SetScrollBars(int setting)
{
    scrollBars_ = setting == VerticalScrollBar ? VerticalScrollBar : NoScrollBars;
    setVerticalScrollBarPolicy(scrollBars_ == VerticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Without a scroll bar the list could not scroll far enough yet: the current row is shown now.
    if (QWidget* row = RepeatedControl())
        ensureWidgetVisible(row, 0, 0);
}

void DataRepeater::focusChanged(QWidget* old, QWidget* now)
{
    // Only moves inside our window count: a message box or another window taking the focus for
    // a while leaves the list's record alone.
    if (!now || now->window() != window())
        return;
    if (contains(now)) {
        // Stay the first application filter, ahead of containers that take keys for themselves.
        qApp->installEventFilter(this);
        const int index = rowIndexOf(now);
        if (index >= 0 && index + 1 != current_) {
            bool cancel = false;
            emit Validate(&cancel);
            if (cancel && old) {
                old->setFocus(Qt::OtherFocusReason);
                return;
            }
            if (index < RecordCount())
                SetCurrentRecord(index + 1);
        }
    } else if (contains(old)) {
        bool cancel = false;
        emit Validate(&cancel);
        if (cancel)
            old->setFocus(Qt::OtherFocusReason);
    }
}

bool DataRepeater::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::MouseButtonPress)
        return false;
    QWidget* widget = qobject_cast<QWidget*>(watched);
    if (!contains(widget))
        return false;

    if (type == QEvent::MouseButtonPress) {
        // A press travels up from the widget under the mouse to its parents: one notice for it.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->timestamp() == lastPressTime_ && mouse->globalPosition() == lastPressPos_)
            return false;
        lastPressTime_ = mouse->timestamp();
        lastPressPos_ = mouse->globalPosition();
        const int index = rowIndexOf(widget);
        if (index >= 0 && index + 1 != current_ && index < RecordCount()) {
            bool cancel = false;
            emit Validate(&cancel);
            if (cancel)
                return true;
            SetCurrentRecord(index + 1);
        }
        const QPoint at = mapFromGlobal(mouse->globalPosition().toPoint());
        emit MouseDown(int(mouse->button()), forms::ShiftState(mouse->modifiers()), at.x(), at.y());
        return false;
    }

    // A key goes to the focus widget and, when that one ignores it, up to its parents; the list
    // hears of it once, at the focus widget.
    auto* key = static_cast<QKeyEvent*>(event);
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window()->focusWidget();
    if (focus && widget != focus) {
        if (widget->isAncestorOf(focus))
            return false;
        // A key posted to a box that has lost the focus since goes where the focus is now, as a
        // typed key does: sent keys follow each other through the rows.
        if (type == QEvent::KeyPress) {
            QKeyEvent moved(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                            key->count());
            QCoreApplication::sendEvent(focus, &moved);
        }
        return true;
    }
    const int code = forms::KeyCodeFromQt(key->key());
    const int shift = forms::ShiftState(key->modifiers());
    if (type == QEvent::ShortcutOverride) {
        if (code == 0 || !keyClaim_ || !keyClaim_(code, shift))
            return false;
        qApp->installEventFilter(this);
        event->accept();
        return true;
    }
    // Typing into a row that is not the current one makes it current first.
    const int index = rowIndexOf(widget);
    if (index >= 0 && index + 1 != current_ && index < RecordCount()) {
        bool cancel = false;
        emit Validate(&cancel);
        if (cancel)
            return true;
        SetCurrentRecord(index + 1);
    }
    int keyCode = code;
    emit KeyDown(&keyCode, shift);
    if (code != 0 && keyCode == 0) {
        event->accept();
        return true;
    }
    return false;
}

} // namespace repeater
