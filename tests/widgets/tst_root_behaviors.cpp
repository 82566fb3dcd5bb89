/*
 * Checks two behaviours that work across widgets: dragging with the left mouse button to scroll,
 * and the fade shown on a theme change. The scroll behaviour is installed once, before the first
 * test makes a widget, and the tests then send drags through dragUp() and read the scroll bar and
 * the clicks counted. The fade tests depend on the global reduced motion setting, so each sets it
 * before starting a fade.
 */
#include "style/reduced_motion.h"
#include "support/test_main.h"
#include "widgets/basics/app_scroll_behavior.h"
#include "widgets/basics/theme_fade.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

class TestRootBehaviors : public QObject {
    Q_OBJECT

    // A left-button drag upwards that starts on `widget`; the pointer's screen positions stay
    // fixed while the content moves under it.
    static void dragUp(QWidget* widget, int distance) {
        const QPoint start(widget->width() / 2, widget->height() / 2);
        const QPoint globalStart = widget->mapToGlobal(start);
        QTest::mousePress(widget, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step) {
            // The local position is worked out anew at each step, because a scrolling page carries
            // the widget away from under the pointer. Multiplying before dividing keeps the
            // integer steps exact at the end: a distance of 15 goes 1, 3, 4 and so on up to 15.
            const QPoint global = globalStart - QPoint(0, distance * step / 10);
            QMouseEvent move(QEvent::MouseMove, widget->mapFromGlobal(global), global, Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(widget, &move);
            QTest::qWait(5);
        }
        QTest::mouseRelease(widget, Qt::LeftButton, {},
                            widget->mapFromGlobal(globalStart - QPoint(0, distance)));
    }

private slots:
    void initTestCase() { AppScrollBehavior::install(); }

    void aListDraggedWithTheMouseScrolls() {
        QListWidget list; // made after install(): the behaviour reaches it by itself
        for (int i = 0; i < 200; ++i)
            list.addItem(QStringLiteral("Fila %1").arg(i));
        list.resize(240, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        int clicked = 0;
        connect(&list, &QListWidget::itemClicked, this, [&clicked] { ++clicked; });
        QCOMPARE(list.verticalScrollBar()->value(), 0);
        dragUp(list.viewport(), 120);
        // The rows follow the pointer pixel by pixel, and the drag is no click.
        QCOMPARE(list.verticalScrollBar()->value(), 120);
        // Tells a scroll bar that counts pixels from one that counts rows, where a value of 120
        // would put row 120 on top. With rows 20 high, 120 pixels hide six of them and row 6 is at
        // the top.
        QCOMPARE(list.indexAt(QPoint(5, 1)).row(), 120 / list.sizeHintForRow(0));
        QCOMPARE(clicked, 0);
    }

    void aPageOfRowsDraggedOnARowScrolls() {
        QScrollArea page;
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        int clicks = 0;
        QList<QPushButton*> rows;
        for (int i = 0; i < 60; ++i) {
            rows << new QPushButton(QStringLiteral("Fila %1").arg(i));
            connect(rows.last(), &QPushButton::clicked, this, [&clicks] { ++clicks; });
            layout->addWidget(rows.last());
        }
        page.setWidget(column);
        page.setWidgetResizable(true);
        page.resize(240, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        dragUp(rows[5], 150);
        QCOMPARE(page.verticalScrollBar()->value(), 150);
        QCOMPARE(clicks, 0); // a drag is no tap
        // The drag must leave nothing behind that would swallow the next real click.
        QTest::mouseClick(rows[8], Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }

    void aDragOnATextFieldSelectsInsteadOfScrolling() {
        QScrollArea page;
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        auto* field = new QLineEdit(QStringLiteral("Texto largo para elegir con el ratón"));
        layout->addWidget(field);
        // The rows make the page taller than its 300 pixels, so the bar has room to move and a
        // value of 0 means the drag was left to the field.
        for (int i = 0; i < 40; ++i)
            layout->addWidget(new QPushButton(QStringLiteral("Fila %1").arg(i)));
        page.setWidget(column);
        page.setWidgetResizable(true);
        page.resize(240, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        dragUp(field, 15);
        QCOMPARE(page.verticalScrollBar()->value(), 0);
    }

    void aThemeChangeFadesOverTheOldPicture() {
        reduced_motion::set(false);
        QWidget host;
        host.resize(200, 100);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // A QPointer turns null when the fade is deleted, which is how the end of both fades is
        // seen below.
        QPointer<ThemeFade> fade = ThemeFade::start(&host);
        QVERIFY(fade);
        QCOMPARE(fade->geometry(), host.rect());
        QVERIFY(fade->testAttribute(Qt::WA_TransparentForMouseEvents));
        // A second change replaces the first fade instead of stacking.
        QPointer<ThemeFade> second = ThemeFade::start(&host);
        QTRY_VERIFY(!fade);
        QTRY_VERIFY_WITH_TIMEOUT(!second, ThemeFade::durationMs * 10);
    }

    void noFadeWhenTheUserAsksForLessMotion() {
        reduced_motion::set(true);
        QWidget host;
        host.resize(200, 100);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(!ThemeFade::start(&host));
        // The setting outlives this test, so the forced value is taken back.
        reduced_motion::set(std::nullopt);
    }
};

TENDAL_TEST_MAIN(TestRootBehaviors)
#include "tst_root_behaviors.moc"
