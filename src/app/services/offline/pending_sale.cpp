/*
 * Builds a sale together with its queue-file entry: the JSON text is assembled once, in the
 * string_view constructor that the payload-tree constructor, fromJson, fromFile and failed all end
 * in. The fields and that text sit in one block that is not changed after construction, so copies
 * can share it, and failed builds a new block instead of editing. The payload is held only inside
 * the entry text, as an offset and a length, and is parsed on request. The helpers at the top read
 * typed fields from a JSON object and write escaped texts.
 */
#include "services/offline/pending_sale.h"

#include "core/json/json.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

// The fields and the entry text hold the same values twice: accessors and comparison use the
// fields, while the file is written from the text. A field added here must also be written in the
// constructor, read in fromJson and compared in operator==.
struct PendingSale::Data {
    QString key;
    std::optional<qint64> organizationId;
    QString total;
    QString chargedAt;
    qint64 attempts = 0;
    std::optional<QString> lastError;
    QByteArray entry; // fileText()
    // An offset into entry rather than a pointer, because entry may be reallocated while the
    // fields after the payload are appended.
    qsizetype payloadStart = 0;
    qsizetype payloadLength = 0;
};

namespace {

[[noreturn]] void wrongType(const char* key) {
    throw std::runtime_error(std::string("pending sale: \"") + key + "\" has the wrong type");
}

// An absent key and an explicit null both give nullptr, so callers treat them alike. The pointer
// leads into `map` and lasts no longer than it.
const json::Value* field(const json::Value& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() || found->is_null() ? nullptr : &*found;
}

std::optional<QString> text(const json::Value& map, const char* key) {
    const json::Value* value = field(map, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        wrongType(key);
    return QString::fromStdString(value->get_ref<const std::string&>());
}

// A number with a fraction, such as 1.0, is a wrong type. An unsigned value past qint64 wraps
// modulo 2^64, so 18446744073709551615 gives -1, as it does in the queue file's reader.
std::optional<qint64> integer(const json::Value& map, const char* key) {
    const json::Value* value = field(map, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number_integer())
        wrongType(key);
    return value->get<qint64>();
}

// As nlohmann writes a text: UTF-8 kept, quote, backslash and control characters escaped.
void appendText(QByteArray& out, const QString& value) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    // A lone surrogate has no UTF-8 form; it becomes U+FFFD, as the old writer's "replace".
    QString clean;
    // The text is copied only once a lone surrogate turns up; otherwise `value` itself is encoded.
    const QString* source = &value;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (!c.isSurrogate())
            continue;
        // A proper pair is stepped over whole, so that its low half is not taken for a lone one on
        // the next pass.
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (source == &value) {
            clean = value;
            source = &clean;
        }
        clean[i] = QChar::ReplacementCharacter;
    }
    const QByteArray utf8 = source->toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += hex[(c >> 4) & 0xf];
                out += hex[c & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

} // namespace

// The dumped string is a temporary that lives until the delegated constructor returns; that
// constructor copies the bytes, so nothing keeps the view.
PendingSale::PendingSale(QString key, std::optional<qint64> organizationId,
                         const json::Value& payload, QString total, QString chargedAt,
                         qint64 attempts, std::optional<QString> lastError)
    // A stray invalid byte in a payload must not keep its sale out of the file.
    : PendingSale(
          std::move(key), organizationId,
          std::string_view(payload.dump(-1, ' ', false, json::Value::error_handler_t::replace)),
          std::move(total), std::move(chargedAt), attempts, std::move(lastError)) {}

// `payloadText` must already be a valid JSON object: it goes into the entry as it stands, and
// toJson() and payload() parse it later.
PendingSale::PendingSale(QString key, std::optional<qint64> organizationId,
                         std::string_view payloadText, QString total, QString chargedAt,
                         qint64 attempts, std::optional<QString> lastError) {
    auto data = std::make_shared<Data>();
    // The 140 covers 84 bytes of names and punctuation, 6 quotes, 4 bytes for a null lastError and
    // two numbers of up to 20 characters, 134 at most. Escapes and non-ASCII texts may need more,
    // and then the array grows.
    QByteArray& entry = data->entry;
    // Exact for texts in ASCII without escapes, the usual case: thousands are kept.
    entry.reserve(qsizetype(payloadText.size()) + key.size() + total.size() + chargedAt.size() +
                  (lastError ? lastError->size() : 0) + 140);
    entry += "{\"key\":";
    appendText(entry, key);
    entry += ",\"organizationId\":";
    entry += organizationId ? QByteArray::number(*organizationId) : QByteArrayLiteral("null");
    entry += ",\"payload\":";
    // With key "a1" and organization 7, the text so far is 41 bytes long, so the payload starts at
    // 41.
    data->payloadStart = entry.size();
    data->payloadLength = qsizetype(payloadText.size());
    entry.append(payloadText.data(), qsizetype(payloadText.size()));
    entry += ",\"total\":";
    appendText(entry, total);
    entry += ",\"chargedAt\":";
    appendText(entry, chargedAt);
    entry += ",\"attempts\":";
    entry += QByteArray::number(attempts);
    entry += ",\"lastError\":";
    if (lastError)
        appendText(entry, *lastError);
    else
        entry += "null";
    entry += '}';
    // The moves come last because the appends above still read these parameters.
    data->key = std::move(key);
    data->organizationId = organizationId;
    data->total = std::move(total);
    data->chargedAt = std::move(chargedAt);
    data->attempts = attempts;
    data->lastError = std::move(lastError);
    _data = std::move(data);
}

PendingSale PendingSale::fromFile(QString key, std::optional<qint64> organizationId,
                                  std::string_view payloadText, QString total, QString chargedAt,
                                  qint64 attempts, std::optional<QString> lastError) {
    return PendingSale(std::move(key), organizationId, payloadText, std::move(total),
                       std::move(chargedAt), attempts, std::move(lastError));
}

// Throws before a sale is built when the key or payload is absent or a value has a wrong type.
// Other absent or null fields fall back: total to "0", chargedAt to an empty text, attempts to 0.
PendingSale PendingSale::fromJson(const json::Value& map) {
    if (!map.is_object())
        throw std::runtime_error("pending sale: not an object");
    const std::optional<QString> key = text(map, "key");
    if (!key)
        wrongType("key");
    const json::Value* payload = field(map, "payload");
    if (!payload || !payload->is_object())
        wrongType("payload");
    return PendingSale(*key, integer(map, "organizationId"), *payload,
                       text(map, "total").value_or(QStringLiteral("0")),
                       text(map, "chargedAt").value_or(QString()),
                       integer(map, "attempts").value_or(0), text(map, "lastError"));
}

json::Value PendingSale::toJson() const {
    return json::parse(std::string_view(_data->entry.constData(), size_t(_data->entry.size())));
}

PendingSale PendingSale::failed(const QString& message) const {
    // Lengths count UTF-16 units. A 400-unit message whose unit 299 is a high surrogate keeps 299
    // units; a message of exactly 300 is not cut.
    qsizetype length = std::min(message.size(), maxErrorLength);
    // Never leave half of a surrogate pair at the cut.
    if (length < message.size() && length > 0 && message.at(length - 1).isHighSurrogate())
        --length;
    return PendingSale(_data->key, _data->organizationId, payloadText(), _data->total,
                       _data->chargedAt, _data->attempts + 1, message.left(length));
}

const QString& PendingSale::key() const {
    return _data->key;
}

std::optional<qint64> PendingSale::organizationId() const {
    return _data->organizationId;
}

json::Value PendingSale::payload() const {
    return json::parse(payloadText());
}

// The view points into the shared block, so it is valid only while this sale or a copy of it
// lives.
std::string_view PendingSale::payloadText() const {
    return std::string_view(_data->entry.constData() + _data->payloadStart,
                            size_t(_data->payloadLength));
}

const QString& PendingSale::total() const {
    return _data->total;
}

const QString& PendingSale::chargedAt() const {
    return _data->chargedAt;
}

qint64 PendingSale::attempts() const {
    return _data->attempts;
}

const std::optional<QString>& PendingSale::lastError() const {
    return _data->lastError;
}

const QByteArray& PendingSale::fileText() const {
    return _data->entry;
}

// Copies share a block and are equal without a look at their texts. Otherwise payloads are
// compared as text, so the same object with other spacing or key order counts as different.
bool operator==(const PendingSale& a, const PendingSale& b) {
    if (a._data == b._data)
        return true;
    const PendingSale::Data& x = *a._data;
    const PendingSale::Data& y = *b._data;
    return x.key == y.key && x.organizationId == y.organizationId && x.total == y.total &&
           x.chargedAt == y.chargedAt && x.attempts == y.attempts && x.lastError == y.lastError &&
           a.payloadText() == b.payloadText();
}
