#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One line of a kitchen ticket.
struct ComandaItem {
    // Already formatted: "2", "1,5".
    QString quantity;
    // The product, with " — " and the variant when there is one.
    QString name;
    // Modifiers and combo contents, one printed line each.
    QStringList details;

    bool operator==(const ComandaItem&) const = default;
};

// A kitchen ticket ready to print.
struct Comanda {
    // The company's name; may be empty.
    QString header;
    // Already formatted for printing.
    QString date;
    std::vector<ComandaItem> items;
    // Absent for a sale saved offline.
    std::optional<QString> code;
    std::optional<QString> customer;
    std::optional<QString> attendant;
    std::optional<QString> notes;

    bool operator==(const Comanda&) const = default;
};

namespace comanda {

// The ticket's ESC/POS bytes at `columns` (32 for 58 mm paper, 48 for 80 mm); each copy starts with
// a full initialisation and ends with its own cut, so copies 0 or less still print one.
QByteArray renderComanda(const Comanda& comanda, int columns, int copies, bool plain);

// The page the printer sheet prints to show whether accents come out right.
QByteArray renderTestPage(const QString& companyName, int columns, bool plain);

QByteArray _renderOne(const Comanda& comanda, int columns, bool plain);

} // namespace comanda
