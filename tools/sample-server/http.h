#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrlQuery>

#include <map>
#include <optional>
#include <string>
#include <utility>

using Json = nlohmann::ordered_json;

// One request as the handlers see it.
struct Request {
    QString method; // "GET", "POST", …
    QString path;
    QString pathArgument; // the last segment, for a route registered as ".../{id}"
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray rawBody;
    Json body;              // null when the body was empty
    bool bodyIsJson = true; // false when a body was sent that does not parse

    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

// What a handler answers: JSON, a file (a picture) or, for 204, nothing.
struct Reply {
    int status = 200;
    std::optional<Json> body;
    QByteArray file;
    QByteArray fileType; // the file's Content-Type; empty when the answer is no file

    static Reply json(int status, Json body) { return Reply{status, std::move(body), {}, {}}; }
    static Reply noContent() { return Reply{204, std::nullopt, {}, {}}; }
    static Reply ofFile(QByteArray bytes, QByteArray type) {
        return Reply{200, std::nullopt, std::move(bytes), std::move(type)};
    }
};

// A value of the query, decoded and trimmed; empty when it is not there.
QString queryItem(const QUrlQuery& query, const char* name);
// A query's text as a whole number above 0, at most `most`; `fallback` for anything else.
long long positiveOr(const QString& text, long long fallback, long long most);

// Every failure has one shape: {"statusCode", "error", "message"} and, for a rejected field,
// "errors" with the field's text, so the client always finds a Spanish "message".
Reply failure(int status, const std::string& message);
Reply fieldFailure(int status, const std::string& field, const std::string& message);

// The first answer given to each idempotency key, by (company, key), so a repeat gets it again.
using KeptAnswers = std::map<std::pair<long long, std::string>, Reply>;
// As the state file keeps them: [{"organization_id", "idempotency_key", "status", "body"}].
Json savedAnswers(const KeptAnswers& answers);
// Throws std::runtime_error, starting with `owner`, when an entry is not complete.
KeptAnswers restoredAnswers(const Json& list, const std::string& owner);
