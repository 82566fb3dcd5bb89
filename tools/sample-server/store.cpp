/*
 * Holds the sample data as JSON tables in memory, loaded from a folder, and keeps apart what has
 * changed since. Look-ups by id go through an index per table that is built on first use and
 * dropped when a row is added. insert and change edit the table and record the same values in
 * _changes, then call the change hook; restoreChanges replays such a record over freshly loaded
 * tables. Rows are handed out as pointers into the tables, so they hold only until that table
 * grows.
 */
#include "store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace {

const char* const requiredTables[] = {"organizations",   "users",     "branches",   "warehouses",
                                      "cash_registers",  "customers", "categories", "units",
                                      "modifier_groups", "products"};

// Rejects ids such as "1" or 1.5; the index and the look-ups by id count on integers. The where
// text names the source in the error.
void checkRows(const Json& rows, const std::string& where) {
    if (!rows.is_array())
        throw std::runtime_error(where + ": a list was expected");
    for (const auto& r : rows)
        if (!r.is_object() || !r.contains("id") || !r["id"].is_number_integer())
            throw std::runtime_error(where + ": every row needs an integer \"id\"");
}

} // namespace

Store Store::load(const QString& folder) {
    Store store;
    const QDir dir(folder);
    // Sorted by name, so the result does not depend on the file system; when two files define the
    // same table, the later name replaces the earlier rows.
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        const std::string where = file.fileName().toStdString();
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(where + ": cannot be read");
        const QByteArray text = file.readAll();
        Json content =
            Json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
        if (content.is_discarded())
            throw std::runtime_error(where + ": not valid JSON");
        // An array is one table named after the file, so "units.json" fills "units". An object
        // holds several tables, each under its key.
        if (content.is_array()) {
            checkRows(content, where);
            store._tables[QFileInfo(name).completeBaseName().toStdString()] = std::move(content);
        } else if (content.is_object()) {
            for (auto& [table, rows] : content.items()) {
                checkRows(rows, where + " \"" + table + "\"");
                store._tables[table] = std::move(rows);
            }
        } else {
            throw std::runtime_error(where + ": a list or an object of lists was expected");
        }
    }
    // A required table may be an empty list, but it has to be there.
    for (const char* table : requiredTables)
        if (!store._tables.count(table))
            throw std::runtime_error(folder.toStdString() + ": no \"" + table + "\" table");
    return store;
}

// Maps ids to positions in the row array. Positions stay right while rows change in place, since
// change leaves ids alone; adding a row drops the index. The reference returned is valid until
// then.
const std::unordered_map<long long, std::size_t>& Store::indexOf(const std::string& table,
                                                                 const Json& rows) const {
    const auto found = _index.find(table);
    if (found != _index.end())
        return found->second;
    std::unordered_map<long long, std::size_t>& index = _index[table];
    for (std::size_t i = 0; i < rows.size(); ++i)
        index.emplace(row::id(rows[i]), i);
    return index;
}

Json* Store::findRow(std::string_view table, long long id) {
    const auto found = _tables.find(table);
    if (found == _tables.end())
        return nullptr;
    const auto& index = indexOf(found->first, found->second);
    const auto at = index.find(id);
    return at != index.end() ? &found->second[at->second] : nullptr;
}

void Store::add(std::string_view table, Json row) {
    const auto found = _tables.find(table);
    Json& rows = found != _tables.end() ? found->second : _tables[std::string(table)];
    // The old index does not know the new row, so it is dropped and the next look-up builds it
    // again.
    if (const auto index = _index.find(table); index != _index.end())
        _index.erase(index);
    // A table created just above starts as JSON null and must become an array.
    if (!rows.is_array())
        rows = Json::array();
    rows.push_back(std::move(row));
}

const Json& Store::insert(std::string_view table, Json row) {
    long long next = 1;
    // One above the highest id in the whole table, across companies: 3 and 7 give 8, and an empty
    // table gives 1. An "id" sent in the row is overwritten.
    for (const Json* r : rows(table))
        next = std::max(next, row::id(*r) + 1);
    row["id"] = next;
    // Recorded before the row is moved into the table. The copy includes "id", which tells
    // restoreChanges that the row was made here and may be created again.
    _changes[std::string(table)][std::to_string(next)] = row;
    add(table, std::move(row));
    // Called once both the table and the record hold the row, so a hook that saves the state sees
    // it.
    if (_onChange)
        _onChange();
    return *find(table, next);
}

bool Store::change(std::string_view table, long long id, const Json& values, bool notify) {
    Json* r = findRow(table, id);
    // Checked before _changes is touched, so a failed call leaves no empty entry behind.
    if (!r || !values.is_object())
        return false;
    // Holds only the fields that were changed, merged key by key: a later change to one field
    // keeps the earlier ones.
    Json& kept = _changes[std::string(table)][std::to_string(id)];
    for (const auto& [key, value] : values.items()) {
        if (key == "id")
            continue; // rows keep their ids
        (*r)[key] = value;
        kept[key] = value;
    }
    // With notify false the change is recorded but the hook is not called, so saving is left to
    // the caller or to a later change.
    if (notify && _onChange)
        _onChange();
    return true;
}

void Store::restoreChanges(const Json& changes) {
    if (!changes.is_object())
        throw std::runtime_error("store: an object of tables was expected");
    // The whole record is checked before the second loop applies it, so a bad entry throws with
    // the tables still untouched.
    for (const auto& [table, rows] : changes.items()) {
        if (!rows.is_object())
            throw std::runtime_error("store: \"" + table + "\" is not an object of rows");
        for (const auto& [id, values] : rows.items()) {
            bool ok = false;
            QString::fromStdString(id).toLongLong(&ok);
            if (!ok || !values.is_object())
                throw std::runtime_error("store: bad row \"" + id + "\" in \"" + table + "\"");
        }
    }
    for (const auto& [table, rows] : changes.items())
        for (const auto& [id, values] : rows.items()) {
            const long long rowId = QString::fromStdString(id).toLongLong();
            Json* r = findRow(table, rowId);
            // Only a row the server made keeps its "id" among its values (insert).
            if (!r && values.contains("id")) {
                add(table, {{"id", rowId}});
                r = findRow(table, rowId);
            }
            if (!r)
                continue; // the data files no longer have it
            // Reached only for rows that exist, so changes to vanished rows drop out of the
            // record. The values are recorded again, "id" included, so that the next save and
            // restore still work. The hook is not called.
            Json& kept = _changes[table][id];
            for (const auto& [key, value] : values.items()) {
                kept[key] = value;
                if (key != "id")
                    (*r)[key] = value;
            }
        }
}

const Json* Store::find(std::string_view table, long long id, long long organizationId) const {
    const auto found = _tables.find(table);
    if (found == _tables.end())
        return nullptr;
    const auto& index = indexOf(found->first, found->second);
    const auto at = index.find(id);
    if (at == index.end())
        return nullptr;
    const Json& first = found->second[at->second];
    // Zero asks for the row whatever its company; otherwise a row of another company counts as not
    // found.
    if (organizationId == 0 || row::integer(first, "organization_id") == organizationId)
        return &first;
    // Ids are one per table in the data files; this keeps the old answer if two rows share one.
    for (std::size_t i = at->second + 1; i < found->second.size(); ++i)
        if (row::id(found->second[i]) == id &&
            row::integer(found->second[i], "organization_id") == organizationId)
            return &found->second[i];
    return nullptr;
}

// Pointers to the rows in table order; zero means all companies, and an unknown table gives an
// empty list.
std::vector<const Json*> Store::rows(std::string_view table, long long organizationId) const {
    std::vector<const Json*> out;
    const auto found = _tables.find(table);
    if (found == _tables.end())
        return out;
    for (const auto& r : found->second)
        if (organizationId == 0 || row::integer(r, "organization_id") == organizationId)
            out.push_back(&r);
    return out;
}

const Json* Store::userNamed(const std::string& username) const {
    for (const Json* user : rows("users"))
        if (row::text(*user, "username") == username)
            return user;
    return nullptr;
}

// The pointers lead into the given user, so that user must outlive them. Entries that are not
// objects are passed over.
std::vector<const Json*> Store::memberships(const Json& user) const {
    std::vector<const Json*> out;
    const auto found = user.find("memberships");
    if (found != user.end() && found->is_array())
        for (const auto& m : *found)
            if (m.is_object())
                out.push_back(&m);
    return out;
}

const Json* Store::membership(const Json& user, long long organizationId) const {
    for (const Json* m : memberships(user))
        if (row::integer(*m, "organization_id") == organizationId)
            return m;
    return nullptr;
}

const Json* Store::defaultMembership(const Json& user) const {
    const auto all = memberships(user);
    // The first membership marked as default wins, else the first of the list; null only when
    // there is none.
    for (const Json* m : all)
        if (row::value(*m, "is_default") == true)
            return m;
    return all.empty() ? nullptr : all.front();
}

namespace row {

long long id(const Json& r) {
    return integer(r, "id");
}

long long integer(const Json& r, std::string_view key, long long fallback) {
    if (!r.is_object())
        return fallback;
    const auto found = r.find(key);
    // Only a JSON integer counts: "7" as text or 7.0 gives the fallback.
    return found != r.end() && found->is_number_integer() ? found->get<long long>() : fallback;
}

std::string text(const Json& r, std::string_view key, const std::string& fallback) {
    if (!r.is_object())
        return fallback;
    const auto found = r.find(key);
    return found != r.end() && found->is_string() ? found->get<std::string>() : fallback;
}

// Returns a copy, and null both for a missing key and for one whose value is null, so callers
// cannot tell the two apart.
Json value(const Json& r, std::string_view key) {
    if (!r.is_object())
        return nullptr;
    const auto found = r.find(key);
    return found != r.end() ? *found : Json();
}

Json named(const Json* r) {
    // A null pointer becomes JSON null, so an optional reference can be passed without a check.
    return r ? Json{{"id", id(*r)}, {"name", text(*r, "name")}} : Json();
}

} // namespace row
