#include "http.h"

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
