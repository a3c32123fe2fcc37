#pragma once
// The one form in which amounts are typed and shown, whatever the locale:
// digits, optionally grouped in threes with commas, optionally a point and
// decimals ("3,415.00", "3415", "0.5").

#include <QString>

#include <optional>

struct TypedNumber {
    double value = 0;
    int decimals = 0; // decimals that count: trailing zeros after the point do not
};

// nullopt when the text is not in the form (signs, exponents, letters,
// misplaced commas, several points). Blanks around it are allowed.
std::optional<TypedNumber> ParseTypedNumber(const QString &text);

// A value in the form, with `decimals` decimals and the commas when `grouped`.
QString FormatTypedNumber(double value, int decimals, bool grouped);
