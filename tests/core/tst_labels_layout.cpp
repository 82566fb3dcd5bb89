/*
 * Checks small rules of the user interface: labels for payment codes, the form of idempotency
 * keys, size limits for pages, sheets and dialogs, and the Spanish wording for the device. Most
 * tests compare a function's result with a table, and the size tables include rows right at a
 * limit and next to it, so that a changed comparison shows. A missing code travels through the
 * tables as an empty text and becomes an empty optional in codeOf. One test builds real widgets to
 * see the layout follow its window.
 */
#include "core/ids.h"
#include "core/labels.h"
#include "core/platform_wording.h"
#include "style/layout.h"
#include "support/test_main.h"

#include <QRegularExpression>
#include <QSet>
#include <QWidget>
#include <QtTest>

#include <optional>

namespace {

// An empty `text` column stands for "no code".
std::optional<QString> codeOf(const QString& text) {
    // An empty text cannot be passed on as a code through this helper, so labelOfAnyTable hands
    // one to labelOf directly.
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

class TestLabelsLayout : public QObject {
    Q_OBJECT

private slots:
    // The order of the entries is part of the contract, so codes and labels are gathered in
    // sequence and compared as lists. An added, removed or moved entry fails the test.
    void paymentMethodsInDisplayOrder() {
        QStringList codes;
        QStringList labels;
        for (const labels::CodeLabel& entry : labels::paymentMethodLabels()) {
            codes << entry.code;
            labels << entry.label;
        }
        // The outer parentheses are needed: the preprocessor would otherwise split the braced list
        // at its commas into several macro arguments.
        QCOMPARE(codes, (QStringList{"CASH", "QR", "QR_OFFLINE", "CARD", "BANK_TRANSFER", "OTHER",
                                     "MIXED"}));
        QCOMPARE(labels, (QStringList{"Efectivo", "QR", "QR sin conexión", "Tarjeta",
                                      "Transferencia", "Otro", "Mixto"}));
    }

    void labelOf_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("known code") << "CARD"
                                    << "Tarjeta";
        QTest::newRow("accented label") << "QR_OFFLINE"
                                        << "QR sin conexión";
        // A code without an entry is shown unchanged, so it stays readable and is not confused
        // with the dash for no code.
        QTest::newRow("unknown code as it came") << "CRYPTO"
                                                 << "CRYPTO";
        QTest::newRow("codes are case-sensitive") << "card"
                                                  << "card";
        QTest::newRow("no code") << QString() << "—";
    }
    void labelOf() {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QCOMPARE(labels::labelOf(labels::paymentMethodLabels(), codeOf(code)), expected);
    }

    void labelOfAnyTable() {
        const labels::CodeTable statuses{{"PAID", "Pagado"}, {"PENDING", "Pendiente"}};
        QCOMPARE(labels::labelOf(statuses, QStringLiteral("PENDING")), QStringLiteral("Pendiente"));
        QCOMPARE(labels::labelOf(statuses, QStringLiteral("CASH")), QStringLiteral("CASH"));
        // An empty text is a code like any other unknown one and comes back empty. The dash is
        // kept for nullopt, as the next check shows with an empty table.
        QCOMPARE(labels::labelOf(statuses, QString()), QString());
        QCOMPARE(labels::labelOf({}, std::nullopt), QStringLiteral("—"));
    }

    // The term is weighed before the method: CREDIT and PAYROLL decide the label whether or not
    // there is a method. With the term CASH, or none, the method's label is used, and an unknown
    // method or no method gives what labelOf would give.
    void collectionLabel_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("expected");
        QTest::newRow("credit outranks cash") << "CASH"
                                              << "CREDIT"
                                              << "Crédito";
        QTest::newRow("credit without method") << QString() << "CREDIT"
                                               << "Crédito";
        QTest::newRow("payroll outranks any method") << "QR"
                                                     << "PAYROLL"
                                                     << "Crédito a trabajador";
        QTest::newRow("payroll without method") << QString() << "PAYROLL"
                                                << "Crédito a trabajador";
        QTest::newRow("cash term gives the method") << "QR_OFFLINE"
                                                    << "CASH"
                                                    << "QR sin conexión";
        QTest::newRow("no term") << "BANK_TRANSFER" << QString() << "Transferencia";
        QTest::newRow("unknown method as it came") << "VOUCHER" << QString() << "VOUCHER";
        // CASH as a term does not stand in for a method, so the result is the dash and not
        // "Efectivo".
        QTest::newRow("no method, cash term") << QString() << "CASH"
                                              << "—";
        QTest::newRow("nothing at all") << QString() << QString() << "—";
        // The term "credit" does not match CREDIT, so it is passed over and the method CASH gives
        // the label.
        QTest::newRow("terms are case-sensitive") << "CASH"
                                                  << "credit"
                                                  << "Efectivo";
    }
    void collectionLabel() {
        QFETCH(QString, method);
        QFETCH(QString, term);
        QFETCH(QString, expected);
        QCOMPARE(labels::collectionLabel(codeOf(method), codeOf(term)), expected);
    }

    void idempotencyKeys() {
        // Thirty-two hexadecimal digits have room for 128 bits. Capital letters and hyphens do not
        // match.
        static const QRegularExpression shape(QStringLiteral("^[0-9a-f]{32}$"));
        QSet<QString> keys;
        QSet<QChar> digits;
        // The 200 keys hold 6400 digits together, so with even draws the chance that one of the
        // sixteen values is missing is negligible. The set of keys reaches 200 just when no key is
        // repeated.
        for (int i = 0; i < 200; ++i) {
            const QString key = ids::newIdempotencyKey();
            QVERIFY2(shape.match(key).hasMatch(), qPrintable(key));
            keys.insert(key);
            for (QChar c : key)
                digits.insert(c);
        }
        QCOMPARE(keys.size(), 200);
        // Every hexadecimal digit turns up, so all sixteen values are drawn.
        QCOMPARE(digits.size(), 16);
    }

    void isWideLayout_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("just below") << 899.5 << false;
        // The breakpoint itself belongs to the wide layout, so the comparison has to include 900.
        QTest::newRow("at the breakpoint") << 900.0 << true;
        QTest::newRow("phone") << 390.0 << false;
        QTest::newRow("desktop") << 1920.0 << true;
    }
    void isWideLayout() {
        QFETCH(qreal, width);
        QFETCH(bool, wide);
        QCOMPARE(layout::isWideLayout(width), wide);
    }

    void isWideLayoutFollowsTheWindow() {
        QWidget window;
        // The page stays 300 wide while its window goes from 1000 to 899. Measuring the page
        // itself would answer "narrow" both times, so the first check needs the window's width.
        auto* page = new QWidget(&window);
        page->resize(300, 300);
        window.resize(1000, 700);
        QVERIFY(layout::isWideLayout(page));
        window.resize(899, 700);
        QVERIFY(!layout::isWideLayout(page));
        // No page counts as not wide. The cast states that the overload taking a widget is meant,
        // not the one taking a width.
        QVERIFY(!layout::isWideLayout(static_cast<const QWidget*>(nullptr)));
    }

    // From a window width of 600 a sheet is held to 560; below that it has no maximum width, and
    // the 0.0 in those rows is not compared. The maximum height is the window's height times the
    // factor in both cases: 800 x 0.9 is 720 and 900 x 0.9 is 810.
    void sheetConstraints_data() {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<qreal>("heightFactor");
        QTest::addColumn<bool>("bounded");
        QTest::addColumn<qreal>("maxWidth");
        QTest::addColumn<qreal>("maxHeight");
        QTest::newRow("narrow window") << QSizeF(599, 800) << 0.9 << false << 0.0 << 720.0;
        QTest::newRow("at the breakpoint") << QSizeF(600, 800) << 0.9 << true << 560.0 << 720.0;
        QTest::newRow("wide window") << QSizeF(1400, 900) << 0.9 << true << 560.0 << 810.0;
        QTest::newRow("half height") << QSizeF(600, 800) << 0.5 << true << 560.0 << 400.0;
        QTest::newRow("half height, narrow") << QSizeF(390, 800) << 0.5 << false << 0.0 << 400.0;
    }
    void sheetConstraints() {
        QFETCH(QSizeF, window);
        QFETCH(qreal, heightFactor);
        QFETCH(bool, bounded);
        QFETCH(qreal, maxWidth);
        QFETCH(qreal, maxHeight);
        const layout::SheetConstraints limits = layout::sheetConstraints(window, heightFactor);
        QCOMPARE(limits.minWidth, 0.0);
        QCOMPARE(limits.minHeight, 0.0);
        QCOMPARE(limits.maxWidth.has_value(), bounded);
        // maxWidth is an optional, so it is read just for the rows that expect one.
        if (bounded)
            QCOMPARE(*limits.maxWidth, maxWidth);
        QCOMPARE(limits.maxHeight, maxHeight);
    }

    void sheetHeightFactorDefault() {
        // With the factor left out, 800 must give 720, which fixes the default at 0.9.
        QCOMPARE(layout::sheetConstraints(QSizeF(600, 800)).maxHeight, 720.0);
    }

    // The result is the window's width less 32, held between 0 and 400. So 431 gives 399, 432
    // gives exactly 400, and 20 gives 0 where the plain subtraction would be -12.
    void dialogMaxWidth_data() {
        QTest::addColumn<qreal>("window");
        QTest::addColumn<qreal>("expected");
        QTest::newRow("small window keeps a margin") << 300.0 << 268.0;
        QTest::newRow("just below the cap") << 431.0 << 399.0;
        QTest::newRow("reaches the cap") << 432.0 << 400.0;
        QTest::newRow("wide window") << 1920.0 << 400.0;
        QTest::newRow("window narrower than the margin") << 20.0 << 0.0;
    }
    void dialogMaxWidth() {
        QFETCH(qreal, window);
        QFETCH(qreal, expected);
        QCOMPARE(layout::dialogMaxWidth(window), expected);
    }

    void readablePadding_data() {
        QTest::addColumn<QMarginsF>("base");
        QTest::addColumn<qreal>("available");
        QTest::addColumn<QMarginsF>("expected");
        const QMarginsF page(16, 12, 16, 32);
        // With margins of 16 on both sides, 1200 leaves 1168 for the content, 408 more than 760.
        // Half of that, 204, is added to each side: 16 + 204 = 220. Top and bottom stay as they
        // were.
        QTest::newRow("wide page centres 760") << page << 1200.0 << QMarginsF(220, 12, 220, 32);
        QTest::newRow("narrow page keeps the base") << page << 700.0 << page;
        QTest::newRow("exactly fits") << page << 792.0 << page;
        QTest::newRow("half a pixel each side") << page << 793.0 << QMarginsF(16.5, 12, 16.5, 32);
        // Here 1000 - 10 - 30 leaves 960, which is 200 too many. Each side gains 100, so the
        // margins stay 20 apart.
        QTest::newRow("uneven base keeps its difference")
            << QMarginsF(10, 8, 30, 24) << 1000.0 << QMarginsF(110, 8, 130, 24);
        // The surplus is negative here, and halving it into the margins would make them smaller
        // than the base, so the base is returned unchanged.
        QTest::newRow("no width at all") << page << 0.0 << page;
    }
    void readablePadding() {
        QFETCH(QMarginsF, base);
        QFETCH(qreal, available);
        QFETCH(QMarginsF, expected);
        const QMarginsF padding = layout::readablePadding(base, available);
        QCOMPARE(padding, expected);
        // Holds for each row whatever its expected margins: the room left between them does not
        // exceed readableMaxWidth.
        QVERIFY(available - padding.left() - padding.right() <= layout::readableMaxWidth);
    }

    void deviceWording_data() {
        QTest::addColumn<bool>("masculine");
        QTest::addColumn<QString>("noun");
        QTest::addColumn<QString>("each");
        QTest::addColumn<QString>("thisOne");
        QTest::addColumn<QString>("thisOneCapitalized");
        QTest::addColumn<QString>("ofThe");
        // Gender changes more than an article: "esta" becomes "este", and "de la" contracts to
        // "del", while "cada" serves both.
        QTest::newRow("feminine") << false << "computadora"
                                  << "cada computadora"
                                  << "esta computadora"
                                  << "Esta computadora"
                                  << "de la computadora";
        QTest::newRow("masculine") << true << "teléfono"
                                   << "cada teléfono"
                                   << "este teléfono"
                                   << "Este teléfono"
                                   << "del teléfono";
    }
    void deviceWording() {
        QFETCH(bool, masculine);
        QFETCH(QString, noun);
        QFETCH(QString, each);
        QFETCH(QString, thisOne);
        QFETCH(QString, thisOneCapitalized);
        QFETCH(QString, ofThe);
        const DeviceNoun device{noun, masculine};
        QCOMPARE(device.each(), each);
        QCOMPARE(device.thisOne(), thisOne);
        QCOMPARE(device.thisOneCapitalized(), thisOneCapitalized);
        QCOMPARE(device.ofThe(), ofThe);
    }

    void thisDeviceIsAComputer() {
        const DeviceNoun& device = ThisDevice::nounOf();
        QVERIFY(device == DeviceNoun::computer);
        QCOMPARE(device.noun, QStringView(u"computadora"));
        QVERIFY(!device.masculine);
        // Joins the capitalised form to the rest of a sentence, to show that it can open one
        // without further editing.
        QCOMPARE(device.thisOneCapitalized() +
                     QStringLiteral(" no tiene Bluetooth de bajo consumo"),
                 QStringLiteral("Esta computadora no tiene Bluetooth de bajo consumo"));
    }
};

// Qt needs a QApplication before a QWidget is built, so the guiless form of this macro would not
// do here.
TENDAL_TEST_MAIN(TestLabelsLayout)
#include "tst_labels_layout.moc"
