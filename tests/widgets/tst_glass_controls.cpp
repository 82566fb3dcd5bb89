/*
 * Puts controls in shown windows, sends them synthetic mouse, hover and leave events, and checks
 * their state, size, callbacks and painted pixels. The events are delivered before the sending
 * call returns, so pressed states and scales are compared directly, while tooltips, menu panels
 * and shadows, which settle later, are polled with the QTRY macros. The Window helper becomes the
 * parent of the control given to it, so a test makes the control with new and never deletes it.
 * The theme is set once for the run, and the tooltip, which the whole application shares, is
 * hidden after each test.
 */
#include "style/icons.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/basics/desktop_tooltip.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/text_block.h"
#include "widgets/glass/glass.h"
#include "widgets/glass/glass_button_group.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/glass/glass_group_button.h"
#include "widgets/glass/glass_icon_button.h"
#include "widgets/glass/glass_more_button.h"
#include "widgets/inputs/clear_field_button.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/sheets/more_menu_layer.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

namespace {

// A shown window to click in.
struct Window {
    QWidget widget;
    explicit Window(QWidget* content, QSize size = {400, 300}) {
        auto* layout = new QHBoxLayout(&widget);
        // The layout makes the widget the content's parent, which ties the content's life to this
        // struct. The alignment keeps the content at its own size instead of stretching it over
        // the window.
        layout->addWidget(content, 0, Qt::AlignCenter);
        widget.resize(size);
        widget.show();
        // Sizes and positions are only settled once the window is exposed, and the tests click by
        // position.
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
    }
};

// The widget must have an accessible interface, since the result is used without a null check.
QAccessible::State accessibleState(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->state();
}

void hover(QWidget* widget) {
    // The event carries the same point three times: in the widget, in its window and on the
    // screen. The real pointer does not move.
    QEnterEvent enter(QPointF(5, 5), widget->mapTo(widget->window(), QPointF(5, 5)),
                      widget->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(widget, &enter);
}

void leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

// Qt Test runs the private slots: initTestCase once at the start, cleanup after every test, and a
// slot ending in _data to fill the table for the test it is named after.
class TestGlassControls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    // Without this a tooltip left open by one test could still be read through QToolTip::text() in
    // the next.
    void cleanup() { QToolTip::hideText(); }

    void pressableTapsAndShrinksWhilePressed() {
        int taps = 0;
        // The arguments checked below are the callback, the scale while pressed, 0.85, and the
        // accessible label.
        auto* pressable = new Pressable(
            new QLabel(QStringLiteral("Cobrar")), [&] { ++taps; }, 0.85, false,
            QStringLiteral("Cobrar"));
        Window window(pressable);
        QSignalSpy tapped(pressable, &TapSurface::tapped);
        QCOMPARE(pressable->cursor().shape(), Qt::PointingHandCursor);

        QTest::mousePress(pressable, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(pressable->isPressed());
        // Compared with no wait, so scale() has to give the pressed value at once and not a step
        // of an animation towards it.
        QCOMPARE(pressable->scale(), 0.85);
        QTest::mouseRelease(pressable, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!pressable->isPressed());
        QCOMPARE(pressable->scale(), 1.0);
        // One press and release must reach both listeners exactly once: the callback and the
        // tapped signal.
        QCOMPARE(taps, 1);
        QCOMPARE(tapped.count(), 1);
        QCOMPARE(QAccessible::queryAccessibleInterface(pressable)->role(), QAccessible::Button);
        QVERIFY(!accessibleState(pressable).disabled);
    }

    void pressableWithoutCallbackIsDisabled() {
        // An empty callback is what disables the control; there is no separate flag for it here.
        auto* pressable = new Pressable(new QLabel(QStringLiteral("Cobrar")), {}, 0.85);
        Window window(pressable);
        QSignalSpy tapped(pressable, &TapSurface::tapped);
        QSignalSpy pressed(pressable, &TapSurface::pressedChanged);

        QTest::mouseClick(pressable, Qt::LeftButton, {}, QPoint(4, 4));
        // The click above has already ended its press, so a second one is held down here to look
        // at the state in between.
        QTest::mousePress(pressable, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!pressable->isPressed());
        QCOMPARE(pressable->scale(), 1.0);
        QTest::mouseRelease(pressable, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(tapped.count(), 0);
        // Not even a brief press is allowed: pressedChanged would have counted it, though
        // isPressed() reads false again after a release.
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(pressable->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(accessibleState(pressable).disabled);
    }

    void draggingOffCancelsThePress() {
        int taps = 0;
        auto* pressable = new Pressable(new QLabel(QStringLiteral("Cobrar")), [&] { ++taps; });
        Window window(pressable);
        QTest::mousePress(pressable, Qt::LeftButton, {}, QPoint(4, 4));
        // No scale was passed, so this is the default one, 0.94.
        QCOMPARE(pressable->scale(), 0.94);
        // NoButton says that no button changed with this move, and LeftButton that the left one is
        // still held. The point -30, -30 lies outside the control.
        QMouseEvent away(QEvent::MouseMove, QPointF(-30, -30),
                         pressable->mapToGlobal(QPointF(-30, -30)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(pressable, &away);
        QVERIFY(!pressable->isPressed());
        QCOMPARE(pressable->scale(), 1.0);
        // The release is back inside the control and still gives no tap: once the pointer has
        // left, the press is over for good.
        QTest::mouseRelease(pressable, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(taps, 0);
    }

    void iconButtonWithoutCallbackKeepsItsTooltip() {
        auto* button = new GlassIconButton(icons::pencil, {}, QStringLiteral("Editar"), 36);
        Window window(button);
        QCOMPARE(button->size(), QSize(36, 36));
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(18, 18));
        // With no callback the press does nothing, so the scale stays at 1.0 even while the button
        // is held.
        QCOMPARE(button->scale(), 1.0);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(18, 18));
        QCOMPARE(button->cursor().shape(), Qt::ArrowCursor);

        // The tooltip is found as a child object of the button, which made it from its label.
        auto* tooltip = button->findChild<DesktopTooltip*>();
        QVERIFY(tooltip);
        QCOMPARE(tooltip->message(), QStringLiteral("Editar"));
        hover(button);
        // The polling outlasts the rest time before a tooltip shows, which the next test fixes at
        // 500 ms.
        QTRY_VERIFY(tooltip->isShowing());
        QCOMPARE(QToolTip::text(), QStringLiteral("Editar"));
    }

    void tooltipWaitsForThePointerToRest() {
        auto* target = new QLabel(QStringLiteral("Objetivo"));
        Window window(target);
        auto* tooltip = DesktopTooltip::attach(target, QStringLiteral("Descargar el reporte"));
        QCOMPARE(tooltip->restTimer().interval(), 500);

        hover(target);
        QVERIFY(tooltip->restTimer().isActive());
        QVERIFY(!tooltip->isShowing());
        // A move starts the wait again; leaving ends it.
        QHoverEvent move(QEvent::HoverMove, QPointF(8, 8), QPointF(8, 8), QPointF(5, 5));
        // Sent well within the 500 ms, so the timer must be running afterwards and the tooltip
        // still hidden.
        QCoreApplication::sendEvent(target, &move);
        QVERIFY(tooltip->restTimer().isActive());
        leave(target);
        // A stopped timer is the proof that no tooltip can appear after the pointer has gone.
        QVERIFY(!tooltip->restTimer().isActive());

        hover(target);
        QTRY_VERIFY(tooltip->isShowing());
        QCOMPARE(QToolTip::text(), QStringLiteral("Descargar el reporte"));
        leave(target);
        // Hiding is immediate, so there is no polling here, unlike the showing above.
        QVERIFY(!tooltip->isShowing());
    }

    void emptyTooltipIsTheChildAlone() {
        QLabel target(QStringLiteral("Objetivo"));
        // For an empty message attach returns null and leaves no child behind, so callers must be
        // ready for a null result.
        QVERIFY(!DesktopTooltip::attach(&target, QString()));
        QVERIFY(!target.findChild<DesktopTooltip*>());
    }

    void clearFieldButtonTakesTapsAroundItsCircle() {
        int cleared = 0;
        auto* button = new ClearFieldButton([&] { ++cleared; });
        Window window(button);
        QCOMPARE(button->size(), QSize(30, 30));
        QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
                 QStringLiteral("Borrar"));
        // The padding around the circle counts.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));
        // The centre of the 30 by 30 button; the click before it was near the corner, outside the
        // circle. Together they make the two taps counted next.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(15, 15));
        QCOMPARE(cleared, 2);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(15, 15));
        QCOMPARE(button->scale(), 0.85);
        // This release taps once more, after the count was compared.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(15, 15));
    }

    void buttonGroupIsACapsuleOfItsButtons() {
        auto* group = new GlassButtonGroup({new GlassGroupButton(
                                                icons::pencil, [] {}, QStringLiteral("Editar")),
                                            new GlassGroupButton(
                                                icons::pencil, [] {}, QStringLiteral("Copiar"))});
        Window window(group);
        QCOMPARE(group->height(), 40);
        // Two buttons of 40 side by side with no gap, and 4 of padding at each end: 88 in all.
        QCOMPARE(group->width(), 4 + 40 + 40 + 4);
        QCOMPARE(group->radius(), theme::pillRadius);
    }

    void moreButtonTogglesItsMenu() {
        // Declared before the window, so it outlives the menu whose actions write to it.
        QStringList chosen;
        auto* more = new GlassMoreButton(
            {{QStringLiteral("Descargar en PDF"), icons::fileText, [&] { chosen << "pdf"; }, false},
             {QStringLiteral("Anular venta"), icons::trash2, [&] { chosen << "anular"; }, true}});
        Window window(more, {500, 400});
        auto* button = more->button();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QVERIFY(more->isMenuOpen());
        // The menu is asked for only after the click that opens it.
        auto* menu = more->menu();
        // The menu is a layer in the overlay stack that serves the button's window, not a child of
        // the button's layout.
        QVERIFY(layers::OverlayStack::find(more)->layers().contains(menu));

        // Below the button by 8.
        auto* panel = menu->findChild<QWidget*>(QStringLiteral("moreMenuPanel"));
        // The panel gets its place after the click returns, so its position is read only once it
        // is visible.
        QTRY_VERIFY(panel->isVisible());
        const QPoint buttonBottom = button->mapTo(&window.widget, QPoint(0, button->height()));
        QCOMPARE(panel->mapTo(&window.widget, QPoint(0, 0)).y(), buttonBottom.y() + 8);
        const auto entries = panel->findChildren<TapSurface*>(QStringLiteral("menuAction"));
        QCOMPARE(entries.size(), 2);
        // The entries have a least size of 200 by 46, and longer texts may widen them.
        QVERIFY(entries[0]->width() >= 200);
        QVERIFY(entries[0]->height() >= 46);
        // Entries keep the order they were given in, so index 1 is the one whose last field is
        // true, the destructive one.
        const auto destructiveGlyph = entries[1]->findChild<IconGlyph*>();
        QCOMPARE(destructiveGlyph->color().resolve(), theme::current().scheme.destructive);

        // Pressed again while open: it closes.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QVERIFY(!more->isMenuOpen());
        // isMenuOpen() turns false at once, but the layer may stay in the stack a little longer.
        // Waiting for it to go keeps the next click from meeting the old layer.
        QTRY_VERIFY(!layers::OverlayStack::anyOpenIn(more));

        // Choosing an entry closes the menu, then runs the action.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QTRY_VERIFY(
            more->menu()->findChild<QWidget*>(QStringLiteral("moreMenuPanel"))->isVisible());
        // The menu and its entries are looked up again, as the pointers above belong to the first
        // opening.
        auto* entry = more->menu()->findChildren<TapSurface*>(QStringLiteral("menuAction"))[1];
        QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
        // Compared without waiting: the action has run by the time the click returns, and the
        // other entry's action has not.
        QCOMPARE(chosen, QStringList{"anular"});
        QVERIFY(!more->isMenuOpen());
    }

    void closeButtonLeavesTheDecisionToItsLayer_data() {
        QTest::addColumn<bool>("closable");
        QTest::newRow("closable") << true;
        QTest::newRow("refuses") << false;
    }

    void closeButtonLeavesTheDecisionToItsLayer() {
        QFETCH(bool, closable);
        QWidget window;
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* layer = new layers::Layer;
        layer->setClosable(closable);
        // The button is given the layer and no callback, so a click can only act through that
        // layer.
        auto* close = new GlassCloseButton(32, layer);
        close->move(20, 20);
        layers::OverlayStack::of(&window)->push(layer);
        close->show();
        QCOMPARE(close->size(), QSize(32, 32));
        QTest::mouseClick(close, Qt::LeftButton, {}, QPoint(16, 16));
        // The same click closes the layer in the first row and leaves it open in the second, where
        // setClosable(false) refuses.
        QCOMPARE(layer->isClosing(), closable);
    }

    void glassShadowsAreDrawnWhereThereIsRoom() {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        // Without margins the row is exactly as large as the glass, which leaves no room for a
        // shadow inside it.
        layout->setContentsMargins(0, 0, 0, 0);
        auto* glass = new Glass(new QLabel(QStringLiteral("Vidrio")), 12, QMargins(8, 8, 8, 8));
        layout->addWidget(glass);
        Window window(row);
        // The tight row cannot hold the shadow; the window does.
        QTRY_COMPARE(glass->shadowHost(), &window.widget);
        // Measured in the glass's own coordinates: the shadow reaches more than 10 below its lower
        // edge.
        QVERIFY(glass->shadowBounds().bottom() > glass->height() + 10);
        const QImage image = window.widget.grab().toImage();
        // 8 below the middle of the lower edge, so inside the reach of more than 10 just checked
        // and outside the glass itself.
        const QPoint below =
            glass->mapTo(&window.widget, QPoint(glass->width() / 2, glass->height() + 8));
        QVERIFY(image.pixelColor(below).lightness() <
                window.widget.palette().window().color().lightness());
        glass->hide();
        // A hidden glass must let go of its host, or its shadow would stay painted on the window.
        QVERIFY(!glass->shadowHost());
    }
};

// The class is declared in a .cpp file, so the moc output has to be included here for its slots to
// be known.
TENDAL_TEST_MAIN(TestGlassControls)
#include "tst_glass_controls.moc"
