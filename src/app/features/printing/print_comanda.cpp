/*
 * Turns a cart or a stored sale into a Comanda and sends a Comanda to the chosen printer. The two
 * builders fill the same fields and share the helper that writes the detail lines under an item.
 * printComanda reads the settings from the container on each call, renders the ticket to bytes for
 * the paper in use and awaits the sending. A failure is kept as an exception pointer, put into
 * words by failureText and shown with a button that runs printComanda again.
 */
#include "features/printing/print_comanda.h"

#include "core/app_clock.h"
#include "core/dates.h"
#include "core/money.h"
#include "features/printing/printer_sheet.h"
#include "models/sale.h"
#include "platform/async/detach.h"
#include "services/pos/cart_state.h"
#include "services/printing/printer_settings.h"
#include "services/printing/printers.h"
#include "widgets/layers/notify.h"

#include <QPointer>
#include <QWidget>

#include <exception>

namespace {

QString itemName(const QString& product, const std::optional<QString>& variant) {
    if (!variant)
        return product;
    return product + QStringLiteral(" — ") + *variant;
}

// Gives at most two lines, modifiers before components. An empty list adds no line; the modifiers
// "doble" and "sin azúcar" become "+ doble, sin azúcar".
QStringList itemDetails(const QStringList& modifiers, const QStringList& components) {
    QStringList details;
    if (!modifiers.isEmpty())
        details.append(QStringLiteral("+ ") + modifiers.join(QStringLiteral(", ")));
    if (!components.isEmpty())
        details.append(QStringLiteral("Trae: ") + components.join(QStringLiteral(", ")));
    return details;
}

QStringList componentTexts(const std::vector<ComboComponent>& components) {
    QStringList texts;
    texts.reserve(qsizetype(components.size()));
    for (const ComboComponent& component : components)
        texts.append(money::formatQuantity(component.quantity()) + QStringLiteral(" × ") +
                     component.name());
    return texts;
}

// A worker's sale names the worker; the walk-in customer is left off the ticket.
std::optional<QString> cartCustomer(const CartState& cart) {
    // Payroll is tested first, so the worker's name wins over whatever customer the cart holds.
    if (cart.onPayroll())
        return cart.workerName();
    if (cart.customerIsWalkIn())
        return std::nullopt;
    return cart.customerName();
}

} // namespace

namespace print_comanda {

Comanda comandaFromCart(const CartState& cart, const std::optional<QString>& attendant,
                        const QString& header, const std::optional<QString>& code) {
    Comanda comanda;
    comanda.header = header;
    comanda.date = dates::formatDateTime(app_clock::now());
    comanda.items.reserve(cart.lines().size());
    for (const CartLine& line : cart.lines()) {
        const Product& product = line.product();
        const QString modifiers = line.modifiersSummary();
        // Only a product of kind COMBO lists what it brings; for another kind the empty list
        // leaves out the "Trae: " line.
        const QStringList components = product.kind() == QStringLiteral("COMBO")
                                           ? componentTexts(product.comboComponents())
                                           : QStringList();
        // The cart gives its modifiers as one text, passed on as a list of one. An empty text has
        // to become an empty list, or the ticket would get a line with a bare "+ ".
        comanda.items.push_back(
            {money::formatQuantity(line.quantity()), line.label(),
             itemDetails(modifiers.isEmpty() ? QStringList() : QStringList{modifiers},
                         components)});
    }
    comanda.customer = cartCustomer(cart);
    comanda.attendant = attendant;
    comanda.code = code;
    comanda.notes = cart.notes();
    return comanda;
}

Comanda comandaFromSale(const SaleDetail& detail, const QString& header) {
    const Sale& sale = detail.sale();
    Comanda comanda;
    comanda.header = header;
    comanda.date = dates::formatDateTime(sale.issuedAt());
    comanda.items.reserve(detail.items().size());
    // A stored sale has the product and variant names apart, so they are joined here, while its
    // modifiers and components are passed on as they come.
    for (const SaleItem& line : detail.items()) {
        comanda.items.push_back({money::formatQuantity(line.quantity()),
                                 itemName(line.productName(), line.variantName()),
                                 itemDetails(line.modifiers(), line.components())});
    }
    comanda.code = sale.code();
    comanda.customer = sale.customerName();
    comanda.attendant = detail.createdBy();
    comanda.notes = detail.notes();
    return comanda;
}

} // namespace print_comanda

namespace print_comanda {

// Rethrowing is how the type of the stored exception is found out. The pointer must not be null,
// which std::rethrow_exception does not allow.
QString failureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const PrinterException& printer) {
        return printer.toString();
    } catch (...) {
        // Anything else is no text for the counter.
        return QStringLiteral("Algo falló al imprimir. Vuelve a intentar.");
    }
}

// The ticket and the copies are taken by value, as the coroutine can outlast the caller's own. The
// container is only referred to and must outlive both the task and the retry button.
QCoro::Task<bool> printComanda(QWidget* context, state::Container& container, Comanda comanda,
                               std::optional<int> copies) {
    // The widget may be deleted while the printer works; the pointer is then null and no notice is
    // shown.
    QPointer<QWidget> screen(context);
    const PrinterSettings settings = container.read(printer_settings::printerSettingsProvider);
    if (!settings.isChosen()) {
        // What is chosen there prints from the next ticket on.
        QCoro::Task<void> chosen = printer_sheet::showPrinterSheet(context, container);
        co_await std::move(chosen);
        co_return false;
    }
    // A paper value of 80 gets 48 columns and anything else 32.
    const int columns = settings.paper == 80 ? 48 : 32;
    const QByteArray bytes =
        comanda::renderComanda(comanda, columns, copies.value_or(settings.copies), settings.plain);
    std::exception_ptr failure;
    try {
        QCoro::Task<void> sent = printers::sendToPrinter(settings, bytes);
        co_await std::move(sent);
    } catch (...) {
        // The exception stops here: the caller learns of it only through the false returned below.
        failure = std::current_exception();
    }
    if (!failure)
        co_return true;
    if (screen) {
        // The button is pressed after this coroutine has ended, so its handler holds a pointer to
        // the container and its own copy of the ticket. Absent copies stay absent in the retry and
        // follow the settings of that moment.
        state::Container* where = &container;
        NoticeAction retry{QStringLiteral("Reintentar"), [screen, where, comanda, copies] {
                               // The settings are read again: the printer may have changed.
                               if (screen)
                                   async::detach(printComanda(screen, *where, comanda, copies),
                                                 "printing a kitchen ticket again");
                           }};
        Notify::error(QStringLiteral("No se imprimió la comanda"), failureText(failure),
                      std::move(retry));
    }
    co_return false;
}

} // namespace print_comanda
