#include "core/json/json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace json {

namespace {

const Value& _null() {
    static const Value null;
    return null;
}

QString _floatText(double number) {
    if (std::isnan(number))
        return QStringLiteral("NaN");
    if (std::isinf(number))
        return number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Fixed notation of the largest double has 309 integer digits; the shortest round trip of
    // the smallest needs a few hundred fraction digits. 1100 bytes hold either.
    char buffer[1100];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
    if (error != std::errc())
        return QString::number(number, 'g', 17);
    QString text = QString::fromLatin1(buffer, end - buffer);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

// Whole decimal integer with an optional sign; blanks around it are ignored.
std::optional<qint64> _parseInt(const QString& raw) {
    const QString text = raw.trimmed();
    qsizetype index = 0;
    bool negative = false;
    if (index < text.size() && (text[index] == u'+' || text[index] == u'-')) {
        negative = text[index] == u'-';
        ++index;
    }
    if (index == text.size())
        return std::nullopt;
    // Accumulate the magnitude unsigned so that the most negative value fits.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    for (; index < text.size(); ++index) {
        const char16_t c = text[index].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const quint64 digit = c - u'0';
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (negative)
        return magnitude == limit ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    return qint64(magnitude);
}

} // namespace

const Value& at(const Value& object, std::string_view key) {
    if (!object.is_object())
        return _null();
    for (const auto& [name, value] : object.get_ref<const Value::object_t&>()) {
        if (name == key)
            return value;
    }
    return _null();
}

std::optional<QString> asString(const Value& value) {
    switch (value.type()) {
    case Value::value_t::null:
    case Value::value_t::discarded:
        return std::nullopt;
    case Value::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string&>());
    case Value::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Value::value_t::number_integer:
        return QString::number(value.get<std::int64_t>());
    case Value::value_t::number_unsigned:
        return QString::number(value.get<std::uint64_t>());
    case Value::value_t::number_float:
        return _floatText(value.get<double>());
    default:
        // Lists, maps and binary: no caller reads this text, it only has to exist.
        return QString::fromStdString(value.dump(-1, ' ', false, Value::error_handler_t::replace));
    }
}

std::optional<qint64> asInt(const Value& value) {
    switch (value.type()) {
    case Value::value_t::null:
    case Value::value_t::discarded:
        return std::nullopt;
    case Value::value_t::number_integer:
        return value.get<std::int64_t>();
    case Value::value_t::number_unsigned: {
        const auto number = value.get<std::uint64_t>();
        if (number > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(number);
    }
    case Value::value_t::number_float: {
        const double number = std::trunc(value.get<double>());
        // 2^63 is exact in double; NaN fails both comparisons.
        constexpr double bound = 9223372036854775808.0;
        if (!(number >= -bound && number < bound))
            return std::nullopt;
        return qint64(number);
    }
    case Value::value_t::string:
        return _parseInt(QString::fromStdString(value.get_ref<const std::string&>()));
    default:
        return _parseInt(asString(value).value_or(QString()));
    }
}

Value asJson(const Value& value) {
    return value.is_object() ? value : Value::object();
}

std::vector<Value> asJsonList(const Value& value) {
    std::vector<Value> list;
    if (!value.is_array())
        return list;
    list.reserve(value.size());
    for (const auto& element : value)
        list.push_back(asJson(element));
    return list;
}

QStringList asStringList(const Value& value) {
    QStringList list;
    if (!value.is_array())
        return list;
    list.reserve(qsizetype(value.size()));
    for (const auto& element : value)
        list.append(asString(element).value_or(QStringLiteral("null")));
    return list;
}

bool boolOrFalse(const Value& value) {
    return value.is_boolean() && value.get<bool>();
}

bool trueUnlessFalse(const Value& value) {
    return !(value.is_boolean() && !value.get<bool>());
}

bool trueOnlyIfTrue(const Value& value) {
    return boolOrFalse(value);
}

Value parse(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return Value(Value::value_t::discarded);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return Value::parse(text.begin(), text.end(), nullptr, false);
}

} // namespace json
