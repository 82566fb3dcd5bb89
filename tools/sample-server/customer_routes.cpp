/*
 * Serves the customers of a company: creating, searching, reading, editing and retiring them.
 * Create and edit share readBody, which gives either trimmed values or a ready refusal, and both
 * then check for a repeated document before writing to the store. Requests for a single customer
 * go through customerOf, which limits the lookup to the caller's company. Retiring sets a mark
 * that hides the customer from the list but not from direct requests.
 */
#include "routes.h"

#include "server.h"
#include "store.h"

#include <QString>
#include <QUrlQuery>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

// The texts a customer keeps besides the name, as the form sends them.
constexpr std::array<const char*, 8> textKeys{"document_type", "document", "complement", "phone",
                                              "email",         "address",  "city",       "notes"};
constexpr std::array<const char*, 5> documentTypes{"CI", "CEX", "PAS", "OD", "NIT"};
constexpr int longest = 255;

// The public form of a customer; internal fields such as the company and the retired mark stay out
// of it.
Json customerJson(const Json& c) {
    Json out = {{"id", row::id(c)}, {"name", row::text(c, "name")}};
    for (const char* key : textKeys)
        out[key] = row::value(c, key);
    // Comparing with true gives a plain false when the field is missing or null.
    out["is_walk_in"] = row::value(c, "is_walk_in") == true;
    return out;
}

// The body's values to store, trimmed, or the answer that refuses it. `creating` asks for the
// name, which an edit may leave out.
std::variant<Json, Reply> readBody(const Request& request, bool creating) {
    if (!request.bodyIsJson || !request.body.is_object())
        return failure(422, "Los datos del cliente no se pudieron leer.");
    Json values = Json::object();
    const Json& body = request.body;
    // On an edit, a name that isn't sent is skipped, but one that is sent must be valid: it can't
    // be cleared as the other texts can.
    if (creating || body.contains("name")) {
        const Json& name = body.contains("name") ? body.at("name") : Json();
        const QString text = name.is_string()
                                 ? QString::fromStdString(name.get<std::string>()).trimmed()
                                 : QString();
        if (text.isEmpty())
            return fieldFailure(422, "name", "El nombre del cliente es obligatorio.");
        if (text.size() > longest)
            return fieldFailure(422, "name", "El nombre no puede pasar de 255 caracteres.");
        values["name"] = text.toStdString();
    }
    for (const char* key : textKeys) {
        // A key that isn't sent stays out of the values, so an edit leaves that field alone, while
        // a null or blank one clears it.
        if (!body.contains(key))
            continue;
        const Json& value = body.at(key);
        if (value.is_null()) {
            values[key] = nullptr;
            continue;
        }
        if (!value.is_string())
            return fieldFailure(422, key, std::string("El campo ") + key + " debe ser un texto.");
        const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
        if (text.size() > longest)
            return fieldFailure(
                422, key, std::string("El campo ") + key + " no puede pasar de 255 caracteres.");
        // Blank text is stored as null, so an emptied field and one never filled look alike.
        values[key] = text.isEmpty() ? Json() : Json(text.toStdString());
    }
    // Runs after the loop so that it sees the trimmed value: " CI " passes, but "ci" doesn't.
    if (values.contains("document_type") && !values["document_type"].is_null() &&
        std::find(documentTypes.begin(), documentTypes.end(),
                  values["document_type"].get<std::string>()) == documentTypes.end())
        return fieldFailure(422, "document_type", "El tipo de documento no es válido.");
    if (values.contains("email") && values["email"].is_string() &&
        values["email"].get<std::string>().find('@') == std::string::npos)
        return fieldFailure(422, "email", "El correo no es válido.");
    return values;
}

// Another customer of the company with the same document, which the server does not allow.
bool documentTaken(const Store& store, long long organizationId, const Json& customer,
                   long long exceptId) {
    // Customers without a document never clash. Otherwise the number and its type must both match,
    // so the same number under CI and NIT is allowed. Retired customers are compared as well and
    // keep their document taken.
    const std::string document = row::text(customer, "document");
    if (document.empty())
        return false;
    for (const Json* c : store.rows("customers", organizationId))
        if (row::id(*c) != exceptId && row::text(*c, "document") == document &&
            row::text(*c, "document_type") == row::text(customer, "document_type"))
            return true;
    return false;
}

Reply duplicate() {
    return fieldFailure(422, "document", "Ya hay un cliente con ese documento.");
}

// The company's active customers found by the query, the walk-in one first, then by name.
Reply customersPage(const Store& store, const Caller& caller, const QUrlQuery& query) {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    const QString needle = folded(queryItem(query, "search"));
    std::vector<std::pair<QString, const Json*>> found;
    for (const Json* c : store.rows("customers", caller.organizationId()))
        if (row::value(*c, "retired") != true &&
            (needle.isEmpty() || matches(needle, {row::text(*c, "name"), row::text(*c, "document"),
                                                  row::text(*c, "phone")})))
            found.emplace_back(folded(QString::fromStdString(row::text(*c, "name"))), c);
    // Equal names are ordered by id, which keeps the pages steady between requests.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        const bool walkInA = row::value(*a.second, "is_walk_in") == true;
        const bool walkInB = row::value(*b.second, "is_walk_in") == true;
        if (walkInA != walkInB)
            return walkInA;
        return std::pair(a.first, row::id(*a.second)) < std::pair(b.first, row::id(*b.second));
    });
    const long long page = positiveOr(queryItem(query, "page"), 1, 1'000'000);
    const long long limit = positiveOr(queryItem(query, "limit"), 20, 100);
    const long long total = static_cast<long long>(found.size());
    Json data = Json::array();
    // Page 3 with a limit of 20 starts at index 40; if only 35 were found, the loop doesn't run
    // and the data is empty, while pageCount says 2.
    for (long long i = (page - 1) * limit; i < std::min(total, page * limit); ++i)
        data.push_back(customerJson(*found[std::size_t(i)].second));
    return Reply::json(200, {{"data", data},
                             {"total", total},
                             {"page", page},
                             {"pageCount", std::max(1LL, (total + limit - 1) / limit)}});
}

// A path id that isn't a number, a caller without a company and a customer of another company all
// give null, which the handlers answer with the same 404.
const Json* customerOf(const Store& store, const Request& request, const Caller& caller) {
    bool ok = false;
    const long long id = request.pathArgument.toLongLong(&ok);
    return ok && caller.organization ? store.find("customers", id, caller.organizationId())
                                     : nullptr;
}

} // namespace

void addCustomerRoutes(SampleServer& server, Store& store) {
    server.add("POST", "/customers", [&store](const Request& request, const Caller& caller) {
        if (!caller.organization)
            return failure(403, "No perteneces a ninguna empresa.");
        auto read = readBody(request, true);
        if (auto* refused = std::get_if<Reply>(&read))
            return *refused;
        Json customer = {{"organization_id", caller.organizationId()}};
        customer["name"] = std::get<Json>(read)["name"];
        // Writes every text key, null when it wasn't sent, so that a new row has the full set of
        // fields.
        for (const char* key : textKeys)
            customer[key] = std::get<Json>(read).value(key, Json());
        customer["is_walk_in"] = false;
        if (documentTaken(store, caller.organizationId(), customer, 0))
            return duplicate();
        return Reply::json(201, customerJson(store.insert("customers", std::move(customer))));
    });

    server.add("GET", "/customers", [&store](const Request& request, const Caller& caller) {
        return customersPage(store, caller, request.query);
    });

    // A retired customer still answers: its sales and debts name it.
    server.add("GET", "/customers/{id}", [&store](const Request& request, const Caller& caller) {
        const Json* found = customerOf(store, request, caller);
        return found ? Reply::json(200, customerJson(*found))
                     : failure(404, "Ese cliente no existe.");
    });

    server.add("DELETE", "/customers/{id}", [&store](const Request& request, const Caller& caller) {
        // A caller without a company passes this test and gets the 404 below, because customerOf
        // finds nothing for it.
        if (caller.organization && !caller.reachesAdmin())
            return failure(403, "Solo un administrador puede dar de baja a un cliente.");
        const Json* found = customerOf(store, request, caller);
        if (!found)
            return failure(404, "Ese cliente no existe.");
        if (row::value(*found, "is_walk_in") == true)
            return failure(409, "El cliente de mostrador no se puede dar de baja.");
        // Kept, not removed, so that its sales and what it owes still name it.
        store.change("customers", row::id(*found), {{"retired", true}});
        return Reply::noContent();
    });

    server.add("PATCH", "/customers/{id}", [&store](const Request& request, const Caller& caller) {
        const Json* found = customerOf(store, request, caller);
        if (!found)
            return failure(404, "Ese cliente no existe.");
        const long long id = row::id(*found);
        auto read = readBody(request, false);
        if (auto* refused = std::get_if<Reply>(&read))
            return *refused;
        // The document check needs the customer as it will be. If only the number is sent, its
        // type comes from the stored row.
        Json merged = *found;
        for (const auto& [key, value] : std::get<Json>(read).items())
            merged[key] = value;
        if (documentTaken(store, caller.organizationId(), merged, id))
            return duplicate();
        // Only the values that were sent are written, not the merged copy, and the row is read
        // again for the answer.
        store.change("customers", id, std::get<Json>(read));
        return Reply::json(200, customerJson(*store.find("customers", id)));
    });
}
