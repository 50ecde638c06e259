/*
 * Turns the tree view's key, mouse and focus events into the list's signals, whose by-reference
 * arguments a receiver may change, and then acts on what came back. A key goes through KeyDown and
 * then KeyPress. Writing zero into either swallows the key, and a changed key or character is
 * passed on as a rebuilt event. Mouse signals carry the button, shift state and position in twips,
 * and most of them are emitted after the base view has handled the event. Every emit is followed
 * by a check that the view still exists, since a receiver may delete it.
 */
#include "listview/innerlistview.h"

#include "listview/listmodel.h"
#include "platform/forms/keys.h"
#include "platform/forms/screen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace rowscope {
namespace {

// Left is 1, right 2 and middle 4, combined by OR; for example, left and right held together give
// 3.
int ButtonNumber(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

// Whether moving the focus to `widget` validates the control that loses it: the nearest
// control on the way up that has the setting decides.
bool CausesValidationAt(QWidget* widget)
{
    // Walks up from the widget through its parents, skipping each widget that has no
    // CausesValidation property.
    for (; widget; widget = widget->parentWidget()) {
        const QVariant setting = widget->property("CausesValidation");
        if (setting.isValid())
            return setting.toBool();
    }
    // No widget on the way up has the setting, so the move validates.
    return true;
}

// The copy keys are the list's own, and the host hears nothing of them: on X11 Ctrl+Insert is one,
// and a host that answers Insert (files added on its release) would act on it besides the copy, or
// besides the window's own command of that key.
bool isCopyKey(const QKeyEvent* event) { return event->matches(QKeySequence::Copy); }

} // namespace

void InnerListView::keyPressEvent(QKeyEvent* event)
{
    // Copy keys go straight to the base view, with no KeyDown or KeyPress.
    if (isCopyKey(event)) {
        QTreeView::keyPressEvent(event);
        return;
    }
    // A receiver may destroy the list; the guard then becomes null, and every later step is
    // skipped.
    QPointer<InnerListView> alive(this);
    int keyCode = forms::KeyCodeFromQt(event->key());
    int shift = forms::ShiftState(event->modifiers());
    QString text = event->text();
    int key = event->key();
    Qt::KeyboardModifiers modifiers = event->modifiers();
    // A key with no list code skips KeyDown but can still give KeyPress from its text.
    if (keyCode != 0) {
        const int sentCode = keyCode, sentShift = shift;
        emit KeyDown(keyCode, shift);
        if (!alive)
            return;
        // A receiver that set KeyCode to 0 swallows the key: no KeyPress and no base handling.
        if (keyCode == 0) {
            event->accept();
            return;
        }
        if (keyCode != sentCode || shift != sentShift) { // the receiver made it another key
            key = forms::QtKeyFromKeyCode(keyCode);
            modifiers = forms::ModifiersFromShift(shift);
            text.clear();
        }
    }
    // Only text of exactly one character yields KeyPress, so empty or longer text skips it.
    if (text.size() == 1) {
        int keyAscii = text.at(0).unicode();
        emit KeyPress(keyAscii);
        if (!alive)
            return;
        if (keyAscii == 0) {
            event->accept();
            return;
        }
        // The character code a receiver wrote replaces the text; for example, 97 becomes "a".
        text = QString(QChar(char16_t(keyAscii)));
    }
    // Nothing was changed, so the original event goes on as it is.
    if (key == event->key() && modifiers == event->modifiers() && text == event->text()) {
        QTreeView::keyPressEvent(event);
        return;
    }
    // The rebuilt event carries the changed key, and its accepted state is copied back to the
    // original event.
    QKeyEvent changed(QEvent::KeyPress, key, modifiers, text, event->isAutoRepeat(), ushort(event->count()));
    QTreeView::keyPressEvent(&changed);
    event->setAccepted(changed.isAccepted());
}

void InnerListView::keyReleaseEvent(QKeyEvent* event)
{
    if (isCopyKey(event)) {
        QTreeView::keyReleaseEvent(event);
        return;
    }
    int keyCode = forms::KeyCodeFromQt(event->key());
    int shift = forms::ShiftState(event->modifiers());
    // As with KeyDown, a zero written into KeyCode ends the release here.
    if (keyCode != 0) {
        QPointer<InnerListView> alive(this);
        emit KeyUp(keyCode, shift);
        if (!alive)
            return;
        if (keyCode == 0) {
            event->accept();
            return;
        }
    }
    QTreeView::keyReleaseEvent(event);
}

void InnerListView::mouseEvent(QMouseEvent* event, int button, void (InnerListView::*signal)(int&, int&, float&, float&))
{
    // The position is mapped from the viewport to the list itself, so the header's height is
    // included before the conversion to twips.
    const QPoint point = viewport()->mapTo(this, event->position().toPoint());
    int shift = forms::ShiftState(event->modifiers());
    float x = float(forms::PixelsToTwips(point.x())), y = float(forms::PixelsToTwips(point.y()));
    (this->*signal)(button, shift, x, y);
}

void InnerListView::mousePressEvent(QMouseEvent* event)
{
    // Remembered so that the release can tell whether it ended on the same row.
    pressed_ = indexAt(event->position().toPoint());
    QPointer<InnerListView> alive(this);
    QTreeView::mousePressEvent(event);
    if (alive)
        mouseEvent(event, ButtonNumber(event->button()), &InnerListView::MouseDown);
}

void InnerListView::mouseMoveEvent(QMouseEvent* event)
{
    QPointer<InnerListView> alive(this);
    QTreeView::mouseMoveEvent(event);
    if (!alive)
        return;
    // Hover selection acts only while no button is held, and it leaves a row that is already
    // selected alone.
    if (hoverSelection_ && event->buttons() == Qt::NoButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && !Item(index.row())->selected_)
            setCurrentIndex(index);
    }
    mouseEvent(event, ButtonNumber(event->buttons()), &InnerListView::MouseMove);
}

void InnerListView::mouseReleaseEvent(QMouseEvent* event)
{
    // The press is cleared on every release, so a release that follows no press on a row finds -1
    // and gives no ItemClick.
    const int pressedRow = pressed_.isValid() ? pressed_.row() : -1;
    pressed_ = QPersistentModelIndex();
    QPointer<InnerListView> alive(this);
    QTreeView::mouseReleaseEvent(event);
    if (!alive)
        return;
    mouseEvent(event, ButtonNumber(event->button()), &InnerListView::MouseUp);
    // MouseUp goes out for every button, but the click signals only for the left one.
    if (!alive || event->button() != Qt::LeftButton)
        return;
    const QModelIndex released = indexAt(event->position().toPoint());
    // ItemClick needs the release on the row of the press; Click follows either way, even over
    // empty space.
    if (released.isValid() && released.row() == pressedRow) {
        emit ItemClick(Item(released.row()));
        if (!alive)
            return;
    }
    emit Click();
}

void InnerListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPointer<InnerListView> alive(this);
    QTreeView::mouseDoubleClickEvent(event);
    if (alive && event->button() == Qt::LeftButton)
        emit DblClick();
}

void InnerListView::changeEvent(QEvent* event)
{
    // The model gets the new font before the base view handles the change.
    if (event->type() == QEvent::FontChange)
        model_->SetListFont(font());
    QTreeView::changeEvent(event);
}

void InnerListView::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    // Switching windows or opening a popup does not validate.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    QWidget* next = QApplication::focusWidget();
    // No Validate when there is no new focus widget or when its chain turns CausesValidation off.
    if (!next || !CausesValidationAt(next))
        return;
    QPointer<InnerListView> alive(this);
    bool cancel = false;
    emit Validate(cancel);
    if (alive && cancel) // the focus stays: take it back once the move has finished
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

} // namespace rowscope
