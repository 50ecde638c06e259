#pragma once

#include <QString>

class QWidget;

// The editors the catalogue window opens: every opening makes a new window, and the program's
// list of loaded windows is the only record of which are open. An editor is recognised by its
// window name and the id it edits, read by name.
struct EditorKind {
    const char* windowName;
    const char* idMember;
};
inline constexpr EditorKind CompilationEditor{"frmCDRoot", "CdId"};
inline constexpr EditorKind AlbumEditor{"frmCDRootE", "CdId"};
inline constexpr EditorKind CollectionEditor{"frmCDRootMP3", "CollectionId"};

// The first loaded editor of that kind whose id equals `id`, or nullptr.
QWidget* FindOpenEditor(const EditorKind& kind, qint64 id);
// Gives an open editor the focus, which activates it and brings it to the front.
void BringEditorToFront(QWidget* editor);

// Brings the open editor of the record to the front, or opens a new one in mode "U" on it.
// Returns the editor shown.
QWidget* ShowEditorOf(const EditorKind& kind, qint64 id);
// Opens a new, empty editor in mode "I"; every call opens one more.
QWidget* OpenNewEditor(const EditorKind& kind);
