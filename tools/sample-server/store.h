#pragma once

#include "http.h"

#include <QString>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The demo data, read once from the JSON files of the data folder. A file holds either one
// list (a table named after the file) or an object of lists (a table per key); every row is an
// object with an integer "id", and company-owned rows carry "organization_id". The server may
// change values of rows (a user's password); those changes are kept apart too, for the state
// file, and laid over the data files when it is read again.
class Store {
public:
    // Throws std::runtime_error naming the file and what is wrong with it.
    static Store load(const QString& folder);

    // The row of `table` with that id; with `organizationId` other than 0, only that company's.
    const Json* find(std::string_view table, long long id, long long organizationId = 0) const;
    // Every row of `table`, or only those of one company, in file order.
    std::vector<const Json*> rows(std::string_view table, long long organizationId = 0) const;

    const Json* userNamed(const std::string& username) const;
    // The user's memberships of companies, in file order.
    std::vector<const Json*> memberships(const Json& user) const;
    // The user's membership of a company, or null.
    const Json* membership(const Json& user, long long organizationId) const;
    // The membership marked "is_default", else the first; null without any.
    const Json* defaultMembership(const Json& user) const;

    // Appends a row made at start-up (the made-up catalog). The table's rows may move, so only
    // before anything holds pointers to them.
    void add(std::string_view table, Json row);

    // Adds a row made while serving (a new customer) under the table's next free id and keeps
    // it whole for the state file; the row as stored. Other rows of that table may move, so
    // nothing may hold pointers into it across requests.
    const Json& insert(std::string_view table, Json row);
    // Sets values of one row in place; false without that row. Pointers to rows stay valid,
    // but a new key may move the row's values (its memberships, for one). Without `notify` the
    // caller says the change itself, so that several changes are saved once.
    bool change(std::string_view table, long long id, const Json& values, bool notify = true);
    // Called after every change.
    void setOnChange(std::function<void()> onChange) { _onChange = std::move(onChange); }
    // The changes so far: {"<table>": {"<id>": {"<key>": value}}}.
    const Json& changes() const { return _changes; }
    // Lays changes() of an earlier run over the rows, skipping rows that are gone; throws
    // std::runtime_error, changing nothing, when they are not in that shape.
    void restoreChanges(const Json& changes);

private:
    Json* findRow(std::string_view table, long long id);
    // Where the first row of each id sits in its table, made on the first look-up after the table
    // grew: the history prices thousands of lines among thousands of products.
    const std::unordered_map<long long, std::size_t>& indexOf(const std::string& table,
                                                              const Json& rows) const;

    std::map<std::string, Json, std::less<>> _tables;
    mutable std::map<std::string, std::unordered_map<long long, std::size_t>, std::less<>> _index;
    Json _changes = Json::object();
    std::function<void()> _onChange;
};

// Readers for rows the store vouched for at load time.
namespace row {
long long id(const Json& row);
long long integer(const Json& row, std::string_view key, long long fallback = 0);
std::string text(const Json& row, std::string_view key, const std::string& fallback = {});
// The value under key, or null.
Json value(const Json& row, std::string_view key);
// {"id", "name"} of a row, or null for none.
Json named(const Json* row);
} // namespace row
