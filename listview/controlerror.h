#pragma once

#include <QString>
#include <stdexcept>

namespace rowscope {

// A failure of the list or of its stored settings that reaches the caller, with the number and
// description a host shows or tests.
class ControlError : public std::runtime_error {
public:
    ControlError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description)
    {
    }
    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

// The numbers hosts have always seen for these faults.
constexpr int kTypeMismatch = 13;
constexpr int kOverflow = 6;
constexpr int kInvalidPropertyValue = 380;
constexpr int kIndexOutOfBounds = 35600;

[[noreturn]] inline void ThrowInvalidValue()
{
    throw ControlError(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
}

inline void RequireValid(bool valid)
{
    if (!valid)
        ThrowInvalidValue();
}

} // namespace rowscope
