#pragma once

#include "services/offline/pending_sale.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <string_view>

// The text of the sales queue file: a JSON list of entries, one per sale (PendingSale::toJson).
//
// It is read by a scanner of its own rather than into a JSON tree: the scanner checks the
// whole text as strictly as the JSON parser does (the same grammar, UTF-8 and nesting bound) but
// takes out only the entries' own fields and keeps each payload as its text. A file of 10,000
// sales is then read in a fraction of the time and memory the tree took.
namespace queue_file {

struct Read {
    std::optional<QList<PendingSale>> sales; // in the file's order; none when unreadable
    QString error;
};

// The entries of `text`. Text that is not JSON, nests deeper than `maxDepth` (counting the list),
// is not a list, or has an entry of a wrong type is unreadable.
Read read(std::string_view text, int maxDepth = 512);

// The file's text for `sales`, compact.
QByteArray text(const QList<PendingSale>& sales);

// True when `text` is exactly what text(sales) gives; builds nothing.
bool holds(std::string_view text, const QList<PendingSale>& sales);

} // namespace queue_file
