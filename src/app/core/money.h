#pragma once

#include "core/json/json_value.h"

#include <QString>
#include <QtGlobal>

#include <gmpxx.h>

#include <compare>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>

// Amounts and quantities. Every value is an exact rational; binary floating point only ever
// comes in (a double a caller already holds) and never takes part in a computation.
namespace money {

class Decimal {
public:
    Decimal() = default;
    // Any rational; it is brought to lowest terms so that equal values compare equal.
    explicit Decimal(mpq_class value);

    static Decimal fromInt(qint64 value);
    static const Decimal& zero();

    const mpq_class& rational() const { return _value; }

    bool isZero() const { return sgn(_value) == 0; }
    Decimal abs() const;
    Decimal floor() const;

    // Rounded half away from zero to `scale` fraction digits, "." before them, no grouping and
    // no locale: 2.345 gives "2.35", -0.004 gives "0.00".
    QString toFixed(int scale) const;

    Decimal operator-() const;
    Decimal& operator+=(const Decimal& other);
    Decimal& operator-=(const Decimal& other);

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // A zero divisor gives zero: a broken server value must not take a screen down.
    friend Decimal operator/(const Decimal& a, const Decimal& b);

    friend bool operator==(const Decimal& a, const Decimal& b) {
        return mpq_equal(a._value.get_mpq_t(), b._value.get_mpq_t()) != 0;
    }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
        return cmp(a._value, b._value) <=> 0;
    }

private:
    friend struct DecimalAccess;
    mpq_class _value;
};

Decimal _fromUnsigned(quint64 value);

// Reads whatever a model or a screen holds; anything unreadable is zero.
Decimal toDecimal(const Decimal& value);
Decimal toDecimal(std::nullopt_t);
template <std::integral T>
requires(!std::same_as<T, bool>) Decimal toDecimal(T value) {
    if constexpr (std::is_signed_v<T>)
        return Decimal::fromInt(value);
    else
        return _fromUnsigned(value);
}
Decimal toDecimal(bool) = delete;
// From the shortest text that reads back as the same double, so 0.1 is exactly 0.1.
Decimal toDecimal(double value);
Decimal toDecimal(const QString& text);
Decimal toDecimal(const char* text);
Decimal toDecimal(std::string_view text);
Decimal toDecimal(const std::string& text);
Decimal toDecimal(const std::optional<QString>& text);
// Null, truth values, objects and lists are zero; strings are parsed.
Decimal toDecimal(const json::Value& value);

// "1.234,50": two decimals, "." between thousands, "," before the decimals.
QString formatAmount(const Decimal& value);
// Up to four decimals, trailing zeros dropped: "2,5", "1.000".
QString formatQuantity(const Decimal& value);
// One decimal and " %": "12,3 %".
QString formatPercent(const Decimal& value);
// "Bs 1.500,00" for "BOB", else the code itself in front: "USD 1.500,00".
QString formatMoney(const Decimal& value, const QString& currency = QStringLiteral("BOB"));
// part × 100 ÷ base; a quotient without a finite expansion is cut toward zero at four
// decimals; a zero base gives zero.
Decimal marginPercent(const Decimal& part, const Decimal& base);

template <typename T> QString formatAmount(const T& value) {
    return formatAmount(toDecimal(value));
}
template <typename T> QString formatQuantity(const T& value) {
    return formatQuantity(toDecimal(value));
}
template <typename T> QString formatPercent(const T& value) {
    return formatPercent(toDecimal(value));
}
template <typename T>
QString formatMoney(const T& value, const QString& currency = QStringLiteral("BOB")) {
    return formatMoney(toDecimal(value), currency);
}
template <typename P, typename B> Decimal marginPercent(const P& part, const B& base) {
    return marginPercent(toDecimal(part), toDecimal(base));
}

// The shortest decimal text that is exactly the value ("12.5", "-0.25", "50"). A value
// without a finite expansion is rounded half away from zero to 15 significant digits.
QString toText(const Decimal& value);

// An amount as a JSON number: an integer when the value is whole and fits in 64 bits, else the
// double nearest to the value's shortest text (rounded to 15 significant digits first when it
// has more or no finite expansion). nlohmann writes doubles with Grisu2, which gives that text
// back for every value of up to three fraction digits; for a few longer ones it adds a tail
// (65536.0553 goes out as 65536.05530000001) that still rounds back to the value at its own
// scale, and below 0.0001 it writes an exponent (1e-05).
json::Value toJson(const Decimal& value);

// Internals of the formatters, declared here so that they can be tested.
QString _format(const Decimal& value, int maxDigits, int minDigits);
Decimal _roundHalfAwayFromZero(const Decimal& value, int scale);

} // namespace money
