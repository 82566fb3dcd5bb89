/*
 * Does exact arithmetic on GMP rationals and converts amounts to and from text and JSON. Texts and
 * doubles go through _parse, which gives zero for what it cannot read; display text goes through
 * _compose, which rounds half away from zero to a whole count of the last shown digit, and _write,
 * which places sign and separators. Values are kept in lowest terms, and the helpers depend on
 * that. Intermediate integers live in one scratch per thread, so a helper must not be called while
 * its caller still needs a field that the helper overwrites.
 */
#include "core/money.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace money {

// Lets the module write a result straight into a Decimal; every writer leaves it in lowest
// terms, so the public constructor's normalisation is skipped on the hot paths.
struct DecimalAccess {
    // A fresh Decimal is 0/1, so a writer that sets only the numerator already leaves a whole
    // number in lowest terms.
    static mpq_ptr raw(Decimal& decimal) { return decimal._value.get_mpq_t(); }
};

namespace {

// A server text such as "1e999999999" would otherwise build a number with a billion digits
// and stall the program. No real amount comes anywhere near either bound.
constexpr qsizetype maxTextLength = 400;
constexpr long maxExponent = 1000;

// What a JSON double can carry exactly, and what a value without a finite expansion keeps.
constexpr int significantDigits = 15;

// Entry i is base^i. The multiplication after the last entry (10^20 for powers10) wraps and is not
// stored; unsigned types allow that in a constant expression.
template <typename T, size_t N> constexpr std::array<T, N> _powers(T base) {
    std::array<T, N> powers{};
    T power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= base;
    }
    return powers;
}

// mpz_*_ui take unsigned long, which holds 10^19 on Linux but only 10^9 on Windows.
constexpr int smallPowerLimit = std::numeric_limits<unsigned long>::digits10;
constexpr auto smallPowers = _powers<unsigned long, smallPowerLimit + 1>(10);
constexpr auto powers10 = _powers<quint64, 20>(10);
constexpr auto powers5 = _powers<quint64, 20>(5);

// Integers reused by every call on the thread, so that formatting allocates only its text.
struct Scratch {
    // By convention a carries the magnitude being built and b is its temporary, while
    // _terminatingScale and _parse use c. The view returned by _digitsOf may point into digits.
    mpz_class a;
    mpz_class b;
    mpz_class c;
    std::string digits;
};

Scratch& _scratch() {
    thread_local Scratch scratch;
    return scratch;
}

void _setU64(mpz_ptr z, quint64 value) {
    // Where unsigned long has 32 bits, mpz_set_ui would cut a larger value, so that one is
    // imported as a single eight-byte word.
    if (value <= std::numeric_limits<unsigned long>::max())
        mpz_set_ui(z, static_cast<unsigned long>(value));
    else
        mpz_import(z, 1, 1, sizeof value, 0, 0, &value);
}

void _setS64(mpz_ptr z, qint64 value) {
    // The magnitude is taken in unsigned arithmetic because -value would overflow for the most
    // negative qint64; here it becomes 2^63 and GMP restores the sign.
    _setU64(z, value < 0 ? 0 - quint64(value) : quint64(value));
    if (value < 0)
        mpz_neg(z, z);
}

bool _fitsS64(mpz_srcptr z) {
    // Counts the bits of the magnitude, so ±(2^63 − 1) passes and −2^63 does not, although a
    // qint64 could hold it. _toS64 can therefore negate whatever passes without overflow.
    return mpz_sizeinbase(z, 2) <= 63;
}

qint64 _toS64(mpz_srcptr z) {
    if (mpz_fits_slong_p(z))
        return mpz_get_si(z);
    // mpz_export drops the sign, hence the test below. The caller must have checked _fitsS64
    // first: a longer number would be written past this one word.
    quint64 magnitude = 0;
    mpz_export(&magnitude, nullptr, 1, sizeof magnitude, 0, 0, z);
    return mpz_sgn(z) < 0 ? -qint64(magnitude) : qint64(magnitude);
}

void _setPow10(mpz_ptr z, unsigned long k) {
    if (k <= smallPowerLimit)
        mpz_set_ui(z, smallPowers[k]);
    else
        mpz_ui_pow_ui(z, 10, k);
}

// tmp is overwritten only when k lies beyond the table, and it must not be z, whose old value the
// last multiplication still needs.
void _mulPow10(mpz_ptr z, unsigned long k, mpz_ptr tmp) {
    if (k == 0)
        return;
    if (k <= smallPowerLimit) {
        mpz_mul_ui(z, z, smallPowers[k]);
        return;
    }
    mpz_ui_pow_ui(tmp, 10, k);
    mpz_mul(z, z, tmp);
}

// |value| × 10^scale rounded half up: the digits of the value rounded half away from zero at
// that scale. A negative scale rounds to a multiple of 10^-scale.
void _roundedMagnitude(mpz_ptr out, mpq_srcptr value, long scale, mpz_ptr tmp) {
    mpz_srcptr den = mpq_denref(value);
    // The sign is dropped here and put back by the callers, so that rounding up the magnitude
    // means rounding away from zero.
    mpz_abs(out, mpq_numref(value));
    if (scale >= 0) {
        _mulPow10(out, scale, tmp);
        if (mpz_cmp_ui(den, 1) == 0)
            return;
        mpz_set(tmp, den);
    } else {
        // The power joins the divisor: 1234 at scale -2 is divided by 100 and gives 12, a count of
        // hundreds.
        _setPow10(tmp, -scale);
        mpz_mul(tmp, tmp, den);
    }
    // floor(n / d + 1/2) without leaving the integers.
    mpz_mul_2exp(out, out, 1);
    // For 469/200 (2.345) at scale 2, out is 93800 and tmp 200 at this point; 94000 / 400 gives
    // 235, read as 2.35. tmp has to be added before it is doubled.
    mpz_add(out, out, tmp);
    mpz_mul_2exp(tmp, tmp, 1);
    mpz_fdiv_q(out, out, tmp);
}

// The number of fraction digits of the exact expansion, when the denominator has no prime
// factor but 2 and 5.
std::optional<unsigned long> _terminatingScale(mpz_srcptr den) {
    // Expects lowest terms: 3/30 would be refused for its factor 3 although it equals 0.1.
    static const mpz_class five(5);
    mpz_ptr rest = _scratch().c.get_mpz_t();
    // The lowest set bit gives the number of twos. For 1/40 the denominator is 2^3 × 5, so three
    // twos and one five give scale 3, as in 0.025.
    const unsigned long twos = mpz_scan1(den, 0);
    mpz_tdiv_q_2exp(rest, den, twos);
    const unsigned long fives =
        mpz_cmp_ui(rest, 1) == 0 ? 0 : mpz_remove(rest, rest, five.get_mpz_t());
    if (mpz_cmp_ui(rest, 1) != 0)
        return std::nullopt;
    return std::max(twos, fives);
}

// floor(log10 |value|) of a value that is not zero.
long _decimalExponent(mpq_srcptr value) {
    Scratch& s = _scratch();
    mpz_srcptr num = mpq_numref(value);
    mpz_srcptr den = mpq_denref(value);
    // mpz_sizeinbase may be one too high in base 10. The added 1 keeps the first guess from
    // falling below the answer, so stepping down is enough.
    long exponent = long(mpz_sizeinbase(num, 10)) - long(mpz_sizeinbase(den, 10)) + 1;
    // Looks for the first exponent with |num| ≥ 10^exponent × den, moving the power to the left
    // side when it is negative. 1/3 ends at -1, where 10 ≥ 3. Zero would never pass and the loop
    // would not end, so callers must rule it out.
    for (;; --exponent) {
        mpz_abs(s.a.get_mpz_t(), num);
        if (exponent >= 0) {
            _setPow10(s.b.get_mpz_t(), exponent);
            mpz_mul(s.b.get_mpz_t(), s.b.get_mpz_t(), den);
        } else {
            _mulPow10(s.a.get_mpz_t(), -exponent, s.b.get_mpz_t());
            mpz_set(s.b.get_mpz_t(), den);
        }
        if (mpz_cmp(s.a.get_mpz_t(), s.b.get_mpz_t()) >= 0)
            return exponent;
    }
}

Decimal _roundSignificant(const Decimal& value, int digits) {
    if (value.isZero())
        return value;
    mpq_srcptr q = value.rational().get_mpq_t();
    // The leading digit stands at 10^exponent. 2/3 has exponent -1, so 15 significant digits need
    // scale 15. This runs before s.a and s.b are filled, because _decimalExponent overwrites both.
    const long scale = digits - 1 - _decimalExponent(q);
    Scratch& s = _scratch();
    _roundedMagnitude(s.a.get_mpz_t(), q, scale, s.b.get_mpz_t());
    if (mpq_sgn(q) < 0)
        mpz_neg(s.a.get_mpz_t(), s.a.get_mpz_t());
    Decimal rounded;
    mpq_ptr r = DecimalAccess::raw(rounded);
    mpz_set(mpq_numref(r), s.a.get_mpz_t());
    if (scale >= 0) {
        _setPow10(mpq_denref(r), scale);
        mpq_canonicalize(r);
    } else {
        // The rounded number counts units of 10^-scale, so it is multiplied back. The denominator
        // is still 1 and needs no reduction.
        _mulPow10(mpq_numref(r), -scale, s.b.get_mpz_t());
    }
    return rounded;
}

// The decimal digits of a magnitude: in `small` when it fits there, else in the thread's
// scratch text.
std::string_view _digitsOf(mpz_srcptr magnitude, char (&small)[48]) {
    if (mpz_fits_ulong_p(magnitude)) {
        const auto end = std::to_chars(small, small + sizeof small, mpz_get_ui(magnitude)).ptr;
        return {small, size_t(end - small)};
    }
    std::string& buffer = _scratch().digits;
    // mpz_get_str needs room for a sign and a terminator besides the digits. As the size may be
    // one too high, the real length is measured afterwards.
    buffer.resize(mpz_sizeinbase(magnitude, 10) + 2);
    mpz_get_str(buffer.data(), 10, magnitude);
    return {buffer.data(), std::strlen(buffer.data())};
}

// Writes digits × 10^-scale with `scale` fraction digits, dropping trailing fraction zeros
// down to minDigits; `group` 0 writes no thousands separator. One allocation: the text.
QString _write(std::string_view digits, bool negative, unsigned long scale, unsigned long minDigits,
               char16_t group, char16_t point, QStringView prefix = {}, QStringView suffix = {}) {
    // 5 at scale 2 is "0.05": the missing leading zeros are virtual.
    const size_t padded = std::max<size_t>(digits.size(), scale + 1);
    const size_t zeros = padded - digits.size();
    const size_t integerLength = padded - scale;
    const auto digitAt = [&](size_t i) { return i < zeros ? '0' : digits[i - zeros]; };
    size_t fractionLength = scale;
    // With minDigits 0, "12.5000" shrinks to "12.5", and "12.0000" loses its fraction and, further
    // down, its point.
    while (fractionLength > minDigits && digitAt(integerLength + fractionLength - 1) == '0')
        --fractionLength;

    // Seven integer digits need two separators and three need none, hence the - 1.
    const size_t groups = group ? (integerLength - 1) / 3 : 0;
    // Must equal exactly what is written below, since the text is allocated uninitialised and
    // filled through a raw pointer.
    const qsizetype total = prefix.size() + (negative ? 1 : 0) + qsizetype(integerLength + groups) +
                            (fractionLength ? qsizetype(fractionLength) + 1 : 0) + suffix.size();
    QString text(total, Qt::Uninitialized);
    QChar* out = std::copy(prefix.begin(), prefix.end(), text.data());
    if (negative)
        *out++ = u'-';
    for (size_t i = 0; i < integerLength; ++i) {
        // A separator precedes a digit when the digits still to come, itself included, are a
        // multiple of three: in 1234 that is the 2.
        if (group && i > 0 && (integerLength - i) % 3 == 0)
            *out++ = QChar(group);
        *out++ = QLatin1Char(digitAt(i));
    }
    if (fractionLength) {
        *out++ = QChar(point);
        for (size_t i = 0; i < fractionLength; ++i)
            *out++ = QLatin1Char(digitAt(integerLength + i));
    }
    std::copy(suffix.begin(), suffix.end(), out);
    return text;
}

#if defined(__SIZEOF_INT128__)
// Every amount a server sends has a numerator and a denominator of one word; rounding those
// in 128-bit integers keeps formatting off GMP's general path.
bool _roundSmall(mpq_srcptr value, int scale, char (&small)[48], std::string_view& digits,
                 bool& isZero) {
    using u128 = unsigned __int128;
    // One limb is read as a 64-bit word below, so other limb sizes take the general path.
    if constexpr (GMP_NUMB_BITS != 64) {
        return false;
    } else {
        // Scale 18 keeps n below 2^64 × 10^18, under 2^124, so that 2n + d cannot overflow 128
        // bits.
        if (scale > 18 || mpz_size(mpq_numref(value)) > 1 || mpz_size(mpq_denref(value)) > 1)
            return false;
        const u128 n = u128(mpz_getlimbn(mpq_numref(value), 0)) * powers10[scale];
        const u128 d = mpz_getlimbn(mpq_denref(value), 0);
        // The same rounding as in _roundedMagnitude: 1/8 at scale 2 has n = 100 and d = 8, and 208
        // / 16 gives 13, shown as 0.13.
        const u128 top = 2 * n + d;
        const u128 bottom = 2 * d;
        // A 64-bit division is much cheaper than a 128-bit one, so it is used whenever both
        // operands fit.
        const bool oneWord = (top >> 64) == 0 && (bottom >> 64) == 0;
        const u128 m = d == 1 ? n : oneWord ? u128(quint64(top) / quint64(bottom)) : top / bottom;
        isZero = m == 0;
        char* end;
        if (m <= std::numeric_limits<quint64>::max()) {
            end = std::to_chars(small, small + sizeof small, quint64(m)).ptr;
        } else {
            // n < 2^124, so the high part has at most 19 digits and fits in one word.
            constexpr quint64 split = 10'000'000'000'000'000'000ULL;
            end = std::to_chars(small, small + 20, quint64(m / split)).ptr;
            const auto low = std::to_chars(end, end + 20, quint64(m % split)).ptr;
            const size_t lowLength = low - end;
            // The low part stands for 19 digits, but to_chars writes no leading zeros. It is moved
            // right and the gap filled, or 2 × 10^19 + 5 would read as 25.
            std::memmove(end + (19 - lowLength), end, lowLength);
            std::fill(end, end + (19 - lowLength), '0');
            end += 19;
        }
        digits = {small, size_t(end - small)};
        return true;
    }
}
#endif

QString _compose(const Decimal& value, int maxDigits, int minDigits, char16_t group, char16_t point,
                 QStringView prefix = {}, QStringView suffix = {}) {
    // Raised to zero first, because std::clamp requires its lower bound not to exceed the upper
    // one.
    maxDigits = std::max(maxDigits, 0);
    minDigits = std::clamp(minDigits, 0, maxDigits);
    mpq_srcptr q = value.rational().get_mpq_t();
    char small[48];
    std::string_view digits;
    bool isZero = false;
#if defined(__SIZEOF_INT128__)
    // False means that the value does not suit the one-word path, and the general one below then
    // sets digits and isZero itself.
    if (!_roundSmall(q, maxDigits, small, digits, isZero))
#endif
    {
        Scratch& s = _scratch();
        _roundedMagnitude(s.a.get_mpz_t(), q, maxDigits, s.b.get_mpz_t());
        isZero = mpz_sgn(s.a.get_mpz_t()) == 0;
        digits = _digitsOf(s.a.get_mpz_t(), small);
    }
    // A negative value that rounds to zero loses its sign: -0.004 with two digits shows zero, not
    // minus zero.
    const bool negative = mpq_sgn(q) < 0 && !isZero;
    return _write(digits, negative, maxDigits, minDigits, group, point, prefix, suffix);
}

bool _isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool _isBlank(char16_t c) {
    return QChar::isSpace(c);
}

// Optional sign, digits, optional "." and digits, optional exponent; at least one digit
// before the exponent. Only ASCII digits count: QChar::isDigit would take other scripts'.
template <typename Char> Decimal _parse(const Char* begin, const Char* end) {
    while (begin != end && _isBlank(*begin))
        ++begin;
    while (end != begin && _isBlank(end[-1]))
        --end;
    // The QString overload runs the char16_t instance of this function, where this block does not
    // exist, so the detour is taken at most once.
    if constexpr (std::is_same_v<Char, char>) {
        // A blank beyond ASCII (a no-break space) shows only once the text is decoded.
        if (begin != end && (uchar(*begin) >= 0x80 || uchar(end[-1]) >= 0x80))
            return toDecimal(QString::fromUtf8(begin, end - begin));
    }
    if (end - begin > maxTextLength)
        return {};

    const auto isDigit = [](Char c) { return c >= Char('0') && c <= Char('9'); };
    const Char* at = begin;
    bool negative = false;
    if (at != end && (*at == Char('+') || *at == Char('-'))) {
        negative = *at == Char('-');
        ++at;
    }
    // The length check above bounds count, and the extra place is for the terminator that the GMP
    // branch writes.
    char digits[maxTextLength + 1];
    int count = 0; // significant digits, leading zeros left out
    long fraction = 0;
    bool anyDigit = false;
    const auto take = [&](Char c) {
        anyDigit = true;
        if (count || c != Char('0'))
            digits[count++] = char(c);
    };
    for (; at != end && isDigit(*at); ++at)
        take(*at);
    if (at != end && *at == Char('.')) {
        // Fraction digits are counted even when take() drops them as leading zeros: "0.05" stores
        // "5" with fraction 2.
        for (++at; at != end && isDigit(*at); ++at, ++fraction)
            take(*at);
    }
    if (!anyDigit)
        return {};
    long exponent = 0;
    if (at != end && (*at == Char('e') || *at == Char('E'))) {
        ++at;
        bool negativeExponent = false;
        if (at != end && (*at == Char('+') || *at == Char('-'))) {
            negativeExponent = *at == Char('-');
            ++at;
        }
        if (at == end || !isDigit(*at))
            return {};
        for (; at != end && isDigit(*at); ++at) {
            // Growth stops once the limit is passed, so a long run of digits cannot overflow, yet
            // the result stays large enough to be refused below.
            if (exponent <= maxExponent)
                exponent = exponent * 10 + (*at - Char('0'));
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    // Anything left over refuses the whole text, so "1,5" and "12 Bs" both give zero. Leaving on
    // count 0 also means the mantissa below is never zero.
    if (at != end || exponent > maxExponent || exponent < -maxExponent || count == 0)
        return {};

    // "12.50e3" has digits 1250, fraction 2 and exponent 3, so it is 1250 × 10^1.
    const long power = exponent - fraction;
    Decimal result;
    mpq_ptr q = DecimalAccess::raw(result);
    bool done = false;
    // Any 19 digits fit in a quint64, and so does 10^19, the largest denominator built here.
    if (count <= 19 && power >= -19 && power <= 19) {
        quint64 mantissa = 0;
        for (int i = 0; i < count; ++i)
            mantissa = mantissa * 10 + quint64(digits[i] - '0');
        if (power < 0) {
            // The denominator is 10^k, so twos and fives are the only factors to cancel.
            const int k = int(-power);
            // "2.50" gives 250 over 10^2: one two and two fives cancel, leaving 5 over 2^1 × 5^0,
            // or 5/2. Neither count may exceed k, as the denominator has no more to give.
            const int twos = std::min(std::countr_zero(mantissa), k);
            mantissa >>= twos;
            int fives = 0;
            while (fives < k && mantissa % 5 == 0) {
                mantissa /= 5;
                ++fives;
            }
            _setU64(mpq_numref(q), mantissa);
            _setU64(mpq_denref(q), (quint64(1) << (k - twos)) * powers5[k - fives]);
            done = true;
        } else if (mantissa <= std::numeric_limits<quint64>::max() / powers10[power]) {
            // The condition divides instead of multiplying, so it cannot overflow itself; a larger
            // product is left to the GMP branch.
            _setU64(mpq_numref(q), mantissa * powers10[power]);
            done = true;
        }
    }
    if (!done) {
        digits[count] = '\0';
        mpz_set_str(mpq_numref(q), digits, 10);
        if (power >= 0) {
            _mulPow10(mpq_numref(q), power, _scratch().c.get_mpz_t());
        } else {
            // Unlike the branch above, this sets a denominator that may share factors with the
            // numerator, so it has to be reduced.
            _setPow10(mpq_denref(q), -power);
            mpq_canonicalize(q);
        }
    }
    if (negative)
        mpq_neg(q, q);
    return result;
}

// Digits from the first non-zero one to the last non-zero one.
int _significantCount(QStringView text) {
    int seen = 0;
    int counted = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9' || (seen == 0 && c == u'0'))
            continue;
        ++seen;
        // Moves only on a non-zero digit, so trailing zeros stay out: "1200" counts 2 and "10.05"
        // counts 4.
        if (c != u'0')
            counted = seen;
    }
    return counted;
}

} // namespace

Decimal::Decimal(mpq_class value) : _value(std::move(value)) {
    // A caller may pass 6/4; the whole-number test and _terminatingScale need it as 3/2.
    _value.canonicalize();
}

Decimal Decimal::fromInt(qint64 value) {
    Decimal decimal;
    _setS64(mpq_numref(DecimalAccess::raw(decimal)), value);
    return decimal;
}

const Decimal& Decimal::zero() {
    static const Decimal value;
    return value;
}

Decimal Decimal::abs() const {
    Decimal result;
    mpq_abs(result._value.get_mpq_t(), _value.get_mpq_t());
    return result;
}

Decimal Decimal::floor() const {
    Decimal result;
    // Rounds toward minus infinity, so -2.5 becomes -3; the result's denominator stays 1.
    mpz_fdiv_q(mpq_numref(result._value.get_mpq_t()), mpq_numref(_value.get_mpq_t()),
               mpq_denref(_value.get_mpq_t()));
    return result;
}

QString Decimal::toFixed(int scale) const {
    return _compose(*this, scale, scale, 0, u'.');
}

Decimal Decimal::operator-() const {
    Decimal result;
    mpq_neg(result._value.get_mpq_t(), _value.get_mpq_t());
    return result;
}

Decimal& Decimal::operator+=(const Decimal& other) {
    // GMP's rational operations keep lowest terms when their operands have them, so the operators
    // need no reduction.
    mpq_add(_value.get_mpq_t(), _value.get_mpq_t(), other._value.get_mpq_t());
    return *this;
}

Decimal& Decimal::operator-=(const Decimal& other) {
    mpq_sub(_value.get_mpq_t(), _value.get_mpq_t(), other._value.get_mpq_t());
    return *this;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    Decimal result;
    mpq_add(result._value.get_mpq_t(), a._value.get_mpq_t(), b._value.get_mpq_t());
    return result;
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    Decimal result;
    mpq_sub(result._value.get_mpq_t(), a._value.get_mpq_t(), b._value.get_mpq_t());
    return result;
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    Decimal result;
    mpq_mul(result._value.get_mpq_t(), a._value.get_mpq_t(), b._value.get_mpq_t());
    return result;
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    // Dividing by zero gives this default zero, whereas GMP would abort the program.
    Decimal result;
    if (!b.isZero())
        mpq_div(result._value.get_mpq_t(), a._value.get_mpq_t(), b._value.get_mpq_t());
    return result;
}

Decimal _fromUnsigned(quint64 value) {
    Decimal decimal;
    _setU64(mpq_numref(DecimalAccess::raw(decimal)), value);
    return decimal;
}

Decimal toDecimal(const Decimal& value) {
    return value;
}

Decimal toDecimal(std::nullopt_t) {
    return {};
}

Decimal toDecimal(double value) {
    if (!std::isfinite(value))
        return {};
    // The shortest text that reads back as the same double takes at most 24 characters. Going
    // through text makes 0.1 exactly 1/10 instead of the binary fraction nearest to it.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return {};
    return _parse(buffer, end);
}

Decimal toDecimal(const QString& text) {
    const auto* data = reinterpret_cast<const char16_t*>(text.constData());
    return _parse(data, data + text.size());
}

Decimal toDecimal(const char* text) {
    // A string_view must not be built from a null pointer.
    if (!text)
        return {};
    return toDecimal(std::string_view(text));
}

Decimal toDecimal(std::string_view text) {
    return _parse(text.data(), text.data() + text.size());
}

Decimal toDecimal(const std::string& text) {
    return toDecimal(std::string_view(text));
}

Decimal toDecimal(const std::optional<QString>& text) {
    return text ? toDecimal(*text) : Decimal();
}

Decimal toDecimal(const json::Value& value) {
    switch (value.type()) {
    case json::Value::value_t::number_integer:
        return Decimal::fromInt(value.get<qint64>());
    case json::Value::value_t::number_unsigned:
        // Read separately so that integers above the qint64 range stay exact.
        return _fromUnsigned(value.get<quint64>());
    case json::Value::value_t::number_float:
        return toDecimal(value.get<double>());
    case json::Value::value_t::string:
        return toDecimal(value.get_ref<const std::string&>());
    // Null, booleans, lists and objects count as zero.
    default:
        return {};
    }
}

Decimal _roundHalfAwayFromZero(const Decimal& value, int scale) {
    // A negative scale rounds to whole units, not to tens or hundreds.
    scale = std::max(scale, 0);
    Scratch& s = _scratch();
    mpq_srcptr q = value.rational().get_mpq_t();
    _roundedMagnitude(s.a.get_mpz_t(), q, scale, s.b.get_mpz_t());
    Decimal rounded;
    mpq_ptr r = DecimalAccess::raw(rounded);
    mpz_set(mpq_numref(r), s.a.get_mpz_t());
    if (mpq_sgn(q) < 0)
        mpz_neg(mpq_numref(r), mpq_numref(r));
    _setPow10(mpq_denref(r), scale);
    // Turns 235/100 into 47/20 and 0/100 into 0/1.
    mpq_canonicalize(r);
    return rounded;
}

QString _format(const Decimal& value, int maxDigits, int minDigits) {
    return _compose(value, maxDigits, minDigits, u'.', u',');
}

QString formatAmount(const Decimal& value) {
    // 1234.5 becomes "1.234,50".
    return _format(value, 2, 2);
}

QString formatQuantity(const Decimal& value) {
    // Up to four fraction digits and none forced: 2.5000 becomes "2,5" and 3 stays "3".
    return _format(value, 4, 0);
}

QString formatPercent(const Decimal& value) {
    return _compose(value, 1, 1, u'.', u',', {}, u" %");
}

QString formatMoney(const Decimal& value, const QString& currency) {
    // The prefix comes before the sign, so -5 shows as "Bs -5,00".
    if (currency == u"BOB")
        return _compose(value, 2, 2, u'.', u',', u"Bs ");
    return _compose(value, 2, 2, u'.', u',', QString(currency + u' '));
}

Decimal marginPercent(const Decimal& part, const Decimal& base) {
    if (base.isZero())
        return {};
    // Multiplying before dividing costs no accuracy, since both steps are exact.
    const Decimal quotient = part * Decimal::fromInt(100) / base;
    mpq_srcptr q = quotient.rational().get_mpq_t();
    // A finite quotient is returned in full, however long: 1 of 1024 gives 0.09765625.
    if (_terminatingScale(mpq_denref(q)))
        return quotient;
    Decimal cut;
    mpq_ptr r = DecimalAccess::raw(cut);
    // An endless quotient is cut toward zero after four decimals: 1 of 3 is 100/3, then 1000000 /
    // 3 gives 333333, which is 33.3333.
    mpz_mul_ui(mpq_numref(r), mpq_numref(q), 10000);
    mpz_tdiv_q(mpq_numref(r), mpq_numref(r), mpq_denref(q));
    mpz_set_ui(mpq_denref(r), 10000);
    mpq_canonicalize(r);
    return cut;
}

QString toText(const Decimal& value) {
    mpq_srcptr q = value.rational().get_mpq_t();
    const auto scale = _terminatingScale(mpq_denref(q));
    // Recurses once at most, because the rounded value has a finite expansion; 2/3 is written
    // "0.666666666666667".
    if (!scale)
        return toText(_roundSignificant(value, significantDigits));
    Scratch& s = _scratch();
    mpz_abs(s.a.get_mpz_t(), mpq_numref(q));
    _mulPow10(s.a.get_mpz_t(), *scale, s.b.get_mpz_t());
    // mpz_divexact is valid only without a remainder, which the scale ensures: for 1/8 it is 3,
    // and 1000 / 8 gives 125, written "0.125".
    mpz_divexact(s.a.get_mpz_t(), s.a.get_mpz_t(), mpq_denref(q));
    char small[48];
    return _write(_digitsOf(s.a.get_mpz_t(), small), mpq_sgn(q) < 0, *scale, 0, 0, u'.');
}

json::Value toJson(const Decimal& value) {
    const auto wholeInt64 = [](const Decimal& d) {
        mpq_srcptr q = d.rational().get_mpq_t();
        return mpz_cmp_ui(mpq_denref(q), 1) == 0 && _fitsS64(mpq_numref(q));
    };
    // Whole numbers in range go out as JSON integers, with no digit limit; the rest end as
    // doubles.
    if (wholeInt64(value))
        return json::Value(_toS64(mpq_numref(value.rational().get_mpq_t())));
    QString text = toText(value);
    // The first test is needed because toText has already rounded an endless value, whose text may
    // then look short.
    if (!_terminatingScale(mpq_denref(value.rational().get_mpq_t())) ||
        _significantCount(text) > significantDigits) {
        const Decimal rounded = _roundSignificant(value, significantDigits);
        // Rounding can produce a whole number: 2.9999999999999999 becomes 3 and is sent as an
        // integer.
        if (wholeInt64(rounded))
            return json::Value(_toS64(mpq_numref(rounded.rational().get_mpq_t())));
        text = toText(rounded);
    }
    const QByteArray latin = text.toLatin1();
    double number = 0;
    // from_chars expects "." whatever the locale, which matches what toText writes.
    const auto [end, error] = std::from_chars(latin.data(), latin.data() + latin.size(), number);
    // Beyond the range of a double: far from any amount; a tiny one is as good as zero.
    if (error != std::errc())
        return value.abs() < Decimal::fromInt(1) ? json::Value(0) : json::Value();
    return json::Value(number);
}

} // namespace money
