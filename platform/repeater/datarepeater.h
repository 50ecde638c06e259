#pragma once

#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace db {
class Recordset;
}

namespace repeater {

// The data repeater: one row widget per record of a record set, shown as a vertical list. Row
// properties are bound to record fields by name; the current record is chosen by number, from 1,
// and moves the record set with it. Every row is a live widget, so the user types into any of
// them; the row the user enters becomes the current one.
//
// Notices, all synchronous:
// - Validate: the current record is about to be left, because the focus moves into another row or
//   out of the list. A receiver that sets *cancel keeps the focus where it was.
// - KeyDown: a key pressed inside the list, before the focused widget sees it, with its key code
//   (forms::key) and shift state (1 Shift, 2 Ctrl, 4 Alt). A receiver that sets *keyCode to 0
//   consumes the key. Keys the claim test accepts are also kept from window shortcuts and from
//   containers that take keys for themselves (an MDI area's Ctrl+Tab).
// - MouseDown: a mouse button pressed anywhere in the list.
class DataRepeater : public QScrollArea {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    enum ScrollBarSetting { NoScrollBars = 0, VerticalScrollBar = 2 };
    using RowFactory = std::function<QWidget*()>;

    explicit DataRepeater(QWidget* parent = nullptr);
    ~DataRepeater() override;

    // The repeated row: made by the factory, all rows of one size.
    void SetRepeatedControl(RowFactory factory, QSize rowSize);
    QSize RowSize() const { return rowSize_; }

    void ClearBindings();
    void AddBinding(const QString& propertyName, const QString& fieldName);
    int BindingCount() const { return int(bindings_.size()); }

    // The record set is borrowed; it must outlive the repeater or be replaced first.
    void SetDataSource(db::Recordset* recordset);
    db::Recordset* DataSource() const { return source_; }

    // Makes one row per record and puts the bound values into every row. The record set's current
    // record becomes the current row (the last row when it stands past the end).
    void Refresh();

    int RecordCount() const;
    // 0 when there are no rows.
    int CurrentRecord() const { return current_; }
    // Throws db::DbError for a number outside 1..RecordCount.
    void SetCurrentRecord(int record);
    // The row of the current record; nullptr when there is none.
    QWidget* RepeatedControl() const;
    QWidget* Row(int record) const;

    int ScrollBars() const { return scrollBars_; }
    void SetScrollBars(int setting);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }

    void SetKeyClaim(std::function<bool(int keyCode, int shift)> claim) { keyClaim_ = std::move(claim); }

signals:
    void Validate(bool* cancel);
    void KeyDown(int* keyCode, int shift);
    void MouseDown(int button, int shift, int x, int y);
    void RowCreated(QWidget* row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusChanged(QWidget* old, QWidget* now);
    bool contains(const QWidget* widget) const;
    int rowIndexOf(const QWidget* widget) const;
    void showCurrent();
    void pushValues(int index);

    struct Binding {
        QString property;
        QString field;
    };
    QWidget* container_;
    RowFactory factory_;
    QSize rowSize_{1, 1};
    std::vector<Binding> bindings_;
    std::vector<QWidget*> rows_;
    db::Recordset* source_ = nullptr;
    int current_ = 0;
    int scrollBars_ = NoScrollBars;
    QString caption_;
    std::function<bool(int, int)> keyClaim_;
    quint64 lastPressTime_ = 0;
    QPointF lastPressPos_;
};

} // namespace repeater
