#pragma once

#include <Qt>

class QWidget;

namespace forms {

// The key codes and shift mask that key handlers test.
namespace key {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27,
              Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38,
              Right = 39, Down = 40, Insert = 45, Delete = 46, F1 = 112;
// Letters are 65..90 ('A'..'Z'), digits 48..57.
} // namespace key
constexpr int ShiftMask = 1, CtrlMask = 2, AltMask = 4;

int KeyCodeFromQt(int qtKey);   // 0 when the key has no code
int QtKeyFromKeyCode(int keyCode);
int ShiftState(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers ModifiersFromShift(int shift);

// Posts a key press and release to the focused widget (or `target`), as if typed.
void SendKey(int keyCode, int shift = 0, QWidget* target = nullptr);

} // namespace forms
