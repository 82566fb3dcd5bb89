// The kit's keyboard: the visual order Tab follows, the keys of a tap surface, its focus ring
// for the keys only, and Up and Down within a group of rows.
#include "support/keyboard.h"
#include "support/test_main.h"
#include "widgets/basics/focus_order.h"
#include "widgets/basics/focus_ring.h"
#include "widgets/basics/pressable.h"
#include "widgets/basics/tap_surface.h"
#include "widgets/lists/list_row.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using support::press;

namespace {

QStringList names(const QList<QWidget*>& widgets) {
    QStringList named;
    for (const QWidget* widget : widgets)
        named << widget->objectName();
    return named;
}

QPushButton* button(const char* name) {
    auto* made = new QPushButton(QString::fromLatin1(name));
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

TapSurface* surface(const char* name, int* taps, QWidget* parent = nullptr) {
    auto* made = new TapSurface([taps] { ++*taps; }, parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setSemanticLabel(QString::fromLatin1(name));
    made->setMinimumSize(120, 40);
    return made;
}

// A round button whose ring stands around it, as the glass buttons' does.
class RoundButton : public Pressable {
public:
    explicit RoundButton(std::function<void()> onTap) : Pressable(nullptr, std::move(onTap)) {
        setObjectName(QStringLiteral("round"));
        setFixedSize(44, 44);
        setFocusRingShape(-1, focus_ring::outsideGap);
    }
};

// A shown, active window around the content.
struct Window {
    explicit Window(QWidget* content) {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(content);
        window.resize(400, 500);
        window.show();
        active = QTest::qWaitForWindowActive(&window);
    }
    QWidget window;
    bool active = false;
};

} // namespace

class TestKeyboardFocus : public QObject {
    Q_OBJECT

private slots:
    // Tab follows the layouts (a row left to right, a grid by row, a column top to bottom),
    // not the order the widgets were made in; what no layout places comes last.
    void theChainFollowsTheLayouts() {
        auto* root = new QWidget;
        QPushButton* floating = button("floating");
        floating->setParent(root);
        QPushButton* c = button("c");
        QPushButton* b = button("b");
        QPushButton* a = button("a");
        auto* column = new QVBoxLayout(root);
        auto* row = new QHBoxLayout;
        row->addWidget(a);
        row->addWidget(b);
        column->addLayout(row);
        auto* grid = new QGridLayout;
        grid->addWidget(button("g11"), 1, 1);
        grid->addWidget(button("g10"), 1, 0);
        grid->addWidget(button("g00"), 0, 0);
        column->addLayout(grid);
        auto* reversed = new QHBoxLayout;
        reversed->setDirection(QBoxLayout::RightToLeft);
        reversed->addWidget(button("r-right"));
        reversed->addWidget(button("r-left"));
        column->addLayout(reversed);
        column->addWidget(c);
        Window shown(root);
        QVERIFY(shown.active);
        floating->move(0, 0);
        floating->show();
        QCOMPARE(
            names(focus_order::chain(root)),
            (QStringList{"a", "b", "g00", "g10", "g11", "r-left", "r-right", "c", "floating"}));
    }

    // Hidden, disabled and unfocusable widgets are no stops; a widget that hands its focus to a
    // proxy is reached through it; a choice among radio buttons is one stop, the chosen one.
    void whatTabStopsAt() {
        auto* root = new QWidget;
        auto* column = new QVBoxLayout(root);
        QPushButton* hidden = button("hidden");
        column->addWidget(hidden);
        QPushButton* disabled = button("disabled");
        disabled->setEnabled(false);
        column->addWidget(disabled);
        QPushButton* unfocusable = button("unfocusable");
        unfocusable->setFocusPolicy(Qt::NoFocus);
        column->addWidget(unfocusable);
        auto* proxied = new QWidget;
        proxied->setObjectName(QStringLiteral("proxied"));
        proxied->setFocusPolicy(Qt::StrongFocus);
        auto* inner = new QLineEdit(proxied);
        inner->setObjectName(QStringLiteral("inner"));
        proxied->setFocusProxy(inner);
        column->addWidget(proxied);
        auto* choice = new QWidget;
        auto* radios = new QHBoxLayout(choice);
        for (const char* name : {"uno", "dos", "tres"}) {
            auto* radio = new QRadioButton(QString::fromLatin1(name));
            radio->setObjectName(QString::fromLatin1(name));
            radios->addWidget(radio);
        }
        column->addWidget(choice);
        Window shown(root);
        QVERIFY(shown.active);
        hidden->hide();
        QCOMPARE(names(focus_order::chain(root)), (QStringList{"inner", "uno"}));
        choice->findChild<QRadioButton*>(QStringLiteral("dos"))->setChecked(true);
        QCOMPARE(names(focus_order::chain(root)), (QStringList{"inner", "dos"}));
    }

    // A tap surface takes the focus by Tab only while it has something to do, and a click
    // leaves the focus where it was.
    void aTapSurfaceTakesTheFocusByTabOnly() {
        int taps = 0;
        auto* root = new QWidget;
        auto* column = new QVBoxLayout(root);
        auto* field = new QLineEdit;
        column->addWidget(field);
        TapSurface* row = surface("row", &taps);
        column->addWidget(row);
        Window shown(root);
        QVERIFY(shown.active);
        QCOMPARE(row->focusPolicy(), Qt::TabFocus);
        field->setFocus();
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(taps, 1);
        QVERIFY(field->hasFocus());
        row->setOnTap({});
        QCOMPARE(row->focusPolicy(), Qt::NoFocus);
        row->setOnTap([&taps] { ++taps; });
        QCOMPARE(row->focusPolicy(), Qt::TabFocus);
        // An owner's own choice stays.
        row->setFocusPolicy(Qt::NoFocus);
        row->setOnTap([&taps] { taps += 2; });
        QCOMPARE(row->focusPolicy(), Qt::NoFocus);
    }

    void theKeysTapAFocusedSurface_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<int>("taps");
        QTest::addRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << false << 1;
        QTest::addRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << 1;
        QTest::addRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << false << 1;
        QTest::addRow("a held key taps once")
            << int(Qt::Key_Space) << int(Qt::NoModifier) << true << 0;
        QTest::addRow("Ctrl+Return is not for it")
            << int(Qt::Key_Return) << int(Qt::ControlModifier) << false << 0;
        QTest::addRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier) << false << 0;
    }
    void theKeysTapAFocusedSurface() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, repeat);
        QFETCH(int, taps);
        int tapped = 0;
        TapSurface* row = surface("row", &tapped);
        Window shown(row);
        QVERIFY(shown.active);
        row->setFocus(Qt::TabFocusReason);
        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), repeat);
        QApplication::sendEvent(row, &event);
        QCOMPARE(tapped, taps);
    }

    // Escape is none of a tap surface's keys: it goes on to its parents (a layer closes).
    void escapeGoesOnToTheParents() {
        int taps = 0;
        auto* parent = new QWidget;
        auto* column = new QVBoxLayout(parent);
        TapSurface* row = surface("row", &taps);
        column->addWidget(row);
        Window shown(parent);
        QVERIFY(shown.active);
        int escapes = 0;
        struct Listener : QObject {
            int* count;
            explicit Listener(int* c) : count(c) {}
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::KeyPress &&
                    static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                    ++*count;
                return false;
            }
        } listener(&escapes);
        parent->installEventFilter(&listener);
        row->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Escape);
        QCOMPARE(escapes, 1);
        QCOMPARE(taps, 0);
    }

    // The ring shows while the keys drive: a key brings it, a press of the pointer takes it
    // away, wherever that press lands.
    void theRingIsForTheKeysOnly() {
        int taps = 0;
        auto* root = new QWidget;
        auto* column = new QVBoxLayout(root);
        TapSurface* first = surface("first", &taps);
        TapSurface* second = surface("second", &taps);
        column->addWidget(first);
        column->addWidget(second);
        Window shown(root);
        QVERIFY(shown.active);
        QTest::mouseClick(&shown.window, Qt::LeftButton, {}, QPoint(1, 1));
        first->setFocus(Qt::OtherFocusReason);
        QVERIFY(first->hasFocus());
        QVERIFY(!first->showsFocusRing());
        QCOMPARE(support::ringsShown(&shown.window), 0);

        press(Qt::Key_Tab);
        QVERIFY(second->hasFocus());
        QVERIFY(second->showsFocusRing());
        QVERIFY(support::showsRing(second));
        QCOMPARE(support::ringsShown(&shown.window), 1);

        QTest::mouseClick(first, Qt::LeftButton);
        QVERIFY(second->hasFocus());
        QVERIFY(!second->showsFocusRing());
        QCOMPARE(support::ringsShown(&shown.window), 0);
        press(Qt::Key_Shift); // a modifier alone is no keyboard driving
        QCOMPARE(support::ringsShown(&shown.window), 0);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(first->hasFocus());
        QVERIFY(support::showsRing(first));
        QCOMPARE(support::ringsShown(&shown.window), 1);
        second->setFocus(Qt::OtherFocusReason);
        QVERIFY(support::showsRing(second));
        QVERIFY(!support::showsRing(first));
        // A control that goes away takes its ring along.
        second->hide();
        QVERIFY(!support::showsRing(second));
        QVERIFY(support::ringsShown(&shown.window) <= 1);
    }

    // A ring drawn outside its control stands in the nearest parent with room for it and moves
    // with the control.
    void aRingOutsideStandsInTheParent() {
        int taps = 0;
        auto* root = new QWidget;
        auto* column = new QVBoxLayout(root);
        column->setContentsMargins(20, 20, 20, 20);
        auto* round = new RoundButton([&taps] { ++taps; });
        column->addWidget(round, 0, Qt::AlignLeft);
        Window shown(root);
        QVERIFY(shown.active);
        round->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_Shift);
        press(Qt::Key_Right); // a key that does nothing here
        QVERIFY(support::showsRing(round));
        auto* ring = shown.window.findChild<focus_ring::Overlay*>();
        QVERIFY(ring);
        QCOMPARE(ring->parentWidget(), root);
        QVERIFY(ring->geometry().contains(round->geometry()));
        QVERIFY(ring->geometry().width() > round->width());
    }

    // Up and Down move between the rows of one scope and stop at its ends; a row of another
    // scope is never reached.
    void upAndDownWalkTheRowsOfTheirScope() {
        auto* root = new QWidget;
        auto* column = new QVBoxLayout(root);
        auto* menu = new QWidget;
        focus_order::setArrowScope(menu);
        auto* menuColumn = new QVBoxLayout(menu);
        QList<ListRow*> rows;
        for (const char* title : {"Panel", "Ventas", "Clientes"}) {
            auto* row = new ListRow({.title = QString::fromUtf8(title), .onTap = [] {}});
            menuColumn->addWidget(row);
            rows << row;
        }
        auto* between = new QPushButton(QStringLiteral("Aceptar"));
        menuColumn->insertWidget(1, between);
        column->addWidget(menu);
        auto* other = new ListRow({.title = QStringLiteral("Otro"), .onTap = [] {}});
        column->addWidget(other);
        Window shown(root);
        QVERIFY(shown.active);
        rows[0]->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Down);
        QCOMPARE(support::focused(), QStringLiteral("Ventas")); // past the button
        press(Qt::Key_Down);
        QCOMPARE(support::focused(), QStringLiteral("Clientes"));
        press(Qt::Key_Down);
        QCOMPARE(support::focused(), QStringLiteral("Clientes"));
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        QCOMPARE(support::focused(), QStringLiteral("Panel"));
    }
};

TENDAL_TEST_MAIN(TestKeyboardFocus)
#include "tst_keyboard_focus.moc"
