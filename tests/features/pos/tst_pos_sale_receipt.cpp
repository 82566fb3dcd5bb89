/*
 * Checks the sheet shown once a sale is done: which texts and buttons each kind of receipt yields,
 * what the buttons call, how the entrance is drawn, and how the sheet opens and closes over a
 * page. The sample receipts come from one builder keyed by a form name, and the data tables pass
 * those names to it. Some tests build the sheet directly, with empty or counting actions; the
 * opening and gallery tests go through showSaleDone() on a hosted window and let the event loop
 * bring the sheet up. Theme, animation and reduced-motion settings outlive a single test, so they
 * are put back after each one.
 */
#include "features/pos/sale_done_sheet.h"
#include "platform/async/detach.h"
#include "style/reduced_motion.h"
#include "style/theme/motion.h"
#include "style/theme/theme.h"
#include "support/gallery.h"
#include "support/keyboard.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/app_button.h"
#include "widgets/layers/notify_host.h"

#include <QCoroTimer>
#include <QDir>
#include <QVBoxLayout>
#include <QtTest>

#include <chrono>
#include <memory>

using sale_done_sheet::detail::SaleDoneSheet;

namespace {

// Starts from a cash sale of 87.50 that has a code and an id; each branch then changes only what
// sets its form apart. A name no branch knows gives the base receipt, with no change set, so a
// misspelt form is not reported here.
SaleReceipt receiptOf(const QString& form) {
    SaleReceipt receipt;
    receipt.total = money::toDecimal(QStringLiteral("87.50"));
    receipt.code = QStringLiteral("V-000123");
    receipt.saleId = 123;
    receipt.method = QStringLiteral("CASH");
    if (form == QLatin1String("registered")) {
        receipt.change = money::toDecimal(QStringLiteral("12.50"));
    } else if (form == QLatin1String("exact cash")) {
        // Zero is set, not left empty: the row for this form expects no change amount, so the
        // sheet has to treat a zero like a missing value. The id stays while the code goes, which
        // is why the sale button is still expected beside a line without a code.
        receipt.change = money::Decimal::zero();
        receipt.code.reset();
    } else if (form == QLatin1String("card")) {
        receipt.method = QStringLiteral("CARD");
    } else if (form == QLatin1String("credit")) {
        // Credit and a method are set together so that the row can tell which one wins: "A
        // crédito" is expected and the QR is not named.
        receipt.onCredit = true;
        receipt.method = QStringLiteral("QR");
        receipt.customer = QStringLiteral("Ferretería El Sol");
    } else if (form == QLatin1String("payroll")) {
        receipt.method = QStringLiteral("PAYROLL");
        receipt.customer = QStringLiteral("Rosa Mamani Apaza");
    } else if (form == QLatin1String("queued")) {
        // With neither code nor id there is no sale to open, so this is the form without a sale
        // button. Its change is still shown, and the method is one the sheet has no words for and
        // must show as it came.
        receipt.code.reset();
        receipt.saleId.reset();
        receipt.queued = true;
        receipt.change = money::toDecimal(QStringLiteral("2.50"));
        receipt.method = QStringLiteral("NEW_CODE");
    }
    return receipt;
}

// A block that does not exist and one that is hidden both read "<absent>", so the tables do not
// depend on how the sheet leaves a line out. isHidden() is asked because it works on a sheet that
// was never shown; isVisible() would be false for every block there.
QString textOf(const QWidget* sheet, const char* name) {
    const auto* block = sheet->findChild<TextBlock*>(QLatin1String(name));
    return block && !block->isHidden() ? block->text() : QStringLiteral("<absent>");
}

// The task stays pending for 60 ms, which leaves time to look at the printing state and press
// again. The counter is held by reference and must outlive the action; it is raised before the
// wait, so nothing captured is read after the coroutine resumes.
sale_done_sheet::PrintAction slowPrint(int& calls) {
    return [&calls]() -> QCoro::Task<void> {
        ++calls;
        co_await QCoro::sleepFor(std::chrono::milliseconds(60));
    };
}

// A window of a phone's or a desk's size holding a page that sheets open over.
QWidget* hostIn(QWidget& window, int width) {
    window.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&window);
    // Without margins the host covers the whole window, so sheets get its full width.
    column->setContentsMargins(0, 0, 0, 0);
    auto* host = new NotifyHost(new QWidget);
    // The layout makes the host a child of the window, so it goes when the caller's window does.
    column->addWidget(host);
    // 390 gives 390 x 844 and 1280 gives 1280 x 800.
    window.resize(width, width < 600 ? 844 : 800);
    window.show();
    return host;
}

} // namespace

// QtTest runs the private slots as tests; one with a _data companion runs once per row, and
// cleanup() follows each row.
class TestPosSaleReceipt : public QObject {
    Q_OBJECT
private slots:
    // entrance() turns animations on and forces a motion setting, and gallery() can leave the dark
    // theme applied. Any of them left behind would change what the next test sees; nullopt takes
    // the forced motion setting away.
    void cleanup() {
        reduced_motion::set(std::nullopt);
        theme::setAnimationsEnabled(false);
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    // The expected texts are those textOf() returns, so "<absent>" is a value like the others.
    // Amounts are written as the sheet formats them: 12.50 in BOB is "Bs 12,50".
    void showsEachForm_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<bool>("saleButton");
        const QString done = QStringLiteral("Venta registrada con éxito");
        QTest::newRow("registered with change") << "registered" << done << "Comprobante V-000123"
                                                << "Bs 12,50"
                                                << "Efectivo"
                                                << "<absent>" << true;
        QTest::newRow("cash paid exactly, no code") << "exact cash" << done << "Quedó registrada."
                                                    << "<absent>"
                                                    << "Efectivo"
                                                    << "<absent>" << true;
        QTest::newRow("card") << "card" << done << "Comprobante V-000123"
                              << "<absent>"
                              << "Tarjeta"
                              << "<absent>" << true;
        QTest::newRow("credit outranks the method") << "credit" << done << "Comprobante V-000123"
                                                    << "<absent>"
                                                    << "A crédito"
                                                    << "Ferretería El Sol" << true;
        QTest::newRow("payroll") << "payroll" << done << "Comprobante V-000123"
                                 << "<absent>"
                                 << "Crédito a trabajador"
                                 << "Rosa Mamani Apaza" << true;
        QTest::newRow("queued, unknown method") << "queued"
                                                << "Venta guardada sin conexión"
                                                << "Se subirá sola cuando vuelva el internet."
                                                << "Bs 2,50"
                                                << "NEW_CODE"
                                                << "<absent>" << false;
    }
    void showsEachForm() {
        QFETCH(QString, form);
        // The actions are empty because nothing is pressed, and the sheet is read without being
        // shown.
        SaleDoneSheet sheet(receiptOf(form), QStringLiteral("BOB"), {});
        QTEST(textOf(&sheet, "saleDoneTitle"), "title");
        QTEST(textOf(&sheet, "saleDoneLine"), "line");
        QTEST(textOf(&sheet, "saleDoneChangeAmount"), "change");
        // The total is the same 87.50 in every form, so it is compared here and has no column.
        QCOMPARE(textOf(&sheet, "saleDoneTotal"), QStringLiteral("Bs 87,50"));
        QTEST(textOf(&sheet, "saleDonePayment"), "payment");
        QTEST(textOf(&sheet, "saleDoneCustomer"), "customer");
        // The button is expected to be missing altogether, a null pointer, when the sale has no
        // id.
        QTEST(sheet.saleButton() != nullptr, "saleButton");
        QCOMPARE(sheet.printButton()->text(), QStringLiteral("Imprimir comanda"));
    }

    // Each button hands its intent to the caller; a second press while printing does nothing.
    void buttonsCallTheirCallbacks_data() {
        // The column holds the button's object name, while the row is named after its label.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("continued");
        QTest::addColumn<int>("printed");
        QTest::addColumn<qint64>("opened"); // 0: not opened
        QTest::newRow("Continuar") << "saleDoneContinue" << 1 << 0 << qint64(0);
        QTest::newRow("Imprimir comanda, pressed twice") << "saleDonePrint" << 0 << 1 << qint64(0);
        QTest::newRow("Ver la venta") << "saleDoneOpenSale" << 0 << 0 << qint64(123);
    }
    // The counters are declared before the sheet, so they are destroyed after it and the callbacks
    // that hold them by reference never outlive them.
    void buttonsCallTheirCallbacks() {
        QFETCH(QString, button);
        int continued = 0;
        int printed = 0;
        qint64 opened = 0;
        SaleDoneSheet::Actions actions;
        actions.onContinue = [&] { ++continued; };
        actions.onPrint = slowPrint(printed);
        actions.onOpenSale = [&](qint64 id) { opened = id; };
        SaleDoneSheet sheet(receiptOf(QStringLiteral("registered")), QStringLiteral("BOB"),
                            std::move(actions));
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        auto* pressed = sheet.findChild<AppButton*>(button);
        QVERIFY(pressed);
        // press() is given no target, so the button needs the focus before the key is sent.
        pressed->setFocus();
        support::press(Qt::Key_Space);
        if (button == QLatin1String("saleDonePrint")) {
            // Asked without waiting: the sheet must count as printing as soon as the key press
            // returns, or a quick second press could start another print.
            QVERIFY(sheet.isPrinting());
            QCOMPARE(pressed->text(), QStringLiteral("Imprimiendo…"));
            QVERIFY(!pressed->isEnabled());
            // The second press: click() does nothing on a disabled button, so the printed count
            // below stays at 1.
            pressed->click();
            QTRY_VERIFY(!sheet.isPrinting());
            QCOMPARE(pressed->text(), QStringLiteral("Imprimir comanda"));
            QVERIFY(pressed->isEnabled());
        }
        QTEST(continued, "continued");
        QTEST(printed, "printed");
        QTEST(opened, "opened");
    }

    // Under reduced motion the badge stands still at once; otherwise it is drawn in.
    void entrance_data() {
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<bool>("running");
        QTest::addColumn<qreal>("check");
        QTest::newRow("reduced motion: drawn still") << true << false << 1.0;
        QTest::newRow("motion: draws itself") << false << true << 0.0;
    }
    // The "check" column is the badge's progress right after construction: 0.0 is nothing drawn
    // yet and 1.0 is the whole mark.
    void entrance() {
        QFETCH(bool, reduced);
        // Both settings come before the sheet is built, because the animation's state is read as
        // soon as the constructor returns.
        theme::setAnimationsEnabled(true);
        reduced_motion::set(reduced);
        SaleDoneSheet sheet(receiptOf(QStringLiteral("registered")), QStringLiteral("BOB"), {});
        QTEST(sheet.controller()->state() == QAbstractAnimation::Running, "running");
        QTEST(sheet.check()->progress(), "check");
        // The length is the same in both rows, also where the animation is not running.
        QCOMPARE(sheet.controller()->duration(), 900);
        // The retry polls for up to five seconds by default, well over the 900 ms of the entrance.
        QTRY_COMPARE(sheet.entrance(), 1.0);
        QCOMPARE(sheet.check()->progress(), 1.0);
    }

    // The sheet opens over the page with "Continuar" focused, every button on Tab, and Escape
    // closes it.
    void opensFocusedAndEscapeCloses() {
        QWidget window;
        QWidget* host = hostIn(window, 390);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The flag is shared with the coroutine, which may still be pending if a check fails and
        // this function returns early.
        auto closed = std::make_shared<bool>(false);
        // The lambda takes the host and the flag as parameters, not captures. Parameters are
        // copied into the coroutine's frame, while captures would live in the temporary lambda and
        // be gone once this statement ends, with the task still suspended.
        async::detach(
            [](QWidget* context, std::shared_ptr<bool> done) -> QCoro::Task<void> {
                QCoro::Task<void> shown = sale_done_sheet::showSaleDone(
                    context, receiptOf(QStringLiteral("registered")), QStringLiteral("BOB"),
                    []() -> QCoro::Task<void> { co_return; });
                co_await std::move(shown);
                *done = true;
            }(host, closed),
            "the sale-done sheet");
        QTRY_VERIFY(window.findChild<SaleDoneSheet*>());
        QTRY_COMPARE(support::focused(), QStringLiteral("Continuar"));
        QCOMPARE(support::describeAll(support::tabWalk()),
                 QStringList({"Continuar", "Imprimir comanda", "Ver la venta"}));
        support::press(Qt::Key_Escape);
        // The flag is set only after the awaited task finishes, so Escape has to end
        // showSaleDone() as well as hide the sheet.
        QTRY_VERIFY(*closed);
    }

    // Four forms, two themes and two widths make 16 rows, named like "credit_dark_1280".
    void gallery_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (const char* form : {"registered", "credit", "payroll", "queued"})
            for (bool dark : {false, true})
                for (int width : {390, 1280})
                    QTest::addRow("%s_%s_%d", form, dark ? "dark" : "light", width)
                        << QString::fromLatin1(form) << dark << width;
    }
    void gallery() {
        QFETCH(QString, form);
        QFETCH(bool, dark);
        QFETCH(int, width);
        // The theme is applied before any widget exists, so the window and the sheet are built
        // under it.
        theme::applyTheme(
            theme::appTheme(dark ? theme::Brightness::dark : theme::Brightness::light));
        QWidget window;
        QWidget* host = hostIn(window, width);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const sale_done_sheet::PrintAction print = []() -> QCoro::Task<void> { co_return; };
        async::detach(
            sale_done_sheet::showSaleDone(host, receiptOf(form), QStringLiteral("BOB"), print),
            "the sale-done sheet"); // closes with the window
        // The sheet opens some time after the call, so the lambda is run again at each poll and
        // copes with a panel that is not there yet.
        QTRY_VERIFY([&] {
            const QWidget* panel = window.findChild<QWidget*>("sheetSurface");
            return panel && panel->isVisible();
        }());
        // Lets events still queued be handled before the window is grabbed.
        QCoreApplication::processEvents();
        // The first arg() call fills %1 and %2 together and the second fills %3, as in
        // "pos_sale_done_credit_dark_1280.png".
        const QString file = QDir(support::galleryFolder())
                                 .filePath(QStringLiteral("pos_sale_done_%1_%2_%3.png")
                                               .arg(form, dark ? "dark" : "light")
                                               .arg(width));
        // save() returns false when the file cannot be written, and that fails the row.
        QVERIFY(window.grab().save(file));
    }
};

TENDAL_TEST_MAIN(TestPosSaleReceipt)
#include "tst_pos_sale_receipt.moc"
