#include "features/pos/qr_dialogs.h"

#include "widgets/layers/notify.h"

namespace pos_screen {

namespace {

void notYet() {
    Notify::info(QStringLiteral("El cobro con QR todavía no está disponible"),
                 QStringLiteral("Elegí otro método de pago; el ticket queda como está."));
}

QCoro::Task<std::optional<QrSale>> chargeNotYet(QWidget*, QString, json::Value) {
    notYet();
    co_return std::nullopt;
}

QCoro::Task<bool> offlineNotYet(QWidget*, QString, money::Decimal) {
    notYet();
    co_return false;
}

} // namespace

QrDialogs& qrDialogs() {
    static QrDialogs dialogs{chargeNotYet, offlineNotYet};
    return dialogs;
}

} // namespace pos_screen
