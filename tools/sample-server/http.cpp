/*
 * Builds the JSON bodies for failures, turns kept answers into JSON and back, and reads single
 * values out of a query. fieldFailure adds to what failure makes, so both share one body shape.
 * restoredAnswers reads the list savedAnswers writes, but accepts an entry only with a 2xx status
 * and an object as its body.
 */
#include "http.h"

#include <algorithm>
#include <stdexcept>

namespace {

const char* reason(int status) {
    switch (status) {
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 422:
        return "Unprocessable Entity";
    default:
        return "Error";
    }
}

} // namespace

Reply failure(int status, const std::string& message) {
    return Reply::json(status,
                       {{"statusCode", status}, {"error", reason(status)}, {"message", message}});
}

Reply fieldFailure(int status, const std::string& field, const std::string& message) {
    Reply reply = failure(status, message);
    (*reply.body)["errors"] = Json{{field, message}};
    return reply;
}

Json savedAnswers(const KeptAnswers& answers) {
    // Starts as an array so that no answers gives [] and not null.
    Json list = Json::array();
    for (const auto& [slot, reply] : answers)
        list.push_back({{"organization_id", slot.first},
                        {"idempotency_key", slot.second},
                        {"status", reply.status},
                        {"body", reply.body ? *reply.body : Json()}});
    return list;
}

KeptAnswers restoredAnswers(const Json& list, const std::string& owner) {
    KeptAnswers answers;
    for (const Json& entry : list) {
        // A value that is not an object would make value() throw its own error, so it reads as
        // null here and fails the check below.
        const Json orgId = entry.is_object() ? entry.value("organization_id", Json()) : Json();
        const Json key = entry.is_object() ? entry.value("idempotency_key", Json()) : Json();
        const Json status = entry.is_object() ? entry.value("status", Json()) : Json();
        const Json body = entry.is_object() ? entry.value("body", Json()) : Json();
        if (!orgId.is_number_integer() || orgId.get<long long>() <= 0 || !key.is_string() ||
            key.get<std::string>().empty() || !status.is_number_integer() ||
            status.get<int>() < 200 || status.get<int>() > 299 || !body.is_object())
            throw std::runtime_error(owner + ": a kept answer is not complete");
        // A repeated pair overwrites the earlier entry, so the last one in the list counts.
        answers[{orgId.get<long long>(), key.get<std::string>()}] =
            Reply::json(status.get<int>(), body);
    }
    return answers;
}

QString queryItem(const QUrlQuery& query, const char* name) {
    return query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded).trimmed();
}

long long positiveOr(const QString& text, long long fallback, long long most) {
    bool ok = false;
    const long long value = text.toLongLong(&ok);
    // The cap is for the text only: "500" with most 100 gives 100, while "0" or an overflowing
    // number gives fallback uncapped.
    return ok && value > 0 ? std::min(value, most) : fallback;
}
