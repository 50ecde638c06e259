#pragma once

#include <QPlainTextEdit>

namespace forms {

// The program's multi-line text box. A paste or a drop puts in the text it carries and nothing
// else, and carrying none it puts in nothing: Qt 6.4's own reads the first of the formats
// offered, and an X clipboard nobody owns offers none.
class MultiLineBox : public QPlainTextEdit {
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace forms
