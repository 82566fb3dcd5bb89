#pragma once

#include <QString>

#include <optional>
#include <vector>

// Spanish labels for the server's codes.
namespace labels {

struct CodeLabel {
    QString code;
    QString label;
};

// Kept in display order: selectors list the entries as they stand.
using CodeTable = std::vector<CodeLabel>;

const CodeTable& paymentMethodLabels();
// The operator's own roles ("SUPER_ADMIN", "SUPPORT", "ORG_USER").
const CodeTable& platformRoleLabels();

// "—" for no code; an unknown code is shown as it came, so a new server code still reads.
QString labelOf(const CodeTable& table, const std::optional<QString>& code);

// How a sale was collected: a credit term outranks the method it was booked with.
QString collectionLabel(const std::optional<QString>& paymentMethod,
                        const std::optional<QString>& paymentTerm);

} // namespace labels
