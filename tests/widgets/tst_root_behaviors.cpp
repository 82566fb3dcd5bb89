#include "core/reduced_motion.h"
#include "widgets/app_scroll_behavior.h"
#include "widgets/theme_fade.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QScroller>
#include <QtTest>

class TestRootBehaviors : public QObject {
    Q_OBJECT

    static void dragUp(QWidget* viewport, int distance) {
        const QPoint start(viewport->width() / 2, viewport->height() - 20);
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step) {
            QMouseEvent move(QEvent::MouseMove, start - QPoint(0, distance * step / 10),
                             viewport->mapToGlobal(start - QPoint(0, distance * step / 10)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
            QTest::qWait(16);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, start - QPoint(0, distance));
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
        QCOMPARE(list.verticalScrollBar()->value(), 0);
        dragUp(list.viewport(), 200);
        QTRY_VERIFY(list.verticalScrollBar()->value() > 0);
    }

    void textEditorsKeepTheMouseForSelecting() {
        QPlainTextEdit editor;
        editor.show();
        QVERIFY(!QScroller::hasScroller(editor.viewport()));
    }

    void aThemeChangeFadesOverTheOldPicture() {
        reduced_motion::set(false);
        QWidget host;
        host.resize(200, 100);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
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
        reduced_motion::set(std::nullopt);
    }
};

QTEST_MAIN(TestRootBehaviors)
#include "tst_root_behaviors.moc"
