/*
 * Draws a select field that shows a label, a text of the caller's own or a placeholder, and opens
 * a menu layer to choose from. A left click or one of the opening keys leads to openMenu, which
 * pushes a SelectMenuLayer; its pick comes back to picked, which shows it and then calls the
 * caller. showValue is the way in for values set from outside. The colours and the accessible name
 * depend on this state, so whatever changes it also asks for a repaint.
 */
#include "widgets/inputs/select_box.h"

#include "style/fonts.h"
#include "style/icons.h"
#include "style/theme/theme.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/sheets/select_menu_layer.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {

constexpr int chevronSize = 16;
constexpr int chevronGap = 8;
// A text input draws its text this far inside its padding; the label lines up with it.
constexpr int textInset = 2;

} // namespace

SelectBox::SelectBox(QStringList labels, std::optional<int> chosen, std::optional<QString> ownText,
                     QString placeholder, std::function<void(int)> onPicked, bool enabled,
                     QWidget* parent)
    : QWidget(parent), _labels(std::move(labels)), _placeholder(std::move(placeholder)),
      _onPicked(std::move(onPicked)) {
    setObjectName(QStringLiteral("selectField"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFont(theme::current().text.p);
    setEnabled(enabled);
    showValue(chosen, std::move(ownText));
}

SelectBox::~SelectBox() {
    // An open list would otherwise report a pick to a field that is gone.
    if (_menu && !_menu->isClosing())
        _menu->finish();
}

// A valid index wins over ownText, which is then dropped, so at most one of the two is held. With
// three labels, index 3 is out of range and counts as none, and ownText is shown if given.
void SelectBox::showValue(std::optional<int> index, std::optional<QString> ownText) {
    if (index && (*index < 0 || *index >= _labels.size()))
        index.reset();
    _shown = index;
    _ownText = index ? std::nullopt : std::move(ownText);
    setAccessibleName(displayText());
    update();
}

// _labels is indexed without a check: showValue drops indexes out of range, and picked gets its
// index from a menu built from the same labels.
QString SelectBox::displayText() const {
    if (_shown)
        return _labels[*_shown];
    if (_ownText)
        return *_ownText;
    return _placeholder;
}

bool SelectBox::showsPlaceholder() const {
    return !_shown && !_ownText;
}

void SelectBox::openMenu() {
    // A menu that is already closing does not count as open, so the list can be opened again
    // before the old one is gone.
    if (isMenuOpen() || !isEnabled())
        return;
    // The guarded pointer turns null when the box is destroyed, so a late pick from the menu is
    // dropped.
    QPointer<SelectBox> self = this;
    _menu = new SelectMenuLayer(_labels, _shown, this, [self](int index) {
        if (self)
            self->picked(index);
    });
    layers::OverlayStack::of(this)->push(_menu);
    update();
    // The border keeps its focused colour while the menu is open, so it is repainted when the menu
    // begins to close.
    connect(_menu, &layers::Layer::closing, this, qOverload<>(&QWidget::update));
}

SelectMenuLayer* SelectBox::menu() const {
    return _menu;
}

bool SelectBox::isMenuOpen() const {
    return _menu && !_menu->isClosing();
}

void SelectBox::picked(int index) {
    // The kit's select shows its pick at once, before the caller answers.
    _shown = index;
    _ownText.reset();
    setAccessibleName(displayText());
    update();
    // Called last, so a showValue made inside the callback has the final word over the pick.
    if (_onPicked)
        _onPicked(index);
}

// Wide enough for the longest label or the placeholder, so a pick does not change the size asked
// for. The caller's own text is not counted and may be elided.
QSize SelectBox::sizeHint() const {
    const theme::InputTheme& in = theme::current().input;
    const QFontMetricsF metrics(font());
    qreal widest = metrics.horizontalAdvance(_placeholder);
    for (const QString& label : _labels)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    const int width = qCeil(widest) + in.padding.left() + textInset + in.padding.right() +
                      chevronGap + chevronSize;
    // As tall as a text input of the same font.
    const int height = qCeil(metrics.height()) + in.padding.top() + in.padding.bottom() + 2;
    return QSize(width, height);
}

QSize SelectBox::minimumSizeHint() const {
    return QSize(80, sizeHint().height());
}

void SelectBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const theme::AppTheme& t = theme::current();
    const theme::InputTheme& in = t.input;
    if (!isEnabled())
        painter.setOpacity(0.5);
    const bool focused = hasFocus() || isMenuOpen();
    // A pen is centred on its path, so half its width would fall outside the widget; a 1 pixel
    // border moves the box in by 0.5.
    const qreal inset = in.borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setBrush(in.background);
    painter.setPen(QPen(focused ? in.focusedBorder : in.border, in.borderWidth));
    painter.drawRoundedRect(box, in.radius, in.radius);

    const QRectF chevron(width() - in.padding.right() - chevronSize, 0, chevronSize, height());
    painter.setFont(fonts::iconFont(chevronSize));
    painter.setPen(t.scheme.mutedForeground);
    painter.drawText(chevron, Qt::AlignCenter, fonts::iconText(icons::chevronDown));

    const qreal left = in.padding.left() + textInset;
    // The text ends one gap before the chevron and is elided to this width, so the two do not
    // overlap.
    const QRectF textBox(left, 0, chevron.left() - chevronGap - left, height());
    painter.setFont(font());
    painter.setPen(showsPlaceholder() ? t.scheme.mutedForeground : t.scheme.foreground);
    const QString text =
        QFontMetricsF(font()).elidedText(displayText(), Qt::ElideRight, textBox.width());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, text);
}

// Other buttons are ignored, which passes their press on to the parent.
void SelectBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    _pressed = true;
    event->accept();
}

void SelectBox::mouseReleaseEvent(QMouseEvent* event) {
    // A click counts only if it was pressed here and released inside the box; dragging out before
    // letting go opens nothing.
    const bool tap = _pressed && rect().contains(event->position().toPoint());
    _pressed = false;
    if (tap && event->button() == Qt::LeftButton)
        openMenu();
}

void SelectBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
    case Qt::Key_F4:
        openMenu();
        event->accept();
        return;
    default:
        // The base class ignores keys it has no use for, so they travel on to the parent.
        QWidget::keyPressEvent(event);
    }
}

void SelectBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void SelectBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}
