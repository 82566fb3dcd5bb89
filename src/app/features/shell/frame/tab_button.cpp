/*
 * Provides the two kinds of button in the floating bar: a plain tab with a selected state, and the
 * round sell button. Both get their press behaviour from Pressable and draw through
 * paintIconAndLabel, so icon and label are laid out alike. A tab paints in a child widget that
 * reads the button's state at each paint, so changing the state takes no more than a repaint. Tabs
 * also bring their own accessibility object, which reports the selection.
 */
#include "features/shell/frame/tab_button.h"

#include "style/fonts.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/fading_text.h"
#include "widgets/basics/focus_ring.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QLayout>
#include <QPainter>
#include <QtMath>

namespace {

constexpr int iconSize = 22;
constexpr int sellIconSize = 21;
constexpr int iconGap = 3;
constexpr qreal fadeLength = 12;
constexpr qreal sidePadding = 4;

// Used both for the painted text and for the label handed to Pressable, so the two cannot differ.
const QString sellLabel = QStringLiteral("Vender");

QFont labelFont(bool strong) {
    return (strong ? typography::tabLabel.weighted(QFont::DemiBold) : typography::tabLabel).font();
}

// The icon above one line of label, centred together in `box`. A label too long for the box
// fades out at its end instead of wrapping.
void paintIconAndLabel(QPainter& painter, const QRectF& box, char32_t icon, int glyphSize,
                       const QString& label, const QFont& font, const QColor& color) {
    const QFontMetricsF metrics(font);
    // The line's height comes from the text style and not from the font's metrics. In a box 60
    // high, a 22 pixel icon, the gap of 3 and a line of 15 make 40, so the block starts 10 pixels
    // down.
    const qreal line = font.pixelSize() * typography::tabLabel.lineHeight;
    const qreal total = glyphSize + iconGap + line;
    const qreal top = box.top() + (box.height() - total) / 2;
    painter.setPen(color);
    painter.setFont(fonts::iconFont(glyphSize));
    painter.drawText(QRectF(box.left(), top, box.width(), glyphSize), Qt::AlignCenter,
                     fonts::iconText(icon));

    // drawText with a point expects the baseline: the font's height is centred within the line,
    // then its ascent is added.
    const qreal baseline =
        top + glyphSize + iconGap + (line - metrics.height()) / 2 + metrics.ascent();
    const qreal room = box.width() - 2 * sidePadding;
    const qreal textWidth = metrics.horizontalAdvance(label);
    painter.setFont(font);
    // Text that fits is centred on the full box; the side padding only limits how much fits.
    if (textWidth <= room) {
        painter.drawText(QPointF(box.left() + (box.width() - textWidth) / 2, baseline), label);
        return;
    }
    // The baseline is given relative to the top of the rectangle, hence the subtraction.
    paintFadingText(painter, QRectF(box.left() + sidePadding, top, room, box.bottom() - top),
                    baseline - top, label, font, color, fadeLength);
}

// What a tab button paints: its icon and label in the colour of its state.
class TabFace : public QWidget {
public:
    TabFace(const TabButton* button, QWidget* parent) : QWidget(parent), _button(button) {
        // The face covers the button's content, so it has to let presses through to the button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(theme::notifier(), &theme::ThemeNotifier::changed, this,
                qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const theme::ColorScheme& scheme = theme::current().scheme;
        const bool selected = _button->isSelected();
        paintIconAndLabel(painter, QRectF(rect()), _button->icon(), iconSize, _button->label(),
                          labelFont(selected), selected ? scheme.primary : scheme.foreground);
    }

private:
    const TabButton* _button;
};

// Announces a tab button as a selectable button that tells whether it is the selected one.
class TabButtonAccessible : public QAccessibleWidget {
public:
    explicit TabButtonAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::PageTab) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        // The cast holds because the factory below makes this object for tab buttons only.
        s.selected = static_cast<TabButton*>(widget())->isSelected();
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<TabButton*>(widget())->label();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* tabButtonFactory(const QString&, QObject* object) {
    if (auto* button = qobject_cast<TabButton*>(object))
        return new TabButtonAccessible(button);
    // Null tells Qt that this factory does not handle the object, and it goes on to the others.
    return nullptr;
}

} // namespace

TabButton::TabButton(char32_t icon, const QString& label, bool selected,
                     std::function<void()> onTap, QWidget* parent)
    : Pressable(nullptr, std::move(onTap), tabPressedScale, true, label, parent), _icon(icon),
      _label(label), _selected(selected) {
    // Installed after the tap surfaces' factory, so asked first.
    static const bool factoryInstalled = [] {
        // The static guard installs the factory with the first button and not again for later
        // ones.
        QAccessible::installFactory(tabButtonFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("tabButton"));
    // The face is both a child of the button and its reader, so the pointer it keeps does not
    // outlive the button.
    _face = new TabFace(this, this);
    layout()->addWidget(_face);
}

void TabButton::setSelected(bool selected) {
    if (selected == _selected)
        return;
    // Stored before the event goes out, because assistive tools answer it by asking state() for
    // the new value.
    _selected = selected;
    _face->update();
    QAccessible::State changed;
    // In this event the flag says which state changed, not what it became, so it is true for
    // deselecting as well.
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

tab_button::SellSurface::SellSurface(char32_t icon, QWidget* parent)
    : Glass(nullptr, theme::pillRadius, {}, parent), _icon(icon) {
    setObjectName(QStringLiteral("sellSurface"));
    setFixedSize(SellButton::diameter, SellButton::diameter);
}

// Paints without calling the base class: a filled circle in the primary colour, with the icon and
// the label in white whatever the theme.
void tab_button::SellSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::current().scheme.primary);
    painter.drawEllipse(QRectF(rect()));
    paintIconAndLabel(painter, QRectF(rect()), _icon, sellIconSize, sellLabel, labelFont(true),
                      Qt::white);
}

SellButton::SellButton(char32_t icon, std::function<void()> onTap, QWidget* parent)
    : Pressable(new tab_button::SellSurface(icon), std::move(onTap), sellPressedScale, true,
                sellLabel, parent) {
    setObjectName(QStringLiteral("sellButton"));
    // Same diameter as the surface, so the circle fills the button exactly.
    setFixedSize(diameter, diameter);
    // Around the circle: on it, the ring would vanish into the primary colour.
    setFocusRingShape(-1, focus_ring::outsideGap);
}
