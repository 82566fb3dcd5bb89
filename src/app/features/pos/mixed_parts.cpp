/*
 * Edits a payment split over several methods, with the cart as the one source of what is shown. A
 * press or typed text goes to the cart's notifier. The watch on cartProvider passes the resulting
 * CartState to render, which brings the rows, the balance line and the cash box in step with it.
 * Row handlers know only their position and look up the method in _shown, the parts last drawn, so
 * _shown and the rows have to change together.
 */
#include "features/pos/mixed_parts.h"

#include "core/labels.h"
#include "services/pos/cart.h"
#include "services/pos/cart_controller.h"
#include "style/icons.h"
#include "style/typography.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/layout_swap.h"
#include "widgets/basics/text_block.h"
#include "widgets/glass/glass_icon_button.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/inputs/select_field.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mixed_parts {

namespace {

// The method select has a fixed width and the amount takes the rest, so the amount boxes start at
// the same x in every row.
constexpr int methodWidth = 150;
constexpr int removeSize = 30;
constexpr int rowGap = 8;

QString methodLabel(const QString& code) {
    return labels::labelOf(labels::paymentMethodLabels(), code);
}

// The offered methods without a part, in the panel's order.
QStringList freeMethods(const QStringList& methods, const PartsMap& parts) {
    // With methods A, B, C and a part for B this gives A, C. An empty list means that no further
    // part can be added.
    QStringList free;
    for (const QString& method : methods)
        if (!parts.contains(method))
            free << method;
    return free;
}

// A control may be the one whose press changed the parts: it goes once its handler returns.
} // namespace

detail::MixedParts* makeMixedParts(QStringList methods, QString currency, QWidget* changeLine,
                                   state::Container& container, QWidget* parent) {
    // Without a parent the caller owns the widget until a layout or another widget takes it in.
    return new detail::MixedParts(std::move(methods), std::move(currency), changeLine, container,
                                  parent);
}

namespace detail {

// With a total of 100, a sum of 80 leaves 20 and reads "faltan" in the warning tone; a sum of 120
// leaves -20 and reads "sobran" 20, since abs() drops the sign, in the destructive tone. The
// success tone stands for an exact match only, and render relies on that to show its icon.
Balance balanceOf(const money::Decimal& sum, const money::Decimal& total, const QString& currency) {
    const money::Decimal remaining = total - sum;
    if (remaining.isZero())
        return {QStringLiteral("Cuadra"), theme::ColorRole::success};
    const bool missing = remaining > money::Decimal::zero();
    return {QStringLiteral("Suman ") + money::formatMoney(sum, currency) + QStringLiteral(": ") +
                (missing ? QStringLiteral("faltan") : QStringLiteral("sobran")) + u' ' +
                money::formatMoney(remaining.abs(), currency),
            missing ? theme::ColorRole::warning : theme::ColorRole::destructive};
}

// The ceiling comes from negating, flooring and negating back: 12.30 becomes -12.30, then -13,
// then 13. A whole 12.00 stays 12.
QString cashPlaceholder(const money::Decimal& cash) {
    // Rounded up: the seller suggests a sum that covers the cash due.
    const money::Decimal whole = -((-cash).floor());
    return QStringLiteral("Ej: ") + whole.toFixed(0);
}

// Static, because it runs in the initializer list before the AmountInput base exists.
AmountInput::Options PartAmount::optionsFor(std::function<void(const QString&)> onChanged) {
    AmountInput::Options options;
    options.placeholder = QStringLiteral("0,00");
    options.onChanged = std::move(onChanged);
    options.decimals = 2;
    return options;
}

PartAmount::PartAmount(const QString& value, std::function<void(const QString&)> onChanged,
                       QWidget* parent)
    : AmountInput(optionsFor(std::move(onChanged)), parent) {
    setText(value);
}

// Typed text goes to the cart and comes back here through render. The early return leaves the
// cursor where the user has it; setting the same text again would throw it to the end while a
// digit in the middle is being edited.
void PartAmount::setValue(const QString& value) {
    if (text() == value)
        return;
    setText(value);
    setCursorPosition(int(value.size()));
}

MixedParts::MixedParts(QStringList methods, QString currency, QWidget* changeLine,
                       state::Container& container, QWidget* parent)
    : QWidget(parent), _container(container), _methods(std::move(methods)),
      _currency(std::move(currency)) {
    setObjectName(QStringLiteral("mixedParts"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowGap);

    // Stays empty here: showRows adds and drops the lines as parts come and go.
    _rowsBox = new QVBoxLayout;
    _rowsBox->setContentsMargins(0, 0, 0, 0);
    _rowsBox->setSpacing(rowGap);
    column->addLayout(_rowsBox);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(6);
    _add = new AppButton(QStringLiteral("Otra forma"), AppButton::Variant::outline,
                         AppButton::Size::small, icons::plus);
    _add->setObjectName(QStringLiteral("mixedAddPart"));
    // Reads the parts at the moment of the press, not those of the last drawing, and takes the
    // first free method in the panel's order. With none free the press does nothing.
    connect(_add, &QPushButton::clicked, this, [this] {
        const QStringList free = freeMethods(_methods, _container.read(cart::cartProvider).parts());
        if (!free.isEmpty())
            _container.notifier(cart::cartProvider).addPart(free.first());
    });
    footer->addWidget(_add);
    footer->addStretch(1);
    _balanceIcon = new IconGlyph(icons::circleCheck, 16, theme::ColorRole::success, 18);
    footer->addWidget(_balanceIcon);
    _balanceText = new TextBlock;
    _balanceText->setObjectName(QStringLiteral("mixedBalance"));
    _balanceText->setTextStyle(typography::bodySmall.weighted(QFont::Medium));
    _balanceText->setTabular(true);
    _balanceText->setAlignment(Qt::AlignRight);
    _balanceText->setWrap(true);
    footer->addWidget(_balanceText, 0, Qt::AlignVCenter);
    column->addLayout(footer);

    // One box around the field and the change line, so showCash shows or hides both with a single
    // call.
    _cashBox = new QWidget;
    auto* cash = new QVBoxLayout(_cashBox);
    cash->setContentsMargins(0, 4, 0, 0);
    cash->setSpacing(0);
    AmountInput::Options paid;
    paid.onChanged = [this](const QString& text) {
        _container.notifier(cart::cartProvider).setPaid(text);
    };
    paid.decimals = 2;
    _paid = new AmountInput(std::move(paid));
    _paid->setObjectName(QStringLiteral("mixedPaid"));
    _paid->setAccessibleName(QStringLiteral("Con cuánto paga en efectivo"));
    LabeledField::Options field;
    field.label = QStringLiteral("Con cuánto paga en efectivo");
    field.child = _paid;
    _cashField = new LabeledField(std::move(field));
    cash->addWidget(_cashField);
    // The layout makes the change line a child of _cashBox, so from here on it is deleted along
    // with this editor.
    if (changeLine)
        cash->addWidget(changeLine);
    column->addWidget(_cashBox);

    // Comes last because render touches the widgets built above.
    state::watch(_container, this, cart::cartProvider,
                 [this](const CartState& cart) { render(cart); });
}

// Empty when the position is past the last part shown. Handlers take an empty method as "this row
// is gone" and leave the cart alone.
QString MixedParts::methodAt(size_t index) const {
    const auto& entries = _shown.entries();
    return index < size_t(entries.size()) ? entries[qsizetype(index)].method : QString();
}

SelectField<QString>* MixedParts::selectFor(size_t index, const QString& method,
                                            const QStringList& codes) const {
    SelectField<QString>::Options options;
    for (const QString& code : codes)
        options.append({code, methodLabel(code)});
    // Holds the position, not the method: the method to be changed is looked up in _shown when the
    // user chooses.
    auto* select = new SelectField<QString>(method, options, [this, index](const QString& chosen) {
        const QString from = methodAt(index);
        if (!from.isEmpty())
            _container.notifier(cart::cartProvider).setPartMethod(from, chosen);
    });
    select->setObjectName(QStringLiteral("mixedMethod-%1").arg(index));
    select->setFixedWidth(methodWidth);
    return select;
}

void MixedParts::render(const CartState& cart) {
    showRows(cart);
    const QStringList free = freeMethods(_methods, cart.parts());
    _add->setVisible(!free.isEmpty());
    const Balance balance = balanceOf(cart.partsSum(), cart.total(), _currency);
    _balanceText->setText(balance.text);
    _balanceText->setColor(balance.tone);
    _balanceIcon->setVisible(balance.tone == theme::ColorRole::success);
    showCash(cart);
}

void MixedParts::showRows(const CartState& cart) {
    // Updated before any row is touched, so a handler that runs from here on finds the new method
    // for its position.
    _shown = cart.mixedParts();
    const auto& entries = _shown.entries();
    const QStringList free = freeMethods(_methods, cart.parts());
    // Remove buttons exist only from three parts up, so this editor cannot bring a mixed payment
    // below two.
    const bool removable = entries.size() > 2;

    // Rows are kept by position, so a box being typed in keeps its focus and cursor.
    while (_rows.size() > size_t(entries.size())) {
        // Rows go from the back whichever part was removed: with A, B, C and B removed, the third
        // row is dropped and the second now shows C. Deleting a layout leaves its widgets alive,
        // so they are discarded one by one, and the three vectors shrink together because they
        // share one index.
        Row& row = _rows.back();
        _rowsBox->removeItem(row.line);
        layout_swap::discard(row.method);
        layout_swap::discard(row.amount);
        layout_swap::discard(row.remove);
        delete row.line;
        _rows.pop_back();
        _rowOptions.pop_back();
        _rowValues.pop_back();
    }
    for (size_t i = 0; i < size_t(entries.size()); ++i) {
        const PartsMap::Entry& entry = entries[qsizetype(i)];
        // Rows grow one at a time, so a missing row is the one just past the end.
        if (i == _rows.size()) {
            Row row;
            row.line = new QHBoxLayout;
            row.line->setContentsMargins(0, 0, 0, 0);
            row.line->setSpacing(rowGap);
            row.amount = new PartAmount(entry.amount, [this, i](const QString& text) {
                const QString method = methodAt(i);
                if (!method.isEmpty())
                    _container.notifier(cart::cartProvider).setPart(method, text);
            });
            row.amount->setObjectName(QStringLiteral("part-%1").arg(i));
            row.line->addWidget(row.amount, 1);
            // Gives the amount box its parent. Shown before this it would open as a window of its
            // own.
            _rowsBox->addLayout(row.line);
            row.amount->show(); // a layout shows a late child only once the loop turns
            _rows.push_back(row);
            _rowOptions.emplace_back();
            _rowValues.emplace_back();
        }
        // Taken only after the push_back above, which may move the vector's elements.
        Row& row = _rows[i];
        // The part's own method and the free ones, in the panel's order.
        QStringList options;
        // With methods A, B, C and parts A and B, the first row offers A, C and the second B, C,
        // so two rows cannot offer each other's method. Adding C leaves each row with its own
        // method alone.
        for (const QString& offered : _methods)
            if (offered == entry.method || free.contains(offered))
                options << offered;
        if (!row.method || _rowOptions[i] != options || _rowValues[i] != entry.method) {
            SelectField<QString>* select = selectFor(i, entry.method, options);
            // Read before the swap, since the old select loses its focus when it is replaced; the
            // new one gets it back below.
            const bool hadFocus = row.method && row.method->hasFocus();
            if (row.method) {
                layout_swap::replace(row.line, row.method, select);
            } else {
                row.line->insertWidget(0, select);
            }
            row.method = select;
            select->show();
            if (hadFocus)
                select->setFocus(Qt::OtherFocusReason);
            _rowOptions[i] = options;
            _rowValues[i] = entry.method;
        }
        // Set on each pass, because a kept row may now stand for another method.
        row.amount->setAccessibleName(QStringLiteral("Monto en ") + methodLabel(entry.method));
        row.amount->setValue(entry.amount);
        if (removable && !row.remove) {
            row.remove = new GlassIconButton(
                icons::x,
                [this, i] {
                    const QString method = methodAt(i);
                    if (!method.isEmpty())
                        _container.notifier(cart::cartProvider).removePart(method);
                },
                QStringLiteral("Quitar este pago"), removeSize);
            row.remove->setObjectName(QStringLiteral("mixedRemove-%1").arg(i));
            row.line->addWidget(row.remove, 0, Qt::AlignVCenter);
            row.remove->show();
        } else if (!removable && row.remove) {
            // The pointer is cleared as well: a null remove is what makes a later third part build
            // a new button.
            row.line->removeWidget(row.remove);
            layout_swap::discard(row.remove);
            row.remove = nullptr;
        }
    }
}

// Without a cash part the box is hidden and its text left as it was; it is brought in line with
// the cart once cash is due again.
void MixedParts::showCash(const CartState& cart) {
    const money::Decimal cash = cart.cashPart();
    const bool due = cash > money::Decimal::zero();
    _cashBox->setVisible(due);
    if (!due)
        return;
    _paid->setPlaceholderText(cashPlaceholder(cash));
    // The same guard as in PartAmount::setValue: only a differing text is written, so typing keeps
    // its cursor.
    if (_paid->text() != cart.paid()) {
        _paid->setText(cart.paid());
        _paid->setCursorPosition(int(cart.paid().size()));
    }
}

} // namespace detail

} // namespace mixed_parts
