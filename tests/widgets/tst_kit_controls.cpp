/*
 * Puts the kit's buttons, switches, rows, text area and progress line into shown windows, drives
 * them with simulated clicks and keys, and checks sizes, reported values and focus. Qt Test runs
 * the private slots: the light theme is applied once before the tests, and a slot with a _data
 * partner runs once per row. Controls made with new go to a Page or Column, whose window then owns
 * and deletes them, and they are measured or clicked once visible. Callbacks append to a local
 * list, which shows both what was reported and how often.
 */
#include "style/icons.h"
#include "style/theme/motion.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/feedback/thin_progress_bar.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/checkbox_row.h"
#include "widgets/inputs/switch_row.h"
#include "widgets/inputs/text_area.h"
#include "widgets/inputs/toggle_switch.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The two stretches take up the spare room, so the control keeps the size it asks for and can be
// measured exactly. The layouts make the window its parent: the control must come from new and is
// deleted with the Page.
struct Page {
    explicit Page(QWidget* control, int width = 390) {
        auto* column = new QVBoxLayout(&window);
        auto* row = new QHBoxLayout;
        row->addWidget(control);
        row->addStretch(1);
        column->addLayout(row);
        column->addStretch(1);
        window.resize(width, 600);
        window.show();
    }
    QWidget window;
};

// A column that lets the control take the whole width, as forms do.
struct Column {
    // Ownership is as in Page. With no stretch beside the control it fills the width, and the one
    // below leaves the height to the control.
    explicit Column(QWidget* control) {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(control);
        column->addStretch(1);
        window.resize(390, 900);
        window.show();
    }
    QWidget window;
};

} // namespace

class TestKitControls : public QObject {
    Q_OBJECT
private slots:
    // Must run before any control is built, since the sizes compared below come from the theme.
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    void buttonsTakeTheThemesSizes_data() {
        QTest::addColumn<AppButton::Size>("size");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("width"); // 0: as the label needs
        QTest::newRow("regular") << AppButton::Size::regular << 44 << 0;
        QTest::newRow("small") << AppButton::Size::small << 36 << 0;
        QTest::newRow("large") << AppButton::Size::large << 52 << 0;
        QTest::newRow("icon") << AppButton::Size::icon << 44 << 44;
    }

    void buttonsTakeTheThemesSizes() {
        QFETCH(AppButton::Size, size);
        QFETCH(int, height);
        QFETCH(int, width);
        // Each variant is tried at the row's size: four rows by five variants make twenty buttons.
        // The height must follow from the size alone.
        for (AppButton::Variant variant :
             {AppButton::Variant::primary, AppButton::Variant::outline, AppButton::Variant::ghost,
              AppButton::Variant::destructive, AppButton::Variant::secondary}) {
            auto* button = new AppButton(QStringLiteral("Agregar"), variant, size, icons::plus);
            // Lives for one pass of the loop, and its window deletes the button at the end of that
            // pass.
            Page page(button);
            QTRY_VERIFY(button->isVisible());
            QCOMPARE(button->height(), height);
            if (width > 0) {
                QCOMPARE(button->width(), width);
                // The icon size drops the visible label but must keep it as the accessible name,
                // or assistive tools would have nothing to announce.
                QVERIFY(button->text().isEmpty());
                QCOMPARE(button->accessibleName(), QStringLiteral("Agregar"));
            }
            QVERIFY(!button->icon().isNull());
        }
    }

    void aSmallButtonKeepsToItsPadding() {
        // Text and variant are the same for both, so the label's width drops out of the
        // subtraction: (label + 56) - (label + 28) = 28.
        auto* small = new AppButton(QStringLiteral("Quitar fechas"), AppButton::Variant::ghost,
                                    AppButton::Size::small);
        auto* large = new AppButton(QStringLiteral("Quitar fechas"), AppButton::Variant::ghost,
                                    AppButton::Size::large);
        Page a(small);
        Page b(large);
        QTRY_VERIFY(small->isVisible() && large->isVisible());
        // 14 a side against 28 a side, same label.
        QCOMPARE(large->width() - small->width(), 28);
    }

    // The switch only asks for a change. A click at false reports true and leaves the value at
    // false; its owner has to call setValue to make it so.
    void aSwitchReportsButDoesNotFlipByItself() {
        QList<bool> changes;
        auto* toggle = new ToggleSwitch(false, [&](bool v) { changes << v; });
        Page page(toggle);
        QTRY_VERIFY(toggle->isVisible());
        QCOMPARE(toggle->size(), QSize(51, 31));
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(changes, QList<bool>{true});
        QVERIFY(!toggle->value());
        toggle->setValue(true);
        QVERIFY(toggle->value());
        // Compared without waiting, so the position has to be at its end as soon as setValue
        // returns.
        QCOMPARE(toggle->position(), 1.0);
        QTest::keyClick(toggle, Qt::Key_Space);
        // Two entries in all: true from the click and false from Space, which now starts from
        // true. The setValue call in between must not report, or the list would be longer.
        QCOMPARE(changes, (QList<bool>{true, false}));
    }

    void aSwitchWithoutCallbackIsDisabled() {
        // Never put in a window, so nothing else owns it and it can live on the stack.
        ToggleSwitch toggle(true, {});
        QVERIFY(!toggle.isEnabled());
    }

    void aTapOnTheRowsTextTogglesToo_data() {
        QTest::addColumn<bool>("switchFirst");
        QTest::newRow("switch at the end") << false;
        QTest::newRow("switch first") << true;
    }

    void aTapOnTheRowsTextTogglesToo() {
        QFETCH(bool, switchFirst);
        QList<bool> changes;
        SwitchRow::Options options;
        options.title = QStringLiteral("Imprimir la comanda sola");
        options.note = QStringLiteral("Sale al cobrar.");
        options.value = true;
        options.onChanged = [&](bool v) { changes << v; };
        options.switchFirst = switchFirst;
        auto* row = new SwitchRow(options);
        Column column(row);
        QTRY_VERIFY(row->toggle()->isVisible());
        // Ten pixels in from the edge opposite the switch, at half height. The check that follows
        // makes sure the point misses the switch, so the first click really tests the row.
        const QPoint onText = switchFirst ? QPoint(row->width() - 10, row->height() / 2)
                                          : QPoint(10, row->height() / 2);
        QVERIFY(!row->toggle()->geometry().contains(onText));
        QTest::mouseClick(row, Qt::LeftButton, {}, onText);
        QTest::mouseClick(row->toggle(), Qt::LeftButton);
        // Both clicks start from true and the row does not flip itself, so each reports false. A
        // row that flipped would give false, true; one that passed a click on twice would give
        // three entries.
        QCOMPARE(changes, (QList<bool>{false, false}));
        row->setValue(false);
        QVERIFY(!row->value());
        row->setTitle(QStringLiteral("Pausado: la caja lo rechaza"));
        QCOMPARE(row->title(), QStringLiteral("Pausado: la caja lo rechaza"));
    }

    void aCheckboxRowReportsTheOppositeValue() {
        QList<bool> changes;
        auto* row = new CheckboxRow(QStringLiteral("Devolver el stock vendido en la prueba"), false,
                                    [&](bool v) { changes << v; });
        Column column(row);
        QTRY_VERIFY(row->isVisible());
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 20, row->height() / 2));
        QCOMPARE(changes, QList<bool>{true});
        QVERIFY(!row->value());
        // The click left the value at false. Setting true first makes Space report false, the
        // opposite of what the click reported.
        row->setValue(true);
        row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row, Qt::Key_Space);
        QCOMPARE(changes, (QList<bool>{true, false}));
    }

    void aTextAreaGrowsWithItsTextUpToItsLimit() {
        TextArea::Options options;
        options.placeholder = QStringLiteral("Ej: el cliente devolvió la mercadería");
        options.minHeight = 80;
        options.maxHeight = 200;
        auto* area = new TextArea(options);
        Column column(area);
        QTRY_VERIFY(area->isVisible());
        const int empty = area->height();
        QVERIFY(empty >= 80);
        // With no text the area sits at its minimum height, which may be above the 80 asked for
        // but not below it.
        QCOMPARE(empty, area->minimumHeight());

        area->setFocus();
        // Each pass ends with Return, so four passes leave five lines, the last one empty. That
        // must fit between the empty height and the limit of 200.
        for (int line = 0; line < 4; ++line) {
            QTest::keyClicks(area, QStringLiteral("Una linea mas"));
            QTest::keyClick(area, Qt::Key_Return);
        }
        QTRY_VERIFY(area->height() > empty);
        // Grown to hold its text, it needs no scrolling yet.
        QVERIFY(area->height() < 200);
        QVERIFY(!area->verticalScrollBar()->isVisible());
        // Twenty more lines are far beyond what 200 pixels hold, so the height has to stop at the
        // limit.
        for (int line = 0; line < 20; ++line)
            QTest::keyClick(area, Qt::Key_Return);
        QTRY_COMPARE(area->height(), 200);
        QVERIFY(area->text().startsWith(QStringLiteral("Una linea mas\n")));
        // Tab moves on to the next field instead of typing a tab.
        auto* next = new AppButton(QStringLiteral("Guardar"));
        // Gives Tab somewhere to go, so that the area can lose the focus.
        column.window.layout()->addWidget(next);
        next->show();
        QTest::keyClick(area, Qt::Key_Tab);
        QVERIFY(!area->text().contains(QLatin1Char('\t')));
        QVERIFY(!area->hasFocus());
    }

    void theProgressLineIsThinAndRunsOnlyWhileShown() {
        // A setting shared by the whole program: turned on so the bar has something to run, and
        // off again on the last line.
        theme::setAnimationsEnabled(true);
        auto* bar = new ThinProgressBar;
        Column column(bar);
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->height(), 2);
        // The full width between the layout's margins, with left and right taken as equal: margins
        // of 9 in a window of 390 would give 372.
        QCOMPARE(bar->width(),
                 column.window.width() - 2 * column.window.layout()->contentsMargins().left());
        QVERIFY(bar->isRunning());
        bar->hide();
        // No waiting here: hiding has to stop the animation at once.
        QVERIFY(!bar->isRunning());
        theme::setAnimationsEnabled(false);
    }
};

TENDAL_TEST_MAIN(TestKitControls)
#include "tst_kit_controls.moc"
