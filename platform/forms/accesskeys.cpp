#include "platform/forms/accesskeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTabBar>
#include <QWidget>
#include <algorithm>

namespace forms {
namespace {

// Alt with a letter or digit, and no Ctrl or Meta (Ctrl+Alt is AltGr on some keyboards, and types).
bool altLetter(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers();
    const int k = key.key();
    return (mods & Qt::AltModifier) && !(mods & (Qt::ControlModifier | Qt::MetaModifier)) &&
           ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9));
}

// The access key the event presses; none for Alt with Shift, which no caption underlines.
QKeySequence accessKey(const QKeyEvent& key)
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return {};
    return QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key.key())));
}

// The control is `window`'s own, not one of a window inside it.
bool ownControl(const QWidget* control, const QWidget* window)
{
    for (const QWidget* w = control; w && w != window; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w))
            return false;
    return true;
}

bool reachable(const AccessKeyControl& c)
{
    if (!c.control->isVisible() || !c.control->isEnabled())
        return false;
    if (c.tab < 0)
        return true;
    auto* bar = static_cast<QTabBar*>(c.control);
    return bar->isTabEnabled(c.tab) && bar->isTabVisible(c.tab);
}

std::vector<AccessKeyControl> reachedBy(QWidget* window, const QKeySequence& key)
{
    std::vector<AccessKeyControl> reached;
    for (const AccessKeyControl& c : AccessKeyControls(window))
        if (c.key == key && reachable(c))
            reached.push_back(c);
    return reached;
}

// A title of the main menu of the main window around `window` opens by the key.
bool inMainMenu(QWidget* window, const QKeySequence& key)
{
    auto* main = qobject_cast<QMainWindow*>(window->window());
    auto* bar = main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
    if (!bar || !bar->isVisible() || !bar->isEnabled())
        return false;
    const QList<QAction*> titles = bar->actions();
    return std::any_of(titles.begin(), titles.end(), [&](const QAction* title) {
        return title->isVisible() && title->isEnabled() && QKeySequence::mnemonic(title->text()) == key;
    });
}

// The control that takes the focus for `c`: the control a label names, else `c`'s own.
QWidget* focusTarget(const AccessKeyControl& c)
{
    auto* label = qobject_cast<QLabel*>(c.control);
    return label ? label->buddy() : c.control;
}

// What a key of a control's own, unshared, does to it.
void press(const AccessKeyControl& c)
{
    if (c.tab >= 0) {
        static_cast<QTabBar*>(c.control)->setCurrentIndex(c.tab);
        return;
    }
    QWidget* target = focusTarget(c);
    if (!target)
        return;
    if (target != c.control && target->focusPolicy() != Qt::NoFocus)
        target->setFocus(Qt::ShortcutFocusReason);
    // A click already under way (its key held down and repeating) is not started again.
    if (auto* button = qobject_cast<QAbstractButton*>(target); button && !button->isDown())
        button->animateClick();
}

// A key several controls share presses none of them: the focus moves on to the next.
void focusNext(const std::vector<AccessKeyControl>& shared)
{
    const QWidget* focus = QApplication::focusWidget();
    const auto holding = std::find_if(shared.begin(), shared.end(), [&](const AccessKeyControl& c) {
        const QWidget* target = focusTarget(c);
        return target && (target == focus || target->isAncestorOf(focus));
    });
    const bool last = holding == shared.end() || holding + 1 == shared.end();
    const AccessKeyControl& next = last ? shared.front() : *(holding + 1);
    if (QWidget* target = focusTarget(next))
        target->setFocus(Qt::ShortcutFocusReason);
}

} // namespace

std::vector<AccessKeyControl> AccessKeyControls(QWidget* window)
{
    std::vector<AccessKeyControl> controls;
    auto add = [&](QWidget* control, int tab, const QString& caption) {
        const QKeySequence key = QKeySequence::mnemonic(caption);
        if (!key.isEmpty())
            controls.push_back({control, tab, key});
    };
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!ownControl(control, window))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            add(button, -1, button->text());
        else if (auto* label = qobject_cast<QLabel*>(control); label && label->buddy())
            add(label, -1, label->text());
        else if (auto* bar = qobject_cast<QTabBar*>(control))
            for (int i = 0; i < bar->count(); ++i)
                add(bar, i, bar->tabText(i));
    }
    return controls;
}

bool IsAltLetter(QObject* receiver, const QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    return altLetter(*static_cast<const QKeyEvent*>(event)) && receiver->isWidgetType() &&
           static_cast<QWidget*>(receiver)->window()->windowType() != Qt::Popup;
}

bool KeptFromShortcuts(const QKeyEvent& key, QWidget* window)
{
    const QKeySequence access = accessKey(key);
    return access.isEmpty() || !reachedBy(window, access).empty() || !inMainMenu(window, access);
}

QKeyEvent WithoutText(const QKeyEvent& key)
{
    return QKeyEvent(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                     key.nativeModifiers(), QString(), key.isAutoRepeat(), key.count());
}

std::optional<AccessKeyControl> PressedByAccessKey(const QKeyEvent& key, QWidget* window)
{
    const QKeySequence access = accessKey(key);
    if (access.isEmpty())
        return std::nullopt;
    const std::vector<AccessKeyControl> reached = reachedBy(window, access);
    if (reached.size() != 1)
        return std::nullopt;
    return reached.front();
}

void PressAccessKey(const QKeyEvent& key, QWidget* window, const std::function<bool(QWidget*)>& takesInput)
{
    if (const std::optional<AccessKeyControl> pressed = PressedByAccessKey(key, window)) {
        if (takesInput(pressed->control))
            press(*pressed);
        return;
    }
    const QKeySequence access = accessKey(key);
    if (access.isEmpty())
        return;
    const std::vector<AccessKeyControl> shared = reachedBy(window, access);
    if (shared.size() > 1 && takesInput(window))
        focusNext(shared);
}

} // namespace forms
