/*
 * Asks a running sample server to check discount codes through the application's own API client,
 * and reads the accepted answers with the cart panel's own parser. The world is started, installed
 * as the state root and signed in once, before the rows run. Each row gives a code and a subtotal,
 * and its discount column decides which half of the test applies: the parsed discount or the error
 * text.
 */
#include "features/pos/cart_panel_rules.h"
#include "services/api/api_client.h"
#include "services/api/guard.h"
#include "services/session/session_controller.h"
#include "services/session/session_providers.h"
#include "support/await_task.h"
#include "support/sample_world.h"
#include "support/test_main.h"

#include <QtTest>

// The sample server's discount codes, read as the cart panel reads them.
class TestSampleDiscountCodes : public QObject, public support::SampleWorld {
    Q_OBJECT

    static QCoro::Task<Result<json::Value>> check(std::shared_ptr<ApiClient> api, QString code,
                                                  QString subtotal) {
        // The subtotal travels as the text the row holds, so 123.45 never passes through a binary
        // floating-point number.
        json::Value query = json::Value::object();
        query["code"] = code.toStdString();
        query["subtotal"] = subtotal.toStdString();
        // Captured by value, so the callable still owns the client and the query after it is moved
        // into guard.
        auto call = [api, query] {
            return api->get(QStringLiteral("/discount-codes/check"), query);
        };
        co_return co_await result::guard(std::move(call));
    }

private slots:
    void initTestCase() {
        QVERIFY(startWorld());
        // Needs the container that startWorld has just set up, so it cannot move above it.
        state::setRoot(container.get());
        AWAIT(signedIn, container->notifier(session::sessionProvider).login("dueno", "dueno123"));
        QVERIFY2(signedIn.ok, qPrintable(signedIn.error));
    }
    void cleanupTestCase() {
        // The root is a raw pointer into the world, so it is cleared before the world stops.
        state::setRoot(nullptr);
        stopWorld();
    }

    void theCodes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("subtotal");
        QTest::addColumn<QString>("discount"); // empty: refused
        QTest::addColumn<QString>("error");
        // Typed in lower case to exercise the upper-casing too. A tenth of 123.45 is 12.345, and
        // the expected 12.35 rounds that half cent up.
        QTest::newRow("percent") << "bienvenida"
                                 << "123.45"
                                 << "12.35"
                                 << "";
        QTest::newRow("amount") << "MENOS5"
                                << "40"
                                << "5"
                                << "";
        // A discount of 5 on a subtotal of 3.5 is cut to 3.5, so the total cannot fall below zero.
        QTest::newRow("amount past the subtotal") << "MENOS5"
                                                  << "3.5"
                                                  << "3.5"
                                                  << "";
        // The minimum is inclusive: 100 is accepted here and 99.99 is refused in the next row.
        QTest::newRow("minimum met") << "FINDE15"
                                     << "100"
                                     << "15"
                                     << "";
        QTest::newRow("minimum missed") << "FINDE15"
                                        << "99.99"
                                        << ""
                                        << "El código pide una compra de al menos Bs 100.00.";
        QTest::newRow("expired") << "VERANO2024"
                                 << "500"
                                 << ""
                                 << "El código venció el 20/03/2024.";
        QTest::newRow("unknown") << "NADA"
                                 << "10"
                                 << ""
                                 << "No existe un código de descuento con ese nombre.";
    }
    void theCodes() {
        QFETCH(QString, code);
        QFETCH(QString, subtotal);
        QFETCH(QString, discount);
        AWAIT(answer, check(container->read(session::apiClientProvider), code, subtotal));
        QCOMPARE(answer.ok, !discount.isEmpty());
        // A refused answer is compared by its text and ends here, before the data is dereferenced.
        if (!answer.ok) {
            QTEST(answer.error, "error");
            return;
        }
        const pos_screen::CodeCheck read = pos_screen::readCodeCheck(*answer.data, code);
        QCOMPARE(read.code, code.toUpper());
        QCOMPARE(read.discount, money::toDecimal(discount));
    }
};

TENDAL_TEST_MAIN(TestSampleDiscountCodes)

#include "tst_sample_discount_codes.moc"
