/*
 * Checks the inputs a form is made of: reading and typing amounts, labelled fields, a drop-down
 * select and a password box. Tables test the reader and the formatter directly, while widgets are
 * placed in a shown Form and driven with keys, clicks and pastes, their callbacks writing into
 * local variables. The formatter judges the whole text an edit would leave, and the amount box is
 * held to that rule for both typing and pasting. A select field opens its menu as a layer on the
 * window's overlay stack, where openMenu finds it.
 */
#include "core/money.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/inputs/amount_input.h"
#include "widgets/inputs/amount_input_formatter.h"
#include "widgets/inputs/form_fields.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/inputs/password_input.h"
#include "widgets/inputs/select_field.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/sheets/select_menu_layer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

#include <optional>

namespace {

// A window holding one control, as a form would.
struct Form {
    // The layout hands the control to window, which deletes it at the end, so callers pass a
    // control made with new. The fixed height of 500 is what the long drop-down has to fit into.
    explicit Form(QWidget* control) {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(control);
        column->addStretch(1);
        window.resize(400, 500);
        window.show();
    }
    QWidget window;
};

// The values start at 1 while menu entries count from 0, so entry 2 is "Norte" with the value 3
// and a mix-up of the two shows.
QList<std::pair<int, QString>> branches() {
    return {
        {1, QStringLiteral("Central")}, {2, QStringLiteral("Sur")}, {3, QStringLiteral("Norte")}};
}

// Looks only at the topmost layer. The result is null when the window has no overlay stack, when
// the stack is empty or when something other than a select menu is on top.
SelectMenuLayer* openMenu(QWidget& window) {
    auto* stack = layers::OverlayStack::find(&window);
    return stack ? qobject_cast<SelectMenuLayer*>(stack->top()) : nullptr;
}

} // namespace

class TestFormFields : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    void parseAmountReadsCommaOrPoint_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("expected"); // the exact decimal, as text
        // An empty optional marks a text the reader must refuse.
        const auto none = std::optional<QString>();
        const auto is = [](const char* v) {
            return std::optional<QString>(QString::fromLatin1(v));
        };
        QTest::newRow("comma") << "12,5" << is("12.5");
        QTest::newRow("point") << "12.5" << is("12.5");
        QTest::newRow("lone comma then digit") << ",5" << is("0.5");
        QTest::newRow("trailing comma") << "12," << is("12");
        QTest::newRow("blanks around") << "  7,25 " << is("7.25");
        QTest::newRow("negative") << "-3,5" << is("-3.5");
        QTest::newRow("plus and point first") << "+.5" << is("0.5");
        // The reader takes signs and exponents, which the formatter for typed amounts refuses; the
        // two rules differ on purpose of these tables.
        QTest::newRow("exponent") << "1e3" << is("1000");
        QTest::newRow("zero") << "0,00" << is("0");
        // A comma is the decimal mark even with three digits after it, so this is a little over
        // one and not one thousand two hundred thirty-four.
        QTest::newRow("comma as decimal, not grouping") << "1,234" << is("1.234");
        QTest::newRow("empty") << "" << none;
        QTest::newRow("blank") << " " << none;
        QTest::newRow("lone comma") << "," << none;
        QTest::newRow("lone point") << "." << none;
        QTest::newRow("lone minus") << "-" << none;
        // A text with both marks is refused, so the reader never has to decide which of them
        // groups digits.
        QTest::newRow("point and comma") << "1.234,5" << none;
        QTest::newRow("two commas") << "1,2,3" << none;
        QTest::newRow("inner blank") << "1 000" << none;
        QTest::newRow("letters") << "12a" << none;
        QTest::newRow("exponent without digits") << "1e" << none;
        // These are Arabic-Indic digits. Unicode classes them as digits, so a check with
        // QChar::isDigit would let them through.
        QTest::newRow("digits of another script") << QString::fromUtf8("\u0661\u0662") << none;
        // Well formed, but the exponent is too large to read, so the result is empty like that of
        // a malformed text.
        QTest::newRow("beyond the reader") << "1e5000" << none;
    }

    void parseAmountReadsCommaOrPoint() {
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, expected);
        const std::optional<money::Decimal> value = form_fields::parseAmount(text);
        // Whether there is a value is compared first, so a wrongly refused text fails here instead
        // of skipping the comparison below.
        QCOMPARE(value.has_value(), expected.has_value());
        if (value)
            QCOMPARE(money::toText(*value), *expected);
    }

    // The rule is applied while someone types, so unfinished texts such as "12," and the empty
    // text must pass, or the next digit could not be typed and the box not cleared. With 0
    // decimals no separator is allowed at all.
    void theFormatterAcceptsOnlyAmounts_data() {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("2: empty") << 2 << "" << true;
        QTest::newRow("2: digits") << 2 << "1250" << true;
        QTest::newRow("2: trailing comma") << 2 << "12," << true;
        QTest::newRow("2: comma first") << 2 << ",5" << true;
        QTest::newRow("2: point") << 2 << "12.50" << true;
        QTest::newRow("2: two decimals") << 2 << "12,50" << true;
        QTest::newRow("2: third decimal") << 2 << "12,505" << false;
        QTest::newRow("2: second comma") << 2 << "12,5," << false;
        QTest::newRow("2: point and comma") << 2 << "1.234,5" << false;
        QTest::newRow("2: minus") << 2 << "-1" << false;
        QTest::newRow("2: plus") << 2 << "+1" << false;
        QTest::newRow("2: blank") << 2 << "1 000" << false;
        QTest::newRow("2: letter") << 2 << "12a" << false;
        QTest::newRow("2: other script") << 2 << QString::fromUtf8("\u0661") << false;
        QTest::newRow("4: four decimals") << 4 << "0,1234" << true;
        QTest::newRow("4: five decimals") << 4 << "0,12345" << false;
        QTest::newRow("0: digits") << 0 << "15" << true;
        QTest::newRow("0: empty") << 0 << "" << true;
        QTest::newRow("0: comma") << 0 << "15," << false;
        QTest::newRow("0: point") << 0 << "." << false;
    }

    void theFormatterAcceptsOnlyAmounts() {
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        const AmountInputFormatter formatter(decimals);
        QCOMPARE(formatter.accepts(text), accepted);
        // A refused edit keeps the old value whole, selection included.
        const TextEditingValue before{QStringLiteral("1"), 0, 1};
        // The cursor sits behind the last character with nothing selected, as it would after
        // typing.
        const TextEditingValue after{text, int(text.size()), int(text.size())};
        QCOMPARE(formatter.formatEditUpdate(before, after), accepted ? after : before);
    }

    void typingIntoAnAmountBoxKeepsTheRule() {
        QStringList edits;
        AmountInput::Options options;
        options.onChanged = [&](const QString& text) { edits << text; };
        auto* box = new AmountInput(options);
        Form form(box);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("12,50"));
        QCOMPARE(box->text(), QStringLiteral("12,50"));
        // Five accepted keys give five reports, one for each intermediate text from "1" to
        // "12,50".
        QCOMPARE(edits.size(), 5);
        QCOMPARE(edits.last(), QStringLiteral("12,50"));

        // Each key breaks the rule in its own way: a third decimal, a second separator, a sign and
        // a letter.
        for (const char* refused : {"5", ",", "-", "a"}) {
            QTest::keyClicks(box, QString::fromLatin1(refused));
            QCOMPARE(box->text(), QStringLiteral("12,50"));
            QCOMPARE(box->cursorPosition(), 5);
        }
        // A refused key in the middle leaves the cursor where it was.
        box->setCursorPosition(2);
        QTest::keyClicks(box, QStringLiteral("."));
        QCOMPARE(box->text(), QStringLiteral("12,50"));
        QCOMPARE(box->cursorPosition(), 2);
        // Still the five from before: a refused key changes nothing and so is not reported either.
        QCOMPARE(edits.size(), 5);

        // Pasting a text that breaks the rule changes nothing.
        box->clear();
        QApplication::clipboard()->setText(QStringLiteral("1.234,5"));
        box->paste();
        // The paste is refused as a whole. Taking the characters one by one would have left the
        // acceptable beginning "1.234" or part of it.
        QCOMPARE(box->text(), QString());
        QApplication::clipboard()->setText(QStringLiteral("99,9"));
        box->paste();
        QCOMPARE(box->text(), QStringLiteral("99,9"));
    }

    void aCountBoxRefusesSeparators() {
        AmountInput::Options options;
        options.decimals = 0;
        options.placeholder = QStringLiteral("0");
        auto* box = new AmountInput(options);
        Form form(box);
        box->setFocus();
        // Here each key is judged alone: the comma and the point are dropped, the digits stay, and
        // "1,.5" ends up as "15".
        QTest::keyClicks(box, QStringLiteral("1,.5"));
        QCOMPARE(box->text(), QStringLiteral("15"));
        QCOMPARE(box->placeholderText(), QStringLiteral("0"));
    }

    void enterSubmitsTheText() {
        QString submitted;
        AmountInput::Options options;
        options.onSubmitted = [&](const QString& text) { submitted = text; };
        auto* box = new AmountInput(options);
        Form form(box);
        QTest::keyClicks(box, QStringLiteral("7,5"));
        QTest::keyClick(box, Qt::Key_Return);
        // The callback gets the text as typed, with its comma, and not a number or a rewritten
        // form.
        QCOMPARE(submitted, QStringLiteral("7,5"));
    }

    void aLabeledFieldShowsTheErrorInsteadOfTheHint() {
        LabeledField::Options options;
        options.label = QStringLiteral("Importe");
        options.child = new AmountInput;
        options.hint = QStringLiteral("Vacío = sin tope");
        options.error = QStringLiteral("El monto no es válido");
        options.required = true;
        auto* field = new LabeledField(options);
        Form form(field);
        QCOMPARE(field->labelText(), QStringLiteral("Importe *"));
        // The hint is set as well, but the error takes its place.
        QCOMPARE(field->noteText(),
                 std::optional<QString>(QStringLiteral("El monto no es válido")));
        QVERIFY(field->showsError());

        // Removing the error brings the hint back, so it must have been kept meanwhile. With
        // neither left, the note is hidden and takes no space.
        field->setError(std::nullopt);
        QCOMPARE(field->noteText(), std::optional<QString>(QStringLiteral("Vacío = sin tope")));
        field->setHint(std::nullopt);
        QCOMPARE(field->noteText(), std::nullopt);
        // isVisibleTo asks whether the note would show if the field did, so the answer does not
        // depend on the window being on screen.
        QVERIFY(!field->findChild<QWidget*>(QStringLiteral("fieldNote"))->isVisibleTo(field));
    }

    void aSelectFieldShowsItsValue_data() {
        QTest::addColumn<std::optional<int>>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("placeholder");
        QTest::newRow("an option") << std::optional<int>(2) << "Sur" << false;
        // A value missing from the options is shown as its own text, so 7 reads "7" and does not
        // pass for an empty field.
        QTest::newRow("not among the options") << std::optional<int>(7) << "7" << false;
        // No placeholder is passed to the field, so this is its default text.
        QTest::newRow("no value") << std::optional<int>() << "Elegí una opción" << true;
    }

    void aSelectFieldShowsItsValue() {
        QFETCH(std::optional<int>, value);
        QFETCH(QString, shown);
        QFETCH(bool, placeholder);
        SelectField<int> field(value, branches(), [](int) {});
        QCOMPARE(field.displayText(), shown);
        QCOMPARE(field.showsPlaceholder(), placeholder);
    }

    void pickingAnEntryReportsItsValue() {
        QList<int> picked;
        auto* field = new SelectField<int>(
            1, branches(), [&](int v) { picked << v; }, QStringLiteral("Elegir"));
        Form form(field);
        QTest::mouseClick(field, Qt::LeftButton);
        SelectMenuLayer* menu = openMenu(form.window);
        QVERIFY(menu);
        QVERIFY(field->isMenuOpen());
        // The entry may become visible only after the menu has finished opening, and a click
        // before that could miss it.
        QTRY_VERIFY(menu->entry(2)->isVisible());
        QTest::mouseClick(menu->entry(2), Qt::LeftButton);
        QCOMPARE(picked, QList<int>{3});
        QVERIFY(!field->isMenuOpen());
        // Like the kit's select it shows the pick before the caller answers.
        QCOMPARE(field->displayText(), QStringLiteral("Norte"));

        // The caller's value replaces the pick.
        field->setValue(2);
        QCOMPARE(field->displayText(), QStringLiteral("Sur"));
        field->setValue(std::nullopt);
        QCOMPARE(field->displayText(), QStringLiteral("Elegir"));
    }

    void escapeClosesTheDropDownWithoutAPick() {
        QList<int> picked;
        auto* field = new SelectField<int>(std::nullopt, branches(), [&](int v) { picked << v; });
        Form form(field);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Space);
        QVERIFY(field->isMenuOpen());
        // Escape goes to the widget that has the focus, so the test waits until the focus has
        // moved from the field into the menu.
        QTRY_VERIFY(QApplication::focusWidget() &&
                    openMenu(form.window)->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!field->isMenuOpen());
        QVERIFY(picked.isEmpty());
        QVERIFY(field->showsPlaceholder());
    }

    void aLongDropDownStaysInsideTheWindow() {
        QList<std::pair<int, QString>> many;
        // Forty entries are far more than a window 500 pixels high can show, which forces the list
        // to scroll.
        for (int i = 1; i <= 40; ++i)
            many << std::pair{i, QStringLiteral("Empresa %1").arg(i)};
        auto* field = new SelectField<int>(35, many, [](int) {});
        Form form(field);
        QTest::mouseClick(field, Qt::LeftButton);
        SelectMenuLayer* menu = openMenu(form.window);
        QVERIFY(menu);
        auto* list = menu->findChild<QWidget*>(QStringLiteral("selectMenuScroll"));
        QTRY_VERIFY(list->isVisible());
        QVERIFY(list->geometry().top() > field->geometry().bottom());
        QVERIFY(list->geometry().bottom() < form.window.height());
        // It opens scrolled to the chosen entry.
        QWidget* chosen = menu->entry(34);
        // The entry lies in nested widgets with coordinates of their own, so its position is
        // translated to the list's. The containment check then demands that the whole entry is in
        // view, not just an edge.
        const QRect shown(chosen->mapTo(list, QPoint(0, 0)), chosen->size());
        QVERIFY(list->rect().contains(shown));
        // Closes the menu while the field and the window still exist.
        menu->finish();
    }

    void aFieldGoingAwayClosesItsDropDown() {
        QList<int> picked;
        auto* field = new SelectField<int>(1, branches(), [&](int v) { picked << v; });
        Form form(field);
        QTest::mouseClick(field, Qt::LeftButton);
        // The menu is deleted on its own schedule, so a QPointer is needed to ask about it
        // afterwards.
        QPointer<SelectMenuLayer> menu = openMenu(form.window);
        QVERIFY(menu);
        delete field;
        // Right after the field is gone the menu must at least be closing; its deletion may follow
        // later through the event loop, which the next check waits for.
        QVERIFY(!menu || menu->isClosing());
        QTRY_VERIFY(!menu);
        // Closing because the field went away must not count as a pick, since the callback's owner
        // may be gone by then.
        QVERIFY(picked.isEmpty());
    }

    void showingThePasswordKeepsTheText() {
        auto* box = new PasswordInput;
        Form form(box);
        QTest::keyClicks(box, QStringLiteral("s3cret!"));
        QVERIFY(!box->isTextVisible());
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        // displayText() is what the box paints: one bullet, U+2022, for each of the seven
        // characters. text() holds the real characters in both states.
        QCOMPARE(box->displayText(), QString(7, QChar(0x2022)));

        QTest::mouseClick(box->visibilityButton(), Qt::LeftButton);
        QVERIFY(box->isTextVisible());
        QCOMPARE(box->displayText(), QStringLiteral("s3cret!"));
        QCOMPARE(box->text(), QStringLiteral("s3cret!"));

        QTest::mouseClick(box->visibilityButton(), Qt::LeftButton);
        QVERIFY(!box->isTextVisible());
        QCOMPARE(box->text(), QStringLiteral("s3cret!"));
    }

    void aDisabledPasswordBoxTakesNoTyping() {
        PasswordInput::Options options;
        options.enabled = false;
        options.placeholder = QStringLiteral("Tu contraseña");
        auto* box = new PasswordInput(options);
        Form form(box);
        // The keys are sent straight to the box, so it is the disabled state that stops them and
        // not a missing focus.
        QTest::keyClicks(box, QStringLiteral("abc"));
        QCOMPARE(box->text(), QString());
    }

    void enterSubmitsThePassword() {
        QString submitted;
        PasswordInput::Options options;
        options.onSubmitted = [&](const QString& text) { submitted = text; };
        auto* box = new PasswordInput(options);
        Form form(box);
        QTest::keyClicks(box, QStringLiteral("clave"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(submitted, QStringLiteral("clave"));
    }
};

TENDAL_TEST_MAIN(TestFormFields)
#include "tst_form_fields.moc"
