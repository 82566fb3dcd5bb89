/*
 * Keeps the code tables and looks codes up in them front to back. A sale's payment term is tested
 * first, and the method table is consulted only when the term is not a credit one.
 */
#include "core/labels.h"

namespace labels {

const CodeTable& paymentMethodLabels() {
    // Built on first use so that other statics may read it safely.
    static const CodeTable table{
        {QStringLiteral("CASH"), QStringLiteral("Efectivo")},
        {QStringLiteral("QR"), QStringLiteral("QR")},
        {QStringLiteral("QR_OFFLINE"), QStringLiteral("QR sin conexión")},
        {QStringLiteral("CARD"), QStringLiteral("Tarjeta")},
        {QStringLiteral("BANK_TRANSFER"), QStringLiteral("Transferencia")},
        {QStringLiteral("OTHER"), QStringLiteral("Otro")},
        {QStringLiteral("MIXED"), QStringLiteral("Mixto")},
    };
    return table;
}

const CodeTable& platformRoleLabels() {
    // Lives until the program ends, so callers may hold the reference.
    static const CodeTable table{
        {QStringLiteral("SUPER_ADMIN"), QStringLiteral("Super admin")},
        {QStringLiteral("SUPPORT"), QStringLiteral("Soporte")},
        {QStringLiteral("ORG_USER"), QStringLiteral("Usuario de empresa")},
    };
    return table;
}

QString labelOf(const CodeTable& table, const std::optional<QString>& code) {
    if (!code)
        return QStringLiteral("—");
    // Codes are compared exactly, case included, and the first match wins.
    for (const CodeLabel& entry : table) {
        if (entry.code == *code)
            return entry.label;
    }
    return *code;
}

QString collectionLabel(const std::optional<QString>& paymentMethod,
                        const std::optional<QString>& paymentTerm) {
    // An absent term equals no text, so it fails both tests and the method decides; PAYROLL with
    // CASH gives "Crédito a trabajador".
    if (paymentTerm == QStringLiteral("PAYROLL"))
        return QStringLiteral("Crédito a trabajador");
    if (paymentTerm == QStringLiteral("CREDIT"))
        return QStringLiteral("Crédito");
    return labelOf(paymentMethodLabels(), paymentMethod);
}

} // namespace labels
