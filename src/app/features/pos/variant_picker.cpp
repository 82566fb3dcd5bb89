/*
 * Asks the seller to pick one of a product's variants and returns it, or nothing when the layer
 * closes without a choice. pickVariant measures the window and opens either a dialog with a grid
 * of tiles or a sheet with rows. Both get their widgets from choicesFor, whose taps close the
 * surrounding layer with the chosen variant as its result. Variants that are not enabled are still
 * drawn, marked as unavailable, and have no tap action. The dialog also accepts digit keys, which
 * rely on the choices staying in the product's order.
 */
#include "features/pos/variant_picker.h"

#include "core/money.h"
#include "style/layout.h"
#include "style/theme/motion.h"
#include "style/theme/tabular_figures.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/alert_strip.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/layers/dialog_layer.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/sheets/app_dialog.h"
#include "widgets/sheets/app_sheet.h"
#include "widgets/sheets/sheet_panel.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace variant_picker {

namespace {

// Compared with the window's width: 600 opens the dialog, 599 the sheet.
constexpr int dialogFrom = 600;
constexpr qreal dialogWidest = 540;
constexpr int padding = 24;
constexpr int tileGap = 10;
constexpr int tileHeight = 104;
constexpr qreal tileRadius = 14;
constexpr int tilePad = 14;
constexpr int rowHeight = 52;
constexpr int rowPad = 16;
// One digit key each, 1 to 9; later tiles have none.
constexpr int shortcuts = 9;
constexpr qreal tilePressedScale = 0.97;

// Shared by the painted text and the accessible name, so both say the same.
QString unavailable() {
    return QStringLiteral("hoy no hay");
}

// "Elegí " and the option title in small letters; `fallback` without one.
QString askFor(const Product& product, const QString& fallback) {
    // A missing title and an empty one both lead to the fallback. "Tamaño" gives "Elegí tamaño".
    const QString option = product.optionName().value_or(QString());
    return QStringLiteral("Elegí ") + (option.isEmpty() ? fallback : option.toLower());
}

// The name wrapped into at most two lines of `width`, the second cut with an ellipsis.
QStringList nameLines(const QFont& font, const QString& name, qreal width) {
    QTextLayout layout(name, font);
    QTextOption option;
    // Breaks at word boundaries where possible and inside a word too long for the line, so a name
    // without spaces stays within the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the line's length is read, since it determines how much
        // text fits.
        line.setLineWidth(width);
        // One line is already stored, so this is the second and last. It takes all the remaining
        // text, not just what the layout put on it, so that the ellipsis shows when something is
        // cut.
        if (lines.size() == 1) {
            lines << TextBlock::elided(font, name.mid(line.textStart()).trimmed(), width);
            break;
        }
        lines << name.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// Also true for a product without variants, as none_of holds on an empty list.
bool noneEnabled(const Product& product) {
    return std::none_of(product.variants().begin(), product.variants().end(),
                        [](const ProductVariant& v) { return v.enabled(); });
}

// Makes one widget per variant in the product's order. The closer is a widget inside the layer to
// be closed: the panel or the dialog. The widgets start without a parent, and the caller's layout
// adopts them.
QList<detail::VariantChoice*> choicesFor(const Product& product, const QString& currency,
                                         detail::VariantChoice::Form form, QWidget* closer) {
    QList<detail::VariantChoice*> choices;
    int position = 0;
    for (const ProductVariant& variant : product.variants()) {
        // Disabled variants count as positions too, so the digit on a tile matches its index in
        // the dialog's list. Index 0 shows 1, index 8 shows 9, and index 9 shows none.
        const bool keyed = form == detail::VariantChoice::Form::tile && position < shortcuts;
        // The variant is copied into the handler, which outlives the product reference passed
        // here.
        auto onTap = [closer, variant] { layers::Layer::finishFrom(closer, variant); };
        // A disabled variant receives an empty function, so a tap has nothing to run.
        auto* choice = new detail::VariantChoice(form, variant, priceOf(product, variant, currency),
                                                 keyed ? std::optional(position + 1) : std::nullopt,
                                                 variant.enabled() ? std::function<void()>(onTap)
                                                                   : std::function<void()>());
        choice->setObjectName(QStringLiteral("variantChoice"));
        choices << choice;
        ++position;
    }
    return choices;
}

// Without a window the panel gets no height limit of its own.
SheetPanel* variantSheet(const Product& product, const QString& currency, QWidget* window) {
    auto* panel = new SheetPanel(product.name(), askFor(product, QStringLiteral("la opción")));
    panel->setObjectName(QStringLiteral("variantSheet"));
    if (window)
        panel->setMaximumHeight(
            int(layout::sheetConstraints(QSizeF(window->size()), 0.8).maxHeight));
    // The notice comes before the rows, which are still listed below it.
    if (noneEnabled(product)) {
        auto* alert = new AlertStrip(
            {.title = QStringLiteral("Hoy no hay ninguna"),
             .message = QStringLiteral("Todas las opciones están apagadas en el catálogo."),
             .color = theme::ThemeColor(theme::ColorRole::destructive)});
        alert->setObjectName(QStringLiteral("variantNoneAlert"));
        panel->body()->addWidget(alert);
        panel->body()->addSpacing(tileGap);
    }
    for (detail::VariantChoice* choice :
         choicesFor(product, currency, detail::VariantChoice::Form::row, panel)) {
        panel->body()->addWidget(choice);
        panel->body()->addSpacing(6);
    }
    return panel;
}

} // namespace

// The delta is added to the product's price, not used in place of it: a price of 100 with a delta
// of 15 is shown as 115. The sum is made on decimals before formatting.
QString priceOf(const Product& product, const ProductVariant& variant, const QString& currency) {
    return money::formatMoney(
        money::toDecimal(product.price()) + money::toDecimal(variant.priceDelta()), currency);
}

// Currency and product are taken by value because the coroutine stays suspended while the seller
// decides.
QCoro::Task<std::optional<ProductVariant>> pickVariant(QWidget* context, QString currency,
                                                       Product product) {
    // Without a context there is no window to measure, and the sheet branch runs. The width is
    // read once, so resizing the window later does not swap one form for the other.
    QWidget* window = context ? context->window() : nullptr;
    if (window && window->width() >= dialogFrom) {
        auto* layer =
            new layers::DialogLayer(new detail::VariantDialog(product, currency), dialogWidest);
        // The layer goes on the stack before its result is awaited.
        layers::OverlayStack::of(context)->push(layer);
        QCoro::Task<std::optional<ProductVariant>> shown =
            app_dialog::detail::awaitDialog<ProductVariant>(layer);
        co_return co_await std::move(shown);
    }
    // The builder owns copies of the product and currency, so it does not depend on this
    // function's parameters.
    const app_sheet::Builder builder = [product, currency, window] {
        return variantSheet(product, currency, window);
    };
    QCoro::Task<std::optional<ProductVariant>> shown =
        app_sheet::showAppSheet<ProductVariant>(context, builder);
    co_return co_await std::move(shown);
}

namespace detail {

// The price arrives already formatted. The accessible name joins the variant's name with the
// price, or with the unavailable text when disabled. Tiles shrink slightly when pressed; a row
// keeps its scale at 1.0.
VariantChoice::VariantChoice(Form form, const ProductVariant& variant, const QString& price,
                             std::optional<int> shortcut, std::function<void()> onTap,
                             QWidget* parent)
    : Pressable(nullptr, std::move(onTap), form == Form::tile ? tilePressedScale : 1.0, false,
                variant.name() + QStringLiteral(", ") + (variant.enabled() ? price : unavailable()),
                parent),
      _form(form), _variant(variant), _price(price), _shortcut(shortcut) {
    // The same radius as the painted box, so the focus ring follows its corners.
    setFocusRingShape(tileRadius);
    setAttribute(Qt::WA_Hover);
    _hoverAnimation = new QVariantAnimation(this);
    _hoverAnimation->setEasingCurve(QEasingCurve::OutCubic);
    // Each animation step stores the fraction that paintEvent reads, from 0 to 1, and asks for a
    // repaint.
    connect(_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _hover = value.toReal();
        update();
    });
    setMinimumHeight(form == Form::tile ? tileHeight : rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The vertical policy is fixed, so this height is the one used; it must agree with the minimum set
// in the constructor.
QSize VariantChoice::sizeHint() const {
    return {160, _form == Form::tile ? tileHeight : rowHeight};
}

// A repeated call with the same state returns early and leaves a running animation alone.
void VariantChoice::setHovered(bool hovered) {
    if (hovered == _hovered)
        return;
    _hovered = hovered;
    _hoverAnimation->stop();
    // Starts from the current fraction, not from an end. A pointer that leaves at 0.4 fades from
    // 0.4 to 0 without a jump.
    _hoverAnimation->setStartValue(_hover);
    _hoverAnimation->setEndValue(hovered ? 1.0 : 0.0);
    // Without motion a zero duration jumps to the end at once.
    _hoverAnimation->setDuration(std::max(0, theme::animationDuration(hoverMs)));
    _hoverAnimation->start();
}

void VariantChoice::enterEvent(QEnterEvent* event) {
    setHovered(true);
    Pressable::enterEvent(event);
}

void VariantChoice::leaveEvent(QEvent* event) {
    setHovered(false);
    Pressable::leaveEvent(event);
}

void VariantChoice::paintEvent(QPaintEvent*) {
    const theme::AppTheme& t = theme::current();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Decides how the choice reacts: an enabled one is fully lit while pressed and otherwise
    // follows the hover fraction.
    const bool on = _variant.enabled();
    // A disabled choice keeps its look whatever the pointer does.
    const qreal lit = on ? (isPressed() ? 1.0 : _hover) : 0.0;
    // The tile's border grows to 1.5 wide, half of it outside the path. The 0.75 inset keeps it
    // within the widget.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const QColor muted = t.scheme.mutedForeground;

    if (_form == Form::row) {
        // Set before anything is drawn, so it fades the fill and both texts alike.
        if (!on)
            painter.setOpacity(0.5);
        // The default variant stands out by its resting fill; the hover tint is laid over either
        // colour.
        const QColor fill = _variant.isDefault() ? t.scheme.accent : t.card.background;
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::composite(theme::withOpacity(t.scheme.accent, 0.6 * lit), fill));
        painter.drawRoundedRect(box, tileRadius, tileRadius);
        const QRectF inner = box.adjusted(rowPad, 0, -rowPad, 0);
        const QFont value = typography::bodyStrong.font();
        const QString right = on ? _price : unavailable();
        // The right-hand text is measured first because the name gets what is left. With 300
        // inside and a price 60 wide, the name has 228 after the gap of 12 and is cut with an
        // ellipsis beyond that.
        const qreal rightWidth = QFontMetricsF(value).horizontalAdvance(right);
        painter.setFont(value);
        painter.setPen(on ? t.scheme.foreground : t.scheme.destructive);
        painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, right);
        painter.setFont(typography::body.font());
        painter.setPen(t.scheme.foreground);
        const QRectF left = inner.adjusted(0, 0, -rightWidth - 12, 0);
        painter.drawText(left, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(painter.font())
                             .elidedText(_variant.name(), Qt::ElideRight, left.width()));
        return;
    }

    painter.setBrush(
        !on ? t.scheme.muted
            : theme::composite(theme::withOpacity(t.scheme.accent, lit), t.card.background));
    // Hover moves the border from its normal colour to the primary one while its width goes from 1
    // to 1.5.
    painter.setPen(
        QPen(theme::composite(theme::withOpacity(t.scheme.primary, lit), t.scheme.border),
             1 + 0.5 * lit));
    painter.drawRoundedRect(box, tileRadius, tileRadius);
    // Leaves 14 at the sides and 12 above and below.
    const QRectF inner = box.adjusted(tilePad, tilePad - 2, -tilePad, -tilePad + 2);

    qreal nameRight = inner.right();
    if (_shortcut) {
        const QFont small = typography::note.font();
        const QString digit = QString::number(*_shortcut);
        painter.setFont(small);
        painter.setPen(muted);
        painter.drawText(inner, Qt::AlignRight | Qt::AlignTop, digit);
        // Keeps the name clear of the digit in the corner. A digit 8 wide takes 16 from both lines
        // of the name, not just the first.
        nameRight -= QFontMetricsF(small).horizontalAdvance(digit) + 8;
    }
    QFont name = typography::bodyLarge.weighted(QFont::DemiBold).font();
    name.setStrikeOut(!on);
    painter.setFont(name);
    painter.setPen(on ? t.scheme.foreground : muted);
    const QFontMetricsF nameMetrics(name);
    // Text drawn at a point sits on its baseline, so the first line starts one ascent below the
    // top.
    qreal baseline = inner.top() + nameMetrics.ascent();
    for (const QString& line : nameLines(name, _variant.name(), nameRight - inner.left())) {
        painter.drawText(QPointF(inner.left(), baseline), line);
        baseline += nameMetrics.lineSpacing();
    }
    if (on) {
        const QFont price = typography::lead.weighted(QFont::Bold).font();
        const QFontMetricsF metrics(price);
        // Anchored to the bottom edge, so the price stays at the same height whether the name
        // takes one line or two.
        const QPointF origin(inner.left(), inner.bottom() - metrics.descent());
        painter.setPen(t.scheme.foreground);
        theme::drawTabular(painter, origin, price, _price);
    } else {
        painter.setFont(typography::bodySmall.font());
        painter.setPen(t.scheme.destructive);
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, unavailable());
    }
}

VariantDialog::VariantDialog(const Product& product, const QString& currency, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("variantDialog"));
    // Lets the dialog itself hold the keyboard focus, which keyPressEvent needs for the digits.
    setFocusPolicy(Qt::StrongFocus);
    const theme::AppTheme& t = theme::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding + 4, padding, padding);
    column->setSpacing(0);
    auto* title = new TextBlock(product.name());
    title->setObjectName(QStringLiteral("variantTitle"));
    title->setFont(t.dialog.title);
    title->setLineHeight(t.dialog.titleLineHeight);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    column->addSpacing(6);
    auto* ask = new TextBlock(askFor(product, QStringLiteral("una opción")));
    ask->setObjectName(QStringLiteral("variantAsk"));
    ask->setTextStyle(typography::paragraph);
    ask->setColor(theme::ColorRole::mutedForeground);
    ask->setAlignment(Qt::AlignHCenter);
    column->addWidget(ask);
    column->addSpacing(18);

    auto* board = new QGridLayout;
    board->setSpacing(tileGap);
    // Equal stretch gives both columns the same share of the width.
    board->setColumnStretch(0, 1);
    board->setColumnStretch(1, 1);
    _choices = choicesFor(product, currency, VariantChoice::Form::tile, this);
    // Fills row by row: index 2 goes to row 1, column 0, and index 3 beside it. An odd count
    // leaves the last place empty.
    for (int i = 0; i < _choices.size(); ++i)
        board->addWidget(_choices[i], i / 2, i % 2);
    column->addLayout(board);
    if (noneEnabled(product)) {
        column->addSpacing(14);
        auto* none = new TextBlock(
            QStringLiteral("No queda ninguna disponible. Hay que encenderlas desde el catálogo."));
        none->setObjectName(QStringLiteral("variantNone"));
        none->setTextStyle(typography::bodySmall);
        none->setColor(theme::ColorRole::mutedForeground);
        none->setAlignment(Qt::AlignHCenter);
        column->addWidget(none);
    }
    // Kept out of the layout so it takes no room from the title; resizeEvent places it.
    _close = new GlassCloseButton(32, this);
}

// Passes on the layout's height for that width, and falls back to the size hint when there is no
// layout.
int VariantDialog::heightForWidth(int width) const {
    return layout() ? layout()->totalHeightForWidth(width) : sizeHint().height();
}

// Keeps the close button 12 from the top and right edges. In a dialog 540 wide a button 32 wide
// lands at x = 496. Raising it keeps it above the title.
void VariantDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _close->move(width() - _close->width() - 12, 12);
    _close->raise();
}

// Takes the focus on opening, so a digit works without a click first.
void VariantDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void VariantDialog::keyPressEvent(QKeyEvent* event) {
    // The digit keys have consecutive codes: 3 gives 3 and picks index 2. Zero and letters such as
    // A, which gives 17, fall outside the range and go to the base class, as does a digit above
    // the number of choices.
    const int digit = event->key() - Qt::Key_0;
    if (digit >= 1 && digit <= shortcuts && digit <= _choices.size()) {
        VariantChoice* choice = _choices[digit - 1];
        // The digit of a disabled choice is still accepted, but the dialog stays open.
        if (choice->isEnabledChoice())
            layers::Layer::finishFrom(this, choice->variant());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace detail

} // namespace variant_picker
