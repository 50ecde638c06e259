#pragma once

class QLineEdit;

namespace forms {

// A line box keeps 32,767 characters unless told otherwise and drops the rest of what it is
// given, set or pasted, without a word: a longer stored name would be shown cut, its window would
// take the cut for a change, and a save of another field would write the cut name back. Every box
// that shows a stored value keeps any length through this; a limit on what is typed stays apart
// from it (TypedLengthLimit).
void KeepWholeText(QLineEdit* box);

} // namespace forms
