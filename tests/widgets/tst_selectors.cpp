/*
 * Checks the controls for choosing one of several options: the segmented track and its chips, the
 * grid of option buttons, and the payment method selector built on option buttons. The pure layout
 * functions are tested first with plain numbers, and then real widgets are put in a Page of known
 * width and compared with the same rules. Taps go to a callback that collects the reported values.
 * The widgets do not change their own value on a tap, so tests call setValue() to play the part of
 * the caller. Positions are mostly read right after a change, which needs animations to be off.
 */
#include "style/icons.h"
#include "style/theme/motion.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/inputs/choice_chips.h"
#include "widgets/inputs/option_item.h"
#include "widgets/inputs/option_selector.h"
#include "widgets/inputs/payment_method_selector.h"
#include "widgets/inputs/segmented.h"
#include "widgets/inputs/segmented_layout.h"

#include <QAbstractButton>
#include <QVBoxLayout>
#include <QtTest>

#include <optional>

namespace {

// A column of the given width holding one control.
struct Page {
    // Takes over a control made with new: the layout gives it to the window, which deletes it when
    // the Page goes out of scope. Pointers to the control or its buttons must not be used after
    // that.
    Page(QWidget* control, int width) {
        auto* column = new QVBoxLayout(&window);
        // Without margins the control is as wide as the window, so tests can count on the exact
        // width they pass.
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(control);
        // Takes up the spare height of the 400 pixel window, so that the control keeps the height
        // it asks for.
        column->addStretch(1);
        window.resize(width, 400);
        window.show();
    }
    QWidget window;
};

// The value of an option is its label in lower case, so "Oscuro" is chosen with "oscuro". The
// default of -1 matches no index and leaves all options without an icon.
QList<ChoiceOption<QString>> optionsOf(const QStringList& labels, int withIcon = -1) {
    QList<ChoiceOption<QString>> options;
    for (int i = 0; i < labels.size(); ++i) {
        options << ChoiceOption<QString>{i == withIcon ? std::optional<char32_t>(icons::sun)
                                                       : std::nullopt,
                                         labels[i], labels[i].toLower()};
    }
    return options;
}

QStringList labels(int count) {
    QStringList names;
    // Counts from 1, so the option at index 1 is "Opción 2" with the value "opción 2".
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("Opción %1").arg(i);
    return names;
}

bool near(qreal a, qreal b, qreal tolerance = 0.01) {
    return std::abs(a - b) <= tolerance;
}

} // namespace

class TestSelectors : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    // Runs after a failed test too, so a test that stops halfway with animations on cannot disturb
    // the immediate checks of the next ones.
    void cleanup() { theme::setAnimationsEnabled(false); }

    void segmentWidthsFollowTheRoom_data() {
        QTest::addColumn<QList<qreal>>("natural");
        QTest::addColumn<std::optional<qreal>>("maxWidth");
        QTest::addColumn<QList<qreal>>("widths");
        QTest::addColumn<bool>("scrolls");
        // The track keeps 6 pixels for padding, so 306 leaves 300, or 100 for each of three. The
        // widest label needs 60, so equal segments fit.
        QTest::newRow("short labels: equal segments")
            << QList<qreal>{50, 60, 55} << std::optional<qreal>(306) << QList<qreal>{100, 100, 100}
            << false;
        // An equal split of 360 would give 120, too little for the label of 200. The natural
        // widths add up to 300, and the 60 left over are shared out as 20 each.
        QTest::newRow("one long label: natural plus an equal share")
            << QList<qreal>{50, 200, 50} << std::optional<qreal>(366) << QList<qreal>{70, 220, 70}
            << false;
        // Nothing is left to share: 100 + 200 fills the 300 inside the padding, and the track does
        // not scroll yet.
        QTest::newRow("exactly the room") << QList<qreal>{100, 200} << std::optional<qreal>(306)
                                          << QList<qreal>{100, 200} << false;
        // The labels need 450 where 300 are free, so they keep their widths and the track scrolls.
        QTest::newRow("too long: natural widths, scrolling")
            << QList<qreal>{150, 150, 150} << std::optional<qreal>(306)
            << QList<qreal>{150, 150, 150} << true;
        QTest::newRow("unbounded: natural widths")
            << QList<qreal>{80, 120} << std::optional<qreal>() << QList<qreal>{80, 120} << false;
        // An empty list must come through without a share being worked out for zero segments.
        QTest::newRow("no options")
            << QList<qreal>{} << std::optional<qreal>(300) << QList<qreal>{} << false;
    }

    void segmentWidthsFollowTheRoom() {
        QFETCH(QList<qreal>, natural);
        QFETCH(std::optional<qreal>, maxWidth);
        QFETCH(QList<qreal>, widths);
        QFETCH(bool, scrolls);
        const segmented_layout::Widths result = segmented_layout::segmentWidths(natural, maxWidth);
        QCOMPARE(result.widths, widths);
        QCOMPARE(result.scrolls, scrolls);
    }

    void aScrollingTrackCentresTheChosenSegment_data() {
        QTest::addColumn<std::optional<int>>("chosen");
        QTest::addColumn<qreal>("offset");
        // Four segments of 150 (606 with the padding) in a track of 300.
        QTest::newRow("no choice") << std::optional<int>() << 0.0;
        // The centre of the first segment is at 3 + 75 = 78, and 78 - 150 is negative, so the
        // offset is held at 0.
        QTest::newRow("first: held at the start") << std::optional<int>(0) << 0.0;
        // The segment starts at 3 + 150 and its centre is at 228; taking off half the track, 150,
        // gives 78.
        QTest::newRow("second") << std::optional<int>(1) << 78.0;
        QTest::newRow("third") << std::optional<int>(2) << 228.0;
        // Centring would need 528 - 150 = 378, but the content ends at 606 - 300 = 306.
        QTest::newRow("last: held at the end") << std::optional<int>(3) << 306.0;
    }

    void aScrollingTrackCentresTheChosenSegment() {
        QFETCH(std::optional<int>, chosen);
        QFETCH(qreal, offset);
        QCOMPARE(segmented_layout::keepInViewOffset({150, 150, 150, 150}, chosen, 300), offset);
    }

    void theTrackLaysItsSegmentsOutByTheRules() {
        auto* track =
            new Segmented<QString>(optionsOf({QStringLiteral("Claro"), QStringLiteral("Oscuro"),
                                              QStringLiteral("Sistema")}),
                                   QStringLiteral("oscuro"), [](const QString&) {});
        Page page(track, 306);
        QTRY_COMPARE(track->width(), 306);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(near(track->segmentWidths()[i], 100));
            // Segments start after the padding of 3 and touch one another. Their height of 34 is
            // the track's 40 less the padding above and below.
            QCOMPARE(track->segmentButton(i)->geometry(), QRect(3 + 100 * i, 3, 100, 34));
        }
        // The pill lies under the chosen segment, over the full inner height.
        QCOMPARE(track->pillRect(), QRectF(103, 3, 100, 34));
        QVERIFY(!track->scrolls());
        QVERIFY(track->segmentButton(1)->isChecked());
    }

    void tapsReportOnlyANewChoice() {
        // Declared before the Page, so the list that the callback refers to outlives the track.
        QStringList changes;
        auto* track = new Segmented<QString>(
            optionsOf({QStringLiteral("58 mm"), QStringLiteral("80 mm")}), QStringLiteral("58 mm"),
            [&](const QString& v) { changes << v; }, true, 32);
        Page page(track, 240);
        QTRY_VERIFY(track->segmentButton(0)->isVisible());
        QCOMPARE(track->height(), 32);

        // A tap on the segment already chosen is not reported.
        QTest::mouseClick(track->segmentButton(0), Qt::LeftButton);
        QVERIFY(changes.isEmpty());
        QTest::mouseClick(track->segmentButton(1), Qt::LeftButton);
        QCOMPARE(changes, QStringList{QStringLiteral("80 mm")});
        // The caller owns the value: nothing moved until it says so.
        QCOMPARE(track->value(), std::optional<QString>(QStringLiteral("58 mm")));
        // A checkable button would toggle itself when clicked, so the track has to keep the check
        // on the segment of its current value.
        QVERIFY(track->segmentButton(0)->isChecked());

        track->setValue(QStringLiteral("80 mm"));
        // Read without waiting: with animations off the pill is in its new place as soon as
        // setValue() returns.
        QCOMPARE(track->pillRect().left(), track->segmentButton(1)->geometry().left());
        QVERIFY(track->segmentButton(1)->isChecked());
        QVERIFY(!track->segmentButton(0)->isChecked());
    }

    void aValueMatchingNoOptionShowsNoPill() {
        QStringList changes;
        // The value 9 is neither 1 nor 2. The chips accept it as no choice instead of falling back
        // to the first option.
        auto* track = new ChoiceChips<int>(
            {{1, QStringLiteral("Turno actual")}, {2, QStringLiteral("Histórico")}}, 9,
            [&](const int& v) { changes << QString::number(v); });
        Page page(track, 360);
        QTRY_VERIFY(track->segmentButton(1)->isVisible());
        QCOMPARE(track->height(), 40);
        QVERIFY(track->pillRect().isNull());
        QVERIFY(!track->chosen());
        for (int i = 0; i < 2; ++i) {
            QVERIFY(!track->segmentButton(i)->isChecked());
            // With nothing chosen both taps are new choices. The first does not select its chip,
            // as the caller has not set the value, so the second is reported as well.
            QTest::mouseClick(track->segmentButton(i), Qt::LeftButton);
        }
        QCOMPARE(changes, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        track->setValue(std::nullopt);
        QVERIFY(track->pillRect().isNull());
    }

    void aLongTrackScrollsToTheChosenSegment() {
        const QStringList names{QStringLiteral("Efectivo en caja"), QStringLiteral("Transferencia"),
                                QStringLiteral("Tarjeta de débito"), QStringLiteral("QR del banco"),
                                QStringLiteral("Crédito a trabajador")};
        auto* track = new Segmented<QString>(optionsOf(names), QStringLiteral("tarjeta de débito"),
                                             [](const QString&) {});
        Page page(track, 300);
        QTRY_COMPARE(track->width(), 300);
        QVERIFY(track->scrolls());
        QCOMPARE(track->segmentWidths(), track->naturalWidths());
        // Works out the expected offset from the measured label widths, so the test does not
        // depend on the font in use.
        const auto offsetFor = [&](int index) {
            return segmented_layout::keepInViewOffset(track->naturalWidths(), index, 300);
        };
        // It opens with the chosen segment centred.
        QVERIFY(near(track->scrollOffset(), offsetFor(2)));
        // The pill is placed relative to the visible track, with the scroll offset already taken
        // off, so a centred segment has its middle at 300 / 2.
        QVERIFY(near(track->pillRect().center().x(), 150));

        // A new value from outside slides there rather than jumping.
        theme::setAnimationsEnabled(true);
        track->setValue(QStringLiteral("crédito a trabajador"));
        // Checked before the event loop runs again: an offset already at its goal would mean that
        // the track had jumped.
        QVERIFY(!near(track->scrollOffset(), offsetFor(4)));
        QTRY_VERIFY(near(track->scrollOffset(), offsetFor(4)));
        // QRect::right() is x + width - 1 while QRectF::right() is x + width, hence the + 1. The
        // tolerance of 1 allows for rounding to whole pixels.
        QTRY_VERIFY(
            near(track->pillRect().right(), track->segmentButton(4)->geometry().right() + 1, 1));
    }

    void optionsFillRowsByCount_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("none") << 0 << QList<int>{};
        QTest::newRow("1") << 1 << QList<int>{1};
        QTest::newRow("2") << 2 << QList<int>{2};
        QTest::newRow("3") << 3 << QList<int>{3};
        // Rows hold up to three buttons, but four are split evenly so that no button is left alone
        // in a row, as the seventh is below.
        QTest::newRow("4: two by two") << 4 << QList<int>{2, 2};
        QTest::newRow("5") << 5 << QList<int>{3, 2};
        QTest::newRow("6") << 6 << QList<int>{3, 3};
        QTest::newRow("7") << 7 << QList<int>{3, 3, 1};
    }

    void optionsFillRowsByCount() {
        QFETCH(int, count);
        QFETCH(QList<int>, rows);
        QCOMPARE(OptionGrid::rowSizes(count), rows);

        auto* selector = new OptionSelector<QString>(optionsOf(labels(count)), std::nullopt,
                                                     [](const QString&) {});
        Page page(selector, 306);
        QTRY_COMPARE(selector->width(), 306);
        const QList<OptionItem*>& items = selector->items();
        QCOMPARE(items.size(), count);
        // Without rows the sum below would stay at 0 and expect a height of -6, so the empty
        // selector is checked here.
        if (count == 0) {
            QCOMPARE(selector->heightForWidth(306), 0);
            return;
        }
        // Buttons of a row share its width, 6 apart; rows stand 6 apart.
        int first = 0;
        // Follows the top edge of the current row, as first follows the index of its first button.
        int top = 0;
        for (int size : rows) {
            // The gaps come off before the split: three buttons get (306 - 12) / 3 = 98 and two
            // get (306 - 6) / 2 = 150. The check allows one pixel for rounding.
            const int width = (306 - 6 * (size - 1)) / size;
            for (int k = 0; k < size; ++k) {
                const QRect box = items[first + k]->geometry();
                QVERIFY2(std::abs(box.width() - width) <= 1,
                         qPrintable(QString::number(box.width())));
                QCOMPARE(box.top(), top);
                QCOMPARE(box.height(), items[first]->height());
            }
            top += items[first]->height() + 6;
            first += size;
        }
        // The loop adds a gap after the last row too, which is taken off again: two rows of height
        // h end at 2h + 12 and the grid is 2h + 6 high.
        QCOMPARE(selector->heightForWidth(306), top - 6);
    }

    void aRowTakesItsTallestButtonsHeight() {
        QStringList names = labels(5);
        // Five options make rows of three and two, so the long label at index 1 stretches indexes
        // 0 and 2 but not index 3 in the second row.
        names[1] = QStringLiteral("Una opción con un nombre tan largo que ocupa varias líneas");
        auto* selector =
            new OptionSelector<QString>(optionsOf(names), std::nullopt, [](const QString&) {});
        Page page(selector, 306);
        QTRY_COMPARE(selector->width(), 306);
        const QList<OptionItem*>& items = selector->items();
        QVERIFY(items[1]->labelLines(items[1]->width()).size() > 1);
        QVERIFY(items[0]->height() > OptionItem::minHeight);
        QCOMPARE(items[0]->height(), items[1]->height());
        QCOMPARE(items[2]->height(), items[1]->height());
        QCOMPARE(items[3]->height(), OptionItem::minHeight);
    }

    void oneIconMakesEveryButtonTall_data() {
        QTest::addColumn<int>("withIcon");
        QTest::addColumn<bool>("tall");
        QTest::newRow("no icons") << -1 << false;
        // The icon is on the second option only, yet all three buttons must take the tall form
        // with its smaller label font.
        QTest::newRow("one icon") << 1 << true;
    }

    void oneIconMakesEveryButtonTall() {
        QFETCH(int, withIcon);
        QFETCH(bool, tall);
        auto* selector = new OptionSelector<QString>(optionsOf(labels(3), withIcon), std::nullopt,
                                                     [](const QString&) {});
        Page page(selector, 390);
        QTRY_COMPARE(selector->width(), 390);
        for (OptionItem* item : selector->items()) {
            QCOMPARE(item->isTall(), tall);
            QCOMPARE(item->height(), tall ? OptionItem::tallMinHeight : OptionItem::minHeight);
            QCOMPARE(item->labelFont().pixelSize(), tall ? 12 : 14);
        }
    }

    void everyTapReportsItsValueAgain() {
        QStringList changes;
        auto* selector =
            new OptionSelector<QString>(optionsOf(labels(3)), QStringLiteral("opción 2"),
                                        [&](const QString& v) { changes << v; });
        Page page(selector, 390);
        QTRY_VERIFY(selector->items()[1]->isVisible());
        QVERIFY(selector->items()[1]->isSelected());
        // Unlike the segmented track, the grid reports a tap on the option already selected, once
        // for each tap.
        QTest::mouseClick(selector->items()[1], Qt::LeftButton);
        QTest::mouseClick(selector->items()[1], Qt::LeftButton);
        QTest::mouseClick(selector->items()[0], Qt::LeftButton);
        QCOMPARE(changes, (QStringList{QStringLiteral("opción 2"), QStringLiteral("opción 2"),
                                       QStringLiteral("opción 1")}));
        // The last tap was on the first button, but the selection waits for setValue().
        QVERIFY(selector->items()[1]->isSelected());
        selector->setValue(QStringLiteral("opción 1"));
        QVERIFY(selector->items()[0]->isSelected());
        QVERIFY(!selector->items()[1]->isSelected());
    }

    void aPressedButtonShrinks() {
        auto* selector =
            new OptionSelector<QString>(optionsOf(labels(2)), std::nullopt, [](const QString&) {});
        Page page(selector, 390);
        OptionItem* item = selector->items()[0];
        QTRY_VERIFY(item->isVisible());
        QTest::mousePress(item, Qt::LeftButton);
        // Read right after the press, so the scale has to change without a transition while
        // animations are off.
        QCOMPARE(item->scale(), OptionItem::pressedScale);
        QTest::mouseRelease(item, Qt::LeftButton);
        QCOMPARE(item->scale(), 1.0);
    }

    void aCompactSelectorIsASegmentedTrack() {
        QStringList changes;
        auto* selector = new OptionSelector<QString>(
            optionsOf({QStringLiteral("Mensual"), QStringLiteral("Quincenal")}),
            QStringLiteral("mensual"), [&](const QString& v) { changes << v; }, true);
        Page page(selector, 390);
        QVERIFY(selector->isCompact());
        // In compact form the choice is made by the inner track and no option buttons exist, so
        // callers must use segmented() here.
        QVERIFY(selector->items().isEmpty());
        QTRY_COMPARE(selector->segmented()->height(), 40);
        // The inner track's rule applies: the tap on the chosen segment goes unreported, and only
        // the second tap reaches the list.
        QTest::mouseClick(selector->segmented()->segmentButton(0), Qt::LeftButton);
        QTest::mouseClick(selector->segmented()->segmentButton(1), Qt::LeftButton);
        QCOMPARE(changes, QStringList{QStringLiteral("quincenal")});
        selector->setValue(QStringLiteral("quincenal"));
        QCOMPARE(selector->segmented()->chosen(), std::optional<int>(1));
    }

    void paymentMethodsShowTheirLabelsAndIcons() {
        QStringList changes;
        // The third code has no label or icon of its own. It is shown as it stands, keeps the tall
        // form of its neighbours, and can still be chosen.
        auto* selector = new PaymentMethodSelector(
            {QStringLiteral("CASH"), QStringLiteral("QR"), QStringLiteral("CRYPTO")},
            QStringLiteral("QR"), [&](const QString& v) { changes << v; });
        Page page(selector, 390);
        const QList<OptionItem*>& items = selector->items();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->label(), QStringLiteral("Efectivo"));
        QCOMPARE(items[1]->label(), QStringLiteral("QR"));
        QCOMPARE(items[2]->label(), QStringLiteral("CRYPTO"));
        QVERIFY(items[0]->hasIcon());
        QVERIFY(items[1]->hasIcon());
        QVERIFY(!items[2]->hasIcon());
        for (OptionItem* item : items)
            QVERIFY(item->isTall());
        QVERIFY(items[1]->isSelected());
        QTRY_VERIFY(items[2]->isVisible());
        QTest::mouseClick(items[2], Qt::LeftButton);
        // The callback gets the code of the method, not the label on the button.
        QCOMPARE(changes, QStringList{QStringLiteral("CRYPTO")});
        QCOMPARE(PaymentMethodSelector::iconFor(QStringLiteral("QR_OFFLINE")),
                 PaymentMethodSelector::iconFor(QStringLiteral("QR")));
    }
};

TENDAL_TEST_MAIN(TestSelectors)
#include "tst_selectors.moc"
