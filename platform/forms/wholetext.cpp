/*
 * Raising the maximum length to the largest int stops the box truncating text.
 */
#include "platform/forms/wholetext.h"

#include <QLineEdit>
#include <limits>

namespace forms {

void KeepWholeText(QLineEdit* box) { box->setMaxLength(std::numeric_limits<int>::max()); }

} // namespace forms
