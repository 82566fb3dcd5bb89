/*
 * Shows the form for an advance on a worker's salary and books it on the server. The watches in
 * the constructor feed it the company's currency and, when no worker was preselected, the list of
 * workers; each arrival swaps in a rebuilt widget and refreshes the line with what the worker has
 * left. Button and Enter meet in press, which starts submit unless a request is running. submit
 * validates, posts, and closes the layer with true on success, while a failure leaves the form
 * open for another try. knownWorker is the one answer to who gets the money, for the display and
 * the booking alike.
 */
#include "features/cash/advance_dialog_view.h"

#include "core/ids.h"
#include "core/json/field_readers.h"
#include "core/json/json.h"
#include "core/money.h"
#include "models/feature.h"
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
#include "widgets/feedback/thin_progress_bar.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/inputs/amount_input.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/form_fields.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/inputs/option_selector.h"
#include "widgets/inputs/select_field.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/notify.h"
#include "widgets/sheets/app_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace advance_dialog::detail {

namespace {

constexpr int padding = 24;

// These two values go to the server as the body's "source", and advanceBody compares against the
// first to decide whether a register belongs in the request.
const QString drawer = QStringLiteral("DRAWER");
const QString outside = QStringLiteral("OUTSIDE");

LabeledField* labelled(const QString& label, QWidget* child, bool required = false) {
    LabeledField::Options options;
    options.label = label;
    options.child = child;
    options.required = required;
    return new LabeledField(std::move(options));
}

// Puts `fresh` where `old` stood, or at the end of the layout when nothing stood there.
void swapIn(QBoxLayout* layout, QWidget* old, QWidget* fresh) {
    if (old) {
        layout_swap::replace(layout, old, fresh);
    } else {
        layout->addWidget(fresh);
    }
    fresh->show(); // a layout shows a late child only once the loop turns
}

// The parts build up to, for example, "Ana (tú) · Cajera" for the user's own entry; without a
// position, or with an empty one, the dot is left out too.
QString workerLabel(const WorkerOption& option) {
    QString label = option.name();
    if (option.isMe())
        label += QStringLiteral(" (tú)");
    if (option.position() && !option.position()->isEmpty())
        label += QStringLiteral(" · ") + *option.position();
    return label;
}

// The pointer leads into the list passed in, so it is good only while that list lives unchanged.
// Null means no id was given or the list lacks it.
const WorkerOption* optionWithId(const QList<WorkerOption>& options, std::optional<qint64> id) {
    if (!id)
        return nullptr;
    for (const WorkerOption& option : options)
        if (option.id() == *id)
            return &option;
    return nullptr;
}

bool companyKeepsRegisters(state::Container& container) {
    // Read once: a context still loading counts as a company without registers.
    const state::AsyncValue<TenantContext> tenant = container.read(session::tenantContextProvider);
    return tenant.hasValue() && tenant.value()->hasFeature(Feature::cashRegister);
}

// Optional parts are left out rather than sent empty. With source "OUTSIDE" a known register 7 is
// not sent, because the money does not come from it; with "DRAWER" it goes along as
// cash_register_id.
json::Value advanceBody(const money::Decimal& amount, const QString& reason, const QString& source,
                        std::optional<qint64> registerId, const QString& key) {
    json::Value body = json::Value::object();
    // A text, so the server reads the exact decimal.
    body["amount"] = money::toText(amount).toStdString();
    if (!reason.isEmpty())
        body["reason"] = reason.toStdString();
    body["source"] = source.toStdString();
    if (source == drawer && registerId)
        body["cash_register_id"] = *registerId;
    body["idempotency_key"] = key.toStdString();
    return body;
}

// Prefers the name in the server's answer and falls back to the one the dialog already had.
QString toastTitle(const json::Value& answer, const WorkerOption& worker) {
    return QStringLiteral("Adelanto a ") +
           fields::text(json::at(answer, "worker"), "name").value_or(worker.name());
}

// Both figures come from the answer, so the user reads what the server booked and what it says is
// left, not a local sum.
QString toastDescription(const json::Value& answer, const QString& currency) {
    return money::formatMoney(json::at(answer, "amount"), currency) +
           QStringLiteral(" · le quedan ") +
           money::formatMoney(json::at(answer, "available"), currency) +
           QStringLiteral(" de su tope");
}

} // namespace

// The key is made once per dialog, not per press. A second try after a lost answer thus carries
// the same idempotency_key as the first, while a newly opened dialog gets another.
AdvanceDialog::AdvanceDialog(state::Container& container, AdvanceOptions options, QWidget* parent)
    : QWidget(parent), _container(container), _options(std::move(options)),
      _key(ids::newIdempotencyKey()) {
    setObjectName(QStringLiteral("advanceDialog"));
    if (_options.worker)
        _workerId = _options.worker->id();
    const bool registers = companyKeepsRegisters(_container);
    // The condition reads as (fromDrawerOnly || registers). A caller that insists on the drawer
    // gets it even if the company keeps no registers; otherwise such a company books from outside.
    _sourceValue = _options.fromDrawerOnly || registers ? drawer : outside;

    _column = new QVBoxLayout(this);
    _column->setContentsMargins(padding, padding + 4, padding, padding);
    _column->setSpacing(0);
    auto* title = app_dialog::titleBlock(
        _options.worker ? QStringLiteral("Adelanto a ") + _options.worker->name()
                        : QStringLiteral("Adelanto a un trabajador"));
    title->setObjectName(QStringLiteral("advanceTitle"));
    title->setWrap(true);
    _column->addWidget(title);
    _column->addSpacing(8);
    auto* text = TextBlock::styled(
        QStringLiteral(
            "Plata a cuenta del sueldo: queda en su cuenta y se le descuenta el día de pago."),
        typography::paragraph, theme::ColorRole::mutedForeground);
    text->setAlignment(Qt::AlignHCenter);
    _column->addWidget(text);
    _column->addSpacing(20);

    // The picker's widgets are built only when a worker must be chosen. The progress bar holds the
    // place until showWorkers puts the select beside it.
    if (!_options.worker) {
        auto* box = new QWidget;
        _workerBox = new QVBoxLayout(box);
        _workerBox->setContentsMargins(0, 0, 0, 0);
        _progress = new ThinProgressBar;
        _workerBox->addWidget(_progress);
        _workerField = labelled(QStringLiteral("Trabajador"), box, true);
        _workerField->setObjectName(QStringLiteral("advanceWorkerField"));
        _column->addWidget(_workerField);
    }

    _available = TextBlock::styled({}, typography::bodySmall, theme::ColorRole::mutedForeground);
    _available->setObjectName(QStringLiteral("advanceAvailable"));
    _available->setWrap(true);
    _available->hide();
    _column->addWidget(_available);
    _column->addSpacing(10);

    AmountInput::Options amount;
    amount.placeholder = QStringLiteral("0,00");
    amount.onSubmitted = [this](const QString&) { press(); };
    // With the worker already settled the amount is the first thing to fill in; otherwise the
    // choice of worker comes before it.
    amount.autofocus = _options.worker.has_value();
    amount.decimals = 2;
    _amount = new AmountInput(std::move(amount));
    _amount->setObjectName(QStringLiteral("advanceAmount"));
    // This first call creates the labelled field and appends it to the column, so it has to stand
    // here, after the available line and before the reason. Later calls replace the field where it
    // is.
    showCurrency(_currency);

    _reason = new QLineEdit;
    _reason->setObjectName(QStringLiteral("advanceReason"));
    _reason->setPlaceholderText(QStringLiteral("Opcional"));
    connect(_reason, &QLineEdit::returnPressed, this, [this] { press(); });
    _column->addWidget(labelled(QStringLiteral("Motivo"), _reason));

    // The question appears only when there is a real choice. Without it, _sourceValue keeps what
    // was decided above.
    if (!_options.fromDrawerOnly && registers) {
        const QList<ChoiceOption<QString>> sources{
            {std::nullopt, QStringLiteral("Del cajón de esta caja"), drawer},
            {std::nullopt, QStringLiteral("Por fuera de la caja"), outside}};
        _source = new OptionSelector<QString>(sources, _sourceValue, [this](const QString& value) {
            _sourceValue = value;
            // The selector is told its new value explicitly; _sourceValue alone is what submit
            // reads.
            _source->setValue(value);
        });
        _source->setObjectName(QStringLiteral("advanceSource"));
        _column->addWidget(labelled(QStringLiteral("De dónde sale la plata"), _source));
    }
    _column->addSpacing(6);

    _cancel = new AppButton(QStringLiteral("Cancelar"), AppButton::Variant::outline);
    _cancel->setObjectName(QStringLiteral("advanceCancel"));
    _submit = new AppButton(QStringLiteral("Registrar"));
    _submit->setObjectName(QStringLiteral("advanceSubmit"));
    connect(_cancel, &QPushButton::clicked, this,
            [this] { layers::Layer::finishFrom(this, false); });
    connect(_submit, &QPushButton::clicked, this, [this] { press(); });
    _column->addLayout(app_dialog::actionRow(_cancel, _submit));

    const theme::AppTheme& t = theme::current();
    // A direct child outside the layout, so it can float over the corner; resizeEvent places it.
    _close = new GlassCloseButton(t.dialog.closeButtonSize, this);
    _close->setObjectName(QStringLiteral("advanceClose"));

    // Focus given to the dialog as a whole lands in the amount.
    if (_options.worker)
        setFocusProxy(_amount);

    state::watch(_container, this, session::currentCompanyProvider,
                 [this](const state::AsyncValue<std::optional<Company>>& company) {
                     // A company still loading, no company at all and a company with an empty
                     // currency all end at the same fallback, "BOB".
                     const std::optional<Company> shown = company.valueOr(std::nullopt);
                     showCurrency(shown && !shown->currency().isEmpty() ? shown->currency()
                                                                        : QStringLiteral("BOB"));
                 });
    // Watched only when the user picks: a preselected worker needs no list.
    if (!_options.worker)
        state::watch(_container, this, workerOptionsProvider,
                     [this](const state::AsyncValue<QList<WorkerOption>>& workers) {
                         showWorkers(workers);
                     });
    showAvailable();
}

// Wrapped texts get taller as the dialog gets narrower, so the height is taken from the layout for
// the given width.
int AdvanceDialog::heightForWidth(int width) const {
    return layout() ? layout()->totalHeightForWidth(width) : sizeHint().height();
}

void AdvanceDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const theme::AppTheme& t = theme::current();
    // Measured from the right edge: at a width of 400, with a button 30 wide and a right gap of
    // 12, it sits at x = 358. Raising it keeps the content from covering it.
    _close->move(width() - _close->width() - t.dialog.closeRight, t.dialog.closeTop);
    _close->raise();
}

void AdvanceDialog::showCurrency(const QString& currency) {
    // The test for an existing field lets the constructor's call through although it passes the
    // currency already stored; after that, an unchanged currency rebuilds nothing.
    if (_amountField && currency == _currency)
        return;
    _currency = currency;
    // Noted before the swap, because moving the input into a new wrapper can cost it the focus.
    // Someone typing when the company arrives can then go on.
    const bool hadFocus = _amount->hasFocus();
    // Only the wrapper with its caption, such as "Importe (BOB)", is new. The input is the same
    // object, so an amount already typed survives.
    auto* field = labelled(QStringLiteral("Importe (") + _currency + u')', _amount, true);
    field->setObjectName(QStringLiteral("advanceAmountField"));
    swapIn(_column, _amountField, field);
    _amountField = field;
    if (hadFocus)
        _amount->setFocus(Qt::OtherFocusReason);
    showAvailable();
}

void AdvanceDialog::showWorkers(const state::AsyncValue<QList<WorkerOption>>& workers) {
    const bool loaded = workers.hasValue();
    // A state without a value brings the bar back but leaves an earlier select and its list in
    // place.
    _progress->setVisible(!loaded);
    if (!loaded)
        return;
    const QList<WorkerOption>& list = *workers.value();
    // The same list arriving again must not rebuild the select under the user's hands. The first
    // list is always built, even an empty one.
    if (_select && list == _workers)
        return;
    _workers = list;
    SelectField<qint64>::Options entries;
    for (const WorkerOption& option : _workers)
        entries.append({option.id(), workerLabel(option)});
    // A chosen worker the new list lacks would show as a bare id.
    const std::optional<qint64> shown =
        optionWithId(_workers, _workerId) ? _workerId : std::nullopt;
    auto* select = new SelectField<qint64>(
        shown, entries,
        [this](const qint64& id) {
            // Stored first, because showAvailable looks the worker up by this id.
            _workerId = id;
            _select->setValue(id);
            showAvailable();
        },
        QStringLiteral("Elegir"));
    select->setObjectName(QStringLiteral("advanceWorkerSelect"));
    select->setAccessibleName(QStringLiteral("Trabajador"));
    // Has to be read while _select still points to the old widget.
    const bool hadFocus = _select && _select->hasFocus();
    swapIn(_workerBox, _select, select);
    _select = select;
    if (hadFocus)
        _select->setFocus(Qt::OtherFocusReason);
    showAvailable();
}

// A preselected worker wins over any list. Otherwise the chosen id counts only if the current list
// contains it, and a copy is returned, so the result stays good when the list is replaced.
std::optional<WorkerOption> AdvanceDialog::knownWorker() const {
    if (_options.worker)
        return _options.worker;
    if (const WorkerOption* option = optionWithId(_workers, _workerId))
        return *option;
    return std::nullopt;
}

// Called after each change of worker, list or currency, since the sentence depends on all three.
// With no known worker the line is hidden.
void AdvanceDialog::showAvailable() {
    if (!_available)
        return;
    const std::optional<WorkerOption> worker = knownWorker();
    _available->setVisible(worker.has_value());
    if (worker)
        _available->setText(QStringLiteral("Le quedan ") +
                            money::formatMoney(worker->available(), _currency) +
                            QStringLiteral(" de su tope."));
}

// The button and Enter in either text field come through here, so a quick second press cannot
// start a second booking while _busy is set.
void AdvanceDialog::press() {
    if (!_busy)
        async::detach(submit(), "booking an advance");
}

void AdvanceDialog::setBusy(bool busy) {
    _busy = busy;
    _submit->setText(busy ? QStringLiteral("Guardando…") : QStringLiteral("Registrar"));
    _submit->setBusy(busy);
    _cancel->setEnabled(!busy);
    // Closed mid-request, the caller would not hear of an advance that was booked.
    if (layers::Layer* layer = layers::Layer::of(this))
        layer->setClosable(!busy);
}

// Both checks return before setBusy, so a refused form is left as it was. The worker is copied
// before the wait and names the same person in the toast even if the list changes meanwhile.
QCoro::Task<void> AdvanceDialog::submit() {
    const std::optional<WorkerOption> worker = knownWorker();
    if (!worker) {
        Notify::error(QStringLiteral("Elige a quién se le da el adelanto"));
        co_return;
    }
    const std::optional<money::Decimal> amount = form_fields::parseAmount(_amount->text());
    // Text that does not parse and amounts of zero or less get the same message; "150,50" passes.
    if (!amount || *amount <= money::Decimal::zero()) {
        Notify::error(QStringLiteral("El importe no es válido"),
                      QStringLiteral("Por ejemplo: 200 o 150,50"));
        co_return;
    }
    // A register named by the caller takes precedence over this device's own. If neither exists
    // the id stays empty and advanceBody leaves it out.
    const std::optional<qint64> registerId =
        _options.registerId ? _options.registerId
                            : _container.read(device_register::deviceRegisterProvider);
    json::Value body =
        advanceBody(*amount, _reason->text().trimmed(), _sourceValue, registerId, _key);
    // Kept from before the wait: a company switch during the request would change _currency, and
    // the toast must show the booked amount in the currency it was entered in.
    const QString currency = _currency;
    // This coroutine is a member function and goes on using `this` after the wait, so the pointer
    // is what tells whether the dialog still exists.
    QPointer<AdvanceDialog> self(this);
    setBusy(true);
    QCoro::Task<Result<json::Value>> posting = session::guardedPost(
        _container, QStringLiteral("/workers/%1/advances").arg(worker->id()), std::move(body));
    const Result<json::Value> answer = co_await std::move(posting);
    if (!self)
        co_return;
    // Comes before both outcomes: a failure needs the buttons back for another try, and a success
    // needs the layer closable again before it is finished.
    setBusy(false);
    if (!answer.ok) {
        // The key stays: the server may have booked it without the answer reaching us.
        Notify::error(QStringLiteral("No se pudo registrar el adelanto"), answer.error);
        co_return;
    }
    // The answer's data is read only here, after ok has been tested.
    const json::Value booked = json::asJson(*answer.data);
    Notify::success(toastTitle(booked, *worker), toastDescription(booked, currency));
    layers::Layer::finishFrom(this, true);
}

} // namespace advance_dialog::detail
