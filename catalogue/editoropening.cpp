#include "catalogue/editoropening.h"

#include "platform/forms/windowregistry.h"
#include "shell/mainscreen.h"
#include "shell/windowfactory.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

// Finds, focuses or creates editor windows through the window registry. ShowEditorOf reuses a
// loaded editor whose id member matches; otherwise it makes a window, sets Mode and then the id,
// and shows it. OpenNewEditor always makes a fresh window in mode "I".
QWidget* FindOpenEditor(const EditorKind& kind, qint64 id)
{
    for (QWidget* window : forms::FindWindows(QString::fromLatin1(kind.windowName))) {
        const QVariant value = forms::GetMember(window, kind.idMember);
        // A window whose id member cannot be read gives an invalid value and never matches.
        if (value.isValid() && value.toLongLong() == id)
            return window;
    }
    return nullptr;
}

void BringEditorToFront(QWidget* editor)
{
    // Inside an MDI area the frame is the sub-window, so that is what gets restored and made the
    // active sub-window before the editor is raised.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(editor->parentWidget())) {
        if (sub->isMinimized())
            sub->showNormal();
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    } else if (editor->isMinimized()) {
        editor->showNormal();
    }
    editor->raise();
    editor->activateWindow();
    editor->setFocus(Qt::OtherFocusReason);
}

QWidget* ShowEditorOf(const EditorKind& kind, qint64 id)
{
    if (QWidget* open = FindOpenEditor(kind, id)) {
        BringEditorToFront(open);
        return open;
    }
    QWidget* editor = MakeWindow(QString::fromLatin1(kind.windowName));
    // Mode and the id are set before ShowWindow, so the editor already has them when it is shown.
    forms::SetMember(editor, "Mode", QStringLiteral("U"));
    forms::SetMember(editor, kind.idMember, id);
    ShowWindow(editor);
    return editor;
}

QWidget* OpenNewEditor(const EditorKind& kind)
{
    QWidget* editor = MakeWindow(QString::fromLatin1(kind.windowName));
    forms::SetMember(editor, "Mode", QStringLiteral("I"));
    ShowWindow(editor);
    return editor;
}
