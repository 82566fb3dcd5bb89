#include "features/pos/qr_dialogs.h"

#include "features/pos/qr_charge_dialog.h"
#include "widgets/layers/notify.h"

namespace pos_screen {

namespace {

void notYet() {
    Notify::info(QStringLiteral("El cobro con QR todavía no está disponible"),
                 QStringLiteral("Elegí otro método de pago; el ticket queda como está."));
}

QCoro::Task<std::optional<QrSale>> chargeByBank(QWidget* context, QString currency,
                                                json::Value body) {
    QCoro::Task<std::optional<QrSale>> shown =
        qr_charge_dialog::showQrCharge(context, std::move(currency), std::move(body));
    co_return co_await std::move(shown);
}

QCoro::Task<bool> offlineNotYet(QWidget*, QString, money::Decimal) {
    notYet();
    co_return false;
}

} // namespace

QrDialogs& qrDialogs() {
    static QrDialogs dialogs{chargeByBank, offlineNotYet};
    return dialogs;
}

} // namespace pos_screen
