#pragma once

#include <QString>

namespace text {

// A text is numeric when it is an optionally signed decimal number with blanks around it
// allowed; no exponents, no hex, no thousands separators.
bool IsNumericText(const QString& value);

// A year is exactly four digits.
bool IsYearText(const QString& value);

// The numeric value of a text that IsNumericText accepts and that fits 32 bits.
bool ToInt32(const QString& value, int* result);

} // namespace text
