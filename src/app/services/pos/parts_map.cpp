/*
 * Finds entries by a linear scan and makes each changed map by copying the whole one and editing
 * the copy, so the map a method is called on stays as it was. Lookups and edits go through
 * _indexOf, where -1 means the method is missing.
 */
#include "services/pos/parts_map.h"

PartsMap::PartsMap(std::initializer_list<Entry> entries) {
    // Going through with() merges repeated methods: {A, 1}, {B, 2}, {A, 3} gives A 3, B 2, the
    // last amount in the first place.
    for (const Entry& entry : entries)
        *this = with(entry.method, entry.amount);
}

bool PartsMap::contains(const QString& method) const {
    return _indexOf(method) >= 0;
}

std::optional<QString> PartsMap::amountOf(const QString& method) const {
    const qsizetype at = _indexOf(method);
    if (at < 0)
        return std::nullopt;
    return _entries[at].amount;
}

QStringList PartsMap::methods() const {
    QStringList list;
    list.reserve(_entries.size());
    for (const Entry& entry : _entries)
        list << entry.method;
    return list;
}

PartsMap PartsMap::with(const QString& method, const QString& amount) const {
    PartsMap result = *this;
    const qsizetype at = _indexOf(method);
    if (at < 0)
        result._entries.append(Entry{method, amount});
    else
        result._entries[at].amount = amount;
    return result;
}

PartsMap PartsMap::without(const QString& method) const {
    PartsMap result = *this;
    const qsizetype at = _indexOf(method);
    if (at >= 0)
        result._entries.removeAt(at);
    return result;
}

PartsMap PartsMap::renamed(const QString& from, const QString& to) const {
    PartsMap result = *this;
    const qsizetype at = _indexOf(from);
    if (at >= 0)
        result._entries[at].method = to;
    return result;
}

qsizetype PartsMap::_indexOf(const QString& method) const {
    for (qsizetype i = 0; i < _entries.size(); ++i) {
        if (_entries[i].method == method)
            return i;
    }
    return -1;
}
