#pragma once

#include <QValidator>

class QLineEdit;

namespace forms {

// What is typed or pasted into a box may make its text at most `limit` characters long, as a
// maximum length would; unlike one, a longer text put there by the program (a stored year of
// more characters) is shown whole, however long (the box keeps any length: KeepWholeText), and
// may be shortened, so nothing is cut that was not typed.
// The box's text when the limit is set counts as put there by the program; a later one should be
// set while the box has no validator, as setText validates.
class TypedLengthLimit : public QValidator {
public:
    TypedLengthLimit(QLineEdit* box, int limit);
    State validate(QString& input, int& pos) const override;

private:
    int limit_;
    QString shown_;
};

} // namespace forms
