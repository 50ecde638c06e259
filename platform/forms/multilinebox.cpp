/*
 * Paste and drop into the multi-line box insert only the plain text the source carries; a
 * read-only box takes nothing.
 */
#include "platform/forms/multilinebox.h"

#include <QMimeData>

namespace forms {

bool MultiLineBox::canInsertFromMimeData(const QMimeData* source) const { return source && source->hasText(); }

void MultiLineBox::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !canInsertFromMimeData(source))
        return;
    insertPlainText(source->text());
    ensureCursorVisible();
}

} // namespace forms
