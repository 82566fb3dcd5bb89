#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

// The parts of a mixed payment: method code to amount text as typed. Insertion order is kept
// because it decides which part is filled in by itself; a renamed part keeps its place.
// Every change gives a new map.
class PartsMap {
public:
    struct Entry {
        QString method;
        QString amount;
        bool operator==(const Entry&) const = default;
    };

    PartsMap() = default;
    PartsMap(std::initializer_list<Entry> entries);

    const QList<Entry>& entries() const { return _entries; }
    bool isEmpty() const { return _entries.isEmpty(); }
    qsizetype size() const { return _entries.size(); }
    bool contains(const QString& method) const;
    std::optional<QString> amountOf(const QString& method) const;
    QStringList methods() const;

    // Appended when the method is missing, else replaced in place.
    PartsMap with(const QString& method, const QString& amount) const;
    PartsMap without(const QString& method) const;
    // Nothing changes when `from` is missing.
    PartsMap renamed(const QString& from, const QString& to) const;

    bool operator==(const PartsMap&) const = default;

private:
    qsizetype _indexOf(const QString& method) const;

    QList<Entry> _entries;
};
