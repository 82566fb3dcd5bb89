/*
 * Reads a charge from the server's answer and supplies the Spanish labels for its codes. The
 * status is kept as the text that arrived, and isPending() and isPaid() compare it with fixed
 * codes, so nothing here moves a charge from one state to another. The label tables use the same
 * codes as keys.
 */
#include "models/qr_charge.h"

#include "core/json/field_readers.h"
#include "core/json/json.h"

QrCharge QrCharge::fromJson(const json::Value& value) {
    QrCharge charge;
    charge._id = fields::integer(value, "id", 0);
    // Passing the member as its own fallback keeps the default from its declaration in the header;
    // the other fields written this way do the same.
    charge._transactionId = fields::text(value, "transaction_id", charge._transactionId);
    charge._environment = fields::text(value, "environment", charge._environment);
    charge._amount = fields::text(value, "amount", charge._amount);
    // A charge without a status therefore reads as "PENDING", and isPending() is true for it.
    charge._status = fields::text(value, "status", charge._status);
    charge._expiresAt = fields::text(value, "expires_at");
    charge._paidAt = fields::text(value, "paid_at");
    charge._payerName = fields::text(value, "payer_name");
    charge._payerAccount = fields::text(value, "payer_account");
    charge._settledVia = fields::text(value, "settled_via");
    charge._reviewReason = fields::text(value, "review_reason");
    charge._reviewNote = fields::text(value, "review_note");
    charge._reviewedBy = fields::text(value, "reviewed_by");
    charge._lastError = fields::text(value, "last_error");
    charge._created = fields::text(value, "created");
    charge._createdBy = fields::text(value, "created_by", charge._createdBy);
    charge._branchName = fields::text(json::at(value, "branch"), "name", charge._branchName);
    // Without a sale both fields stay empty, so a missing sale cannot be mistaken for one with id
    // 0.
    const json::Value& sale = json::at(value, "sale");
    charge._saleId = fields::integer(sale, "id");
    charge._saleCode = fields::text(sale, "code");
    charge._needsReview = json::boolOrFalse(json::at(value, "needs_review"));
    charge._qrImage = fields::text(value, "qr_image");
    return charge;
}

bool QrCharge::isPending() const {
    return _status == QStringLiteral("PENDING");
}

// Exact match; cancelled, expired and failed charges are neither paid nor pending.
bool QrCharge::isPaid() const {
    return _status == QStringLiteral("PAID");
}

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// other two tables work alike.
const labels::CodeTable& QrCharge::statusLabels() {
    static const labels::CodeTable table{
        {QStringLiteral("PENDING"), QStringLiteral("Esperando pago")},
        {QStringLiteral("PAID"), QStringLiteral("Pagado")},
        {QStringLiteral("CANCELLED"), QStringLiteral("Anulado")},
        {QStringLiteral("EXPIRED"), QStringLiteral("Vencido")},
        {QStringLiteral("FAILED"), QStringLiteral("Falló")},
    };
    return table;
}

const labels::CodeTable& QrCharge::environmentLabels() {
    static const labels::CodeTable table{
        {QStringLiteral("TEST"), QStringLiteral("Prueba")},
        {QStringLiteral("PRODUCTION"), QStringLiteral("Producción")},
    };
    return table;
}

// These codes belong to settledVia(), which is optional, so check that it has a value before
// looking up its label.
const labels::CodeTable& QrCharge::settledViaLabels() {
    static const labels::CodeTable table{
        {QStringLiteral("CONSULTA"), QStringLiteral("Consulta de la caja")},
        {QStringLiteral("AVISO"), QStringLiteral("Aviso del banco")},
        {QStringLiteral("CONCILIACION"), QStringLiteral("Conciliación")},
        {QStringLiteral("ANULACION"), QStringLiteral("Al intentar anular")},
        {QStringLiteral("SINCRONIZACION"), QStringLiteral("Sincronización manual")},
    };
    return table;
}
