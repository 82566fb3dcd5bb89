/*
 * Builds the page a widget is tested on, with a product already in the cart, and works select
 * menus by simulated mouse clicks. openCartPage fills the cart before it sets the page; pickEntry
 * then needs that world's window, because it looks for the open menu on top of the window's
 * overlay stack.
 */
#include "support/cart_page.h"

#include "services/pos/cart.h"
#include "services/pos/cart_controller.h"
#include "widgets/basics/focus_order.h"
#include "widgets/inputs/select_box.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/sheets/select_menu_layer.h"

#include <QVBoxLayout>
#include <QtTest>

namespace support {

namespace {

// Walks Tab in visual order, as the frame around every page does.
class KeyPage : public QWidget {
protected:
    bool focusNextPrevChild(bool next) override {
        // QWidget's own Tab chain gets its turn only when moveWithin returns false.
        return focus_order::moveWithin(this, next) || QWidget::focusNextPrevChild(next);
    }
};

} // namespace

Product pricedProduct(const char* price) {
    json::Value body = json::Value::object();
    body["id"] = 5;
    body["name"] = "Aceite Fino 1 L";
    body["price"] = price;
    return Product::fromJson(body);
}

bool openCartPage(fixtures::AccountWorld& world, const char* price, QWidget* widget) {
    world.container().notifier(cart::cartProvider).add(pricedProduct(price));
    auto* page = new KeyPage;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(widget);
    column->addStretch(1);
    world.setPage(page);
    return QTest::qWaitForWindowExposed(&world.window());
}

void pickEntry(fixtures::AccountWorld& world, SelectBox* select, int entry) {
    QTest::mouseClick(select, Qt::LeftButton);
    auto* stack = world.window().findChild<layers::OverlayStack*>();
    auto* menu = stack ? qobject_cast<SelectMenuLayer*>(stack->top()) : nullptr;
    // A failed check returns from this helper only; the calling test runs on.
    QVERIFY(menu);
    // Keeps the event loop running until the entry shows, so that the click does not go to a
    // hidden one.
    QTRY_VERIFY(menu->entry(entry)->isVisible());
    QTest::mouseClick(menu->entry(entry), Qt::LeftButton);
    QCoreApplication::processEvents();
}

} // namespace support
