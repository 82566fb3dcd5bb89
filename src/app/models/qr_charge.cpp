#include "models/qr_charge.h"

#include "models/json.h"

#include <string_view>

namespace {

std::optional<QString> _text(const json::Value& value, std::string_view key) {
    return json::asString(json::at(value, key));
}

QString _text(const json::Value& value, std::string_view key, const QString& fallback) {
    return _text(value, key).value_or(fallback);
}

} // namespace

QrCharge QrCharge::fromJson(const json::Value& value) {
    QrCharge charge;
    charge._id = json::asInt(json::at(value, "id")).value_or(0);
    charge._transactionId = _text(value, "transaction_id", charge._transactionId);
    charge._environment = _text(value, "environment", charge._environment);
    charge._amount = _text(value, "amount", charge._amount);
    charge._status = _text(value, "status", charge._status);
    charge._expiresAt = _text(value, "expires_at");
    charge._paidAt = _text(value, "paid_at");
    charge._payerName = _text(value, "payer_name");
    charge._payerAccount = _text(value, "payer_account");
    charge._settledVia = _text(value, "settled_via");
    charge._reviewReason = _text(value, "review_reason");
    charge._reviewNote = _text(value, "review_note");
    charge._reviewedBy = _text(value, "reviewed_by");
    charge._lastError = _text(value, "last_error");
    charge._created = _text(value, "created");
    charge._createdBy = _text(value, "created_by", charge._createdBy);
    charge._branchName = _text(json::at(value, "branch"), "name", charge._branchName);
    const json::Value& sale = json::at(value, "sale");
    charge._saleId = json::asInt(json::at(sale, "id"));
    charge._saleCode = _text(sale, "code");
    charge._needsReview = json::boolOrFalse(json::at(value, "needs_review"));
    charge._qrImage = _text(value, "qr_image");
    return charge;
}

bool QrCharge::isPending() const {
    return _status == QStringLiteral("PENDING");
}

bool QrCharge::isPaid() const {
    return _status == QStringLiteral("PAID");
}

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
