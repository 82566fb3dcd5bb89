/*
 * Answers what a signed-in caller may know about themselves and their companies, and lets them
 * change their password. The handlers get a Caller with the user, membership and company already
 * looked up, and small helpers turn those rows into JSON by naming the keys that go out. A new key
 * in the data files therefore stays inside until a helper lists it. Only the password route writes
 * to the store.
 */
#include "routes.h"

#include "passwords.h"
#include "server.h"
#include "store.h"

namespace {

// The rows' integers use 0 for "none", which the client gets as null: 0 becomes null, 7 stays 7.
Json orNull(long long value) {
    return value ? Json(value) : Json();
}

Json context(const Caller& caller) {
    const Json* org = caller.organization;
    // A caller without a company reads from this empty object, so the lookups below need no test
    // of their own. It is a named local because company may refer to it until the function
    // returns.
    const Json empty = Json::object();
    const Json& company = org ? *org : empty;
    const std::string role = caller.role();
    Json features = row::value(company, "features");
    // serviceStatus tests org itself: its fallback "ACTIVE" would otherwise also be reported for a
    // caller with no company. The two lists become [] when the data holds anything but an array,
    // so the client can loop over them without a check.
    return {
        {"userId", row::id(*caller.user)},
        {"username", row::text(*caller.user, "username")},
        {"organizationId", orNull(caller.organizationId())},
        {"orgRole", role.empty() ? Json() : Json(role)},
        {"platformRoles", row::value(*caller.user, "platform_roles").is_array()
                              ? row::value(*caller.user, "platform_roles")
                              : Json::array()},
        {"branchId",
         caller.membership ? orNull(row::integer(*caller.membership, "branch_id")) : Json()},
        {"serviceStatus", org ? Json(row::text(company, "service_status", "ACTIVE")) : Json()},
        {"serviceNote", row::value(company, "service_note")},
        {"mustChangePassword", row::value(*caller.user, "must_change_password") == true},
        {"features", features.is_array() ? features : Json::array()},
        {"qrConfigured", row::value(company, "qr_configured") == true},
        {"serviceUntil", row::value(company, "service_until")},
        {"vertical", row::value(company, "vertical")},
    };
}

Json profile(const Json& user) {
    // The user row also holds what passwords::matches checks against, so the fields are named one
    // by one and the row is not sent whole.
    return {{"id", row::id(user)},
            {"username", row::text(user, "username")},
            {"name", row::value(user, "name")},
            {"last_name", row::value(user, "last_name")},
            {"email", row::value(user, "email")},
            {"mobile", row::value(user, "mobile")},
            {"avatar_url", row::value(user, "avatar_url")}};
}

// The company as "/organizations/current" shows it; the data's other keys stay inside.
Json company(const Json& org) {
    static const char* const keys[] = {"id",
                                       "slug",
                                       "name",
                                       "legal_name",
                                       "vertical",
                                       "currency",
                                       "logo_url",
                                       "cover_url",
                                       "contact_phone",
                                       "whatsapp_phone",
                                       "tax_rate",
                                       "payment_methods",
                                       "uses_product_codes",
                                       "uses_brands",
                                       "period_start_day",
                                       "offline_qr_url",
                                       "suspended_at",
                                       "operations_started_at",
                                       "created"};
    Json out = Json::object();
    // Each listed key is set in the answer whatever the company's row holds, so the shape is the
    // same for every company.
    for (const char* key : keys)
        out[key] = row::value(org, key);
    return out;
}

Json summary(const Json& org) {
    return {{"id", row::id(org)},
            {"name", row::text(org, "name")},
            {"slug", row::text(org, "slug")},
            {"logo_url", row::value(org, "logo_url")},
            {"currency", row::text(org, "currency", "BOB")}};
}

} // namespace

void addMeRoutes(SampleServer& server, Store& store) {
    server.add("GET", "/me/context", [](const Request&, const Caller& caller) {
        return Reply::json(200, context(caller));
    });

    server.add("GET", "/me/profile", [](const Request&, const Caller& caller) {
        return Reply::json(200, profile(*caller.user));
    });

    // {"current_password", "password"}: the new one under the server's rules; it also lifts the
    // demand to change the password. The session goes on.
    server.add("PATCH", "/me/password", [&store](const Request& request, const Caller& caller) {
        // The type test comes first because get<std::string>() throws on a number or null. The
        // current password is checked before the new one, so a caller who gets it wrong learns
        // nothing about the rules for the new one.
        const Json current = row::value(request.body, "current_password");
        const Json wanted = row::value(request.body, "password");
        if (!current.is_string() || !passwords::matches(*caller.user, current.get<std::string>()))
            return fieldFailure(400, "current_password", "La contraseña actual no es correcta");
        // A new password that is missing or not a string is judged as the empty string, by the
        // same rules as typed text.
        const std::string password = wanted.is_string() ? wanted.get<std::string>() : "";
        if (const auto refused = passwords::refusal(QString::fromStdString(password)))
            return fieldFailure(400, "password", *refused);
        // The row may move its values: nothing of the caller is read after this.
        store.change("users", row::id(*caller.user), passwords::chosen(password));
        return Reply::json(200, {{"message", "Tu contraseña cambió."}});
    });

    server.add("GET", "/me/organizations", [&store](const Request&, const Caller& caller) {
        Json list = Json::array();
        // is_default below compares addresses, so this pointer and those from memberships() must
        // point to the same rows; copies would never match.
        const Json* preferred = store.defaultMembership(*caller.user);
        for (const Json* m : store.memberships(*caller.user)) {
            const Json* org = store.find("organizations", row::integer(*m, "organization_id"));
            // A membership whose company is not in the store is left out of the list and does not
            // fail the request.
            if (!org)
                continue;
            list.push_back({{"id", row::id(*org)},
                            {"name", row::text(*org, "name")},
                            {"role", row::text(*m, "role")},
                            {"slug", row::text(*org, "slug")},
                            {"logo_url", row::value(*org, "logo_url")},
                            {"currency", row::text(*org, "currency", "BOB")},
                            {"is_default", m == preferred}});
        }
        return Reply::json(200, list);
    });

    server.add("GET", "/organizations/current", [&server](const Request&, const Caller& caller) {
        if (!caller.organization)
            return failure(404, "No perteneces a ninguna empresa.");
        // company() builds a new object, so the full address is written into the answer only and
        // the row keeps its path. The base address is asked for on each request because main
        // registers the routes before it listens, when the port may still be open. Text that does
        // not start with "/" goes out unchanged.
        Json out = company(*caller.organization);
        // The data names the server's own files by their path; the answer gives the address.
        if (const std::string qr = row::text(out, "offline_qr_url"); qr.rfind('/', 0) == 0)
            out["offline_qr_url"] = server.baseUrl().toStdString() + qr;
        return Reply::json(200, out);
    });

    server.add("GET", "/organizations/select-data", [&store](const Request&, const Caller& caller) {
        // This list crosses company borders, so it depends on the staff flag and not on a role
        // within a company.
        if (!caller.staff)
            return failure(403, "Solo el personal de la plataforma ve todas las empresas.");
        Json list = Json::array();
        for (const Json* org : store.rows("organizations"))
            list.push_back(summary(*org));
        return Reply::json(200, list);
    });
}
