/*
 * Translates between Qt key codes and the program's own key numbers and modifier masks, and
 * imitates typing by posting key events. Letters, digits and function keys convert by arithmetic
 * alone; every other key goes through one table of pairs, searched from the start in either
 * direction.
 */
#include "platform/forms/keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

namespace forms {
namespace {
// Two Qt keys share one code here: Key_Tab and Key_Backtab both give key::Tab, Key_Return and
// Key_Enter both give key::Return. Going back, the first pair wins, so key::Tab gives Key_Tab and
// key::Return gives Key_Return.
constexpr std::pair<int, int> kMap[] = {
    {Qt::Key_Backspace, key::Back}, {Qt::Key_Tab, key::Tab}, {Qt::Key_Backtab, key::Tab},
    {Qt::Key_Return, key::Return}, {Qt::Key_Enter, key::Return}, {Qt::Key_Shift, key::Shift},
    {Qt::Key_Control, key::Control}, {Qt::Key_Alt, key::Menu}, {Qt::Key_Escape, key::Escape},
    {Qt::Key_Space, key::Space}, {Qt::Key_PageUp, key::PageUp}, {Qt::Key_PageDown, key::PageDown},
    {Qt::Key_End, key::End}, {Qt::Key_Home, key::Home}, {Qt::Key_Left, key::Left}, {Qt::Key_Up, key::Up},
    {Qt::Key_Right, key::Right}, {Qt::Key_Down, key::Down}, {Qt::Key_Insert, key::Insert},
    {Qt::Key_Delete, key::Delete},
};
} // namespace

int KeyCodeFromQt(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // Qt uses the same codes for letters and digits
    // Qt's F1 to F24 codes are consecutive, so an offset carries over: Key_F5 gives key::F1 + 4 =
    // 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return key::F1 + (qtKey - Qt::Key_F1);
    for (const auto& [qt, code] : kMap)
        if (qt == qtKey)
            return code;
    // Any key not covered, such as a punctuation key, gives 0.
    return 0;
}

int QtKeyFromKeyCode(int keyCode)
{
    if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9'))
        return keyCode;
    // The codes 112 to 135 cover F1 to F24, the same span as the forward conversion.
    if (keyCode >= key::F1 && keyCode < key::F1 + 24)
        return Qt::Key_F1 + (keyCode - key::F1);
    for (const auto& [qt, code] : kMap)
        if (code == keyCode)
            return qt;
    return 0;
}

int ShiftState(Qt::KeyboardModifiers modifiers)
{
    // Each modifier sets its own bit: Ctrl+Shift gives 1 | 2 = 3. Meta and keypad modifiers are
    // not carried.
    return (modifiers & Qt::ShiftModifier ? ShiftMask : 0) | (modifiers & Qt::ControlModifier ? CtrlMask : 0) |
           (modifiers & Qt::AltModifier ? AltMask : 0);
}

Qt::KeyboardModifiers ModifiersFromShift(int shift)
{
    Qt::KeyboardModifiers m;
    if (shift & ShiftMask) m |= Qt::ShiftModifier;
    if (shift & CtrlMask) m |= Qt::ControlModifier;
    if (shift & AltMask) m |= Qt::AltModifier;
    return m;
}

void SendKey(int keyCode, int shift, QWidget* target)
{
    // With no target the focused widget takes the key; with no focus either, nothing is sent.
    QWidget* receiver = target ? target : QApplication::focusWidget();
    if (!receiver)
        return;
    int qtKey = QtKeyFromKeyCode(keyCode);
    // Qt reports a backward tab as its own key, so Shift+Tab is sent as Key_Backtab.
    if (qtKey == Qt::Key_Tab && (shift & ShiftMask))
        qtKey = Qt::Key_Backtab;
    const Qt::KeyboardModifiers mods = ModifiersFromShift(shift);
    QString text;
    // Only a letter with no Ctrl or Alt carries text: 'A' (65) without Shift becomes 65 + 32 = 97,
    // 'a'. Digits and other keys carry none.
    if (keyCode >= 'A' && keyCode <= 'Z' && !(shift & (CtrlMask | AltMask)))
        text = QChar(shift & ShiftMask ? keyCode : keyCode + 32);
    // Posted rather than sent: both events wait in the queue, press before release, and reach the
    // widget only when events are next processed.
    QCoreApplication::postEvent(receiver, new QKeyEvent(QEvent::KeyPress, qtKey, mods, text));
    QCoreApplication::postEvent(receiver, new QKeyEvent(QEvent::KeyRelease, qtKey, mods, text));
}

} // namespace forms
