/*
 * Opens sheets over a small window and checks how they close, what their opener receives, where
 * they sit, and who holds the focus. showAppSheet builds the sheet and puts its layer on the
 * window's OverlayStack before returning a task; a test takes that layer from the top of the
 * stack, acts on it, and either awaits the task or has detached it. Closing a layer only starts
 * the hand-over: the awaiting coroutine goes on in a later turn of the event loop, so tests wait
 * for results, and cleanup runs the loop once more.
 */
#include "platform/async/detach.h"
#include "style/theme/theme.h"
#include "support/await_task.h"
#include "support/test_main.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/sheets/app_sheet.h"
#include "widgets/sheets/sheet_panel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// A main window with a page that has a focused text box.
struct Window {
    explicit Window(QSize size = QSize(1024, 768)) {
        auto* column = new QVBoxLayout(&widget);
        page = new QLineEdit;
        page->setObjectName(QStringLiteral("pageField"));
        column->addWidget(page);
        widget.resize(size);
        widget.show();
        // Only asks for activation, which arrives later. Tests that send keys to the focus widget
        // call activate() first.
        widget.activateWindow();
    }
    // Offscreen fakes activation: wait for it, then the page's box holds the focus.
    bool activate() {
        // Gives up with false if the window never becomes active, because without an active window
        // there is no focus widget to send keys to.
        if (!QTest::qWaitForWindowActive(&widget))
            return false;
        page->setFocus();
        return QTest::qWaitFor([this] { return QApplication::focusWidget() == page; });
    }
    layers::OverlayStack* stack() { return layers::OverlayStack::of(&widget); }

    QWidget widget;
    QLineEdit* page = nullptr;
};

// A sheet whose button closes it with 42 and whose box takes the focus.
QWidget* answeringSheet() {
    auto* panel = new SheetPanel(QStringLiteral("Elegir"));
    auto* box = new QLineEdit;
    box->setObjectName(QStringLiteral("sheetField"));
    panel->body()->addWidget(box);
    auto* answer = new QPushButton(QStringLiteral("Listo"));
    answer->setObjectName(QStringLiteral("answer"));
    // The button is also the connection's context, so the lambda cannot run after the button is
    // gone. finishFrom gets the button itself, so the sheet's content needs no pointer to its
    // layer.
    QObject::connect(answer, &QPushButton::clicked, answer,
                     [answer] { layers::Layer::finishFrom(answer, 42); });
    panel->body()->addWidget(answer);
    return panel;
}

// Null when the top layer is not a SheetLayer or nothing is open. Read it right after opening: a
// second sheet would take the top.
layers::SheetLayer* topSheet(Window& window) {
    return qobject_cast<layers::SheetLayer*>(window.stack()->top());
}

// A point in the layer but outside the sheet. In the default window of 1024 a sheet 560 wide
// starts at x = 232, far from x = 5.
QPoint barrierPoint(Window& window) {
    Q_UNUSED(window);
    return QPoint(5, 5);
}

// The opener of a sheet: a widget whose coroutine keeps only a QPointer across the await.
struct Opener {
    // Needed because value is empty both before the sheet closes and after it closes with nothing.
    bool finished = false;
    bool openerGone = false;
    std::optional<int> value;
};

// Both parameters are taken by value, so the coroutine's frame holds its own copies across the
// await. References could dangle once the caller returns. The record is shared with the test, so
// either side may end first.
QCoro::Task<void> openAndRecord(QPointer<QWidget> opener, std::shared_ptr<Opener> record) {
    auto value = co_await app_sheet::showAppSheet<int>(opener, answeringSheet);
    record->finished = true;
    // Deleting the widget clears the QPointer, so this must be read after the await, when the
    // opener may be gone.
    record->openerGone = !opener;
    record->value = value;
}

} // namespace

class TestLayers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }
    // A layer finished at a test's end hands its outcome to the awaiting task on the next turn
    // of the loop: let it, so the task ends before the test does.
    void cleanup() { QCoreApplication::processEvents(); }

    // Only the sheet's own button gives 42. Every other way to close it gives an empty optional.
    void theValueASheetClosesWithReachesItsOpener_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<std::optional<int>>("expected");
        QTest::newRow("closed with a value") << "answer" << std::optional<int>(42);
        QTest::newRow("escape") << "escape" << std::optional<int>();
        QTest::newRow("barrier") << "barrier" << std::optional<int>();
        QTest::newRow("close button") << "close" << std::optional<int>();
        QTest::newRow("back key") << "back key" << std::optional<int>();
        QTest::newRow("mouse back button") << "back button" << std::optional<int>();
    }

    void theValueASheetClosesWithReachesItsOpener() {
        QFETCH(QString, how);
        QFETCH(std::optional<int>, expected);
        Window window;
        // Escape and Back are sent to the focus widget below, so the window has to be active
        // first.
        QVERIFY(window.activate());
        auto opened = app_sheet::showAppSheet<int>(window.page, answeringSheet);
        layers::SheetLayer* layer = topSheet(window);
        QVERIFY(layer);
        QVERIFY(window.stack()->isAnyOpen());
        QVERIFY(layers::OverlayStack::anyOpenIn(window.page));

        if (how == "answer") {
            QTest::mouseClick(layer->findChild<QPushButton*>("answer"), Qt::LeftButton);
        } else if (how == "escape") {
            // Sent to whatever holds the focus, not to the layer, to show that the key works from
            // inside the sheet's content.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (how == "barrier") {
            QTest::mouseClick(layer, Qt::LeftButton, {}, barrierPoint(window));
        } else if (how == "back key") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Back);
        } else if (how == "back button") {
            // Pressed over the answer button on purpose: the back button must close the sheet with
            // nothing and not count as a click that answers 42.
            QTest::mouseClick(layer->findChild<QPushButton*>("answer"), Qt::BackButton);
        } else {
            QTest::mouseClick(layer->findChild<GlassCloseButton*>(), Qt::LeftButton);
        }
        AWAIT(value, std::move(opened));
        QCOMPARE(value, expected);
        // The sheet stops counting as open at once, but its layer may stay in the list for a
        // while, so the two checks that follow wait.
        QVERIFY(!window.stack()->isAnyOpen());
        QTRY_VERIFY(window.stack()->layers().isEmpty());
        QTRY_VERIFY(!window.stack()->isVisible());
    }

    void aClickInsideTheSheetDoesNotCloseIt() {
        Window window;
        QVERIFY(window.activate());
        // This test does not look at the answer, so the task is detached and ends when the layer
        // finishes.
        async::detach(app_sheet::showAppSheet<int>(window.page, answeringSheet),
                      "the sheet under test");
        layers::SheetLayer* layer = topSheet(window);
        QWidget* surface = layer->findChild<QWidget*>("sheetSurface");
        // Halfway across and ten pixels down, on the sheet's surface.
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(surface->width() / 2, 10));
        // Lets pending events run, so that a close set off by the click would show in the next
        // check.
        QTest::qWait(0);
        QVERIFY(window.stack()->isAnyOpen());
        // Closes the layer so that the detached task can end; cleanup then gives it its turn of
        // the loop.
        layer->finish();
    }

    // 599 and 600 sit on either side of the limit, so an off-by-one in the comparison would fail
    // one of them.
    void aSheetOpensFromTheBottomBelow600AndAsACardFrom600_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("centred");
        QTest::newRow("599") << 599 << false;
        QTest::newRow("600") << 600 << true;
        QTest::newRow("1280") << 1280 << true;
    }

    void aSheetOpensFromTheBottomBelow600AndAsACardFrom600() {
        QFETCH(int, width);
        QFETCH(bool, centred);
        Window window(QSize(width, 800));
        QVERIFY(window.activate());
        async::detach(app_sheet::showAppSheet<int>(window.page, answeringSheet),
                      "the sheet under test");
        layers::SheetLayer* layer = topSheet(window);
        QCOMPARE(layer->form(),
                 centred ? layers::SheetLayer::Form::centred : layers::SheetLayer::Form::bottom);
        QWidget* surface = layer->findChild<QWidget*>("sheetSurface");
        QTRY_VERIFY(surface->isVisible());
        const QRect rect = surface->geometry();
        if (centred) {
            QCOMPARE(rect.width(), 560);
            // Centred: (600 - 560) / 2 = 20, and 360 in a window of 1280.
            QCOMPARE(rect.left(), (width - 560) / 2);
            QVERIFY(rect.top() > 0 && rect.bottom() < 799);
        } else {
            QCOMPARE(rect.width(), width);
            // QRect's bottom is top + height - 1, so a sheet that touches the lower edge of an 800
            // pixel window ends at 799.
            QCOMPARE(rect.bottom(), 799);
        }
        // 720 is 90 percent of the window's 800.
        QVERIFY(rect.height() <= 720);

        // The form holds for the life of the sheet.
        window.widget.resize(centred ? 500 : 900, 800);
        // The resize crosses the limit of 600 in both directions. Waiting for the layer's new
        // width makes sure it has seen the resize before its form is checked.
        QTRY_COMPARE(layer->width(), centred ? 500 : 900);
        QCOMPARE(layer->form(),
                 centred ? layers::SheetLayer::Form::centred : layers::SheetLayer::Form::bottom);
        layer->finish();
    }

    // What the body gains while the sheet is open makes the sheet taller, up to its limit.
    void aSheetGrowsWithItsBody() {
        Window window(QSize(390, 800));
        QVERIFY(window.activate());
        QPointer<SheetPanel> panel;
        // Keeps hold of the panel so the test can add to it while the sheet is open. The lambda
        // refers to the local panel, which outlives this use, and the QPointer goes null when the
        // sheet deletes it.
        const app_sheet::Builder build = [&panel] {
            panel = new SheetPanel(QStringLiteral("Elegir"));
            panel->body()->addWidget(new QLineEdit);
            return panel.data();
        };
        async::detach(app_sheet::showAppSheet<int>(window.page, build), "the sheet under test");
        layers::SheetLayer* layer = topSheet(window);
        QWidget* surface = layer->findChild<QWidget*>("sheetSurface");
        QTRY_VERIFY(surface->isVisible());
        const int before = surface->height();
        auto* more = new QWidget;
        more->setFixedHeight(200);
        panel->body()->addWidget(more);
        // One more widget adds its own height and one gap between items.
        QTRY_COMPARE(surface->height(), before + 200 + panel->body()->spacing());
        auto* tall = new QWidget;
        tall->setFixedHeight(2000);
        panel->body()->addWidget(tall);
        // 2000 more pixels cannot fit, so the sheet stops at 720, which is 90 percent of 800.
        QTRY_COMPARE(surface->height(), 720);
        layer->finish();
    }

    void aModalSheetOnAWideWindowIsADialogOfAtMost90Percent() {
        Window window(QSize(1000, 800));
        app_sheet::ModalSheetOptions options;
        // 0.94 of 800 would be 752. The cap of 90 percent brings it down to 720.
        options.heightFactor = 0.94;
        options.closeButton = true;
        options.showDragHandle = true;
        async::detach(app_sheet::showAppModalSheet<int>(window.page, answeringSheet, options),
                      "the sheet under test");
        layers::SheetLayer* layer = topSheet(window);
        QCOMPARE(layer->form(), layers::SheetLayer::Form::centred);
        QWidget* surface = layer->findChild<QWidget*>("sheetSurface");
        QTRY_VERIFY(surface->isVisible());
        QCOMPARE(surface->height(), 720);
        QCOMPARE(surface->width(), 560);
        // The dialog's own close button besides the sheet's.
        QCOMPARE(layer->findChildren<GlassCloseButton*>().size(), 2);
        layer->finish();
    }

    void aModalSheetOnANarrowWindowHasTheHandleNotTheCloseButton() {
        Window window(QSize(390, 800));
        app_sheet::ModalSheetOptions options;
        // Half of 800 is 400, below the cap, so the factor applies as given.
        options.heightFactor = 0.5;
        options.closeButton = true;
        options.showDragHandle = true;
        async::detach(app_sheet::showAppModalSheet<int>(window.page, answeringSheet, options),
                      "the sheet under test");
        layers::SheetLayer* layer = topSheet(window);
        // 390 is below 600, so the sheet sits at the bottom, takes the full width and adds no
        // close button to the panel's own.
        QCOMPARE(layer->form(), layers::SheetLayer::Form::bottom);
        QWidget* surface = layer->findChild<QWidget*>("sheetSurface");
        QTRY_VERIFY(surface->isVisible());
        QCOMPARE(surface->height(), 400);
        QCOMPARE(surface->width(), 390);
        QCOMPARE(layer->findChildren<GlassCloseButton*>().size(), 1); // the panel's own
        layer->finish();
    }

    void aLayerThatRefusesStaysOnEscapeBackBarrierAndCloseButton() {
        Window window;
        QVERIFY(window.activate());
        auto opened = app_sheet::showAppSheet<int>(window.page, answeringSheet);
        layers::SheetLayer* layer = topSheet(window);
        // Blocks the ways out that the user has from outside the content. A finish with a value,
        // as from the answer button, still goes through.
        layer->setClosable(false);
        // The focus moves into the sheet a little after it opens. Without this wait the keys could
        // go to the page and the test would prove nothing.
        QTRY_VERIFY(QApplication::focusWidget() &&
                    layer->isAncestorOf(QApplication::focusWidget()));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Back);
        QTest::mouseClick(layer, Qt::BackButton, {}, barrierPoint(window));
        QTest::mouseClick(layer, Qt::LeftButton, {}, barrierPoint(window));
        QTest::mouseClick(layer->findChild<GlassCloseButton*>(), Qt::LeftButton);
        // Gives a wrongly started close the chance to show before the checks.
        QTest::qWait(0);
        QCOMPARE(window.stack()->top(), layer);
        // Checked as well as the top, because a layer on its way out could still be in the stack.
        QVERIFY(!layer->isClosing());

        // Its own answer still closes it.
        QTest::mouseClick(layer->findChild<QPushButton*>("answer"), Qt::LeftButton);
        AWAIT(value, std::move(opened));
        QCOMPARE(value, std::optional<int>(42));
    }

    void escapeAndTheBarrierGoToTheTopLayerOnly() {
        Window window;
        QVERIFY(window.activate());
        // Both tasks are kept, so each sheet's end can be awaited on its own.
        auto first = app_sheet::showAppSheet<int>(window.page, answeringSheet);
        layers::SheetLayer* lower = topSheet(window);
        auto second = app_sheet::showAppSheet<int>(window.page, answeringSheet);
        layers::SheetLayer* upper = topSheet(window);
        QVERIFY(lower != upper);

        // Must close the upper sheet only. The first task stays pending until the click on the
        // lower sheet's barrier.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        AWAIT(secondValue, std::move(second));
        QCOMPARE(secondValue, std::nullopt);
        QCOMPARE(window.stack()->top(), lower);
        QVERIFY(!lower->isClosing());

        QTest::mouseClick(lower, Qt::LeftButton, {}, barrierPoint(window));
        AWAIT(firstValue, std::move(first));
        QCOMPARE(firstValue, std::nullopt);
    }

    void theFocusMovesIntoTheSheetStaysThereAndComesBack() {
        Window window;
        QVERIFY(window.activate());
        async::detach(app_sheet::showAppSheet<int>(window.page, answeringSheet),
                      "the sheet under test");
        layers::SheetLayer* layer = topSheet(window);
        auto* box = layer->findChild<QLineEdit*>("sheetField");
        QTRY_COMPARE(QApplication::focusWidget(), box);

        // Tab cycles within the sheet; the page cannot take the focus back.
        for (int i = 0; i < 3; ++i) {
            // The focus widget is asked for anew on each pass, since each Tab moves it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(layer->isAncestorOf(QApplication::focusWidget()));
        }
        // Tries to pull the focus out from code. The layer must still hold it afterwards, and the
        // typed x must not reach the page.
        window.page->setFocus();
        QVERIFY(layer->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QVERIFY(window.page->text().isEmpty());

        layer->dismiss();
        // Closing gives the focus back to the widget that had it before the sheet opened.
        QTRY_COMPARE(QApplication::focusWidget(), window.page);
    }

    void theOpenerMayGoAwayWhileItAwaits() {
        Window window;
        // A separate child of the window, so it can be deleted while the window, the stack and the
        // sheet live on.
        QPointer<QWidget> opener = new QWidget(&window.widget);
        auto record = std::make_shared<Opener>();
        async::detach(openAndRecord(opener, record), "an opener that goes away");
        layers::SheetLayer* layer = topSheet(window);
        // Happens while the coroutine is suspended in its await. The sheet must stay up and still
        // deliver 42.
        delete opener.data();
        QTest::mouseClick(layer->findChild<QPushButton*>("answer"), Qt::LeftButton);
        QTRY_VERIFY(record->finished);
        QVERIFY(record->openerGone);
        QCOMPARE(record->value, std::optional<int>(42));
    }

    void aWindowClosedWhileASheetIsOpenEndsTheAwaitWithNothing() {
        auto record = std::make_shared<Opener>();
        // Declared outside the inner block so that the task outlives the window; an optional lets
        // it be filled inside.
        std::optional<QCoro::Task<void>> running;
        {
            Window window;
            running.emplace(openAndRecord(window.page, record));
            QVERIFY(topSheet(window));
        }
        // The end of the block destroyed the window with its page and sheet. The await has to
        // finish with no value and not hang.
        QTRY_VERIFY(record->finished);
        QVERIFY(record->openerGone);
        QCOMPARE(record->value, std::nullopt);
    }

    // However a layer goes, deleted outright included, the stack lets go of it at once.
    void aLayerDeletedOutrightLeavesTheStack() {
        Window window;
        async::detach(app_sheet::showAppSheet<int>(window.page, answeringSheet),
                      "the sheet under test");
        layers::SheetLayer* layer = topSheet(window);
        QVERIFY(layer);
        QVERIFY(layers::OverlayStack::anyOpenIn(&window.widget));
        int changes = 0;
        // Connected after the sheet has opened, so only its removal is counted.
        connect(window.stack(), &layers::OverlayStack::layersChanged, this, [&] { ++changes; });
        // Skips finish and dismiss. The checks that follow do not wait, so the stack has to be up
        // to date as soon as delete returns.
        delete layer;
        QVERIFY(window.stack()->layers().isEmpty());
        QVERIFY(!layers::OverlayStack::anyOpenIn(&window.widget));
        QVERIFY(!window.stack()->isVisible());
        // Exactly one signal: a removal must not be announced twice.
        QCOMPARE(changes, 1);
    }

    void aPageAddedLaterStaysUnderTheLayers() {
        Window window;
        QVERIFY(window.activate());
        async::detach(app_sheet::showAppSheet<int>(window.page, answeringSheet),
                      "the sheet under test");
        layers::SheetLayer* layer = topSheet(window);
        // Qt puts a new child on top of its siblings. This one covers the whole window, so it
        // would hide the layer if the stack did not come back to the front.
        auto* late = new QWidget(&window.widget);
        late->setGeometry(window.widget.rect());
        late->show();
        // childAt gives the topmost visible child at that point, here outside the sheet itself.
        // The stack may need a turn of the loop to get back on top, so the check waits.
        QTRY_COMPARE(window.widget.childAt(QPoint(5, 5)), layer);
        layer->finish();
    }
};

TENDAL_TEST_MAIN(TestLayers)
#include "tst_layers.moc"
