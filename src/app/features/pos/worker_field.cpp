/*
 * Names the worker a sale is charged to and warns when the sale goes past what that worker has
 * left. viewOf joins the cart and the loaded workers into one View, and the widget watches that
 * provider and turns each View into what is on screen. A pick travels the other way: it is written
 * to the cart through its notifier, and the changed cart comes back as a new View. The widget
 * keeps the last options it showed, to tell when the select must be made again and to find the
 * name behind a picked id.
 */
#include "features/pos/worker_field.h"

#include "features/cash/advance_dialog.h"
#include "services/pos/cart.h"
#include "services/pos/cart_controller.h"
#include "style/typography.h"
#include "widgets/basics/layout_swap.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/thin_progress_bar.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/inputs/select_field.h"

#include <QVBoxLayout>

namespace worker_field {

namespace {

// The result points into the caller's list, so it is good only while that list lives unchanged. No
// id and an id the list lacks both give null.
const WorkerOption* optionWithId(const QList<WorkerOption>& options, std::optional<qint64> id) {
    if (!id)
        return nullptr;
    for (const WorkerOption& option : options)
        if (option.id() == *id)
            return &option;
    return nullptr;
}

SelectField<qint64>::Options selectOptions(const QList<WorkerOption>& options,
                                           const QString& currency) {
    SelectField<qint64>::Options shown;
    for (const WorkerOption& option : options)
        shown.append({option.id(), detail::optionLabel(option, currency)});
    return shown;
}

View viewOf(state::Ref& ref) {
    View view;
    // Both providers are watched rather than read, so a change in the cart or in the list of
    // workers computes the View again.
    const CartState cart = ref.watch(cart::cartProvider);
    view.workerId = cart.workerId();
    view.total = cart.total();
    const auto workers = ref.watch(advance_dialog::workerOptionsProvider);
    view.loading = workers.isLoading();
    // A list that failed to load offers nobody, rather than limits that may be stale.
    if (!workers.hasError())
        view.options = workers.valueOr({});
    return view;
}

} // namespace

const state::Provider<View> viewProvider{QStringLiteral("posWorkerFieldView"), viewOf,
                                         state::Lifetime::AutoDispose};

detail::WorkerField* makeWorkerField(QString currency, state::Container& container,
                                     QWidget* parent) {
    return new detail::WorkerField(std::move(currency), container, parent);
}

namespace detail {

QString optionLabel(const WorkerOption& option, const QString& currency) {
    QString label = option.name();
    if (option.isMe())
        label += QStringLiteral(" (tú)");
    // Only BOB gets a short sign; another currency, such as USD, stands in front of the amount as
    // its code.
    return label + QStringLiteral(" · le quedan ") +
           (currency == QStringLiteral("BOB") ? QStringLiteral("Bs") : currency) + u' ' +
           money::formatAmount(money::toDecimal(option.available()));
}

std::optional<QString> overLimitWarning(const View& view, const QString& currency) {
    const WorkerOption* chosen = optionWithId(view.options, view.workerId);
    // With nobody chosen, or the chosen worker not in the list (still loading, or failed), the
    // limit is unknown and there is no warning.
    if (!chosen)
        return std::nullopt;
    const money::Decimal available = money::toDecimal(chosen->available());
    // Using up exactly what is left is allowed: with 100 left, a total of 100 gives no warning and
    // 100.01 gives one.
    if (!(available < view.total))
        return std::nullopt;
    return QStringLiteral("A ") + chosen->name() + QStringLiteral(" le quedan ") +
           money::formatMoney(available, currency) +
           QStringLiteral(" de su tope: esta venta lo pasa. Solo el dueño o el administrador "
                          "pueden cobrarla así.");
}

WorkerField::WorkerField(QString currency, state::Container& container, QWidget* parent)
    : QWidget(parent), _container(container), _currency(std::move(currency)) {
    setObjectName(QStringLiteral("workerField"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new QWidget;
    _column = new QVBoxLayout(box);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(6);
    _progress = new ThinProgressBar;
    _column->addWidget(_progress);
    _warning = new TextBlock;
    _warning->setObjectName(QStringLiteral("workerWarning"));
    _warning->setTextStyle(typography::note);
    _warning->setColor(theme::ColorRole::destructive);
    _warning->setWrap(true);
    _warning->hide();
    _column->addWidget(_warning);
    LabeledField::Options labelled;
    labelled.label = QStringLiteral("Trabajador");
    labelled.child = box;
    labelled.required = true;
    _field = new LabeledField(std::move(labelled));
    outer->addWidget(_field);

    // Stays last, because render uses the column, the progress bar and the warning made above. The
    // select is not made here: its options come with a View, so render inserts it.
    state::watch(_container, this, viewProvider, [this](const View& view) { render(view); });
}

void WorkerField::render(const View& view) {
    _progress->setVisible(view.loading);
    // A worker the list lacks (it is loading, or failed) would show as a bare id.
    const std::optional<qint64> shown =
        optionWithId(view.options, view.workerId) ? view.workerId : std::nullopt;
    // The select is made again only when the options differ. A View that changes just the total or
    // the chosen worker keeps the widget and goes through setValue.
    if (!_select || view.options != _options) {
        // Stored first, since the labels below and the pick callback both read _options.
        _options = view.options;
        auto* select = new SelectField<qint64>(
            shown, selectOptions(_options, _currency),
            [this](const qint64& id) {
                // Picked from the list shown, which the next view may already have replaced.
                if (const WorkerOption* option = optionWithId(_options, id))
                    _container.notifier(cart::cartProvider).setWorker(id, option->name());
            },
            QStringLiteral("A quién se le descuenta"));
        select->setObjectName(QStringLiteral("workerSelect"));
        select->setAccessibleName(QStringLiteral("Trabajador"));
        // Asked before the swap, while the old select is still in place, so that a reloaded list
        // does not take the keyboard focus away from the seller.
        const bool hadFocus = _select && _select->hasFocus();
        if (_select) {
            layout_swap::replace(_column, _select, select);
        } else {
            // Index 1 lies between the progress bar and the warning, which the constructor added
            // in that order.
            _column->insertWidget(1, select);
        }
        _select = select;
        _select->show(); // a layout shows a late child only once the loop turns
        if (hadFocus)
            _select->setFocus(Qt::OtherFocusReason);
    } else {
        _select->setValue(shown);
    }
    // Worked out for every View, since the total can cross the limit while the select stays the
    // same.
    const std::optional<QString> warning = overLimitWarning(view, _currency);
    _warning->setVisible(warning.has_value());
    _warning->setText(warning.value_or(QString()));
}

} // namespace detail

} // namespace worker_field
