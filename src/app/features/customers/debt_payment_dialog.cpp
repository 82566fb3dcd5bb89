/*
 * Takes a payment against one sale's debt and posts it. showPayDialog opens a PayDialog, whose
 * button goes through press to submit; submit checks the amount against the balance, posts the
 * body and finishes the layer with true once the payment is registered. One idempotency key, made
 * with the dialog, travels with each attempt. If the connection fails the outcome is unknown, so
 * lockRequest freezes the amount, method and note, and a retry repeats the same payment. The
 * methods on offer follow the company being watched and may be rebuilt while the dialog is open.
 */
#include "features/customers/debt_payment_dialog.h"

#include "core/ids.h"
#include "core/json/json_value.h"
#include "core/money.h"
#include "models/company.h"
#include "platform/async/detach.h"
#include "platform/state/watch.h"
#include "services/session/device_register.h"
#include "services/session/guarded_post.h"
#include "services/session/session_data_providers.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/layout_swap.h"
#include "widgets/basics/text_block.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/inputs/amount_input.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/form_fields.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/inputs/payment_method_selector.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/notify.h"
#include "widgets/sheets/app_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace customer_account_screen::detail {

namespace {

constexpr int padding = 24;

// Taken first when the current method is not on offer: with CARD and CASH offered in that order,
// showMethods picks CASH, and only without it the first in the list.
const QString cash = QStringLiteral("CASH");

LabeledField* labelled(const QString& label, QWidget* child) {
    LabeledField::Options options;
    options.label = label;
    options.child = child;
    return new LabeledField(std::move(options));
}

// The balance as the field shows it: two decimals, a comma and no grouping.
QString prefill(const money::Decimal& balance) {
    // A balance of 1234.5 becomes "1234.50" and then "1234,50".
    return balance.toFixed(2).replace(u'.', u',');
}

// The register and the note are left out when there is none, so the body carries no null or empty
// value for them. The note must come already trimmed, as submit passes it.
json::Value paymentBody(qint64 saleId, const money::Decimal& amount, const QString& method,
                        const QString& key, std::optional<qint64> registerId, const QString& note) {
    json::Value body = json::Value::object();
    body["sale_id"] = saleId;
    // A text, so the server reads the exact decimal.
    body["amount"] = amount.toFixed(2).toStdString();
    body["method"] = method.toStdString();
    body["idempotency_key"] = key.toStdString();
    if (registerId)
        body["cash_register_id"] = *registerId;
    if (!note.isEmpty())
        body["notes"] = note.toStdString();
    return body;
}

} // namespace

// Keeps the company's order: CASH, MIXED, QR_OFFLINE, CARD gives CASH, CARD. The result may be
// empty.
QStringList PayDialog::offeredMethods(const QStringList& accepted) {
    // Neither can be settled against a debt: one is the counter's own QR, the other a split.
    QStringList offered;
    for (const QString& code : accepted)
        if (code != u"QR_OFFLINE" && code != u"MIXED")
            offered << code;
    return offered;
}

// The key is created once here and not in submit; that is what lets a retry from the same dialog
// be recognized as the same payment.
PayDialog::PayDialog(state::Container& container, DebtSale sale, QString currency, QWidget* parent)
    : QWidget(parent), _container(container), _sale(std::move(sale)),
      _currency(std::move(currency)), _key(ids::newIdempotencyKey()) {
    setObjectName(QStringLiteral("payDebtDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding + 4, padding, padding);
    column->setSpacing(0);

    _title = app_dialog::titleBlock(QStringLiteral("Cobrar ") + _sale.code());
    _title->setObjectName(QStringLiteral("payTitle"));
    _title->setWrap(true);
    column->addWidget(_title);
    column->addSpacing(8);
    const money::Decimal balance = money::toDecimal(_sale.balance());
    _balance = TextBlock::styled(QStringLiteral("Saldo: ") + money::formatMoney(balance, _currency),
                                 typography::paragraph, theme::ColorRole::mutedForeground);
    _balance->setObjectName(QStringLiteral("payBalance"));
    _balance->setAlignment(Qt::AlignHCenter);
    column->addWidget(_balance);
    column->addSpacing(20);

    AmountInput::Options amount;
    amount.placeholder = QStringLiteral("0,00");
    amount.autofocus = true;
    amount.decimals = 2;
    // Enter is left alone: a payment is only sent from its button.
    _amount = new AmountInput(std::move(amount));
    _amount->setObjectName(QStringLiteral("payAmount"));
    // Starts with the whole balance, so paying the debt in full needs no typing.
    _amount->setText(prefill(balance));
    column->addWidget(labelled(QStringLiteral("Cuánto paga"), _amount));
    setFocusProxy(_amount);

    // An empty holder for now: showMethods fills it and later swaps the selector inside it without
    // touching the rest of the column.
    auto* methodHolder = new QWidget;
    _methodBox = new QVBoxLayout(methodHolder);
    _methodBox->setContentsMargins(0, 0, 0, 0);
    column->addWidget(labelled(QStringLiteral("Cómo paga"), methodHolder));

    _note = new QLineEdit;
    _note->setObjectName(QStringLiteral("payNote"));
    _note->setPlaceholderText(QStringLiteral("Opcional"));
    column->addWidget(labelled(QStringLiteral("Nota"), _note));
    column->addSpacing(6);

    _cancel = new AppButton(QStringLiteral("Cancelar"), AppButton::Variant::outline);
    _cancel->setObjectName(QStringLiteral("payCancel"));
    _submit = new AppButton(QStringLiteral("Registrar cobro"));
    _submit->setObjectName(QStringLiteral("paySubmit"));
    // Finishes with false, so the caller can tell it from the true of a registered payment.
    connect(_cancel, &QPushButton::clicked, this,
            [this] { layers::Layer::finishFrom(this, false); });
    connect(_submit, &QPushButton::clicked, this, [this] { press(); });
    column->addLayout(app_dialog::actionRow(_cancel, _submit));

    const theme::AppTheme& t = theme::current();
    // Child of the dialog but in no layout; resizeEvent puts it in its corner.
    _close = new GlassCloseButton(t.dialog.closeButtonSize, this);
    _close->setObjectName(QStringLiteral("payClose"));

    // Set up after _methodBox exists, since showMethods adds to it. While no company is known the
    // default methods are offered.
    state::watch(_container, this, session::currentCompanyProvider,
                 [this](const state::AsyncValue<std::optional<Company>>& company) {
                     const std::optional<Company> known = company.valueOr(std::nullopt);
                     showMethods(known ? known->paymentMethods()
                                       : Company::defaultPaymentMethods());
                 });
}

// The wrapping title makes the height depend on the width. Without a layout there is nothing to
// measure, so the size hint answers.
int PayDialog::heightForWidth(int width) const {
    return layout() ? layout()->totalHeightForWidth(width) : sizeHint().height();
}

// Measured from the right edge: in a dialog 400 wide, a button of 30 with a closeRight of 12 sits
// at x = 358. It is raised to stay above the widgets of the column.
void PayDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const theme::AppTheme& t = theme::current();
    _close->move(width() - _close->width() - t.dialog.closeRight, t.dialog.closeTop);
    _close->raise();
}

void PayDialog::showMethods(const QStringList& accepted) {
    const QStringList offered = offeredMethods(accepted);
    // The same offer keeps the selector in place, with its choice and focus. The first call has no
    // selector yet, so it goes on whatever the offer is.
    if (_methods && offered == _offered)
        return;
    _offered = offered;
    // A sent request keeps its method; otherwise one the company does not offer gives way to
    // the first it does, so what is sent is what is shown.
    if (!_locked && !_offered.contains(_method) && !_offered.isEmpty())
        _method = _offered.contains(cash) ? cash : _offered.first();
    // The choice is stored in _method, which submit reads, and shown on whichever selector is
    // current at that moment.
    auto* selector = new PaymentMethodSelector(_offered, _method, [this](const QString& code) {
        _method = code;
        _methods->setValue(code);
    });
    selector->setObjectName(QStringLiteral("payMethods"));
    // lockRequest disabled only the selector of its time; one built afterwards has to be born
    // disabled too.
    selector->setEnabled(!_locked);
    // Asked before the swap, while the old selector is still there, so that the keyboard focus can
    // move to the new one.
    const bool hadFocus = _methods && _methods->hasFocus();
    if (_methods) {
        layout_swap::replace(_methodBox, _methods, selector);
    } else {
        _methodBox->addWidget(selector);
    }
    selector->show(); // a layout shows a late child only once the loop turns
    _methods = selector;
    if (hadFocus)
        _methods->setFocus(Qt::OtherFocusReason);
}

// A second click during a request does nothing. QCoro starts the task at once, so submit has
// raised the flag, or refused the amount, before this call returns.
void PayDialog::press() {
    if (!_submitting)
        async::detach(submit(), "registering a debt payment"); // guarded: it never throws
}

// "Cancelar" is disabled with the request under way, so the dialog is not finished with false
// while a payment may be going through.
void PayDialog::setSubmitting(bool submitting) {
    _submitting = submitting;
    _submit->setText(submitting ? QStringLiteral("Registrando…")
                                : QStringLiteral("Registrar cobro"));
    _submit->setBusy(submitting);
    _cancel->setEnabled(!submitting);
}

// The submit button is left out on purpose of the retry: it stays usable, and submit reads the
// frozen fields again, finding the same values.
void PayDialog::lockRequest() {
    // The payment may have been booked: a retry with the same key must ask for the same one.
    _locked = true;
    _amount->setEnabled(false);
    _methods->setEnabled(false);
    _note->setEnabled(false);
}

// The checks run before anything is sent and leave the dialog open with its fields as typed.
QCoro::Task<void> PayDialog::submit() {
    const std::optional<money::Decimal> amount = form_fields::parseAmount(_amount->text());
    const money::Decimal balance = money::toDecimal(_sale.balance());
    if (!amount || *amount <= money::Decimal::zero()) {
        Notify::error(QStringLiteral("Escribe cuánto paga"));
        co_return;
    }
    // Paying exactly the balance is allowed: with 100.00 owed, 100.00 passes and 100.01 is
    // refused.
    if (*amount > balance) {
        Notify::error(QStringLiteral("No puede pagar más de lo que debe"),
                      QStringLiteral("El saldo es ") + money::formatMoney(balance, _currency) +
                          u'.');
        co_return;
    }
    const std::optional<qint64> registerId =
        _container.read(device_register::deviceRegisterProvider);
    // Complete before the first wait, so later edits in the dialog do not reach the request on its
    // way.
    json::Value body =
        paymentBody(_sale.id(), *amount, _method, _key, registerId, _note->text().trimmed());
    // Taken before the wait: a destroyed dialog turns it null, and no member may be touched after
    // that.
    QPointer<PayDialog> self(this);
    setSubmitting(true);
    QCoro::Task<Result<json::Value>> posting =
        session::guardedPost(_container, QStringLiteral("/receivables/payments"), std::move(body));
    const Result<json::Value> answer = co_await std::move(posting);
    // A dialog closed meanwhile tells nothing.
    if (!self)
        co_return;
    // Comes before the outcome is told, so that the button is ready for another try when the
    // dialog stays open.
    setSubmitting(false);
    if (answer.ok) {
        Notify::success(QStringLiteral("Cobro registrado"), money::formatMoney(*amount, _currency) +
                                                                QStringLiteral(" de ") +
                                                                _sale.code());
        layers::Layer::finishFrom(this, true);
        co_return;
    }
    // Only a lost connection locks the fields. Any other error falls through to the message at the
    // end and leaves them as they were, so an unlocked payment can be corrected and sent again.
    if (answer.offline) {
        lockRequest();
        Notify::error(QStringLiteral("No hay conexión"),
                      QStringLiteral("No sabemos si el cobro llegó. Volvé a tocar «Registrar "
                                     "cobro» cuando vuelva el internet: no se cobra dos veces."));
        co_return;
    }
    Notify::error(QStringLiteral("No se pudo cobrar"), answer.error);
}

// The container is captured by reference and must outlive the dialog; the sale and the currency
// are held by the builder and copied into the dialog it makes. The builder is a local of the
// coroutine, so it lasts until the dialog has finished.
QCoro::Task<std::optional<bool>> showPayDialog(QWidget* context, state::Container& container,
                                               DebtSale sale, QString currency) {
    const app_dialog::Builder build = [&container, sale = std::move(sale),
                                       currency = std::move(currency)] {
        return new PayDialog(container, sale, currency);
    };
    QCoro::Task<std::optional<bool>> shown = app_dialog::showAppDialog<bool>(context, build);
    co_return co_await std::move(shown);
}

} // namespace customer_account_screen::detail
