/*
 * Hands out one shared pair of dialog functions, built on the first qrDialogs() call; the
 * reference returned is writable, so assigning to it changes the dialogs for later callers.
 */
#include "features/pos/qr_dialogs.h"

#include "features/pos/offline_qr_dialog.h"
#include "features/pos/qr_charge_dialog.h"

namespace pos_screen {

QrDialogs& qrDialogs() {
    static QrDialogs dialogs{
        [](QWidget* context, QString currency, json::Value body) {
            return qr_charge_dialog::showQrCharge(context, std::move(currency), std::move(body));
        },
        [](QWidget* context, QString currency, money::Decimal total) {
            return offline_qr_dialog::showOfflineQr(context, std::move(currency), std::move(total));
        }};
    return dialogs;
}

} // namespace pos_screen
