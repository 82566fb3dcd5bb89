#pragma once

#include "core/json/json_value.h"
#include "support/raw_request.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace support {

// Users of a running sample server signed in by name, and their requests, for the suites that
// speak to it over HTTP.
class SampleUsers {
protected:
    // As `user` (no token for an unknown one) on the server at `base`, else at `url`.
    QCoro::Task<RawReply> call(QString method, QString path, json::Value body, std::string user,
                               QString base = {});
    std::optional<RawReply> raw(QString method, QString path, json::Value body,
                                const std::string& user, QString base = {});
    // The answer, or a failed test and null when the status is not `expected`.
    json::Value answer(QString method, QString path, json::Value body, const std::string& user,
                       int expected, QString base = {});
    // Each with its password, the user name followed by "123".
    bool signInAll(const std::vector<std::string>& users, QString base = {});

    std::unique_ptr<QNetworkAccessManager> manager;
    QString url;
    std::map<std::string, std::string> tokens;
};

} // namespace support
