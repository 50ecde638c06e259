/*
 * Trims only excess that was just typed. The room is the larger of the limit and the text last
 * shown, which textChanged keeps current.
 */
#include "platform/forms/typedlengthlimit.h"

#include "platform/forms/wholetext.h"

#include <QLineEdit>
#include <algorithm>

namespace forms {

TypedLengthLimit::TypedLengthLimit(QLineEdit* box, int limit) : QValidator(box), limit_(limit), shown_(box->text())
{
    KeepWholeText(box);
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
}

QValidator::State TypedLengthLimit::validate(QString& input, int& pos) const
{
    // Limit 4 with "19999" shown gives room 5; typing at index 2 makes six characters with the
    // caret at 3, so one character before the caret goes and the caret moves back to 2.
    const qsizetype room = std::max<qsizetype>(limit_, shown_.size());
    if (input.size() > room) {
        // What was just inserted ends at the caret: its excess goes.
        const qsizetype excess = std::min<qsizetype>(input.size() - room, pos);
        input.remove(pos - excess, excess);
        pos -= int(excess);
    }
    return Acceptable;
}

} // namespace forms
