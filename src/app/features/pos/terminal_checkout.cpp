// The sale terminal's checkout: from the charge button to the sale-done sheet.
#include "core/app_clock.h"
#include "features/pos/cart_panel.h"
#include "features/pos/checkout_rules.h"
#include "features/pos/qr_dialogs.h"
#include "features/pos/terminal.h"
#include "features/pos/terminal_toolbar.h"
#include "features/printing/print_comanda.h"
#include "models/sale.h"
#include "platform/async/detach.h"
#include "platform/connectivity.h"
#include "services/api/api_client.h"
#include "services/api/guard.h"
#include "services/offline/sales_queue.h"
#include "services/pos/cart.h"
#include "services/printing/printer_settings.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/notify.h"

#include <QLineEdit>
#include <QPointer>

namespace pos_screen::detail {

namespace {

void refuse(const Refusal& refusal) {
    Notify::error(refusal.title, refusal.description);
}

// Both arguments are taken by value, so the coroutine's frame owns them while the request is in
// flight, whatever becomes of the lambda that started it.
QCoro::Task<json::Value> postSale(std::shared_ptr<ApiClient> api, json::Value body) {
    co_return co_await api->post(QStringLiteral("/sales"), std::move(body));
}

} // namespace

// The terminal can be destroyed while the checkout waits, so its members are touched only after
// self is checked.
QCoro::Task<void> Terminal::_charge() {
    QPointer<Terminal> self(this);
    QCoro::Task<bool> checkout = _checkout();
    const bool sold = co_await std::move(checkout);
    if (!self || !sold)
        co_return;
    // Only the narrow layout opens its cart in a sheet; that sheet is finished before the receipt
    // is shown.
    if (_sheetPanel)
        layers::Layer::finishFrom(_sheetPanel, false);
    QCoro::Task<void> receipt = _showReceipt();
    co_await std::move(receipt);
}

// Refusals come first, then one of three ends: a QR charge that returns early, a sale posted to
// the server, or, when the post comes back offline, a sale written to the queue. Each success
// empties the cart and leaves a receipt; a false result never empties it.
QCoro::Task<bool> Terminal::_checkout() {
    QPointer<Terminal> self(this);
    // Edits made while a dialog is open do not enter this sale.
    const CartState cart = _container.read(cart::cartProvider);
    const bool online = _container.read(connectivity::onlineProvider);
    const QString currency = _view.currency;

    if (const std::optional<Refusal> refusal = cartRefusal(cart)) {
        refuse(*refusal);
        co_return false;
    }
    if (const std::optional<Refusal> refusal = partsRefusal(cart, currency)) {
        refuse(*refusal);
        co_return false;
    }
    const SalePlace place{_branchId, _warehouseId, _registerId};
    json::Value body = baseBody(cart, place, _setup);

    // A QR charge never reaches the cash check or the post below. The dialog gets its own body and
    // answers with the code and id of the sale, or with nothing, which ends the checkout with the
    // cart kept.
    if (chargesByQr(cart, _setup, online)) {
        QCoro::Task<std::optional<QrSale>> charging =
            qrDialogs().charge(this, currency, qrBody(body, cart));
        const std::optional<QrSale> charged = co_await std::move(charging);
        if (!self || !charged)
            co_return false;
        SaleReceipt receipt = qrReceipt(cart, charged->code, charged->id);
        receipt.comanda = _comanda(cart, charged->code);
        _saleDone(std::move(receipt));
        co_return true;
    }
    // The offline QR needs only a confirmation here; once confirmed it goes on through the cash
    // check and the post like the other methods. A cart that is not charged skips the dialog.
    if (cart.paymentMethod() == u"QR_OFFLINE" && !cart.notCharged()) {
        QCoro::Task<bool> confirming = qrDialogs().confirmOffline(this, currency, cart.total());
        const bool confirmed = co_await std::move(confirming);
        if (!self || !confirmed)
            co_return false;
    }
    if (const std::optional<Refusal> refusal = cashRefusal(cart, currency)) {
        refuse(*refusal);
        co_return false;
    }

    // Made at the first attempt and kept by every retry of the same cart.
    CartController& controller = _container.notifier(cart::cartProvider);
    const QString key = controller.keyForCheckout();
    // The key goes into the body and again into the PendingSale below, so a post that failed
    // offline and its queued copy carry the same one.
    body = salesBody(std::move(body), cart, key);
    _setBusy(true);
    state::Container& container = _container;
    // The body is copied into the lambda, not moved, because the offline branch stores the same
    // body in the queue.
    QCoro::Task<Result<json::Value>> posting = result::guard(
        [api = container.read(session::apiClientProvider), body] { return postSale(api, body); });
    const Result<json::Value> posted = co_await std::move(posting);
    if (!self)
        co_return false;
    // Held through the queue's write, so a second press cannot start the sale again meanwhile.
    if (!posted.offline)
        _setBusy(false);

    if (posted.ok) {
        // An answer that is not a JSON object is read as an empty one, so the sale still counts as
        // done and the parser is always given an object.
        const json::Value answer =
            posted.data->is_object() ? *posted.data : json::Value(json::Value::object());
        const Sale sale = SaleDetail::fromJson(answer).sale();
        SaleReceipt receipt =
            registeredReceipt(cart, money::toDecimal(sale.total()), sale.code(), sale.id());
        receipt.comanda = _comanda(cart, sale.code());
        _saleDone(std::move(receipt));
        co_return true;
    }
    // Any other failure ends here with the cart kept; only an offline one goes on to the queue.
    if (!posted.offline) {
        Notify::error(QStringLiteral("No se pudo cobrar"), posted.error);
        co_return false;
    }

    const std::optional<TenantContext> tenant =
        container.read(session::tenantContextProvider).value();
    // The time is written in UTC with milliseconds, so it does not depend on the device's time
    // zone. Without a tenant the sale is kept with no organization.
    PendingSale pending(key, tenant ? tenant->organizationId() : std::nullopt, body,
                        money::toText(cart.total()),
                        app_clock::now().toUTC().toString(Qt::ISODateWithMs));
    SalesQueue& queue = container.notifier(sales_queue::salesQueueProvider);
    // The handler only notes the failure, so the busy state is lifted in one place whether or not
    // the write worked.
    std::optional<QString> notStored;
    try {
        QCoro::Task<void> adding = queue.add(std::move(pending));
        co_await std::move(adding);
    } catch (const std::exception& error) {
        notStored = QString::fromUtf8(error.what());
    }
    if (self)
        _setBusy(false);
    // Tested before self, so a failed write is reported even when the terminal has gone meanwhile.
    if (notStored) {
        // Nothing was kept: the cart holds the sale and its key for another try.
        Notify::error(QStringLiteral("No se pudo guardar la venta"), *notStored);
        co_return false;
    }
    if (!self)
        co_return false;
    // The same steps as _saleDone, but the catalog is not reloaded, since the server has not
    // confirmed this sale. The receipt is built from the local copy of the cart, which emptying
    // does not touch.
    _emptyCart();
    SaleReceipt receipt = queuedReceipt(cart);
    receipt.comanda = _comanda(cart);
    _pendingReceipt = receipt;
    _autoPrint(receipt.comanda);
    co_return true;
}

// With a walk-in customer in the setup the next sale starts on that customer; otherwise the cart
// is cleared with no customer given.
void Terminal::_emptyCart() {
    const std::optional<CustomerOption> walkIn = _setup.walkIn();
    CartController& controller = _container.notifier(cart::cartProvider);
    if (walkIn)
        controller.clear(walkIn->id(), walkIn->name());
    else
        controller.clear();
}

void Terminal::_saleDone(SaleReceipt receipt) {
    _emptyCart();
    // The stock shown is the server's again.
    _container.invalidate(pos_data::posCatalogProvider(_warehouseId));
    // Copied, not moved: the print below still reads the comanda.
    _pendingReceipt = receipt;
    _autoPrint(receipt.comanda);
}

// Needs both a chosen printer and automatic printing turned on. The job is detached, so the
// sale-done sheet does not wait for the printer.
void Terminal::_autoPrint(const Comanda& comanda) {
    const PrinterSettings settings = _container.read(printer_settings::printerSettingsProvider);
    if (!settings.isChosen() || !settings.autoPrint)
        return;
    // Reports its own failures; the sale is done whatever the printer does.
    async::detach(print_comanda::printComanda(this, _container, comanda, settings.copies),
                  "printing the kitchen ticket");
}

// A profile or company that is not available does not stop the ticket: the attendant is left out,
// or the company name is empty. A queued sale passes no code.
Comanda Terminal::_comanda(const CartState& cart, const std::optional<QString>& code) {
    const std::optional<MyProfile> profile =
        _container.read(session::profileProvider).valueOr(std::nullopt);
    const std::optional<Company> company =
        _container.read(session::currentCompanyProvider).valueOr(std::nullopt);
    const std::optional<QString> attendant =
        profile ? std::optional<QString>(profile->displayName()) : std::nullopt;
    return print_comanda::comandaFromCart(cart, attendant, company ? company->name() : QString(),
                                          code);
}

QCoro::Task<void> Terminal::_showReceipt() {
    QPointer<Terminal> self(this);
    // Taking the receipt out of the member means it is shown once; a second call finds nothing and
    // returns.
    const std::optional<SaleReceipt> receipt = std::exchange(_pendingReceipt, std::nullopt);
    if (!receipt)
        co_return;
    state::Container* container = &_container;
    const Comanda comanda = receipt->comanda;
    // This can run long after it is made, so it checks self first and carries its own copy of the
    // comanda.
    const sale_done_sheet::PrintAction print = [self, container, comanda]() -> QCoro::Task<void> {
        if (!self)
            co_return;
        QCoro::Task<bool> printing = print_comanda::printComanda(self, *container, comanda);
        co_await std::move(printing);
    };
    QCoro::Task<void> shown = sale_done_sheet::showSaleDone(this, *receipt, _view.currency, print);
    co_await std::move(shown);
    // Puts the keyboard back in the search box for the next sale.
    if (self)
        _toolbar->search()->box()->setFocus(Qt::OtherFocusReason);
}

// Either panel may be absent: the wide layout has _cartPanel and the narrow one opens _sheetPanel,
// so the state goes to whichever exists.
void Terminal::_setBusy(bool busy) {
    _busy = busy;
    if (_cartPanel)
        _cartPanel->setBusy(busy);
    if (_sheetPanel)
        _sheetPanel->setBusy(busy);
}

} // namespace pos_screen::detail
