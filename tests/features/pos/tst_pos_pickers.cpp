/*
 * Checks the two dialogs that ask for a product's variant and for its modifiers. Products come
 * from small JSON texts that the helpers put together. Rules and prices are read from a picker
 * constructed directly, with no window around it. The flow a caller sees goes through
 * openWindow(), then pickVariant() or pickModifiers(), whose task is kept while the test clicks or
 * types and is awaited last. An awaited result has two levels: the outer one says that the task
 * ended, the inner one is empty when the picker was closed without a choice.
 */
#include "features/pos/modifier_picker.h"
#include "features/pos/variant_picker.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "support/await_task.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/app_button.h"
#include "widgets/layers/notify_host.h"
#include "widgets/layers/overlay_stack.h"

#include <QApplication>
#include <QDir>
#include <QVBoxLayout>
#include <QtTest>

using modifier_picker::detail::ModifierPicker;
using modifier_picker::detail::OptionRow;
using variant_picker::detail::VariantChoice;
using variant_picker::detail::VariantDialog;

namespace {

// The texts use single quotes, which support::parse() accepts, so no quote has to be escaped in
// the C++ strings.
Product product(const QString& json) {
    return Product::fromJson(support::parse(json));
}

// A product with one group of options as the tests give it.
Product withGroup(const QString& link, const QString& options, const QString& extra = "0") {
    // The link is a bare run of pairs without braces, such as "'max_select': 3", because it is
    // spliced in front of the group. All three texts go in with one arg() call, so a percent sign
    // in one of them is not taken for a placeholder. The price of 9.50 is the base of the button
    // totals in the tables below.
    return product(QStringLiteral("{'id': 8, 'name': 'Salteña de carne', 'price': '9.50',"
                                  " 'modifier_groups': [{%1, 'group': {'id': 2, 'name': 'Salsas',"
                                  " 'extra_price': '%2', 'options': [%3]}}]}")
                       .arg(link, extra, options));
}

// A position of 0 stands for none given and falls back to the id, so options stand in the order of
// their ids unless a caller says otherwise.
QString option(int id, const QString& name, const QString& price = "0", int position = 0) {
    return QStringLiteral("{'id': %1, 'name': '%2', 'price_delta': '%3', 'position': %4}")
        .arg(id)
        .arg(name, price)
        .arg(position ? position : id);
}

// Writes the charged picks as text, for example "Ax2=5,00". The amount covers all units of the
// pick together: two units with one free at a price of 5 give 5,00, not 10,00.
QString picks(const std::vector<PickedModifier>& charged) {
    QStringList out;
    for (const PickedModifier& pick : charged)
        out << QStringLiteral("%1x%2=%3")
                   .arg(pick.name())
                   .arg(pick.quantity())
                   .arg(money::formatAmount(pick.amount()));
    // Without picks this is an empty string, which QCOMPARE treats as equal to QString().
    return out.join(' ');
}

// Looks through the rows of all groups and takes the first with that name, so a product used with
// it needs option names that differ across its groups.
OptionRow* rowOf(ModifierPicker& picker, const QString& name) {
    for (OptionRow* row : picker.rows())
        if (row->option().name() == name)
            return row;
    // Callers use the result without a check, so the names in the tables have to match an option
    // that is shown.
    return nullptr;
}

// Twelve shirts, the second one off for today.
Product twelveShirts() {
    // Twelve goes past the nine digits, and the disabled one stands early enough to show whether
    // the numbers after it shift.
    QStringList variants;
    // One arg() call fills both places of %1, so id and name agree: the variant with id 3 is T3.
    for (int i = 1; i <= 12; ++i)
        variants << QStringLiteral("{'id': %1, 'name': 'T%1', 'enabled': %2}")
                        .arg(i)
                        .arg(i == 2 ? "false" : "true");
    return product("{'id': 2, 'name': 'Polera', 'price': '80', 'variants': [" + variants.join(',') +
                   "]}");
}

// One option group of the product as a JSON link.
QString group(int id, const QString& name, const QString& rule, const QString& options,
              const QString& extra = "0") {
    // Unlike withGroup() this gives just the group, for products that need several. Callers put
    // the commas between groups themselves. The rule is again a run of pairs without braces.
    return QStringLiteral("{%1, 'group': {'id': %2, 'name': '%3', 'extra_price': '%4',"
                          " 'options': [%5]}}")
        .arg(rule)
        .arg(id)
        .arg(name, extra, options);
}

// Presses Tab from the focused control until `reached` holds for the focus, at most 20 times.
template <typename Reached> bool tabUntil(QWidget* window, Reached reached) {
    // The focus is tested before each press, so a control that already fits costs no Tab.
    for (int i = 0; i < 20; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && reached(focus))
            return true;
        // With no focus widget yet the key goes to the window, which gives the first Tab a
        // receiver.
        QTest::keyClick(focus ? focus : window, Qt::Key_Tab);
    }
    // The last press of the loop has not been judged yet, so the focus is read once more. No focus
    // at all counts as not reached.
    QWidget* focus = QApplication::focusWidget();
    return focus && reached(focus);
}

} // namespace

// Tests that construct a picker themselves leave window empty; those that go through the pick
// functions call openWindow() first, since these need a page to open over.
class TestPosPickers : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    // Points into the widget tree of window and is set anew by openWindow(). It owns nothing and
    // must not be used once window is reset.
    QWidget* page = nullptr;

    // A window of that width with the overlay stack the pickers open in.
    void openWindow(QSize size) {
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        // Without margins the content is as wide as the window, so the widths 599 and 600 in the
        // tables are exact for both.
        column->setContentsMargins(0, 0, 0, 0);
        page = new QWidget;
        // Adding the host to the layout makes it a child of window, so it is deleted with it.
        column->addWidget(new NotifyHost(page));
        window->resize(size);
        window->show();
        // Clicks, focus and pictures need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    bool saveShot(const QString& name) {
        // Gives pending layout and painting a moment, so the picture shows the state after the
        // last click.
        QTest::qWait(30);
        return support::saveShot(*window, name);
    }

    // Escape on whichever form of the variant picker is open.
    void closeVariants() {
        // The board is found by its class and the sheet by its object name. The key is sent
        // straight to the widget found, wherever the focus is.
        QWidget* shown = window->findChild<VariantDialog*>();
        if (!shown)
            shown = window->findChild<QWidget*>("variantSheet");
        QVERIFY(shown);
        QTest::keyClick(shown, Qt::Key_Escape);
    }

private slots:
    void cleanup() {
        // Deletes the window with whatever is still open in it before the theme changes. The light
        // theme has to be put back because half of the gallery rows leave the dark one applied.
        window.reset();
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    // The first column is a piece of JSON with its own trailing comma, spliced in before
    // 'variants'. The empty piece leaves the key out altogether.
    void theBoardAsksByTheOptionTitle_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("asks");
        // The title is lowercased inside the sentence: "Sabor" is asked as "Elegí sabor".
        QTest::newRow("a title") << "'option_name': 'Sabor', "
                                 << "Elegí sabor";
        QTest::newRow("no title") << ""
                                  << "Elegí una opción";
    }
    void theBoardAsksByTheOptionTitle() {
        QFETCH(QString, option);
        const VariantDialog dialog(
            product("{'id': 1, 'name': 'Api', 'price': '20', " + option +
                    "'variants': [{'id': 1, 'name': 'Morado', 'price_delta': '-5'}]}"),
            QStringLiteral("USD"));
        // The text is there once the dialog is constructed, so it is read without showing it.
        QTEST(dialog.findChild<TextBlock*>("variantAsk")->text(), "asks");
    }

    // Exactly the product's price and the difference, in the company's currency.
    void aVariantIsPricedWhole_data() {
        QTest::addColumn<QString>("delta");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("price");
        // The delta is added to the product's price of 20: 20 - 5 = 15,00, and in the next row 20
        // + 0.1 = 20,10. The currency code decides the label, "Bs" for BOB and "USD" for USD.
        QTest::newRow("cheaper") << "-5"
                                 << "BOB"
                                 << "Bs 15,00";
        QTest::newRow("dearer, in dollars") << "0.1"
                                            << "USD"
                                            << "USD 20,10";
    }
    void aVariantIsPricedWhole() {
        QFETCH(QString, delta);
        QFETCH(QString, currency);
        const ProductVariant variant = ProductVariant::fromJson(
            support::parse("{'id': 1, 'name': 'Morado', 'price_delta': '" + delta + "'}"));
        // The product carries nothing but a price, and the variant is passed separately instead of
        // being one of its own.
        QTEST(variant_picker::priceOf(product("{'price': '20'}"), variant, currency), "price");
    }

    // The first nine take their digit, a disabled one still shows it but does not answer.
    void digitsChooseTheFirstNine() {
        // A width of 1280 opens the board, the form whose choices answer to digits here.
        openWindow({1280, 800});
        QStringList variants;
        for (int i = 1; i <= 12; ++i)
            variants << QStringLiteral("{'id': %1, 'name': 'T%1', 'enabled': %2}")
                            .arg(i)
                            .arg(i == 2 ? "false" : "true");
        const Product shirt = product("{'id': 2, 'name': 'Polera', 'price': '80', 'variants': [" +
                                      variants.join(',') + "]}");
        // The call runs until it has to wait for the user, so the dialog can already be found on
        // the next line. The task is kept in a variable because its result arrives later.
        QCoro::Task<std::optional<ProductVariant>> asked =
            variant_picker::pickVariant(page, QStringLiteral("BOB"), shirt);
        auto* dialog = window->findChild<VariantDialog*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->choices().size(), 12);
        // The focus may arrive a little after the dialog opens, so this waits for it before the
        // first key.
        QTRY_VERIFY(dialog->hasFocus());
        // The second variant is off, so neither its digit, nor the keypad's, nor a click may
        // choose it.
        QTest::keyClick(dialog, Qt::Key_2);
        QTest::keyClick(dialog, Qt::Key_2, Qt::KeypadModifier);
        QTest::mouseClick(dialog->choices()[1], Qt::LeftButton);
        // A wrong choice could close the dialog with a delay. Running the event loop briefly gives
        // that time to happen before the dialog is expected to be still open.
        QTest::qWait(20);
        QVERIFY(layers::OverlayStack::anyOpenIn(window.get()));
        QTest::keyClick(dialog, Qt::Key_9);
        const auto chosen = support::awaitOrFail(std::move(asked), __FILE__, __LINE__);
        // The outer check is that the task finished, the inner one that it brought a variant.
        QVERIFY(chosen && *chosen);
        QCOMPARE((*chosen)->name(), QStringLiteral("T9"));
    }

    void noneEnabledLeavesOnlyClosing() {
        openWindow({1280, 800});
        const Product shirt = product("{'id': 2, 'name': 'Polera', 'price': '80', 'variants':"
                                      " [{'id': 1, 'name': 'S', 'enabled': false}]}");
        QCoro::Task<std::optional<ProductVariant>> asked =
            variant_picker::pickVariant(page, QStringLiteral("BOB"), shirt);
        auto* dialog = window->findChild<VariantDialog*>();
        QVERIFY(dialog);
        QVERIFY(dialog->findChild<TextBlock*>("variantNone"));
        QVERIFY(!dialog->choices().front()->isInteractive());
        // If this digit were taken, the task would end with the variant S, and the last check
        // would find a value in place of the empty result Escape gives.
        QTest::keyClick(dialog, Qt::Key_1);
        QTest::keyClick(dialog, Qt::Key_Escape);
        const auto chosen = support::awaitOrFail(std::move(asked), __FILE__, __LINE__);
        QVERIFY(chosen && !*chosen);
    }

    // Narrow windows ask in a sheet of rows; a window of exactly 600 already gets the board.
    void theWidthChoosesBoardOrSheet_data() {
        // The two widths sit on either side of the limit, so moving it by one pixel fails a row.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("board");
        QTest::newRow("599") << 599 << false;
        QTest::newRow("600") << 600 << true;
    }
    void theWidthChoosesBoardOrSheet() {
        QFETCH(int, width);
        openWindow({width, 800});
        const Product api = product("{'id': 9, 'name': 'Api', 'price': '12', 'variants':"
                                    " [{'id': 6, 'name': 'Morado', 'is_default': true},"
                                    "  {'id': 8, 'name': 'Mixto', 'price_delta': '1'}]}");
        QCoro::Task<std::optional<ProductVariant>> asked =
            variant_picker::pickVariant(page, QStringLiteral("BOB"), api);
        QTEST(window->findChild<VariantDialog*>() != nullptr, "board");
        // Both forms build their choices from the same class under the same object name, so the
        // rest of the test needs no case for the width.
        QList<VariantChoice*> choices = window->findChildren<VariantChoice*>("variantChoice");
        QCOMPARE(choices.size(), 2);
        if (width < 600)
            QVERIFY(window->findChild<QWidget*>("variantSheet"));
        // Picks the one that is not the default, so the id 8 can only come from the click.
        QTest::mouseClick(choices[1], Qt::LeftButton);
        const auto chosen = support::awaitOrFail(std::move(asked), __FILE__, __LINE__);
        QVERIFY(chosen && *chosen);
        QCOMPARE((*chosen)->id(), qint64(8));
    }

    // Included picks go to the options first in order, whatever they cost; the rest pay their
    // own price, else the group's.
    void picksAreCharged_data() {
        // The product costs 9,50. Options A and B have no price of their own, C costs 8, and the
        // "extra" column is the price of the group. "taps" are clicks in that order, "charged" is
        // the text of picks().
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QString>("charged");
        QTest::addColumn<QString>("button");
        const QString oneIncluded = "'min_select': 0, 'max_select': 3, 'included_count': 1";
        // A uses up the included pick. B has no price of its own and pays the group's 5: 9,50 + 5
        // = 14,50.
        QTest::newRow("one free, the next at the group's price")
            << oneIncluded << "5" << QStringList{"A", "B"} << "Ax1=0,00 Bx1=5,00"
            << "Agregar · Bs 14,50";
        // C is alone, so the included pick covers it and its price of 8 is not charged.
        QTest::newRow("the included one goes first in order")
            << oneIncluded << "5" << QStringList{"C"} << "Cx1=0,00"
            << "Agregar · Bs 9,50";
        // C is tapped first, but the order of the options decides: A gets the free pick and C pays
        // 8, giving 9,50 + 8 = 17,50. Going by the taps would charge A instead.
        QTest::newRow("first free, the priced one at its own price")
            << oneIncluded << "5" << QStringList{"C", "A"} << "Ax1=0,00 Cx1=8,00"
            << "Agregar · Bs 17,50";
        // A second tap raises the quantity and adds no second pick. Included picks count units, so
        // one of the two is free and the other pays 5.
        QTest::newRow("two units, one free")
            << oneIncluded << "5" << QStringList{"A", "A"} << "Ax2=5,00"
            << "Agregar · Bs 14,50";
        QTest::newRow("nothing picked") << "'min_select': 0, 'max_select': 2"
                                        << "0" << QStringList{} << ""
                                        << "Agregar · Bs 9,50";
    }
    void picksAreCharged() {
        QFETCH(QString, link);
        QFETCH(QString, extra);
        QFETCH(QStringList, taps);
        ModifierPicker picker(
            withGroup(link, option(1, "A") + "," + option(2, "B") + "," + option(3, "C", "8"),
                      extra),
            std::nullopt, QStringLiteral("BOB"), true);
        // The picker is shown before the clicks, because QTest needs a visible widget to click on.
        picker.show();
        for (const QString& name : taps)
            QTest::mouseClick(rowOf(picker, name), Qt::LeftButton);
        QTEST(picks(picker.charged()), "charged");
        QTEST(picker.addButton()->text(), "button");
    }

    // A group of one switches to the tapped option; a full group takes no more; the minus
    // takes a unit off and the last one away.
    void theRuleOfAGroupHolds() {
        // With a minimum and a maximum of 1 the add button stays off and the missing group is
        // named until something is picked.
        ModifierPicker one(withGroup("'min_select': 1, 'max_select': 1",
                                     option(1, "Llajua") + "," + option(2, "Picante")),
                           std::nullopt, QStringLiteral("BOB"), false);
        one.show();
        auto* counter = one.findChild<TextBlock*>("modifierCounter");
        QCOMPARE(counter->text(), QStringLiteral("Elige 1 · 0/1"));
        QVERIFY(!one.addButton()->isEnabled());
        QCOMPARE(one.missingText()->text(), QStringLiteral("Falta elegir: Salsas"));
        QTest::mouseClick(rowOf(one, "Llajua"), Qt::LeftButton);
        // The group is full with one pick, yet this tap is not refused: it replaces Llajua, and
        // the counter stays at 1/1.
        QTest::mouseClick(rowOf(one, "Picante"), Qt::LeftButton);
        QCOMPARE(picks(one.charged()), QStringLiteral("Picantex1=0,00"));
        QCOMPARE(counter->text(), QStringLiteral("Elige 1 · 1/1"));
        QVERIFY(one.addButton()->isEnabled());
        // isHidden() asks whether the text itself was hidden, whatever the state of its parents.
        QVERIFY(one.missingText()->isHidden());

        ModifierPicker three(
            withGroup("'min_select': 0, 'max_select': 3", option(1, "A") + "," + option(2, "B")),
            std::nullopt, QStringLiteral("BOB"), true);
        three.show();
        // Three taps on the same row fill the group with three units of one option.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(rowOf(three, "A"), Qt::LeftButton);
        // B has no unit to show and its plus goes off with the group full. The plus of A stays on,
        // but pressing it below adds nothing.
        QVERIFY(!rowOf(three, "B")->plusButton()->isEnabled());
        QVERIFY(rowOf(three, "A")->plusButton()->isEnabled());
        QTest::mouseClick(rowOf(three, "B"), Qt::LeftButton);
        QTest::mouseClick(rowOf(three, "A")->plusButton(), Qt::LeftButton);
        // Neither the tap on B nor the plus of A went over the maximum of 3.
        QCOMPARE(picks(three.charged()), QStringLiteral("Ax3=0,00"));
        // From 3 units three presses lead to 0. The pick then leaves the charged list instead of
        // staying with quantity 0, and its minus button hides.
        QTest::mouseClick(rowOf(three, "A")->minusButton(), Qt::LeftButton);
        QTest::mouseClick(rowOf(three, "A")->minusButton(), Qt::LeftButton);
        QTest::mouseClick(rowOf(three, "A")->minusButton(), Qt::LeftButton);
        QCOMPARE(picks(three.charged()), QString());
        QVERIFY(rowOf(three, "A")->minusButton()->isHidden());
    }

    // A group that offers nothing is neither shown nor in the way, whatever its minimum.
    void aGroupWithoutOptionsAsksNothing() {
        // Two kinds of empty group: the first asks for two picks, but its one option is off; the
        // second has an option, but a maximum of 0.
        const Product salteña =
            product("{'id': 8, 'name': 'Salteña', 'price': '9',"
                    " 'modifier_groups': [{'min_select': 2, 'max_select': 2, 'group': {'id': 5,"
                    " 'name': 'Apagado', 'options': [{'id': 1, 'enabled': false}]}},"
                    " {'min_select': 0, 'max_select': 0, 'group': {'id': 6, 'name': 'Nada',"
                    " 'options': [" +
                    option(3, "X") + "]}}]}");
        ModifierPicker picker(salteña, std::nullopt, QStringLiteral("BOB"), true);
        picker.show();
        // The group with nothing enabled is dropped, and the one with a maximum of 0 remains.
        QCOMPARE(picker.groups().size(), size_t(1));
        // The dropped group's minimum of 2 no longer counts, otherwise the product could not be
        // added at all.
        QVERIFY(picker.addButton()->isEnabled());
        // With a maximum of 0 the option can be tapped but not picked.
        QTest::mouseClick(rowOf(picker, "X"), Qt::LeftButton);
        QCOMPARE(picks(picker.charged()), QString());
    }

    void theGroupSaysWhatItGivesAndCharges_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("info"); // "-": no line
        // The line has two parts, what is included and what each one costs, and a part with
        // nothing to say is left out. "más" appears just when some are included first.
        QTest::newRow("one included, then charged") << "'included_count': 1, 'max_select': 3"
                                                    << "1.5"
                                                    << "1 incluida · cada una más +Bs 1,50";
        QTest::newRow("two included") << "'included_count': 2, 'max_select': 3"
                                      << "0"
                                      << "2 incluidas";
        QTest::newRow("every one charged") << "'max_select': 3"
                                           << "2"
                                           << "cada una +Bs 2,00";
        // With neither part there is no text block at all, which the test turns into "-".
        QTest::newRow("free and nothing included") << "'max_select': 3"
                                                   << "0"
                                                   << "-";
    }
    void theGroupSaysWhatItGivesAndCharges() {
        QFETCH(QString, link);
        QFETCH(QString, extra);
        QFETCH(QString, info);
        const ModifierPicker picker(withGroup(link, option(1, "A"), extra), std::nullopt,
                                    QStringLiteral("BOB"), true);
        // A null result is a valid outcome here, so it is checked before its text is read.
        auto* line = picker.findChild<TextBlock*>("modifierInfo");
        QCOMPARE(line ? line->text() : QStringLiteral("-"), info);
    }

    // Enter adds on the wide picker, but only once every minimum is met.
    void enterAddsWhenNothingIsMissing() {
        openWindow({1280, 800});
        const Product salteña = withGroup("'min_select': 1, 'max_select': 2, 'included_count': 1",
                                          option(1, "Llajua") + "," + option(2, "Picante"), "1");
        QCoro::Task<std::optional<std::vector<PickedModifier>>> asked =
            modifier_picker::pickModifiers(page, QStringLiteral("BOB"), salteña, std::nullopt);
        auto* picker = window->findChild<ModifierPicker*>();
        QVERIFY(picker);
        QTRY_VERIFY(picker->hasFocus());
        // One pick is still required, so this Enter must leave the picker open.
        QTest::keyClick(picker, Qt::Key_Return);
        QTest::qWait(20);
        QVERIFY(layers::OverlayStack::anyOpenIn(window.get()));
        // Tapped in the reverse of the option order: Llajua comes first in the group and takes the
        // included pick, while Picante pays the group's price of 1.
        QTest::mouseClick(rowOf(*picker, "Picante"), Qt::LeftButton);
        QTest::mouseClick(rowOf(*picker, "Llajua"), Qt::LeftButton);
        QVERIFY(saveShot(QStringLiteral("pos-modifiers-light-1280.png")));
        // Qt has separate codes for the main key (Key_Return) and the keypad's (Key_Enter). The
        // first was tried above, so this covers the other.
        QTest::keyClick(picker, Qt::Key_Enter, Qt::KeypadModifier);
        const auto charged = support::awaitOrFail(std::move(asked), __FILE__, __LINE__);
        QVERIFY(charged && *charged);
        QCOMPARE(picks(**charged), QStringLiteral("Llajuax1=0,00 Picantex1=1,00"));
    }

    // The digit is the tile's place on the board, counting the disabled ones: 3 is the third
    // tile even though the second is off. From the tenth on there is no digit.
    void digitsAreTheTilesPlace_data() {
        // The key is stored as an int and turned back into Qt::Key when it is pressed.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<QString>("chosen"); // "-": the digit chooses nothing
        QTest::newRow("1") << int(Qt::Key_1) << false << "T1";
        QTest::newRow("3, past the disabled one") << int(Qt::Key_3) << false << "T3";
        QTest::newRow("keypad 3") << int(Qt::Key_3) << true << "T3";
        QTest::newRow("keypad 9") << int(Qt::Key_9) << true << "T9";
        QTest::newRow("2 is off today") << int(Qt::Key_2) << false << "-";
        QTest::newRow("keypad 2 is off today") << int(Qt::Key_2) << true << "-";
        // 0 does not stand for the tenth tile, although there is one.
        QTest::newRow("0 is no tile") << int(Qt::Key_0) << false << "-";
    }
    void digitsAreTheTilesPlace() {
        QFETCH(int, key);
        QFETCH(bool, keypad);
        openWindow({1280, 800});
        QCoro::Task<std::optional<ProductVariant>> asked =
            variant_picker::pickVariant(page, QStringLiteral("BOB"), twelveShirts());
        auto* dialog = window->findChild<VariantDialog*>();
        QVERIFY(dialog);
        QStringList shown;
        // A tile without a digit has an empty shortcut, written here as a dot.
        for (VariantChoice* choice : dialog->choices())
            shown << (choice->shortcut() ? QString::number(*choice->shortcut()) : "·");
        // The disabled second tile keeps its 2, so the numbers after it do not shift.
        QCOMPARE(shown.join(' '), QStringLiteral("1 2 3 4 5 6 7 8 9 · · ·"));
        QTRY_VERIFY(dialog->hasFocus());
        QTest::keyClick(dialog, Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);
        QTest::qWait(20);
        // A digit that chose nothing leaves the dialog open and the task waiting. Escape ends it
        // with an empty result, so the await below finishes in both cases.
        if (layers::OverlayStack::anyOpenIn(window.get()))
            QTest::keyClick(dialog, Qt::Key_Escape);
        const auto chosen = support::awaitOrFail(std::move(asked), __FILE__, __LINE__);
        QVERIFY(chosen);
        QTEST(*chosen ? (*chosen)->name() : QStringLiteral("-"), "chosen");
    }

    // With every variant off both forms say so, and the only way out is closing.
    void allOffSaysSo_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("says");
        // The two literals have no comma between them, so they form one line of text. The sheet's
        // row really has two lines, and both have to appear.
        QTest::newRow("board") << 1280
                               << QStringList{"No queda ninguna disponible. Hay que encenderlas "
                                              "desde el catálogo."};
        QTest::newRow("sheet") << 390
                               << QStringList{"Hoy no hay ninguna",
                                              "Todas las opciones están apagadas en el catálogo."};
    }
    void allOffSaysSo() {
        QFETCH(int, width);
        QFETCH(QStringList, says);
        openWindow({width, 800});
        const Product shirt = product("{'id': 2, 'name': 'Polera', 'price': '80', 'variants':"
                                      " [{'id': 1, 'name': 'S', 'enabled': false},"
                                      "  {'id': 2, 'name': 'M', 'enabled': false}]}");
        QCoro::Task<std::optional<ProductVariant>> asked =
            variant_picker::pickVariant(page, QStringLiteral("BOB"), shirt);
        // Waits a moment, so that whichever form the width chose has its texts in place.
        QTest::qWait(30);
        QStringList texts;
        // The two forms word it differently, so the texts of the whole window are collected and
        // searched.
        for (const TextBlock* block : window->findChildren<TextBlock*>())
            texts << block->text();
        for (const QString& line : says)
            QVERIFY2(texts.contains(line), qPrintable(line));
        for (VariantChoice* choice : window->findChildren<VariantChoice*>("variantChoice")) {
            QVERIFY(!choice->isInteractive());
            // A choice that is off must ignore the click. If it took it, the picker would close
            // and the check after the loop would fail.
            QTest::mouseClick(choice, Qt::LeftButton);
        }
        QTest::qWait(20);
        QVERIFY(layers::OverlayStack::anyOpenIn(window.get()));
        closeVariants();
        const auto chosen = support::awaitOrFail(std::move(asked), __FILE__, __LINE__);
        QVERIFY(chosen && !*chosen);
    }

    // Tab reaches the enabled choices and skips the disabled one; Space or Enter takes it.
    void aVariantIsChosenWithTheKeys_data() {
        // The width chooses the form, and each form is tried with one of the two keys.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("key");
        QTest::newRow("board, Enter") << 1280 << int(Qt::Key_Return);
        QTest::newRow("sheet, Space") << 390 << int(Qt::Key_Space);
    }
    void aVariantIsChosenWithTheKeys() {
        QFETCH(int, width);
        QFETCH(int, key);
        openWindow({width, 800});
        // The disabled variant comes first, so a Tab that failed to skip it would stop there, and
        // the name check below would show it.
        const Product api = product("{'id': 9, 'name': 'Api', 'price': '12', 'variants':"
                                    " [{'id': 6, 'name': 'Morado', 'enabled': false},"
                                    "  {'id': 8, 'name': 'Mixto', 'price_delta': '1'}]}");
        QCoro::Task<std::optional<ProductVariant>> asked =
            variant_picker::pickVariant(page, QStringLiteral("BOB"), api);
        QTest::qWait(30);
        // Any choice ends the search, which makes the first one reached the one that is checked.
        QVERIFY(tabUntil(window.get(), [](QWidget* focus) {
            return qobject_cast<VariantChoice*>(focus) != nullptr;
        }));
        auto* focused = qobject_cast<VariantChoice*>(QApplication::focusWidget());
        QCOMPARE(focused->variant().name(), QStringLiteral("Mixto"));
        QTest::keyClick(focused, Qt::Key(key));
        const auto chosen = support::awaitOrFail(std::move(asked), __FILE__, __LINE__);
        QVERIFY(chosen && *chosen);
        QCOMPARE((*chosen)->id(), qint64(8));
    }

    // Over several groups the button prices what is charged and names every group still short.
    void theFooterFollowsEveryGroup_data() {
        // The product costs 9,50 and has three groups: a sauce and a drink with a minimum of 1,
        // and extras with none, one of them included and further ones at 2,50.
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QString>("missing"); // "-": nothing missing
        QTest::addColumn<QString>("button");
        // The extras have no minimum, so they are not listed as missing.
        QTest::newRow("nothing yet") << QStringList{} << "Falta elegir: Salsa, Bebida"
                                     << "Agregar · Bs 9,50";
        QTest::newRow("the sauce, not the drink") << QStringList{"Llajua"} << "Falta elegir: Bebida"
                                                  << "Agregar · Bs 9,50";
        // Queso is the free extra and Huevo pays 2,50, while Coca costs nothing: 9,50 + 2,50 =
        // 12,00. The total counts the picks even while a group is still short.
        QTest::newRow("one extra free, the next charged")
            << QStringList{"Queso", "Huevo", "Coca"} << "Falta elegir: Salsa"
            << "Agregar · Bs 12,00";
        // Queso is free, two units of Huevo make 5,00 and Mocochinchi adds its own 3: 9,50 + 5 + 3
        // = 17,50.
        QTest::newRow("all there, the drink at its own price")
            << QStringList{"Llajua", "Queso", "Huevo", "Huevo", "Coca", "Mocochinchi"} << "-"
            << "Agregar · Bs 17,50";
    }
    void theFooterFollowsEveryGroup() {
        QFETCH(QStringList, taps);
        const Product salteña =
            product("{'id': 8, 'name': 'Salteña', 'price': '9.50', 'modifier_groups': [" +
                    group(1, "Salsa", "'min_select': 1, 'max_select': 1",
                          option(1, "Llajua") + "," + option(2, "Picante")) +
                    "," +
                    group(2, "Extras", "'min_select': 0, 'max_select': 3, 'included_count': 1",
                          option(3, "Queso") + "," + option(4, "Huevo"), "2.5") +
                    "," +
                    group(3, "Bebida", "'min_select': 1, 'max_select': 2",
                          option(5, "Coca") + "," + option(6, "Mocochinchi", "3")) +
                    "]}");
        ModifierPicker picker(salteña, std::nullopt, QStringLiteral("BOB"), true);
        picker.show();
        for (const QString& name : taps)
            QTest::mouseClick(rowOf(picker, name), Qt::LeftButton);
        // A hidden text may still hold old words, so hidden is read as "-" before the text is
        // looked at.
        QTEST(picker.missingText()->isHidden() ? QStringLiteral("-") : picker.missingText()->text(),
              "missing");
        QTEST(picker.addButton()->text(), "button");
        // The button and the text have to agree in each row: it can be pressed exactly when
        // nothing is missing.
        QCOMPARE(picker.addButton()->isEnabled(), picker.missingText()->isHidden());
    }

    // Without a pointer: Tab to an option, Space picks it, and in the wide picker Enter adds
    // from wherever the focus is; the narrow one adds from its button.
    void modifiersArePickedWithTheKeys_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("dialog") << 1280;
        QTest::newRow("sheet") << 390;
    }
    void modifiersArePickedWithTheKeys() {
        QFETCH(int, width);
        openWindow({width, 800});
        // No pick is included, so Picante is charged its own price of 1.
        const Product salteña = withGroup("'min_select': 1, 'max_select': 2",
                                          option(1, "Llajua") + "," + option(2, "Picante", "1"));
        QCoro::Task<std::optional<std::vector<PickedModifier>>> asked =
            modifier_picker::pickModifiers(page, QStringLiteral("BOB"), salteña, std::nullopt);
        auto* picker = window->findChild<ModifierPicker*>();
        QVERIFY(picker);
        QTest::qWait(30);
        // The row is looked up again at each stop, so the comparison does not rest on a pointer
        // taken earlier.
        QVERIFY(tabUntil(window.get(),
                         [picker](QWidget* focus) { return focus == rowOf(*picker, "Picante"); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(rowOf(*picker, "Picante")->quantity(), 1);
        // The focus is still on the option here, and Enter adds the product instead of picking a
        // second unit: the result below has one.
        if (width >= 600) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
            QVERIFY(tabUntil(window.get(),
                             [picker](QWidget* focus) { return focus == picker->addButton(); }));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        }
        const auto charged = support::awaitOrFail(std::move(asked), __FILE__, __LINE__);
        QVERIFY(charged && *charged);
        QCOMPARE(picks(**charged), QStringLiteral("Picantex1=1,00"));
    }

    void gallery_data() {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        // Two pickers, two themes and two widths give eight rows, named for example
        // "variants-dark-390".
        for (const QString picker : {"variants", "modifiers"})
            for (const bool dark : {false, true})
                for (const int width : {390, 1280})
                    QTest::addRow("%s-%s-%d", qPrintable(picker), dark ? "dark" : "light", width)
                        << picker << dark << width;
    }
    void gallery() {
        QFETCH(QString, picker);
        QFETCH(bool, dark);
        QFETCH(int, width);
        theme::applyTheme(
            theme::appTheme(dark ? theme::Brightness::dark : theme::Brightness::light));
        openWindow({width, width < 600 ? 844 : 800});
        // The terminal's own suite saves the variants as it opens them, under pos-variants-.
        const QString shot =
            QStringLiteral("pos-%1-%2-%3.png")
                .arg(picker == "variants" ? QStringLiteral("variant-picker") : picker,
                     dark ? QStringLiteral("dark") : "light")
                .arg(width);
        if (picker == "variants") {
            // The variants cover the looks a tile can have: default, long name, off, dearer (12 +
            // 24,50) and cheaper (12 - 2).
            const Product api = product(
                "{'id': 9, 'name': 'Api con pastel', 'price': '12', 'option_name': 'Sabor',"
                " 'variants': [{'id': 1, 'name': 'Morado', 'is_default': true},"
                " {'id': 2, 'name': 'Mixto con canela y clavo de olor', 'price_delta': '1'},"
                " {'id': 3, 'name': 'Blanco', 'enabled': false},"
                " {'id': 4, 'name': 'Jarra grande', 'price_delta': '24.5'},"
                " {'id': 5, 'name': 'Sin azúcar', 'price_delta': '-2'}]}");
            QCoro::Task<std::optional<ProductVariant>> asked =
                variant_picker::pickVariant(page, QStringLiteral("BOB"), api);
            // Lets the picker finish opening before the mouse and the picture.
            QTest::qWait(350);
            QList<VariantChoice*> choices = window->findChildren<VariantChoice*>("variantChoice");
            // The fourth choice is used by its index next, so the count is checked first.
            QVERIFY(choices.size() == 5);
            QTest::mouseMove(choices[3], choices[3]->rect().center());
            // Waits longer than the hover effect takes, so the picture shows it complete.
            QTest::qWait(VariantChoice::hoverMs + 80);
            QVERIFY(saveShot(shot));
            // Closing the picker ends the task, so nothing is still waiting when the window is
            // deleted.
            closeVariants();
            const auto closed = support::awaitOrFail(std::move(asked), __FILE__, __LINE__);
            QVERIFY(closed && !*closed);
            return;
        }
        const Product basket =
            product("{'id': 4, 'name': 'Canasta de regalo', 'price': '120', 'modifier_groups': [" +
                    group(1, "Envoltura", "'min_select': 1, 'max_select': 3",
                          option(1, "Papel de regalo", "5") + "," + option(2, "Moño", "3") + "," +
                              option(3, "Tarjeta dedicada con mensaje escrito a mano", "4")) +
                    "," +
                    group(2, "Dulces", "'min_select': 1, 'max_select': 2, 'included_count': 1",
                          option(4, "Chocolates") + "," + option(5, "Galletas") + "," +
                              option(6, "Turrones"),
                          "6") +
                    "]}");
        // The variant is not among the product's own; it is handed to the picker as already
        // chosen.
        const std::optional<ProductVariant> variant = ProductVariant::fromJson(
            support::parse("{'id': 3, 'name': 'Mediana', 'price_delta': '20'}"));
        QCoro::Task<std::optional<std::vector<PickedModifier>>> asked =
            modifier_picker::pickModifiers(page, QStringLiteral("BOB"), basket, variant);
        auto* shown = window->findChild<ModifierPicker*>();
        QVERIFY(shown);
        QTest::mouseClick(rowOf(*shown, "Moño"), Qt::LeftButton);
        // The second tap makes two units of one option. "Dulces" is left without its required
        // pick, so the picture also shows a group that is still missing.
        QTest::mouseClick(rowOf(*shown, "Moño"), Qt::LeftButton);
        QTest::qWait(350);
        QVERIFY(saveShot(shot));
        QTest::keyClick(shown, Qt::Key_Escape);
        const auto closed = support::awaitOrFail(std::move(asked), __FILE__, __LINE__);
        // Escape discards the two units already picked: the result is empty, not a list of them.
        QVERIFY(closed && !*closed);
    }
};

// Q_OBJECT in a .cpp needs its moc output included after the class, or the meta-object that lists
// the test slots is not defined.
TENDAL_TEST_MAIN(TestPosPickers)
#include "tst_pos_pickers.moc"
