#include "core/json/json.h"

#include <QByteArrayView>
#include <QHashFunctions>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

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

// Builds a value as nlohmann's own reader does (a repeated key keeps its first place and takes
// its last value) but finds a repeated key through a hash of the object's keys rather than a
// search through all of them, so a wide object costs time in step with its size. The hash is
// seeded per run, so a server cannot pick keys that collide.
class Builder {
public:
    Builder(Value& root, int maxDepth) : _root(root), _maxDepth(maxDepth) {}

    // nlohmann's reader calls these by their names.

    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(Value::number_integer_t value) { return put(value); }
    bool number_unsigned(Value::number_unsigned_t value) { return put(value); }
    bool number_float(Value::number_float_t value, const std::string&) { return put(value); }
    bool string(std::string& value) { return put(std::move(value)); }
    bool binary(Value::binary_t& value) { return put(std::move(value)); }
    bool start_object(std::size_t) { return open(Value::value_t::object); }
    bool start_array(std::size_t) { return open(Value::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string& name);
    template <class Error> bool parse_error(std::size_t, const std::string&, const Error&) {
        return false;
    }

private:
    // Below this many keys a search is quicker than a hash.
    static constexpr std::size_t indexFrom = 16;

    struct Open {
        Value* value;
        std::unordered_multimap<std::size_t, std::size_t> index; // key hash → member position
    };

    static std::size_t hashOf(const std::string& key) {
        return qHash(QByteArrayView(key.data(), qsizetype(key.size())), QHashSeed::globalSeed());
    }

    template <class T> Value* place(T&& value) {
        if (_open.empty()) {
            _root = Value(std::forward<T>(value));
            return &_root;
        }
        Value& parent = *_open.back().value;
        if (parent.is_array()) {
            auto& elements = parent.get_ref<Value::array_t&>();
            elements.emplace_back(std::forward<T>(value));
            return &elements.back();
        }
        *_member = Value(std::forward<T>(value));
        return _member;
    }
    template <class T> bool put(T&& value) {
        place(std::forward<T>(value));
        return true;
    }
    bool open(Value::value_t type) {
        if (_open.size() >= std::size_t(std::max(0, _maxDepth)))
            return false;
        Value* container = place(type);
        _open.push_back({container, {}});
        return true;
    }
    bool close() {
        _open.pop_back();
        return true;
    }

    Value& _root;
    const int _maxDepth;
    std::vector<Open> _open;
    Value* _member = nullptr; // the member whose key came last
};

bool Builder::key(std::string& name) {
    Open& object = _open.back();
    // As the list it is: the map's own operator[] would look the key up.
    Value::object_t::Container& members = object.value->get_ref<Value::object_t&>();
    if (members.size() < indexFrom) {
        for (auto& member : members) {
            if (member.first == name) {
                _member = &member.second;
                return true;
            }
        }
    } else {
        if (object.index.empty()) {
            object.index.reserve(members.size() * 2);
            for (std::size_t i = 0; i < members.size(); ++i)
                object.index.emplace(hashOf(members[i].first), i);
        }
        const std::size_t hash = hashOf(name);
        for (auto [at, end] = object.index.equal_range(hash); at != end; ++at) {
            auto& member = members[at->second];
            if (member.first == name) {
                _member = &member.second;
                return true;
            }
        }
        object.index.emplace(hash, members.size());
    }
    members.emplace_back(std::move(name), Value());
    _member = &members.back().second;
    return true;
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
    Value value;
    Builder builder(value, maxDepth);
    if (!Value::sax_parse(text.begin(), text.end(), &builder))
        return Value(Value::value_t::discarded);
    return value;
}

} // namespace json
