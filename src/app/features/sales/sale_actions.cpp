/*
 * Decides which actions a sale allows, shows them as a button group and runs them. offerFor
 * derives the offer from the sale and the tenant context; a change in either reaches rebuild(),
 * which replaces the buttons only when the offer differs. Correcting the payment method and
 * cancelling each ask in a dialog first, and after success invalidate the sale's detail provider
 * so that its data is fetched anew. Reprinting changes nothing in the sale.
 */
#include "features/sales/sale_actions.h"

#include "core/json/json_value.h"
#include "core/labels.h"
#include "features/printing/print_comanda.h"
#include "features/sales/cancel_dialog.h"
#include "features/sales/sale_detail_screen.h"
#include "platform/async/detach.h"
#include "platform/state/watch.h"
#include "services/session/guarded_post.h"
#include "services/session/session_data_providers.h"
#include "style/icons.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/glass/glass_button_group.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/glass/glass_group_button.h"
#include "widgets/glass/glass_more_button.h"
#include "widgets/inputs/payment_method_selector.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/notify.h"
#include "widgets/sheets/app_dialog.h"
#include "widgets/sheets/more_menu_layer.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace sale_detail_screen::detail {

// A cancelled sale gets the default offer, whatever the tenant. Otherwise reprinting is offered,
// and the other two actions depend on the conditions below.
SaleOffer offerFor(const SaleDetail& detail, const std::optional<TenantContext>& tenant) {
    const Sale& sale = detail.sale();
    if (sale.cancelled())
        return {};
    SaleOffer offer;
    // All five conditions must hold. A CASH term sale paid by CARD in an open cash session, with
    // no QR payment and no payment parts, can be corrected; the same sale with QR_OFFLINE as its
    // method, or with its session closed, can't.
    offer.correct = detail.cashSessionOpen() && sale.paymentTerm() == u"CASH" &&
                    !detail.qrPayment() && detail.paymentParts().empty() &&
                    sale.paymentMethod() != u"QR_OFFLINE";
    offer.reprint = true;
    // Without a tenant context, as before it has loaded, cancelling is not offered; the watch in
    // SaleActions works the offer out again when the context arrives.
    offer.cancel = tenant && tenant->reaches(OrgRole::supervisor);
    return offer;
}

// Leaves out the method already recorded, so a correction always changes something: "QR" gives
// CASH, CARD, BANK_TRANSFER and OTHER. A code outside the list leaves all five.
QStringList correctionChoices(const QString& current) {
    QStringList choices{QStringLiteral("CASH"), QStringLiteral("QR"), QStringLiteral("CARD"),
                        QStringLiteral("BANK_TRANSFER"), QStringLiteral("OTHER")};
    choices.removeAll(current);
    return choices;
}

namespace {

QString methodLabel(const QString& code) {
    return labels::labelOf(labels::paymentMethodLabels(), code);
}

constexpr int padding = 24;

// Choosing a method closes it at once with that method.
class CorrectionDialog : public QWidget {
public:
    explicit CorrectionDialog(const QString& current) {
        setObjectName(QStringLiteral("correctPaymentDialog"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(padding, padding + 4, padding, padding);
        column->setSpacing(0);
        column->addWidget(app_dialog::titleBlock(QStringLiteral("¿Con qué pagó de verdad?")));
        column->addSpacing(8);
        auto* text = TextBlock::styled(QStringLiteral("Se cobró como ") + methodLabel(current) +
                                           QStringLiteral(". La caja y el arqueo se acomodan "
                                                          "solos y la corrección queda anotada."),
                                       typography::paragraph, theme::ColorRole::mutedForeground);
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
        column->addSpacing(20);
        // Starts with no method selected, because the first choice already ends the dialog with
        // its code.
        auto* selector = new PaymentMethodSelector(
            correctionChoices(current), std::nullopt,
            [this](const QString& code) { layers::Layer::finishFrom(this, code); });
        selector->setObjectName(QStringLiteral("correctionMethods"));
        column->addWidget(selector);
        // The close button is placed by hand over the layout and raised, so it takes no room in
        // the column and isn't covered by the title.
        auto* close = new GlassCloseButton(32, this);
        close->move(12, 12);
        close->raise();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        return layout() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    }
};

} // namespace

// Gives an empty optional when the dialog closes without a choice. The code is taken by value, so
// it stays valid while the coroutine waits.
QCoro::Task<std::optional<QString>> askForMethod(QWidget* context, QString current) {
    const app_dialog::Builder build = [current] { return new CorrectionDialog(current); };
    QCoro::Task<std::optional<QString>> shown = app_dialog::showAppDialog<QString>(context, build);
    co_return co_await std::move(shown);
}

SaleActions::SaleActions(const SaleDetail& detail, state::Container& container, QWidget* parent)
    : QWidget(parent), _container(container), _detail(detail) {
    setObjectName(QStringLiteral("saleActions"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    state::watch(container, this, session::tenantContextProvider,
                 [this](const state::AsyncValue<TenantContext>& tenant) {
                     _tenant = tenant.value();
                     rebuild();
                 });
    // Makes sure the buttons exist even if the watch has not reported yet; if it has, the
    // unchanged offer makes this call return early.
    rebuild();
}

// An equal detail is ignored. A different one is stored even when the offer stays the same,
// because the actions read _detail when they are clicked.
void SaleActions::setSale(const SaleDetail& detail) {
    if (detail == _detail)
        return;
    _detail = detail;
    rebuild();
}

void SaleActions::rebuild() {
    const SaleOffer offer = offerFor(_detail, _tenant);
    // Keeping the group for an equal offer avoids replacing buttons in use. _built forces the
    // first build, when _offer doesn't yet describe any shown buttons.
    if (_built && offer == _offer)
        return;
    _built = true;
    _offer = offer;
    // The old group is hidden at once so that it leaves the layout, but deleted later, since one
    // of its own buttons may still be handling a click.
    if (_group) {
        _group->hide();
        _group->deleteLater();
    }
    QList<QWidget*> buttons;
    if (offer.correct) {
        auto* correct = new GlassGroupButton(
            icons::arrowLeftRight,
            [this] { async::detach(correctPayment(), "correcting a payment method"); },
            QStringLiteral("Corregir forma de pago"));
        correct->setObjectName(QStringLiteral("correctPaymentButton"));
        buttons << correct;
    }
    QList<MenuAction> menu;
    if (offer.reprint)
        menu << MenuAction{QStringLiteral("Imprimir comanda"), icons::printer,
                           [this] { async::detach(reprint(), "printing a sale's ticket again"); }};
    if (offer.cancel)
        menu << MenuAction{QStringLiteral("Anular venta"), icons::ban,
                           [this] { async::detach(cancelSale(), "cancelling a sale"); }, true};
    auto* more = new GlassMoreButton(menu, false);
    more->setObjectName(QStringLiteral("saleMoreButton"));
    buttons << more;
    _group = new GlassButtonGroup(buttons, 40);
    layout()->addWidget(_group);
    _group->setVisible(true);
}

QCoro::Task<void> SaleActions::correctPayment() {
    QPointer<SaleActions> self(this);
    // Copied before the first await, so the request and the refresh concern the sale that was
    // shown when the dialog opened, even if setSale stores another meanwhile.
    const SaleDetail detail = _detail;
    state::Container& container = _container;
    QCoro::Task<std::optional<QString>> asked = askForMethod(this, detail.sale().paymentMethod());
    const std::optional<QString> chosen = co_await std::move(asked);
    // Stops when no method was chosen or this widget went away while the dialog was open; nothing
    // has been posted by then.
    if (!chosen || !self)
        co_return;
    json::Value body = json::Value::object();
    body["payment_method"] = chosen->toStdString();
    QCoro::Task<Result<json::Value>> posting = session::guardedPost(
        container, QStringLiteral("/sales/%1/payment-method").arg(detail.sale().id()),
        std::move(body));
    const Result<json::Value> answer = co_await std::move(posting);
    // The detail was closed meanwhile: nothing more to tell or show.
    if (!self)
        co_return;
    if (!answer.ok) {
        Notify::error(QStringLiteral("No se pudo corregir"), answer.error);
        co_return;
    }
    Notify::success(QStringLiteral("Forma de pago corregida"),
                    QStringLiteral("Ahora dice ") + methodLabel(*chosen) + QStringLiteral("."));
    // Only reached after the server accepted the correction; the buttons then change through
    // setSale once new detail is handed in.
    container.invalidate(saleDetailProvider(detail.sale().id()));
}

// Works on local copies and touches no member after the await, so a cancelled sale is refreshed
// even if this widget is gone by then.
QCoro::Task<void> SaleActions::cancelSale() {
    const SaleDetail detail = _detail;
    state::Container& container = _container;
    QCoro::Task<bool> asked = askToCancel(this, container, detail);
    const bool cancelled = co_await std::move(asked);
    if (cancelled)
        container.invalidate(saleDetailProvider(detail.sale().id()));
}

// With no company loaded the ticket is still printed, with an empty company name. The print's
// result is awaited but not used.
QCoro::Task<void> SaleActions::reprint() {
    const std::optional<Company> company =
        _container.read(session::currentCompanyProvider).valueOr(std::nullopt);
    const Comanda comanda =
        print_comanda::comandaFromSale(_detail, company ? company->name() : QString());
    // One copy: a reprint is for whoever lost theirs, whatever the counter prints.
    QCoro::Task<bool> printing = print_comanda::printComanda(this, _container, comanda, 1);
    co_await std::move(printing);
}

} // namespace sale_detail_screen::detail
