#pragma once

class QComboBox;

namespace forms {

// Makes the open list of a drop-down box as wide as its longest entry (never narrower than the
// box), also after its entries change, so no entry is cut however narrow the box is.
void WidenDropDownList(QComboBox* box);

} // namespace forms
