/*
 * Shows the current sale and writes the cashier's choices back to it. The cart provider holds the
 * sale: handlers call its controller, and the new state comes back through panelViewProvider to
 * _show and then _render, which sets the widgets from the stored view. The text boxes are the
 * exception: once filled they write into the cart, and _render never refills them. Dialogs and
 * code checks are detached coroutines, so each must expect the panel to be gone, or the cart to
 * have changed, when it resumes.
 */
#include "features/pos/cart_panel.h"

#include "features/pos/mixed_parts.h"
#include "features/pos/worker_field.h"

#include "core/money.h"
#include "features/customers/customer_form.h"
#include "features/pos/cart_panel_rules.h"
#include "features/pos/customer_picker.h"
#include "features/pos/offline_qr_dialog.h"
#include "platform/async/detach.h"
#include "platform/connectivity.h"
#include "services/api/api_client.h"
#include "services/api/guard.h"
#include "services/pos/cart.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"
#include "style/icons.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/hairline.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/alert_strip.h"
#include "widgets/inputs/amount_input.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/form_fields.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/inputs/option_selector.h"
#include "widgets/inputs/payment_method_selector.h"
#include "widgets/inputs/text_area.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/notify.h"
#include "widgets/sheets/app_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace pos_screen {

namespace {

// Both the side of the square step buttons and the height of the pill behind them. The pill's
// corner radius is half of it, 17 for 34, which makes its ends full half circles; change it here
// and the two stay matched.
constexpr int stepSize = 34;
// Every line's total gets this same fixed width, so the amounts line up on the right whatever
// their length; a long one is shrunk to fit instead of pushing the name aside.
constexpr int totalWidth = 74;
constexpr int padding = 16;
constexpr int gap = 12;
constexpr int chargeHeight = 48;

// These three are compared with the selected mode. mixedMode is also compared with the cart's
// payment method in _setMode, so its text has to match what the cart stores there.
const QString payroll = QStringLiteral("PAYROLL");
const QString mixedMode = QStringLiteral("MIXED");
const QString cashMode = QStringLiteral("CASH");

// Returns the text without a parent. The layout it is added to must belong to a widget, which then
// owns it; a caller that never adds it would have to delete it.
TextBlock* textOf(const typography::TextStyle& style,
                  theme::ThemeColor color = theme::ColorRole::foreground) {
    auto* text = new TextBlock;
    text->setTextStyle(style);
    text->setColor(color);
    return text;
}

// The stepper's rounded track.
class Pill : public QWidget {
public:
    Pill() { setFixedHeight(stepSize); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::ThemeColor(theme::ColorRole::fill).resolve());
        painter.drawRoundedRect(QRectF(rect()), stepSize / 2.0, stepSize / 2.0);
    }
};

QWidget* separator() {
    return new Hairline(theme::ColorRole::border);
}

// The quantity as the dialog prefills it: "," before the decimals, none when whole.
QString quantityText(const money::Decimal& quantity) {
    return money::toText(quantity).replace(u'.', u',');
}

} // namespace

const state::Provider<PanelView> panelViewProvider{
    QStringLiteral("posCartPanelView"),
    [](state::Ref& ref) {
        // Gathers in one value what the panel draws from, so a single watch covers the cart, the
        // connection, the company and the cached QR picture. A change in one of them delivers a
        // whole new view, never a half-updated one.
        PanelView view;
        view.cart = ref.watch(cart::cartProvider);
        view.online = ref.watch(connectivity::onlineProvider);
        const std::optional<Company> company =
            ref.watch(session::currentCompanyProvider).valueOr(std::nullopt);
        // With no company value yet, companyMethods keeps the value PanelView starts with, and the
        // panel is still drawn.
        if (company)
            view.companyMethods = company->paymentMethods();
        // The view carries just the fact that a picture exists, not the picture, as that is what
        // decides whether the offline QR can be offered.
        view.offlineQrCached =
            ref.watch(offline_qr_dialog::offlineQrFileProvider).valueOr(std::nullopt).has_value();
        return view;
    },
    // Dropped with the panel, so the cached picture's provider goes too and is fetched afresh
    // the next time a panel opens.
    state::Lifetime::AutoDispose};

namespace detail {

// The glyph has to be created inside the base initialiser, before members exist, so it is fetched
// back through child() in the body. The cast holds only as long as the child passed to Pressable
// is that IconGlyph.
StepButton::StepButton(char32_t icon, const QString& label, std::function<void()> onTap,
                       QWidget* parent)
    : Pressable(new IconGlyph(icon, 15, theme::ColorRole::foreground, stepSize), {}, 0.82, false,
                label, parent) {
    _glyph = static_cast<IconGlyph*>(child());
    setFixedSize(stepSize, stepSize);
    setAction(std::move(onTap));
}

// An empty function is how a button is switched off: it is passed on as the tap action and the
// glyph is dimmed to 0.4 of the muted colour. This also resets the glyph's colour on each call, so
// a special colour has to be set afterwards.
void StepButton::setAction(std::function<void()> onTap) {
    // Tested before the move below, since a moved-from std::function is left in an unspecified
    // state.
    const bool on = bool(onTap);
    setOnTap(std::move(onTap));
    _glyph->setColor(on ? theme::ThemeColor(theme::ColorRole::foreground)
                        : theme::ThemeColor(theme::ColorRole::mutedForeground, 0.4));
}

// The label takes the spare width and may wrap, while the value stays on one line at the right
// edge. A strong row uses the large, semi-bold style for both texts, as the total does.
Row::Row(const QString& label, const QString& value, bool strong, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(gap);
    const typography::TextStyle large = typography::bodyLarge.weighted(QFont::DemiBold);
    _label = textOf(strong ? large : typography::body,
                    strong ? theme::ColorRole::foreground : theme::ColorRole::mutedForeground);
    _label->setText(label);
    _value = textOf(strong ? large : typography::body);
    _value->setText(value);
    _value->setAlignment(Qt::AlignRight);
    _value->setTabular(true);
    _value->setWrap(false);
    row->addWidget(_label, 1);
    row->addWidget(_value);
}

QString Row::label() const {
    return _label->text();
}

QString Row::value() const {
    return _value->text();
}

void Row::setLabel(const QString& label) {
    _label->setText(label);
}

void Row::setValue(const QString& value) {
    _value->setText(value);
}

// Two texts side by side, because the words and the amount carry different weights. The amount has
// the stretch, so the lead takes just the width it needs and the figure follows it directly.
Change::Change(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("posChange"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _lead = textOf(typography::body);
    _lead->setWrap(false);
    _amount = textOf(typography::bodyStrong);
    _amount->setWrap(false);
    _amount->setTabular(true);
    row->addWidget(_lead);
    row->addWidget(_amount, 1);
}

// The sign picks the wording. An amount of −20 turns red and reads "Faltan" with 20 as money, the
// sign dropped by abs(); 20 reads "Vuelto", and so does exactly 0, since zero is not below zero.
// isCashPart matters only when money is missing, where it adds that the shortfall concerns the
// cash part.
void Change::setChange(const money::Decimal& amount, const QString& currency, bool isCashPart) {
    _short = amount < money::Decimal::zero();
    const theme::ThemeColor color =
        _short ? theme::ColorRole::destructive : theme::ColorRole::foreground;
    _lead->setColor(color);
    _amount->setColor(color);
    if (_short) {
        _lead->setText(QStringLiteral("Faltan "));
        // Both branches set the style, because the same widget is reused and would otherwise keep
        // the weight of the previous answer.
        _amount->setTextStyle(typography::body);
        _amount->setText(money::formatMoney(amount.abs(), currency) +
                         (isCashPart ? QStringLiteral(" para la parte en efectivo") : QString()));
    } else {
        _lead->setText(QStringLiteral("Vuelto: "));
        _amount->setTextStyle(typography::bodyStrong);
        _amount->setText(money::formatMoney(amount, currency));
    }
}

QString Change::text() const {
    // The lead text ends in its own space, so joining the two gives the sentence as it is read on
    // screen.
    return _lead->text() + _amount->text();
}

// Builds the widgets but leaves the texts empty and the plus button without an action, so setLine
// has to follow before the row is shown. The row keeps its own copy of the line, which the buttons
// read when pressed; they therefore act on the last line set, not on the one from construction.
LineRow::LineRow(const CartLine& line, state::Container& container, std::function<void()> onEdit,
                 QWidget* parent)
    : QWidget(parent), _container(container), _line(line) {
    setObjectName(QStringLiteral("posLineRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(gap);

    auto* about = new QVBoxLayout;
    about->setSpacing(2);
    _name = textOf(typography::rowTitle.weighted(QFont::Medium));
    _name->setMaxLines(2);
    const theme::ThemeColor soft(theme::ColorRole::foreground, 0.7);
    _variant = textOf(typography::note, soft);
    _components = textOf(typography::note, theme::ColorRole::mutedForeground);
    _components->setMaxLines(2);
    _modifiers = textOf(typography::note, soft);
    _unit = textOf(typography::note, theme::ColorRole::mutedForeground);
    _unit->setTabular(true);
    for (TextBlock* text : {_name, _variant, _components, _modifiers, _unit})
        about->addWidget(text);
    about->addStretch(1);
    row->addLayout(about, 1);

    auto* side = new QVBoxLayout;
    side->setSpacing(6);
    _total = textOf(typography::bodyStrong);
    _total->setObjectName(QStringLiteral("posLineTotal"));
    _total->setAlignment(Qt::AlignRight);
    _total->setTabular(true);
    _total->setWrap(false);
    _total->setShrinkToFit(true);
    _total->setFixedWidth(totalWidth);
    side->addWidget(_total, 0, Qt::AlignRight);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(4);
    auto* pill = new Pill;
    auto* stepper = new QHBoxLayout(pill);
    stepper->setContentsMargins(0, 0, 0, 0);
    stepper->setSpacing(0);
    // The row sets no lower bound of its own: from a quantity of 1 this asks the cart for 0 and
    // leaves the outcome to it.
    _less = new StepButton(icons::minus, QStringLiteral("Uno menos"), [this] { _step(-1); });
    _quantity = textOf(typography::bodyStrong);
    _quantity->setTabular(true);
    _quantity->setWrap(false);
    _quantity->setAlignment(Qt::AlignHCenter);
    // A floor for the width, so the two step buttons do not move closer together around a narrow
    // one-digit quantity.
    _quantity->setMinimumWidth(24);
    // Centred in the pill's height, as the glyphs beside it are.
    auto* quantityBox = new QWidget;
    auto* quantityColumn = new QVBoxLayout(quantityBox);
    quantityColumn->setContentsMargins(2, 0, 2, 0);
    quantityColumn->addWidget(_quantity, 0, Qt::AlignCenter);
    _quantityButton = new Pressable(quantityBox, std::move(onEdit), 0.94, false,
                                    QStringLiteral("Cambiar la cantidad"));
    _quantityButton->setFixedHeight(stepSize);
    // Starts switched off; setLine gives it an action once the stock limit is known.
    _more = new StepButton(icons::plus, QStringLiteral("Uno más"), {});
    stepper->addWidget(_less);
    stepper->addWidget(_quantityButton);
    stepper->addWidget(_more);
    controls->addWidget(pill);
    _remove = new StepButton(icons::trash2, QStringLiteral("Quitar del ticket"), [this] {
        _container.notifier(cart::cartProvider).remove(_line.key());
    });
    // Has to come after construction, because the StepButton constructor runs setAction, which
    // paints the glyph in the foreground colour. A later setAction on this button would undo it.
    static_cast<IconGlyph*>(_remove->child())->setColor(theme::ColorRole::mutedForeground);
    controls->addWidget(_remove);
    side->addLayout(controls);
    side->addStretch(1);
    row->addLayout(side);
}

// Refreshes a row in place, so _showLines can reuse it across cart changes without losing its
// focus. The variant, components and modifiers are hidden when empty, as an empty text left
// visible would still take up its spacing in the column.
void LineRow::setLine(const CartLine& line, const CartState& cart, const QString& currency) {
    _line = line;
    _name->setText(line.product().name());
    const QString variant = line.variant() ? line.variant()->name() : QString();
    _variant->setText(variant);
    _variant->setVisible(!variant.isEmpty());
    const QString components = pos_screen::componentsText(line.product());
    _components->setText(components);
    _components->setVisible(!components.isEmpty());
    const QString modifiers = line.modifiers().empty() ? QString() : line.modifiersSummary();
    _modifiers->setText(modifiers);
    _modifiers->setVisible(!modifiers.isEmpty());
    _unit->setText(pos_screen::unitText(line.unitPrice(), currency));
    _quantity->setText(money::formatQuantity(line.quantity()));
    _total->setText(money::formatMoney(line.total(), currency));
    // Decided anew on each refresh, so the plus comes back as soon as the limit no longer applies.
    // The empty action is spelled out as a std::function because both sides of the choice need one
    // common type.
    _more->setAction(atStockLimit(cart, line.product()) ? std::function<void()>()
                                                        : [this] { _step(1); });
}

// Sends the new absolute quantity, worked out from the row's copy of the line. Decimals survive a
// step: from 2.5, plus sends 3.5 and minus sends 1.5.
void LineRow::_step(int by) {
    // Its own answer about the stock is not shown: the button is already off at the limit.
    _container.notifier(cart::cartProvider)
        .setQuantity(_line.key(), _line.quantity() + money::Decimal::fromInt(by));
}

// Ends its layer either with a quantity or with no value at all, and never touches the cart
// itself: _editQuantity, which opens it, applies the answer. The line is needed only while
// building, for the title, the starting quantity and whether decimals are allowed.
QuantityDialog::QuantityDialog(const CartLine& line, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("posQuantityDialog"));
    const theme::AppTheme& t = theme::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 28, 24, 24);
    column->setSpacing(0);
    auto* title = new TextBlock(line.label());
    title->setFont(t.dialog.title);
    title->setLineHeight(t.dialog.titleLineHeight);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    column->addSpacing(8);
    auto* text = textOf(typography::paragraph, theme::ColorRole::mutedForeground);
    text->setText(QStringLiteral("¿Cuántos lleva?"));
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text);
    column->addSpacing(16);
    AmountInput::Options box;
    box.placeholder = QStringLiteral("1");
    // Enter in the box does the same as the "Listo" button.
    box.onSubmitted = [this](const QString&) { _done(); };
    box.autofocus = true;
    // Four decimals for a product that may be split, none for one sold whole.
    box.decimals = line.product().allowsDecimals() ? 4 : 0;
    _box = new AmountInput(box);
    _box->setObjectName(QStringLiteral("posQuantityBox"));
    _box->setText(quantityText(line.quantity()));
    // With the prefilled quantity selected, the first digit typed replaces it instead of being
    // added behind it.
    _box->selectAll();
    column->addWidget(_box);
    column->addSpacing(20);
    auto* cancel = new AppButton(QStringLiteral("Cancelar"), AppButton::Variant::outline);
    cancel->setObjectName(QStringLiteral("posQuantityCancel"));
    auto* done = new AppButton(QStringLiteral("Listo"));
    done->setObjectName(QStringLiteral("posQuantityDone"));
    connect(cancel, &QPushButton::clicked, this, [this] { layers::Layer::finishFrom(this); });
    connect(done, &QPushButton::clicked, this, [this] { _done(); });
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(cancel, 1);
    buttons->addWidget(done, 1);
    column->addLayout(buttons);
    // Focus given to the dialog as a whole lands in the box, so typing can start at once.
    setFocusProxy(_box);
}

// The layout does the measuring, margins included, so a product name that wraps onto a second line
// makes the dialog taller instead of being cut off.
int QuantityDialog::heightForWidth(int width) const {
    return layout()->totalHeightForWidth(width);
}

// Text that does not parse closes the dialog just as "Cancelar" does, and the quantity stays as it
// was. The test is whether a value is present, not how large it is, so a parsed 0 is still passed
// on.
void QuantityDialog::_done() {
    const std::optional<money::Decimal> value = form_fields::parseAmount(_box->text());
    if (value)
        layers::Layer::finishFrom(this, *value);
    else
        layers::Layer::finishFrom(this);
}

} // namespace detail

// Builds the widgets that last as long as the panel, from top to bottom. The mode and method
// selectors, the worker field and the mixed editor are not among them: _render makes those when
// the cart calls for them and puts them into the hosts and slots prepared here.
CartPanel::CartPanel(PosSetup setup, QString currency, Charge charge, bool busy,
                     state::Container& container, QWidget* parent)
    : QWidget(parent), _container(container), _setup(std::move(setup)),
      _currency(std::move(currency)), _chargeAction(std::move(charge)), _busy(busy) {
    setObjectName(QStringLiteral("posCartPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("posCartScroll"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Its controls are the stops, not the list itself.
    _scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("posCartContent"));
    _column = new QVBoxLayout(content);
    _column->setContentsMargins(padding, padding, padding, padding);
    _column->setSpacing(gap);
    _scroll->setWidget(content);
    _scroll->viewport()->setAutoFillBackground(false);
    // Both calls must stay after setWidget, because QScrollArea::setWidget turns the content's
    // background filling on. Without them the list would paint its own background over the
    // panel's.
    content->setAutoFillBackground(false);
    outer->addWidget(_scroll, 1);

    // 1. Who the sale is for.
    _customerBox = new QWidget;
    auto* customerColumn = new QVBoxLayout(_customerBox);
    customerColumn->setContentsMargins(0, 0, 0, 0);
    customerColumn->setSpacing(6);
    auto* customerLabel = textOf(typography::label);
    customerLabel->setText(QStringLiteral("Cliente"));
    customerColumn->addWidget(customerLabel);
    auto* customerRow = new QHBoxLayout;
    customerRow->setSpacing(8);
    _customer = new AppButton(QStringLiteral("Cliente"), AppButton::Variant::outline,
                              AppButton::Size::regular, icons::user);
    _customer->setObjectName(QStringLiteral("posCustomerButton"));
    _customer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(_customer, &QPushButton::clicked, this,
            [this] { async::detach(_pickCustomer(), "picking the customer"); }); // until closed
    _newCustomerButton = new AppButton(QString(), AppButton::Variant::outline,
                                       AppButton::Size::icon, icons::userPlus);
    _newCustomerButton->setObjectName(QStringLiteral("posNewCustomer"));
    _newCustomerButton->setToolTip(QStringLiteral("Nuevo cliente"));
    _newCustomerButton->setAccessibleName(QStringLiteral("Nuevo cliente"));
    // The connection state is read from the view at the press, not captured when the button is
    // built, so it is as fresh as the last update.
    connect(_newCustomerButton, &QPushButton::clicked, this, [this] {
        async::detach(_newCustomer(_view.online), "creating a customer"); // until closed
    });
    customerRow->addWidget(_customer, 1);
    customerRow->addWidget(_newCustomerButton);
    customerColumn->addLayout(customerRow);
    _column->addWidget(_customerBox);
    // The worker field of a sale charged to a worker's pay stands in this slot, in the
    // customer's place, while the sale is one.
    _workerSlot = new QWidget;
    _workerSlot->setObjectName(QStringLiteral("posWorkerSlot"));
    auto* workerColumn = new QVBoxLayout(_workerSlot);
    workerColumn->setContentsMargins(0, 0, 0, 0);
    _column->addWidget(_workerSlot);

    // 2. The lines.
    _column->addWidget(separator());
    _linesBox = new QWidget;
    _linesBox->setObjectName(QStringLiteral("posCartLines"));
    _linesColumn = new QVBoxLayout(_linesBox);
    _linesColumn->setContentsMargins(0, 0, 0, 0);
    _linesColumn->setSpacing(0);
    _empty = textOf(typography::body, theme::ColorRole::mutedForeground);
    _empty->setObjectName(QStringLiteral("posCartEmpty"));
    _empty->setText(QStringLiteral("Sin productos todavía."));
    _empty->setAlignment(Qt::AlignHCenter);
    _empty->setContentsMargins(0, 12, 0, 12);
    _linesColumn->addWidget(_empty);
    _column->addWidget(_linesBox);
    _column->addWidget(separator());

    // 3 to 7. What it comes to.
    auto* sums = new QVBoxLayout;
    sums->setSpacing(4);
    _subtotal = new detail::Row(QStringLiteral("Subtotal"), QString(), false);
    _subtotal->setObjectName(QStringLiteral("posSubtotal"));
    sums->addWidget(_subtotal);
    _codeBoxRow = new QWidget;
    auto* codeRow = new QHBoxLayout(_codeBoxRow);
    codeRow->setContentsMargins(0, 4, 0, 4);
    codeRow->setSpacing(8);
    _code = new QLineEdit;
    _code->setObjectName(QStringLiteral("posCodeBox"));
    _code->setPlaceholderText(QStringLiteral("Código de descuento"));
    _code->setAccessibleName(QStringLiteral("Código de descuento"));
    // Codes are capitals; what is typed shows as it will be checked.
    connect(_code, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires for the user's edits and not for setText, so putting the capitals in
        // does not call this handler again.
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end. Typing "x" inside "ABCD" after the B gives
            // "ABxCD" with the cursor at 3; putting it back at 3 lets the next letter follow the X
            // instead of landing after the D.
            const int at = _code->cursorPosition();
            _code->setText(upper);
            _code->setCursorPosition(at);
        }
    });
    connect(_code, &QLineEdit::returnPressed, this,
            [this] { async::detach(_applyCode(), "checking a discount code"); }); // drops late
    _codeButton = new AppButton(QStringLiteral("Aplicar"), AppButton::Variant::outline);
    _codeButton->setObjectName(QStringLiteral("posCodeButton"));
    connect(_codeButton, &QPushButton::clicked, this, [this] {
        // One button has two jobs, and which one applies is asked of the cart at the moment of the
        // press. Its caption, set in _render, follows the same condition.
        if (_container.read(cart::cartProvider).discountCode())
            _removeCode();
        else
            async::detach(_applyCode(), "checking a discount code"); // drops a late answer
    });
    codeRow->addWidget(_code, 1);
    codeRow->addWidget(_codeButton);
    sums->addWidget(_codeBoxRow);
    // Built blank: _render fills in the code and what it takes off, and shows the row only while a
    // code is applied.
    _codeRow = new detail::Row(QString(), QString(), false);
    _codeRow->setObjectName(QStringLiteral("posCodeRow"));
    sums->addWidget(_codeRow);
    _discountRow = new QWidget;
    auto* discountRow = new QHBoxLayout(_discountRow);
    discountRow->setContentsMargins(0, 4, 0, 4);
    discountRow->setSpacing(gap);
    auto* discountLabel = textOf(typography::body, theme::ColorRole::mutedForeground);
    discountLabel->setText(QStringLiteral("Descuento"));
    AmountInput::Options discount;
    discount.onChanged = [this](const QString& text) { _cart().setDiscount(text); };
    _discount = new AmountInput(discount);
    _discount->setObjectName(QStringLiteral("posDiscountBox"));
    _discount->setAccessibleName(QStringLiteral("Descuento"));
    _discount->setAlignment(Qt::AlignRight);
    _discount->setFixedWidth(140);
    discountRow->addWidget(discountLabel, 1);
    discountRow->addWidget(_discount);
    sums->addWidget(_discountRow);
    _total = new detail::Row(QStringLiteral("Total"), QString(), true);
    _total->setObjectName(QStringLiteral("posTotal"));
    sums->addWidget(_total);
    _column->addLayout(sums);
    _column->addWidget(separator());

    // 8 and 9. How it is collected.
    _modeHost = new QVBoxLayout;
    // The selector inside is thrown away and rebuilt when its options change. This host holds its
    // place in the column, so the new one appears where the old one stood; the method host below
    // does the same.
    _modeHost->setContentsMargins(0, 0, 0, 0);
    _column->addLayout(_modeHost);
    _methodHost = new QVBoxLayout;
    _methodHost->setContentsMargins(0, 0, 0, 0);
    _column->addLayout(_methodHost);

    // 10 to 12. What the mode asks for.
    _creditWarning = new AlertStrip(
        {.icon = icons::triangleAlert,
         .message = QStringLiteral("Una venta a crédito va a nombre de alguien. Elegí un cliente "
                                   "arriba o dalo de alta con el botón de al lado."),
         .color = theme::ThemeColor(theme::ColorRole::warning)});
    _creditWarning->setObjectName(QStringLiteral("posCreditWarning"));
    _column->addWidget(_creditWarning);
    _qrNote = textOf(typography::footnote, theme::ColorRole::mutedForeground);
    _qrNote->setObjectName(QStringLiteral("posQrNote"));
    _qrNote->setText(QStringLiteral("Se genera un QR del banco por el monto exacto. La venta se "
                                    "registra sola cuando el banco confirma el pago."));
    _column->addWidget(_qrNote);
    // The editor of a mixed payment's parts stands in this slot; it writes the cash handed
    // over through the same cart field as "Con cuánto paga".
    _mixedSlot = new QWidget;
    _mixedSlot->setObjectName(QStringLiteral("posMixedSlot"));
    auto* mixedColumn = new QVBoxLayout(_mixedSlot);
    mixedColumn->setContentsMargins(0, 0, 0, 0);
    _column->addWidget(_mixedSlot);
    _mixedQrNote = textOf(typography::footnote, theme::ColorRole::mutedForeground);
    _mixedQrNote->setObjectName(QStringLiteral("posMixedQrNote"));
    _mixedQrNote->setText(
        QStringLiteral("La parte por QR se cobra con un QR del banco por su monto exacto: recibí "
                       "antes el resto. La venta se registra sola cuando el banco confirma el "
                       "pago."));
    _column->addWidget(_mixedQrNote);

    // 13. The cash handed over.
    auto* paidBox = new QWidget;
    // The input and the change line are wrapped in one widget because LabeledField takes a single
    // child. Hiding the field then hides both.
    auto* paidColumn = new QVBoxLayout(paidBox);
    paidColumn->setContentsMargins(0, 0, 0, 0);
    paidColumn->setSpacing(6);
    AmountInput::Options paid;
    paid.placeholder = QStringLiteral("Ej: 50");
    paid.onChanged = [this](const QString& text) { _cart().setPaid(text); };
    _paid = new AmountInput(paid);
    _paid->setObjectName(QStringLiteral("posPaidBox"));
    _paid->setAccessibleName(QStringLiteral("Con cuánto paga"));
    paidColumn->addWidget(_paid);
    _change = new detail::Change;
    paidColumn->addWidget(_change);
    LabeledField::Options paidRow;
    paidRow.label = QStringLiteral("Con cuánto paga");
    paidRow.child = paidBox;
    _paidField = new LabeledField(paidRow);
    _paidField->setObjectName(QStringLiteral("posPaidField"));
    _column->addWidget(_paidField);

    // 14. The note.
    TextArea::Options notes;
    notes.placeholder = QStringLiteral("Opcional");
    notes.minLines = 2;
    notes.onChanged = [this](const QString& text) {
        // Text the cart already holds is not written back. When _show clears the boxes it has
        // stored the new view first, so a report of the empty text finds the cart's notes empty as
        // well and causes no write.
        if (text != _view.cart.notes())
            _cart().setNotes(text);
    };
    _notes = new TextArea(notes);
    _notes->setObjectName(QStringLiteral("posNotesBox"));
    _notes->setAccessibleName(QStringLiteral("Nota"));
    LabeledField::Options notesRow;
    notesRow.label = QStringLiteral("Nota");
    notesRow.child = _notes;
    _column->addWidget(new LabeledField(notesRow));
    _column->addStretch(1);

    // 8. Below the list, always in reach.
    auto* bottom = new QWidget;
    auto* bottomRow = new QVBoxLayout(bottom);
    bottomRow->setContentsMargins(padding, 8, padding, padding);
    _charge = new AppButton(QStringLiteral("Cobrar"), AppButton::Variant::primary,
                            AppButton::Size::large, icons::shoppingCart);
    _charge->setObjectName(QStringLiteral("posChargeButton"));
    _charge->setFixedHeight(chargeHeight);
    // Enter on it charges, as Space does.
    _charge->setAutoDefault(true);
    connect(_charge, &QPushButton::clicked, this,
            [this] { async::detach(_runCharge(), "charging the sale"); }); // the action's own
    bottomRow->addWidget(_charge);
    outer->addWidget(bottom);

    // The boxes start from the cart once; after that they write into it.
    const CartState cart = _container.read(cart::cartProvider);
    // The code box starts with the applied code, or blank when there is none.
    _discount->setText(cart.discount());
    _paid->setText(cart.paid());
    _notes->setText(cart.notes());
    _code->setText(cart.discountCode().value_or(QString()));

    // The keyboard's stop stays in sight as Tab walks down the list.
    _focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The new focus widget is null when focus leaves the application. The charge button lies
        // outside the scrolled content, so reaching it does not move the list. The 24 is the space
        // kept above and below the focused control.
        if (now && _scroll->widget()->isAncestorOf(now))
            _scroll->ensureWidgetVisible(now, 0, 24);
    });

    // Kept last, because the callback leads to _render, which uses nearly all the widgets created
    // above.
    state::watch(_container, this, panelViewProvider,
                 [this](const PanelView& view) { _show(view); });
}

// Cut by hand because Qt would drop this connection only in ~QObject, which runs after ~QWidget
// has already deleted the children.
CartPanel::~CartPanel() {
    // The children go after this, and their focus moves reach no half-gone panel.
    disconnect(_focusWatch);
}

// Looked up on each use, so the panel stores no controller reference that might go stale.
CartController& CartPanel::_cart() const {
    return _container.notifier(cart::cartProvider);
}

// Emptying _modes makes the comparison in _showModes see a difference, so the mode selector is
// rebuilt for the new setup even if its options come out the same. An equal setup returns early
// and leaves the selector and its focus alone.
void CartPanel::setSetup(PosSetup setup) {
    if (setup == _setup)
        return;
    _setup = std::move(setup);
    _modes.clear();
    _render();
}

void CartPanel::setCurrency(const QString& currency) {
    if (currency == _currency)
        return;
    _currency = currency;
    _render();
}

// The panel never decides by itself that it is busy: the flag comes from the constructor and from
// here, so whoever runs the charge must also clear it.
void CartPanel::setBusy(bool busy) {
    if (busy == _busy)
        return;
    _busy = busy;
    _render();
}

// Read from the layout, so the rows come in screen order. The same layout also holds the "Sin
// productos" text, which the qobject_cast leaves out; an index into this list is therefore a
// line's position and not a layout index.
QList<detail::LineRow*> CartPanel::lineRows() const {
    QList<detail::LineRow*> rows;
    for (int i = 0; i < _linesColumn->count(); ++i)
        if (auto* row = qobject_cast<detail::LineRow*>(_linesColumn->itemAt(i)->widget()))
            rows << row;
    return rows;
}

void CartPanel::_show(const PanelView& view) {
    // A copy, because _view is overwritten below while both the emptied check and _followSubtotal
    // still need the old cart.
    const CartState before = _view.cart;
    // exchange returns the flag's former value, so this is true on the first call alone. That call
    // has no earlier cart to compare with, and the constructor has already filled the boxes.
    const bool first = !std::exchange(_shownOnce, true);
    // Stored before the boxes are cleared, so a change handler set off by the clearing reads the
    // new cart and not the old one.
    _view = view;
    if (!first && cartWasEmptied(before, view.cart)) {
        // A sale or a company switch: the boxes never show what the cart no longer holds.
        ++_codeRequest;
        _applyingCode = false;
        _discount->clear();
        _paid->clear();
        _notes->clear();
        _code->clear();
    }
    if (!first)
        _followSubtotal(before, view.cart);
    _render();
}

// A code's discount was given for a certain subtotal, so a new subtotal has the server work it out
// again, quietly. An update that changes the discount but not the subtotal starts nothing, which
// keeps the answer to one check from setting off the next.
void CartPanel::_followSubtotal(const CartState& before, const CartState& after) {
    // Only the panel on screen: the wide one stays hidden behind the narrow layout's sheet.
    if (isVisible() && after.discountCode() && before.subtotal() != after.subtotal())
        async::detach(_applyCode(true), "checking the discount code again"); // drops late
}

// The offline QR counts only when the setup has one and its picture is already cached, since
// without a connection there would be nothing to show the customer.
QStringList CartPanel::_acceptedMethods() const {
    return acceptedMethods(_view.companyMethods, _view.online,
                           _setup.hasOfflineQr && _view.offlineQrCached);
}

// Brings the widgets in line with _view, _setup, _currency and _busy. It can run at any time and
// as often as needed, because it compares before rebuilding and otherwise just sets values. The
// order matters in places: _methods is updated before _showMixed hands it to the editor, and the
// method selector exists before its visibility is set.
void CartPanel::_render() {
    const CartState& cart = _view.cart;
    const QStringList methods = _acceptedMethods();
    const bool mixed = mixedOffered(_setup, methods);
    // The cart may hold a method that is no longer accepted, for example after the connection
    // drops. It is then moved to the first accepted one: CASH if the list is CASH, CARD. The write
    // waits for the event loop, since changing the cart here would re-enter the update being
    // drawn, and the flag lets several renders share one fix. With no accepted methods there is
    // nothing to move to, and front() on an empty list is undefined.
    if (!methodValid(cart, mixed, methods) && !methods.isEmpty() && !_methodFixPending) {
        _methodFixPending = true;
        QTimer::singleShot(0, this, [this] {
            _methodFixPending = false;
            // Worked out again rather than captured: by the time the timer fires the connection,
            // the setup or the cart may have changed, and a method that is valid by then must be
            // left alone.
            const QStringList now = _acceptedMethods();
            if (!now.isEmpty() && !methodValid(_view.cart, mixedOffered(_setup, now), now))
                _cart().setPaymentMethod(now.front());
        });
    }

    const bool onPayroll = cart.onPayroll();
    _customerBox->setVisible(!onPayroll);
    _workerSlot->setVisible(onPayroll);
    // Made only for a sale on a worker's pay: the field asks the server for the workers.
    if (onPayroll && !_worker) {
        _worker = worker_field::makeWorkerField(_currency, _container);
        _workerSlot->layout()->addWidget(_worker);
    } else if (!onPayroll && _worker) {
        // Hidden at once because deleteLater leaves it in the slot until the event loop runs.
        // Clearing the pointer makes the next sale on a worker's pay start with a fresh field.
        _worker->hide();
        _worker->deleteLater();
        _worker = nullptr;
    }
    _customer->setText(cart.customerName().value_or(QStringLiteral("Cliente")));

    _showLines(cart);
    _subtotal->setValue(money::formatMoney(cart.subtotal(), _currency));

    const bool applied = cart.discountCode().has_value();
    _codeBoxRow->setVisible(_setup.hasDiscountCodes);
    // Three captions: "Quitar" while a code is applied, "…" while a first check runs, otherwise
    // "Aplicar". A quiet re-check keeps "Quitar", as the code is still applied meanwhile.
    _codeButton->setText(applied
                             ? QStringLiteral("Quitar")
                             : (_applyingCode ? QStringLiteral("…") : QStringLiteral("Aplicar")));
    // Removing a code is possible at any moment, even during a re-check. Applying one needs a cart
    // with something in it and no check already running.
    _codeButton->setEnabled(applied || (!_applyingCode && !cart.isEmpty()));
    _codeRow->setVisible(applied);
    if (applied) {
        _codeRow->setLabel(QStringLiteral("Código ") + *cart.discountCode());
        _codeRow->setValue(QStringLiteral("− ") +
                           money::formatMoney(cart.discountValue(), _currency));
    }
    // A manual discount and a code exclude each other on screen: the box is offered to a
    // supervisor while no code is applied, and _applyCode clears it when a code is accepted.
    _discountRow->setVisible(_setup.isSupervisor && !applied);
    _total->setValue(money::formatMoney(cart.total(), _currency));

    _showModes(mixed);
    // Rebuilding only on a changed list keeps the selector, and the focus in it, through ordinary
    // cart updates. The second test covers the first render: if the new list and _methods are both
    // empty they compare equal, and the lines below would use a null selector.
    if (methods != _methods || !_method) {
        _methods = methods;
        _showMethods();
    }
    // The single-method selector belongs to the cash mode. In the other modes it is hidden but
    // kept, with its value still following the cart.
    const bool inCash = selectedMode(cart) == cashMode;
    _method->setVisible(inCash);
    _method->setValue(cart.paymentMethod());

    // Needed further down as well: it settles whether cash is taken, and with that the paid field,
    // and it goes into the charge button's text and icon.
    const bool qr = qrCharge(_setup, _view.online, cart);
    _creditWarning->setVisible(cart.needsCustomerForCredit());
    _qrNote->setVisible(qr);
    _showMixed(cart);
    const bool mixedQr = mixedQrCharge(_setup, _view.online, cart);
    _mixedQrNote->setVisible(mixedQr);
    const bool cash = takesCash(cart, qr);
    _paidField->setVisible(cash);
    const std::optional<money::Decimal> change = cart.change();
    // The change needs both a cash sale and a value to show. The optional is tested again before
    // it is read, because hiding the widget alone would not make the dereference valid.
    _change->setVisible(cash && change.has_value());
    if (change)
        _change->setChange(*change, _currency, false);

    _charge->setText(chargeText(cart, qr, _currency));
    _charge->setBusy(_busy);
    // The glyph is left as it is while the button is busy. Once setBusy(false) causes a render,
    // the icon is picked afresh, so a QR sale chosen in between still gets the right one.
    if (!_busy)
        _charge->setGlyph(qr || mixedQr ? icons::qrCode : icons::shoppingCart);
    _charge->setEnabled(chargeEnabled(cart, _busy));
}

// Matches rows to lines by key: known lines keep their row, new ones get one, and rows whose line
// has gone are removed. Reuse matters because a row may be in the middle of a press or hold the
// keyboard focus. The focus position is noted before anything changes, as it cannot be recovered
// afterwards.
void CartPanel::_showLines(const CartState& cart) {
    std::map<QString, QPointer<detail::LineRow>> kept;
    QWidget* focused = QApplication::focusWidget();
    int focusedAt = -1;
    const QList<detail::LineRow*> old = lineRows();
    for (int i = 0; i < old.size(); ++i)
        if (focused && old[i]->isAncestorOf(focused))
            focusedAt = i;
    for (const CartLine& line : cart.lines()) {
        QPointer<detail::LineRow> row;
        if (auto found = _rows.find(line.key()); found != _rows.end())
            row = found->second;
        // Reached for a new key, and also when a stored row was deleted elsewhere, because the
        // QPointer then reads null.
        if (!row) {
            const QString key = line.key();
            // The callback keeps the key and not the line, and finds the line when pressed, so the
            // dialog opens with the current quantity. If the line has left the cart by then, the
            // press does nothing.
            row = new detail::LineRow(line, _container, [this, key] {
                for (const CartLine& now : _view.cart.lines())
                    if (now.key() == key)
                        async::detach(_editQuantity(now), "editing a quantity"); // until closed
            });
        }
        row->setLine(line, cart, _currency);
        kept[line.key()] = row;
    }
    bool lostFocus = false;
    for (auto& [key, row] : _rows)
        if (row && !kept.contains(key)) {
            // Asked before hide(), which makes Qt move the focus away from the row. The "or" keeps
            // an earlier hit when several rows go in one update.
            lostFocus = lostFocus || (focused && row->isAncestorOf(focused));
            row->hide();
            _linesColumn->removeWidget(row);
            // Later: the row may be inside its own button's press.
            row->deleteLater();
        }
    // The rows in the cart's order.
    int place = 0;
    for (const CartLine& line : cart.lines()) {
        // Inserting a widget that is already in the layout moves it. With rows A, B, C and a cart
        // of C, A, B, placing C at 0 gives C, A, B, and the next two inserts leave A at 1 and B at
        // 2. The empty-cart text is pushed along and stays last.
        _linesColumn->insertWidget(place++, kept[line.key()]);
        // At once, not after the event loop: Tab reaches a new line right away.
        kept[line.key()]->setVisible(true);
    }
    // Replaced only now, because the removal loop above needs the old map to find the rows that
    // have gone.
    _rows = std::move(kept);
    _empty->setVisible(cart.lines().empty());

    if (lostFocus) {
        // The keyboard goes on from the line that took the removed one's place.
        const QList<detail::LineRow*> now = lineRows();
        // With three rows and the middle one removed, index 1 now holds the line that followed it.
        // If the last one, index 2, is removed, the clamp brings it down to 1, the new last line.
        // With no lines left the focus goes to the customer button instead.
        if (!now.isEmpty())
            now[std::clamp(focusedAt, 0, int(now.size()) - 1)]->lessButton()->setFocus(
                Qt::TabFocusReason);
        else
            _customer->setFocus(Qt::TabFocusReason);
    }
}

// The selector is rebuilt when its options differ and otherwise just gets its value. The focus is
// checked before the old one is hidden, so that the new selector can take it over and keyboard use
// is not interrupted.
void CartPanel::_showModes(bool mixed) {
    const QList<ChoiceOption<QString>> modes = modeOptions(_setup, mixed);
    if (modes != _modes || !_mode) {
        _modes = modes;
        const bool hadFocus = _mode && _mode->isAncestorOf(QApplication::focusWidget());
        if (_mode) {
            // Later: it may be inside its own tap.
            _mode->hide();
            _mode->deleteLater();
        }
        // The callback reads _methods and _view through the panel at the tap, so a change in
        // either does not call for a new selector.
        _mode = new OptionSelector<QString>(
            modes, selectedMode(_view.cart),
            [this](const QString& mode) { _setMode(mode, _methods, _view.online); }, true);
        _mode->setObjectName(QStringLiteral("posModeSelector"));
        _mode->setAccessibleName(QStringLiteral("Forma de cobro"));
        _modeHost->addWidget(_mode);
        if (hadFocus)
            _mode->setFocus(Qt::TabFocusReason);
    }
    // Set on each render from the cart. This is also what puts the selector back when _setMode
    // refuses a tap: the tapped option gives way to the mode the cart still has.
    _mode->setValue(selectedMode(_view.cart));
}

// The editor lives as long as the payment stays mixed. Leaving the mode discards it together with
// its change line, and coming back builds a new one from the methods accepted at that time.
void CartPanel::_showMixed(const CartState& cart) {
    _mixedSlot->setVisible(cart.mixed());
    if (!cart.mixed()) {
        if (_mixed) {
            // Later: the last part may be leaving from its own press.
            _mixed->hide();
            _mixed->deleteLater();
            _mixed = nullptr;
            _mixedChange = nullptr;
        }
        return;
    }
    if (!_mixed) {
        // Created here but given to the editor, which places it among the parts. The panel keeps
        // the pointer only to update the amount, so it must be dropped whenever _mixed is.
        _mixedChange = new detail::Change;
        _mixed = mixed_parts::makeMixedParts(_methods, _currency, _mixedChange, _container);
        _mixedSlot->layout()->addWidget(_mixed);
    }
    // Runs on each render, for a new editor and an existing one alike, so the change follows the
    // cash typed into the parts.
    const std::optional<money::Decimal> change = cart.change();
    _mixedChange->setVisible(change.has_value());
    if (change)
        _mixedChange->setChange(*change, _currency, true);
}

// The caller must have stored the new list in _methods first. The old selector is hidden because
// it remains in the host layout until it is deleted, and the two would otherwise show together for
// a moment. _render sets the visibility of the new one.
void CartPanel::_showMethods() {
    if (_method) {
        _method->hide();
        _method->deleteLater();
    }
    _method = new PaymentMethodSelector(
        _methods, _view.cart.paymentMethod(),
        [this](const QString& method) { _cart().setPaymentMethod(method); });
    _method->setObjectName(QStringLiteral("posMethodSelector"));
    _method->setAccessibleName(QStringLiteral("Forma de pago"));
    _methodHost->addWidget(_method);
}

// Turns a tapped mode into cart changes. A payment term and a payment method are separate in the
// cart, so moving between modes may have to correct the method too: out of a mixed payment, or
// from QR to a mode other than cash.
void CartPanel::_setMode(const QString& mode, const QStringList& methods, bool online) {
    CartController& cart = _cart();
    if (mode == payroll && !online) {
        Notify::info(QStringLiteral("Sin internet no se descuenta del sueldo"),
                     QStringLiteral("El tope de cada trabajador lo controla el servidor. Cobra al "
                                    "contado o espera la señal."));
        // The cart was not changed, so no update will arrive by itself; this render sets the
        // selector back to the mode the cart is in.
        _render();
        return;
    }
    if (mode == mixedMode) {
        cart.startMixed(methods);
        // Emptied so that an amount typed for a sale paid wholly in cash is not still standing
        // there when the mode goes back to it.
        _paid->clear();
        return;
    }
    // Read before the term changes, because the corrections below depend on the method the sale
    // had when the mode was tapped, and setting the term might alter it.
    const QString before = _container.read(cart::cartProvider).paymentMethod();
    cart.setPaymentTerm(mode);
    const QString fallback = fallbackMethod(methods);
    // "MIXED" stands for a set of parts and not for one method, so leaving it needs a single
    // method in its place.
    if (before == mixedMode)
        cart.setPaymentMethod(fallback);
    if (mode == cashMode) {
        _render();
        return;
    }
    // Reached only for modes other than cash. Going from cash with QR to credit, for example,
    // replaces the method and tells the cashier; a sale already set to CASH passes through with
    // nothing more to change.
    if (before == QStringLiteral("QR") && _setup.qrEnabled) {
        cart.setPaymentMethod(fallback);
        Notify::info(QStringLiteral("Una venta a crédito no se cobra con QR"),
                     QStringLiteral("La forma de pago pasó a efectivo."));
    }
    _render();
}

// Asks the server what a code is worth for the current subtotal and stores the answer in the cart.
// A quiet call is a re-check of an applied code and shows no notice either way. Calls may overlap,
// and only the latest may change anything.
QCoro::Task<void> CartPanel::_applyCode(bool quiet) {
    QPointer<CartPanel> self(this);
    const CartState cart = _container.read(cart::cartProvider);
    // A re-check follows the applied code, not what was typed since.
    const QString code =
        quiet && cart.discountCode() ? *cart.discountCode() : _code->text().trimmed().toUpper();
    // Gives this check its number. If check 5 is waiting when check 6 starts, the answer to 5
    // finds 6 in the counter and is dropped. The number is taken before the empty test, so an
    // empty code also cancels a check under way.
    const int request = ++_codeRequest;
    // Applying an empty box takes off whatever code the cart holds, without asking the server.
    if (code.isEmpty()) {
        _applyingCode = false;
        _cart().clearDiscountCode();
        _render();
        co_return;
    }
    _applyingCode = true;
    _render();
    // Remembered for two uses: it is sent with the request, and it is compared with the cart's
    // subtotal once the answer is in.
    const money::Decimal subtotal = cart.subtotal();
    json::Value query = json::Value::object();
    query["code"] = code.toStdString();
    query["subtotal"] = money::toText(subtotal).toStdString();
    std::shared_ptr<ApiClient> api = _container.read(session::apiClientProvider);
    // The request and the shared pointer are captured by value, so the client stays alive during
    // the wait even if the panel or the session lets go of it.
    auto call = [api, query] { return api->get(QStringLiteral("/discount-codes/check"), query); };
    QCoro::Task<Result<json::Value>> checking = result::guard(std::move(call));
    const Result<json::Value> answer = co_await std::move(checking);
    // self is tested first, because reading _codeRequest of a deleted panel would be invalid. A
    // stale answer also leaves _applyingCode as it is: the flag now belongs to the newer check, or
    // has already been reset.
    if (!self || request != self->_codeRequest)
        co_return;
    _applyingCode = false;
    if (answer.ok) {
        const CodeCheck check = readCodeCheck(*answer.data, code);
        _cart().setDiscountCode(check.code, check.discount);
        // The code takes the place of a manual discount, so the box, hidden while a code is
        // applied, does not come back later with an old amount.
        _discount->clear();
        if (!quiet)
            Notify::success(QStringLiteral("Código ") + check.code + QStringLiteral(" aplicado"),
                            QStringLiteral("Descuenta ") +
                                money::formatMoney(check.discount, _currency));
        // The cart moved on while the server answered: its own subtotal is checked too.
        if (_container.read(cart::cartProvider).subtotal() != subtotal)
            async::detach(_applyCode(true), "checking the discount code again"); // drops late
    } else {
        // Any failed check takes the code off, a quiet one included, so the cart does not keep a
        // discount that was not confirmed for its present subtotal.
        _cart().clearDiscountCode();
        if (!quiet)
            Notify::error(QStringLiteral("Ese código no sirve"), answer.error);
    }
    _render();
}

void CartPanel::_removeCode() {
    ++_codeRequest; // an answer on its way is dropped
    _applyingCode = false;
    _code->clear();
    _cart().clearDiscountCode();
    _render();
}

// The line is taken by value, since the cart in _view may be replaced while the dialog is open and
// a reference into it would dangle.
QCoro::Task<void> CartPanel::_editQuantity(CartLine line) {
    QPointer<CartPanel> self(this);
    // Taken out of the panel before the wait, so the quantity still reaches the cart if the panel
    // closes meanwhile. This relies on the container outliving the panel.
    state::Container& container = _container;
    const app_dialog::Builder builder = [line] { return new detail::QuantityDialog(line); };
    QCoro::Task<std::optional<money::Decimal>> asked =
        app_dialog::showAppDialog<money::Decimal>(this, builder);
    const std::optional<money::Decimal> value = co_await std::move(asked);
    if (!value)
        co_return;
    // Applied by key, so it concerns the same line even if others were added or removed during the
    // wait. The answer is an optional text to show; it is shown only while the panel still exists.
    const std::optional<QString> warning =
        container.notifier(cart::cartProvider).setQuantity(line.key(), *value);
    if (warning && self)
        Notify::info(*warning);
}

QCoro::Task<void> CartPanel::_newCustomer(bool online) {
    // Refused before the form opens, so nobody fills it in for nothing.
    if (!online) {
        Notify::info(QStringLiteral("Sin internet no se crea un cliente"),
                     QStringLiteral("Cobra a «Cliente sin nombre» por ahora."));
        co_return;
    }
    // After the wait only this local reference is used and no member of the panel, which is why no
    // QPointer check is needed here or in _pickCustomer.
    state::Container& container = _container;
    QCoro::Task<std::optional<Customer>> shown = customer_form::showCustomerForm(this);
    const std::optional<Customer> saved = co_await std::move(shown);
    if (saved)
        container.notifier(cart::cartProvider)
            .setCustomer(saved->id(), saved->name(), saved->isWalkIn());
}

QCoro::Task<void> CartPanel::_pickCustomer() {
    state::Container& container = _container;
    QCoro::Task<std::optional<CustomerOption>> asked =
        customer_picker::pickCustomer(this, _setup.customers);
    const std::optional<CustomerOption> picked = co_await std::move(asked);
    // Closing the picker without a choice leaves the sale's customer as it was.
    if (picked)
        container.notifier(cart::cartProvider)
            .setCustomer(picked->id(), picked->name(), picked->isWalkIn());
}

QCoro::Task<void> CartPanel::_runCharge() {
    // A panel built without a charge action ignores the press; calling an empty std::function
    // would throw.
    if (!_chargeAction)
        co_return;
    QCoro::Task<void> charging = _chargeAction();
    // Nothing of the panel is used after this wait, so the action may close or delete the panel
    // while it runs.
    co_await std::move(charging);
}

} // namespace pos_screen
