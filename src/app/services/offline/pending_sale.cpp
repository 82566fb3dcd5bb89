#include "services/offline/pending_sale.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace {

[[noreturn]] void wrongType(const char* key) {
    throw std::runtime_error(std::string("pending sale: \"") + key + "\" has the wrong type");
}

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

std::optional<qint64> integer(const json::Value& map, const char* key) {
    const json::Value* value = field(map, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number_integer())
        wrongType(key);
    return value->get<qint64>();
}

json::Value textOrNull(const std::optional<QString>& value) {
    return value ? json::Value(value->toStdString()) : json::Value();
}

} // namespace

PendingSale::PendingSale(QString key, std::optional<qint64> organizationId, json::Value payload,
                         QString total, QString chargedAt, qint64 attempts,
                         std::optional<QString> lastError)
    : _key(std::move(key)), _organizationId(organizationId),
      _payload(std::make_shared<const json::Value>(std::move(payload))), _total(std::move(total)),
      _chargedAt(std::move(chargedAt)), _attempts(attempts), _lastError(std::move(lastError)) {}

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
    json::Value map = json::Value::object();
    map["key"] = _key.toStdString();
    map["organizationId"] = _organizationId ? json::Value(*_organizationId) : json::Value();
    map["payload"] = *_payload;
    map["total"] = _total.toStdString();
    map["chargedAt"] = _chargedAt.toStdString();
    map["attempts"] = _attempts;
    map["lastError"] = textOrNull(_lastError);
    return map;
}

PendingSale PendingSale::failed(const QString& message) const {
    qsizetype length = std::min(message.size(), maxErrorLength);
    // Never leave half of a surrogate pair at the cut.
    if (length < message.size() && length > 0 && message.at(length - 1).isHighSurrogate())
        --length;
    PendingSale copy = *this;
    copy._attempts = _attempts + 1;
    copy._lastError = message.left(length);
    return copy;
}

bool operator==(const PendingSale& a, const PendingSale& b) {
    return a._key == b._key && a._organizationId == b._organizationId &&
           (a._payload == b._payload || *a._payload == *b._payload) && a._total == b._total &&
           a._chargedAt == b._chargedAt && a._attempts == b._attempts &&
           a._lastError == b._lastError;
}
