/*
 * Checks when a search field hands its text to the onChanged callback: after a pause in typing, at
 * once on enter, and not at all for text set from code. makeField() builds a window with the field
 * and records deliveries in a list that the tests compare after their steps. The list is emptied
 * before each test and the window destroyed after it, so data rows do not affect one another. Most
 * tests shorten the pause to 30 ms, and the default is read from the timer without waiting for it.
 */
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/inputs/clear_field_button.h"
#include "widgets/inputs/search_field.h"

#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Deliveries as "[text]" each, so that an empty text shows as "[]".
QString joined(const QStringList& deliveries) {
    // No deliveries give an empty string, while {"pan", ""} gives "[pan][]", so nothing sent and
    // an empty text sent stay apart.
    QString result;
    for (const QString& text : deliveries)
        result += QLatin1Char('[') + text + QLatin1Char(']');
    return result;
}

} // namespace

class TestSearchField : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    QStringList delivered;

    SearchField* makeField(SearchField::Options options) {
        // Replaces a callback set by the caller, so deliveries end up in the shared list whatever
        // options a test passes.
        options.onChanged = [this](const QString& text) { delivered << text; };
        window = std::make_unique<QWidget>();
        // First in the focus chain, so the window's own choice of focus is not the field.
        auto* other = new QLineEdit(window.get());
        other->setGeometry(0, 50, 100, 30);
        // The window owns the field. The returned pointer is good until cleanup(), or until a test
        // deletes the field itself.
        auto* field = new SearchField(std::move(options), window.get());
        field->setGeometry(0, 0, 360, SearchField::height);
        window->resize(360, 90);
        window->show();
        return field;
    }

private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    void init() { delivered.clear(); }
    // Runs after each data row, also a failed one, so no field is left to write to the list during
    // the next test.
    void cleanup() { window.reset(); }

    // Each step, then what was delivered so far. "type:" adds keystrokes, "enter" submits,
    // "clear" presses the clear button, "pause" lets the pending pause run out.
    void delivers_data() {
        // Both lists must be of the same length, since after[i] is compared once steps[i] is done.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("after");
        // The second keystrokes come before the first pause has run out and start it again, so
        // "le" is not delivered by itself.
        QTest::newRow("changes within the pause give one delivery")
            << QStringList{"type:le", "type:c", "pause"} << QStringList{"", "", "[lec]"};
        QTest::newRow("trimmed") << QStringList{"type:  leche  ", "pause"}
                                 << QStringList{"", "[leche]"};
        QTest::newRow("only spaces give the empty text")
            << QStringList{"type:   ", "pause"} << QStringList{"", "[]"};
        QTest::newRow("enter at once")
            << QStringList{"type: pan", "enter"} << QStringList{"", "[pan]"};
        // Enter does not compare with the last delivery, so a user can repeat a search.
        QTest::newRow("enter after a delivery gives the same text again")
            << QStringList{"type:pan", "pause", "enter"} << QStringList{"", "[pan]", "[pan][pan]"};
        QTest::newRow("clear delivers the empty text after the pause")
            << QStringList{"type:pan", "pause", "clear", "pause"}
            << QStringList{"", "[pan]", "[pan]", "[pan][]"};
        QTest::newRow("clear drops the text typed before it")
            << QStringList{"type:pan", "clear", "pause"} << QStringList{"", "", "[]"};
    }
    void delivers() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, after);
        SearchField* field = makeField({.placeholder = QStringLiteral("Buscar"), .pause = 30ms});
        for (int i = 0; i < steps.size(); ++i) {
            const QString& step = steps[i];
            if (step.startsWith(QLatin1String("type:"))) {
                QTest::keyClicks(field->box(), step.mid(5));
                QVERIFY(field->isPending());
            } else if (step == QLatin1String("enter")) {
                QTest::keyClick(field->box(), Qt::Key_Return);
                // No timer is left to deliver again later.
                QVERIFY(!field->isPending());
            } else if (step == QLatin1String("clear")) {
                // The button is there only while the box has text, so a "clear" step must follow a
                // "type:" step.
                auto* clear = field->findChild<ClearFieldButton*>();
                QVERIFY(clear && clear->isVisible());
                QTest::mouseClick(clear, Qt::LeftButton, {}, clear->rect().center());
                QCOMPARE(field->box()->text(), QString());
                QVERIFY(!clear->isVisible());
                QVERIFY(field->isPending());
            } else {
                // Spins the event loop until the timer fires; the delivery has been made by the
                // time the field stops being pending.
                QTRY_VERIFY(!field->isPending());
            }
            QCOMPARE(joined(delivered), after[i]);
        }
    }

    void waitsFourHundredMillisecondsByDefault() {
        SearchField* field = makeField({});
        auto* pause = field->findChild<QTimer*>(QStringLiteral("searchPause"));
        QVERIFY(pause);
        QCOMPARE(pause->interval(), 400);
        QVERIFY(pause->isSingleShot());
        QTest::keyClicks(field->box(), QStringLiteral("a"));
        QVERIFY(pause->isActive());
        QVERIFY(delivered.isEmpty());
    }

    void textSetByTheCallerIsNotDelivered() {
        SearchField* field = makeField({.placeholder = QStringLiteral("Nombre, código, marca"),
                                        .initialText = QStringLiteral("arroz"),
                                        .pause = 30ms});
        auto* clear = field->findChild<ClearFieldButton*>();
        QCOMPARE(field->box()->text(), QStringLiteral("arroz"));
        QCOMPARE(field->box()->placeholderText(), QStringLiteral("Nombre, código, marca"));
        QVERIFY(clear->isVisible());
        // QLineEdit::setText() emits textChanged but not textEdited. The clear button has to
        // follow such changes, while the delivery must not.
        field->box()->setText(QString());
        QVERIFY(!clear->isVisible());
        field->box()->setText(QStringLiteral("fideo"));
        QVERIFY(clear->isVisible());
        QVERIFY(!field->isPending());
        QVERIFY(delivered.isEmpty());
    }

    void takesTheFocusOnlyWhenAsked_data() {
        QTest::addColumn<bool>("autofocus");
        QTest::newRow("autofocus") << true;
        QTest::newRow("no autofocus") << false;
    }
    void takesTheFocusOnlyWhenAsked() {
        QFETCH(bool, autofocus);
        SearchField* field = makeField({.autofocus = autofocus});
        // hasFocus() is false in an inactive window, so without this wait the row without
        // autofocus would prove nothing.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(field->box()->hasFocus(), autofocus);
    }

    // A change not yet delivered is dropped with the field.
    void pendingChangeDiesWithTheField() {
        SearchField* field = makeField({.pause = 30ms});
        QTest::keyClicks(field->box(), QStringLiteral("pan"));
        QVERIFY(field->isPending());
        // findChild() searches the field's descendants, so the timer goes with the field, and a
        // timeout cannot call back into a deleted object.
        QPointer<QTimer> pause = field->findChild<QTimer*>(QStringLiteral("searchPause"));
        delete field;
        QVERIFY(!pause);
        QVERIFY(delivered.isEmpty());
    }
};

TENDAL_TEST_MAIN(TestSearchField)
#include "tst_search_field.moc"
