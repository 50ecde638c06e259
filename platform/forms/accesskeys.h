#pragma once

#include <QKeyEvent>
#include <QKeySequence>
#include <functional>
#include <optional>
#include <vector>

class QEvent;
class QObject;
class QWidget;

namespace forms {

// Access keys, the letters a caption underlines ("&Search"), pressed with Alt. An Alt+letter (or
// digit) pressed in a window reaches that window's controls first: the one enabled, shown control
// whose caption underlines it is pressed (a button clicked, an option chosen, a tab selected, the
// control a label names focused); where several share the letter the focus moves to the next of
// them and none is pressed. A title of the main menu around the window opens by its letter only
// where the window has no enabled, shown control on it; Alt alone and F10 reach the menu as ever.
// An Alt+key is never text: the focused control gets it as a key without its character, so one
// that neither the window nor the main menu has does nothing.
//
// forms::Application applies this rule to the keys that reach a window, before the pause rules:
// an Alt+letter is two inputs, each meeting those rules as the input of its own control: the key,
// without its character, to the focused control, and the press of the control the letter names.

// The event is an Alt+letter (or digit) key press, or the override that comes before it, for a
// window rather than for a popup (an open menu takes its letters itself).
bool IsAltLetter(QObject* receiver, const QEvent* event);

// The Alt+letter is kept from every shortcut, the main menu's titles among them: the active
// window has a control on it, or nothing has it.
bool KeptFromShortcuts(const QKeyEvent& key, QWidget* window);

// The key press as a key the focused control can act on but never types.
QKeyEvent WithoutText(const QKeyEvent& key);

// A control of a window that an access key reaches: a tab is its tab bar and the tab's index.
struct AccessKeyControl {
    QWidget* control;
    int tab; // -1 for a control that is not a tab
    QKeySequence key;
};

// The control of `window` that the Alt+letter presses: the one enabled, shown control whose
// caption underlines it. None where no control or several have the letter.
std::optional<AccessKeyControl> PressedByAccessKey(const QKeyEvent& key, QWidget* window);

// Presses the control of `window` that the Alt+letter names, or moves the focus to the next of
// those sharing it, where `takesInput` lets that control take input now.
void PressAccessKey(const QKeyEvent& key, QWidget* window, const std::function<bool(QWidget*)>& takesInput);

// Every control of `window` whose caption carries an access key, enabled and shown or not; the
// controls of a window inside it (an MDI child, a dialog) are that window's.
std::vector<AccessKeyControl> AccessKeyControls(QWidget* window);

} // namespace forms
