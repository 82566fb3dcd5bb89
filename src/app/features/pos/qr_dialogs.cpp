#include "features/pos/qr_dialogs.h"

#include "features/pos/offline_qr_dialog.h"
#include "features/pos/qr_charge_dialog.h"

namespace pos_screen {

namespace {

QCoro::Task<std::optional<QrSale>> chargeByBank(QWidget* context, QString currency,
                                                json::Value body) {
    QCoro::Task<std::optional<QrSale>> shown =
        qr_charge_dialog::showQrCharge(context, std::move(currency), std::move(body));
    co_return co_await std::move(shown);
}

QCoro::Task<bool> confirmByPicture(QWidget* context, QString currency, money::Decimal total) {
    QCoro::Task<bool> shown =
        offline_qr_dialog::showOfflineQr(context, std::move(currency), std::move(total));
    co_return co_await std::move(shown);
}

} // namespace

QrDialogs& qrDialogs() {
    static QrDialogs dialogs{chargeByBank, confirmByPicture};
    return dialogs;
}

} // namespace pos_screen
