/*
 * Lets the user pick options from a product's modifier groups and hands back the picks with their
 * charges. pickModifiers puts a ModifierPicker in a dialog or a sheet, by window width, and awaits
 * its answer. The picks live in _picks, by group id and then option id; presses on a row go
 * through change, which edits that map, and _refresh then rewrites the counters, rows, total and
 * add button from it. _confirm ends the layer with the charged picks, but only once no group is
 * below its minimum.
 */
#include "features/pos/modifier_picker.h"

#include "core/money.h"
#include "services/pos/cart.h"
#include "style/icons.h"
#include "style/layout.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/inputs/app_button.h"
#include "widgets/layers/dialog_layer.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/sheets/app_dialog.h"
#include "widgets/sheets/app_sheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace modifier_picker {

namespace {

// From this window width on the picker is a dialog with two columns of options; below it, a bottom
// sheet with one.
constexpr int dialogFrom = 600;
constexpr qreal dialogWidest = 600;
constexpr int padding = 20;
constexpr int rowGap = 8;
constexpr int wideRowHeight = 56;
constexpr int narrowRowHeight = 48;
constexpr qreal rowRadius = 12;
constexpr qreal tallest = 0.85; // of the window
// The column's right margin is only this 6. The title, groups, missing line and footer each add
// the other 20 - 6 = 14 themselves, so a change to either number keeps their right edges in line.
constexpr int scrollGutter = 6;

// "1 incluida · cada una más +Bs 5,00": what the group gives and what it charges.
QString infoLine(const ProductModifierGroup& group, const QString& currency) {
    QStringList parts;
    // Each half is left out when it has nothing to say: two included and no extra price give "2
    // incluidas", none included with an extra price gives "cada una +" and the price. With
    // neither, the result is empty and the constructor adds no line.
    if (group.includedCount() > 0)
        parts << QString::number(group.includedCount()) + QStringLiteral(" incluida") +
                     (group.includedCount() == 1 ? QString() : QStringLiteral("s"));
    const money::Decimal extra = money::toDecimal(group.extraPrice());
    if (extra > money::Decimal::zero())
        parts << (group.includedCount() > 0 ? QStringLiteral("cada una más")
                                            : QStringLiteral("cada una")) +
                     QStringLiteral(" +") + money::formatMoney(extra, currency);
    return parts.join(QStringLiteral(" · "));
}

// Asks for the whole height of its groups, so the picker grows to show them all before it
// scrolls (a plain scroll area asks for a fixed few lines).
class GroupsScroll : public QScrollArea {
public:
    // False without a widget. Layouts ask this before heightForWidth, which relies on it and uses
    // the widget unchecked.
    bool hasHeightForWidth() const override { return widget() != nullptr; }
    int heightForWidth(int width) const override {
        QWidget* body = widget();
        return body->hasHeightForWidth() ? body->heightForWidth(width) : body->sizeHint().height();
    }
};

} // namespace

QCoro::Task<std::optional<std::vector<PickedModifier>>>
pickModifiers(QWidget* context, QString currency, Product product,
              std::optional<ProductVariant> variant) {
    // Without a context there is no window to measure: the sheet is chosen and no height limit is
    // set.
    QWidget* window = context ? context->window() : nullptr;
    const bool wide = window && window->width() >= dialogFrom;
    if (wide) {
        auto* picker = new detail::ModifierPicker(product, variant, currency, true);
        // heightForWidth stops at this maximum. The limit is taken once, on opening: a window 800
        // high allows 680.
        picker->setMaximumHeight(int(window->height() * tallest));
        auto* layer = new layers::DialogLayer(picker, dialogWidest);
        layers::OverlayStack::of(context)->push(layer);
        QCoro::Task<std::optional<std::vector<PickedModifier>>> shown =
            app_dialog::detail::awaitDialog<std::vector<PickedModifier>>(layer);
        co_return co_await std::move(shown);
    }
    // Captures copies and copies them again into the picker, so each run of the builder gives a
    // fresh one with nothing picked.
    const app_sheet::Builder builder = [product, variant, currency, window] {
        auto* picker = new detail::ModifierPicker(product, variant, currency, false);
        if (window)
            picker->setMaximumHeight(int(window->height() * tallest));
        return picker;
    };
    app_sheet::ModalSheetOptions options;
    options.showDragHandle = true;
    QCoro::Task<std::optional<std::vector<PickedModifier>>> shown =
        app_sheet::showAppModalSheet<std::vector<PickedModifier>>(context, builder, options);
    co_return co_await std::move(shown);
}

namespace detail {

// A tap on the row and the plus button do the same. The base gets a copy of onAdd, so moving it
// into the plus button's handler further down takes nothing from the row. An empty price adds no
// label.
OptionRow::OptionRow(const ModifierOption& option, std::optional<QString> price, bool wide,
                     std::function<void()> onAdd, std::function<void()> onRemove, QWidget* parent)
    : TapSurface(onAdd, parent), _option(option), _wide(wide) {
    setObjectName(QStringLiteral("modifierOption"));
    setSemanticLabel(option.name());
    setMinimumHeight(wide ? wideRowHeight : narrowRowHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 4, 8, 4);
    row->setSpacing(8);
    auto* name = TextBlock::styled(option.name(), typography::body);
    name->setObjectName(QStringLiteral("modifierOptionName"));
    row->addWidget(name, 1, Qt::AlignVCenter);
    if (price) {
        auto* cost = TextBlock::styled(*price, typography::note, theme::ColorRole::mutedForeground);
        cost->setObjectName(QStringLiteral("modifierOptionPrice"));
        cost->setWrap(false);
        row->addWidget(cost, 0, Qt::AlignVCenter);
    }
    _minus = new AppButton(QStringLiteral("Uno menos"), AppButton::Variant::ghost,
                           AppButton::Size::icon, icons::minus);
    _minus->setObjectName(QStringLiteral("modifierMinus"));
    connect(_minus, &QPushButton::clicked, this, [onRemove = std::move(onRemove)] { onRemove(); });
    row->addWidget(_minus);
    _count = TextBlock::styled(QString(), typography::bodyStrong);
    _count->setObjectName(QStringLiteral("modifierCount"));
    _count->setWrap(false);
    row->addWidget(_count, 0, Qt::AlignVCenter);
    _plus = new AppButton(QStringLiteral("Uno más"), AppButton::Variant::outline,
                          AppButton::Size::icon, icons::plus);
    _plus->setObjectName(QStringLiteral("modifierPlus"));
    connect(_plus, &QPushButton::clicked, this, [onAdd = std::move(onAdd)] { onAdd(); });
    row->addWidget(_plus);
    // Starts the row as unpicked, with the minus button and the count hidden, until the picker's
    // first _refresh.
    setState(0, false);
}

// `full` is about the whole group, not this option. Plus is disabled only on an unpicked option of
// a full group. The row itself stays tappable, so where the maximum is one, a tap still moves the
// pick here.
void OptionRow::setState(int quantity, bool full) {
    _quantity = quantity;
    _minus->setVisible(quantity > 0);
    _count->setVisible(quantity > 0);
    _count->setText(QString::number(quantity));
    _plus->setEnabled(!(full && quantity == 0));
    // The border depends on _quantity, so the row has to repaint even when its children did not
    // change.
    update();
}

void OptionRow::keyPressEvent(QKeyEvent* event) {
    // In the dialog Enter confirms the whole picker instead of adding this option. An ignored key
    // event travels up the parents until ModifierPicker::keyPressEvent takes it. In the sheet
    // Enter is left to TapSurface.
    if (_wide && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->ignore(); // up to the picker
        return;
    }
    TapSurface::keyPressEvent(event);
}

void OptionRow::paintEvent(QPaintEvent*) {
    const theme::AppTheme& t = theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset is half of the thickest pen, 1.5, so the border of a picked row is not cut off at
    // the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    // The translucent accent is blended over the card colour first, so the brush does not let what
    // lies behind the row show through.
    painter.setBrush(
        isPressed() ? theme::composite(theme::withOpacity(t.scheme.accent, 0.8), t.card.background)
                    : t.card.background);
    painter.setPen(_quantity >= 1 ? QPen(t.scheme.primary, 1.5) : QPen(t.scheme.border, 1));
    painter.drawRoundedRect(box, rowRadius, rowRadius);
}

ModifierPicker::ModifierPicker(Product product, std::optional<ProductVariant> variant,
                               QString currency, bool wide, QWidget* parent)
    : QWidget(parent), _product(std::move(product)), _variant(std::move(variant)),
      _currency(std::move(currency)), _wide(wide) {
    setObjectName(QStringLiteral("modifierPicker"));
    // Needed for the setFocus in showEvent and for Enter to arrive here while no row has the
    // focus.
    setFocusPolicy(Qt::StrongFocus);
    // Groups without options are dropped; one with a minimum would otherwise keep the add button
    // disabled for good. The order of _groups must not change after this, since rows and counters
    // refer to it by index.
    for (const ProductModifierGroup& group : _product.modifierGroups())
        if (!group.options().empty())
            _groups.push_back(group);

    auto* column = new QVBoxLayout(this);
    // The right side is left to the scroll bar, so it runs in the padding beside the options.
    column->setContentsMargins(padding, padding, scrollGutter, padding);
    column->setSpacing(12);
    auto* title = TextBlock::styled(
        _product.name() + (_variant ? QStringLiteral(" — ") + _variant->name() : QString()),
        typography::heading);
    title->setObjectName(QStringLiteral("modifierTitle"));
    // Clear of the close button.
    title->setContentsMargins(0, 0, (_wide ? 40 : 0) + padding - scrollGutter, 0);
    column->addWidget(title);

    auto* body = new QWidget;
    auto* groupsColumn = new QVBoxLayout(body);
    groupsColumn->setContentsMargins(0, 0, padding - scrollGutter, 0);
    groupsColumn->setSpacing(18);
    for (size_t g = 0; g < _groups.size(); ++g) {
        const ProductModifierGroup& group = _groups[g];
        auto* section = new QVBoxLayout;
        section->setSpacing(rowGap);
        auto* header = new QHBoxLayout;
        header->addWidget(TextBlock::styled(group.name(), typography::bodyStrong), 1);
        auto* counter =
            TextBlock::styled(QString(), typography::caption, theme::ColorRole::mutedForeground);
        counter->setObjectName(QStringLiteral("modifierCounter"));
        counter->setWrap(false);
        header->addWidget(counter);
        // _counters runs parallel to _groups: _refresh finds a group's counter by the same index.
        _counters << counter;
        section->addLayout(header);
        if (const QString info = infoLine(group, _currency); !info.isEmpty()) {
            auto* line =
                TextBlock::styled(info, typography::note, theme::ColorRole::mutedForeground);
            line->setObjectName(QStringLiteral("modifierInfo"));
            section->addWidget(line);
        }
        auto* grid = new QGridLayout;
        grid->setSpacing(rowGap);
        const int across = _wide ? 2 : 1;
        for (int c = 0; c < across; ++c)
            grid->setColumnStretch(c, 1);
        int i = 0;
        // Options fill the grid row by row: with two columns the third one, i = 2, lands in row 1,
        // column 0.
        for (const ModifierOption& option : group.options()) {
            const money::Decimal delta = money::toDecimal(option.priceDelta());
            std::optional<QString> price;
            // Only a positive difference is written on the row; for zero or less no price is
            // shown.
            if (delta > money::Decimal::zero())
                price = QStringLiteral("+") + money::formatMoney(delta, _currency);
            // The handlers hold the group's index and their own copy of the option, and look the
            // group up in _groups when pressed.
            auto* row = new OptionRow(
                option, price, _wide, [this, g, option] { change(_groups[g], option, 1); },
                [this, g, option] { change(_groups[g], option, -1); });
            // The row's way back to its group; _refresh reads this property.
            row->setProperty("group", qint64(g));
            _rows << row;
            grid->addWidget(row, i / across, i % across);
            ++i;
        }
        section->addLayout(grid);
        groupsColumn->addLayout(section);
    }
    groupsColumn->addStretch(1);
    auto* scroll = new GroupsScroll;
    scroll->setObjectName(QStringLiteral("modifierGroups"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Keeps the body as wide as the viewport, so long names wrap instead of running out to the
    // side, where no scroll bar is shown.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(body);
    body->setAutoFillBackground(false); // setWidget turned it on
    column->addWidget(scroll, 1);

    _missing = TextBlock::styled(QString(), typography::footnote, theme::ColorRole::destructive);
    _missing->setObjectName(QStringLiteral("modifierMissing"));
    _missing->setContentsMargins(0, 0, padding - scrollGutter, 0);
    column->addWidget(_missing);
    _add = new AppButton(QString(), AppButton::Variant::primary, AppButton::Size::large);
    _add->setObjectName(QStringLiteral("modifierAdd"));
    connect(_add, &QPushButton::clicked, this, &ModifierPicker::_confirm);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(0, 0, padding - scrollGutter, 0);
    footer->addWidget(_add);
    column->addLayout(footer);
    // In no layout: resizeEvent puts it in the corner. The sheet has none, so _close has to be
    // checked before use.
    if (_wide)
        _close = new GlassCloseButton(32, this);
    // Fills the texts left empty above and sets the add button's first state, so it needs all the
    // widgets in place.
    _refresh();
}

// The height the content wants, up to the maximum set by pickModifiers. Past that the groups' area
// gets less than it asks for and scrolls, while title and footer stay in view.
int ModifierPicker::heightForWidth(int width) const {
    return std::min(layout()->totalHeightForWidth(width), maximumHeight());
}

// Counts quantities, not different options: one option twice and another once make 3. A group
// never touched gives 0.
int ModifierPicker::chosen(const ProductModifierGroup& group) const {
    const auto found = _picks.find(group.id());
    int sum = 0;
    if (found != _picks.end())
        for (const auto& [option, quantity] : found->second)
            sum += quantity;
    return sum;
}

void ModifierPicker::change(const ProductModifierGroup& group, const ModifierOption& option,
                            int delta) {
    // Creates an empty entry for a group on its first press; the readers treat that the same as no
    // entry.
    std::map<qint64, int>& picks = _picks[group.id()];
    // A full group takes nothing more, except that with a maximum of 1 the new option replaces the
    // old: A picked and B tapped leaves just B. With a maximum of 3 and three picked, a further
    // tap changes nothing until something is removed.
    if (delta > 0 && chosen(group) >= group.maxSelect()) {
        if (group.maxSelect() == 1) {
            picks = {{option.id(), 1}};
            _refresh();
        }
        return;
    }
    // Going from 1 to 0 erases the option, so stored quantities are always at least 1. Removing an
    // option that was not picked has no effect.
    const int next = (picks.count(option.id()) ? picks[option.id()] : 0) + delta;
    if (next > 0)
        picks[option.id()] = next;
    else
        picks.erase(option.id());
    _refresh();
}

// Used for both the total in _refresh and the answer in _confirm, so the sum on the button is that
// of the picks handed back. Picks follow the order of the groups on screen; a group without any is
// passed on with an empty map.
std::vector<PickedModifier> ModifierPicker::charged() const {
    std::vector<PickedModifier> all;
    for (const ProductModifierGroup& group : _groups) {
        const auto found = _picks.find(group.id());
        const std::map<qint64, int> none;
        for (PickedModifier& pick :
             cart::chargeModifiers(group, found == _picks.end() ? none : found->second))
            all.push_back(std::move(pick));
    }
    return all;
}

// A group with a minimum of 0 is never listed, as chosen gives at least 0.
std::vector<ProductModifierGroup> ModifierPicker::missing() const {
    std::vector<ProductModifierGroup> below;
    for (const ProductModifierGroup& group : _groups)
        if (chosen(group) < group.minSelect())
            below.push_back(group);
    return below;
}

// Recomputes everything from _picks rather than adjusting what is shown, so it can be called after
// any change and in any number.
void ModifierPicker::_refresh() {
    for (size_t g = 0; g < _groups.size(); ++g) {
        const ProductModifierGroup& group = _groups[g];
        const int picked = chosen(group);
        // Reads as the group's rule and then picked over maximum, such as "2/3", in the
        // destructive colour until the minimum is reached.
        _counters[int(g)]->setText(group.rule() + QStringLiteral(" · ") + QString::number(picked) +
                                   u'/' + QString::number(group.maxSelect()));
        _counters[int(g)]->setColor(picked < group.minSelect()
                                        ? theme::ThemeColor(theme::ColorRole::destructive)
                                        : theme::ThemeColor(theme::ColorRole::mutedForeground));
    }
    for (OptionRow* row : _rows) {
        const ProductModifierGroup& group = _groups[size_t(row->property("group").toLongLong())];
        const auto found = _picks.find(group.id());
        int quantity = 0;
        if (found != _picks.end()) {
            const auto option = found->second.find(row->option().id());
            if (option != found->second.end())
                quantity = option->second;
        }
        // Every row is set again, not just the pressed one: a pick that fills the group disables
        // plus on its unpicked neighbours, and a swap clears another row.
        row->setState(quantity, chosen(group) >= group.maxSelect());
    }
    // Product price, plus the variant's difference, plus the charged picks: 30, 5 and 2 make 37.
    money::Decimal total = money::toDecimal(_product.price());
    if (_variant)
        total += money::toDecimal(_variant->priceDelta());
    for (const PickedModifier& pick : charged())
        total += pick.amount();
    const std::vector<ProductModifierGroup> below = missing();
    QStringList names;
    for (const ProductModifierGroup& group : below)
        names << group.name();
    // Written even when no name is left, as the label is hidden in that case.
    _missing->setText(QStringLiteral("Falta elegir: ") + names.join(QStringLiteral(", ")));
    _missing->setVisible(!below.empty());
    _add->setText(QStringLiteral("Agregar · ") + money::formatMoney(total, _currency));
    _add->setEnabled(below.empty());
}

// Checks again because Enter comes here without passing through the add button, whose disabled
// state stops only clicks.
void ModifierPicker::_confirm() {
    if (missing().empty())
        layers::Layer::finishFrom(this, charged());
}

void ModifierPicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (_close) {
        // Moved on each resize to stay 12 from the top and right edges, and raised to stay above
        // the title it shares that corner with.
        _close->move(width() - _close->width() - 12, 12);
        _close->raise();
    }
}

void ModifierPicker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Takes the focus on opening, so Enter confirms without a click in the dialog first.
    if (_wide)
        setFocus(Qt::OtherFocusReason);
}

void ModifierPicker::keyPressEvent(QKeyEvent* event) {
    // Only the dialog confirms on Enter; in the sheet the key gets the default handling.
    if (_wide && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        _confirm();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace detail

} // namespace modifier_picker
