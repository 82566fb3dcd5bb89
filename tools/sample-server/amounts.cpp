/*
 * Converts between decimal text or JSON numbers and scaled 64-bit integers, and does the rounding
 * for the server's sums. Input comes in through parse and fromJson, which refuse values too large
 * to scale; output goes through fixed, directly or by way of shortest. Signed division rounds in
 * roundedDivide alone, so products, cents and printed money treat halves alike.
 */
#include "amounts.h"

#include <cmath>
#include <cstdlib>

namespace amounts {

namespace {

std::int64_t power10(int n) {
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Integer division truncates toward zero, so half the divisor is added to the magnitude and the
// sign put back afterwards: -250 by 100 gives -((250 + 50) / 100) = -3.
std::int64_t roundedDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t half = divisor / 2;
    return value >= 0 ? (value + half) / divisor : -((-value + half) / divisor);
}

std::string fixed(std::int64_t scaled, int scale) {
    const bool negative = scaled < 0;
    // Adding 1 before negating keeps the lowest 64-bit value from overflowing, as its magnitude
    // does not fit a signed integer.
    const std::uint64_t magnitude =
        negative ? std::uint64_t(-(scaled + 1)) + 1 : std::uint64_t(scaled);
    const std::uint64_t unit = std::uint64_t(power10(scale));
    std::string fraction = std::to_string(magnitude % unit);
    // Restores the leading zeros that to_string drops: -5 at scale 2 has remainder 5, padded to
    // "05", and prints "-0.05".
    fraction.insert(0, std::size_t(scale) - fraction.size(), '0');
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / unit);
    if (scale > 0)
        text += "." + fraction;
    return text;
}

std::string shortest(std::int64_t scaled, int scale) {
    std::string text = fixed(scaled, scale);
    // The decimal point stops this loop, so zeros of the whole part survive: "200.000" becomes
    // "200." and then "200". It needs a scale above zero.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace

// Accepts ".5" and "5." but not a lone sign or point, blanks or an exponent.
std::optional<std::int64_t> parse(const std::string& text, int scale) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    bool digits = false;
    bool dot = false;
    bool roundUp = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !dot) {
            dot = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        digits = true;
        if (!dot) {
            // Checked before the next digit is added, so the whole part stays below about 10^13,
            // and scaling it by 10^5 still fits 64 bits.
            if (whole > 1'000'000'000'000)
                return std::nullopt;
            whole = whole * 10 + (c - '0');
        } else if (fractionDigits < scale) {
            fraction = fraction * 10 + (c - '0');
            ++fractionDigits;
        } else if (fractionDigits == scale) {
            // Only the first digit past the scale decides the rounding. Counting it moves
            // fractionDigits beyond scale, so later digits are checked but not used.
            roundUp = c >= '5';
            ++fractionDigits;
        }
    }
    if (!digits)
        return std::nullopt;
    const int used = std::min(fractionDigits, scale);
    // Short fractions are filled up: "45.5" at scale 5 gives 4500000 + 5 * 10^4 = 4550000.
    std::int64_t scaled = whole * power10(scale) + fraction * power10(scale - used);
    // Applied before the sign, so halves go away from zero, and a carry works by itself:
    // "19.999995" becomes 1999999 + 1 = 2000000.
    if (roundUp)
        ++scaled;
    return negative ? -scaled : scaled;
}

std::optional<std::int64_t> fromJson(const nlohmann::ordered_json& value, int scale) {
    if (value.is_number_integer()) {
        // Tested as unsigned first, because a value above the signed range would turn negative in
        // the conversion below.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > 1'000'000'000'000)
            return std::nullopt;
        const std::int64_t whole = value.get<std::int64_t>();
        if (whole > 1'000'000'000'000 || whole < -1'000'000'000'000)
            return std::nullopt;
        return whole * power10(scale);
    }
    if (value.is_number_float()) {
        // The shortest round-trip text is the decimal the client wrote.
        const std::string text = value.dump();
        if (auto exact = parse(text, scale))
            return exact;
        // Reached when the text has an exponent, which parse refuses: 0.00001 is dumped as 1e-05
        // and gives 1 at scale 5.
        const double scaled = value.get<double>() * double(power10(scale));
        if (!std::isfinite(scaled) || std::fabs(scaled) > 1e15)
            return std::nullopt;
        return std::llround(scaled);
    }
    if (value.is_string())
        return parse(value.get<std::string>(), scale);
    return std::nullopt;
}

std::int64_t times(std::int64_t units, std::int64_t scaledQuantity) {
    return roundedDivide(units * scaledQuantity, power10(quantityScale));
}

// At five places a cent is 1000 units, so 1997500 becomes 1998000.
std::int64_t toCent(std::int64_t amount) {
    const std::int64_t cent = power10(moneyScale - 2);
    return roundedDivide(amount, cent) * cent;
}

std::string money(std::int64_t amount) {
    // An amount that rounds to zero loses its sign: -400 prints "0.00".
    return fixed(roundedDivide(amount, power10(moneyScale - 2)), 2);
}

std::string exactMoney(std::int64_t amount) {
    return shortest(amount, moneyScale);
}

std::string quantity(std::int64_t thousandths) {
    return shortest(thousandths, quantityScale);
}

} // namespace amounts
