/*
 * Data-driven Qt tests pin how failures become Spanish user texts and how result::guard turns a
 * coroutine's outcome into a result object. Table rows are built into ApiException values or
 * exception pointers, then go through api_error::errorMessage directly or are thrown inside small
 * coroutines that guard awaits. The helpers api_error::_flatten and api_error::_isInternalCode
 * also get tables of their own, because the choice of message rests on them. Expected texts are
 * compared whole, so a change of wording or of precedence shows up as a failing row.
 */
#include "platform/secure_store.h"
#include "services/api/api_error.h"
#include "services/api/api_exception.h"
#include "services/api/guard.h"
#include "support/await_task.h"
#include "support/test_main.h"

#include <QCoroTimer>
#include <QtTest>

#include <chrono>
#include <stdexcept>

// Lets Qt's meta-type system hold an exception pointer, which addColumn and QFETCH need for the
// tables with an "error" column.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// These texts are written out again here and compared character by character, so rewording a
// message in the application means changing it here too.
const QString sessionText = QStringLiteral("Tu sesión expiró. Vuelve a entrar.");
const QString genericText = QStringLiteral("No se pudo completar la operación. Intenta de nuevo.");
const QString offlineText =
    QStringLiteral("No hay conexión con el servidor. Revisa tu internet e intenta de nuevo.");
const QString forbiddenText = QStringLiteral("No tienes permiso para hacer esto.");
const QString tooManyText =
    QStringLiteral("Demasiados intentos seguidos. Espera un minuto y vuelve a probar.");

// `status` -1 and an empty `body` stand for "no answer part".
ApiException apiError(int status, const QByteArray& body, bool offline = false) {
    // An absent status or body becomes nullopt, which is different from a status of 0 or a body of
    // JSON null. Text that is not empty must be valid JSON, since it goes straight to the parser.
    return ApiException(status < 0 ? std::nullopt : std::optional<int>(status),
                        body.isEmpty() ? std::nullopt
                                       : std::optional(json::Value::parse(body.toStdString())),
                        offline);
}

// The failure a model reader meets when it expects a text and the server sent a list.
std::exception_ptr typeFailure() {
    // Raises a real conversion error from the JSON library and captures it, so the tests do not
    // depend on naming the library's exception type.
    try {
        (void)json::Value::array().get<std::string>();
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

// Named coroutines taking their arguments by value: lambda coroutines would lose their captures.
QCoro::Task<int> answerAfterPause(int value) {
    // Even a pause of zero suspends the coroutine until the event loop runs. The caller therefore
    // holds an unfinished task first, and the outcome arrives later, as with a real request.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return value;
}

QCoro::Task<json::Value> nullAfterPause() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return json::Value();
}

QCoro::Task<int> failAfterPause(std::exception_ptr error) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    // There is no co_return, but the co_await above already makes this a coroutine, so the
    // exception is stored in the task and surfaces when the task is awaited.
    std::rethrow_exception(error);
}

QCoro::Task<void> failVoidAfterPause(std::exception_ptr error) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    std::rethrow_exception(error);
}

// The flag is set after the pause, so it proves that the task ran to its end and not merely that
// it started. The pointed-to bool must outlive the coroutine.
QCoro::Task<void> finishAfterPause(bool* finished) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    *finished = true;
}

} // namespace

// Qt Test runs each private slot as a test. A slot with the suffix _data fills the table for the
// slot of the same name, which then runs once per row. QFETCH looks columns up by variable name
// and type, so both must agree with addColumn.
class TestApiError : public QObject {
    Q_OBJECT

private slots:
    void errorMessageOfApiException_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("expected");

        // The body and the offline flag are both set here to fix the precedence: offline is
        // decided before the body is looked at.
        QTest::newRow("offline wins over the server's message")
            << -1 << QByteArray(R"({"message":"Caja cerrada"})") << true << offlineText;
        QTest::newRow("offline without anything") << -1 << QByteArray() << true << offlineText;

        // A plain literal streamed into a row is stored as a QString, which suits the "expected"
        // column. Bodies need the explicit QByteArray, or their column type would not match.
        QTest::newRow("403 with a message shows the message")
            << 403 << QByteArray(R"({"message":"Solo el dueño puede anular ventas"})") << false
            << "Solo el dueño puede anular ventas";
        // Neither the blanks nor the dots may be trimmed or normalised.
        QTest::newRow("message exactly as written")
            << 400 << QByteArray(R"({"message":"  stock insuficiente..  "})") << false
            << "  stock insuficiente..  ";
        QTest::newRow("message list joined")
            << 400 << QByteArray(R"({"message":["Falta el nombre","Precio inválido"]})") << false
            << "Falta el nombre. Precio inválido";
        // Items that are not texts are written out as JSON, so 3 and null become "3" and "null"
        // before everything is joined with ". ".
        QTest::newRow("message list items as text")
            << 400 << QByteArray(R"({"message":["Máximo",3,null]})") << false << "Máximo. 3. null";
        QTest::newRow("message beats errors")
            << 422 << QByteArray(R"({"message":"Uno","errors":{"name":"Dos"}})") << false << "Uno";
        // An empty list counts as no message, so the search goes on to "errors" and, in the next
        // row, to the status text.
        QTest::newRow("empty message list falls to errors")
            << 422 << QByteArray(R"({"message":[],"errors":{"name":"Nombre requerido"}})") << false
            << "Nombre requerido";
        QTest::newRow("empty message list falls to the status")
            << 403 << QByteArray(R"({"message":[]})") << false << forbiddenText;
        QTest::newRow("empty message text falls to the status")
            << 429 << QByteArray(R"({"message":""})") << false << tooManyText;
        QTest::newRow("message that is a number is skipped")
            << 403 << QByteArray(R"({"message":5})") << false << forbiddenText;
        // A message such as "sale.INVALID" is meant for programs, so it is passed over as if
        // absent. The rows below show the same fall-through ending at each status text.
        QTest::newRow("internal code falls to errors")
            << 400 << QByteArray(R"({"message":"sale.INVALID","errors":{"total":"Total mal"}})")
            << false << "Total mal";
        QTest::newRow("internal code on 401")
            << 401 << QByteArray(R"({"message":"auth.INVALID_CREDENTIALS"})") << false
            << sessionText;
        QTest::newRow("internal code on 403")
            << 403 << QByteArray(R"({"message":"auth.FORBIDDEN"})") << false << forbiddenText;
        QTest::newRow("internal code on 429")
            << 429 << QByteArray(R"({"message":"auth.TOO_MANY"})") << false << tooManyText;
        // The empty "errors" map yields no texts, and 500 has no text of its own, so the generic
        // one remains.
        QTest::newRow("internal code on 500")
            << 500 << QByteArray(R"({"message":"server.CRASH","errors":{}})") << false
            << genericText;
        // The digit keeps this from matching the internal-code pattern, so it is treated as
        // ordinary text and shown.
        QTest::newRow("code-like message with a digit is shown")
            << 400 << QByteArray(R"({"message":"sale.ERROR_2"})") << false << "sale.ERROR_2";
        // Lists inside "errors" are skipped, not joined, unlike a list in "message".
        QTest::newRow("errors of lists give nothing")
            << 422 << QByteArray(R"({"errors":{"name":["Requerido","Muy corto"]}})") << false
            << genericText;
        QTest::newRow("errors of lists on 403")
            << 403 << QByteArray(R"({"errors":{"name":["Requerido"]}})") << false << forbiddenText;
        // The walk takes a, then goes down through b.c and b.d.e before returning to f, giving
        // Uno, Dos, Tres, Cuatro.
        QTest::newRow("nested errors depth first")
            << 422
            << QByteArray(R"({"errors":{"a":"Uno","b":{"c":"Dos","d":{"e":"Tres"}},"f":"Cuatro"}})")
            << false << "Uno. Dos. Tres. Cuatro";
        QTest::newRow("errors that is a list")
            << 422 << QByteArray(R"({"errors":["Requerido"]})") << false << genericText;
        // A body that is not an object must be checked before any key lookup; it then counts as
        // having no message, and the status decides.
        QTest::newRow("body that is a list")
            << 403 << QByteArray(R"(["No"])") << false << forbiddenText;
        QTest::newRow("body that is a text")
            << 403 << QByteArray(R"("Forbidden")") << false << forbiddenText;
        // This body is present and parses to JSON null, whereas an empty QByteArray means no body
        // at all. Both end at the status text.
        QTest::newRow("body that is null") << 429 << QByteArray("null") << false << tooManyText;

        QTest::newRow("401 without a message") << 401 << QByteArray() << false << sessionText;
        QTest::newRow("403 without a body") << 403 << QByteArray() << false << forbiddenText;
        QTest::newRow("429 without a body") << 429 << QByteArray() << false << tooManyText;
        QTest::newRow("404") << 404 << QByteArray(R"({"statusCode":404})") << false << genericText;
        QTest::newRow("500 without a body") << 500 << QByteArray() << false << genericText;
        QTest::newRow("no status, not offline") << -1 << QByteArray() << false << genericText;
    }
    void errorMessageOfApiException() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, offline);
        QFETCH(QString, expected);
        const ApiException error = apiError(status, body, offline);
        QCOMPARE(api_error::errorMessage(error), expected);
        // The same error goes through both forms of errorMessage, by reference and by exception
        // pointer, which must agree.
        QCOMPARE(api_error::errorMessage(std::make_exception_ptr(error)), expected);
    }

    void errorMessageOfOtherFailures_data() {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("expected");
        // make_exception_ptr takes its argument by value, so the pointer holds a copy. The text
        // cannot depend on the address of the shared instance.
        QTest::newRow("session expired")
            << std::make_exception_ptr(SessionExpiredException::instance()) << sessionText;
        QTest::newRow("runtime error")
            << std::make_exception_ptr(std::runtime_error("boom")) << genericText;
        QTest::newRow("type failure") << typeFailure() << genericText;
        // A thrown int does not derive from std::exception, so a handler for that base alone would
        // miss it.
        QTest::newRow("not an exception class") << std::make_exception_ptr(42) << genericText;
        QTest::newRow("no working keyring")
            << std::make_exception_ptr(SecureStoreError("keyring locked"))
            << QStringLiteral("Tu sesión no se pudo guardar: el almacenamiento seguro del sistema "
                              "no está disponible.");
        // Rethrowing a null exception pointer is undefined behaviour, so this case has to be
        // answered before any rethrow.
        QTest::newRow("nothing") << std::exception_ptr() << genericText;
    }
    void errorMessageOfOtherFailures() {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, expected);
        QCOMPARE(api_error::errorMessage(error), expected);
    }

    void sessionExpiredIsAPlain401() {
        const SessionExpiredException& expired = SessionExpiredException::instance();
        // Comparing addresses checks that each call returns the same object.
        QCOMPARE(&expired, &SessionExpiredException::instance());
        QCOMPARE(expired.statusCode, std::optional<int>(401));
        QVERIFY(!expired.data);
        QVERIFY(!expired.offline);
        QCOMPARE(api_error::errorMessage(expired), sessionText);
        QCOMPARE(api_error::errorMessage(std::runtime_error("x")), genericText);
    }

    void textForm_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("expected");
        QTest::newRow("status and body") << 404 << QByteArray(R"({"message":"No existe"})") << false
                                         << R"(ApiException(404, {"message":"No existe"}))";
        // A missing status and a missing body both print as null, and the offline flag leaves no
        // trace in the text.
        QTest::newRow("offline") << -1 << QByteArray() << true << "ApiException(null, null)";
        QTest::newRow("status only") << 500 << QByteArray() << false << "ApiException(500, null)";
    }
    void textForm() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, offline);
        QFETCH(QString, expected);
        const ApiException error = apiError(status, body, offline);
        QCOMPARE(error.toString(), expected);
        // what() must carry the same text in UTF-8.
        QCOMPARE(QString::fromUtf8(error.what()), expected);
    }

    void flatten_data() {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QStringList>("expected");
        // Order follows the keys as written, not the alphabet: a container that sorted its keys
        // would put "Dos" first.
        QTest::newRow("texts in key order")
            << QByteArray(R"({"z":"Uno","a":"Dos"})") << QStringList{"Uno", "Dos"};
        QTest::newRow("two depths, depth first")
            << QByteArray(R"({"a":"Uno","b":{"c":"Dos","d":{"e":"Tres"}},"f":"Cuatro"})")
            << QStringList{"Uno", "Dos", "Tres", "Cuatro"};
        // Only texts and nested maps count; numbers, booleans, null and lists are dropped without
        // being converted.
        QTest::newRow("other kinds skipped")
            << QByteArray(R"({"a":["Lista"],"b":1,"c":true,"d":null,"e":"Texto","f":2.5})")
            << QStringList{"Texto"};
        // An empty text is still an entry, so the caller sees two items here.
        QTest::newRow("empty texts kept")
            << QByteArray(R"({"a":"","b":"x"})") << QStringList{"", "x"};
        QTest::newRow("empty map") << QByteArray("{}") << QStringList{};
        QTest::newRow("empty nested maps")
            << QByteArray(R"({"a":{},"b":{"c":{}}})") << QStringList{};
        QTest::newRow("not a map") << QByteArray(R"(["a"])") << QStringList{};
    }
    void flatten() {
        QFETCH(QByteArray, map);
        QFETCH(QStringList, expected);
        QCOMPARE(api_error::_flatten(json::Value::parse(map.toStdString())), expected);
    }

    // A hostile body may nest far deeper than a call stack allows.
    void flattenDeepNesting() {
        constexpr int depth = 200000;
        std::string text;
        // Each level takes five characters to open and one to close, hence depth * 6; the spare 16
        // cover the seven characters of the quoted innermost text.
        text.reserve(depth * 6 + 16);
        for (int i = 0; i < depth; ++i)
            text += R"({"a":)";
        text += R"("fondo")";
        text.append(depth, '}');
        // Parsing, walking and destroying the value all happen here at 200000 levels, so none of
        // them may recurse once per level.
        QCOMPARE(api_error::_flatten(json::Value::parse(text)), QStringList{"fondo"});
    }

    void isInternalCode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("typical") << "auth.INVALID_CREDENTIALS" << true;
        QTest::newRow("shortest") << "a.B" << true;
        // One underscore is enough after the dot; no letter is required there.
        QTest::newRow("underscores only after the dot") << "sale._" << true;
        QTest::newRow("uppercase before the dot") << "Auth.INVALID" << false;
        QTest::newRow("lowercase after the dot") << "auth.Invalid" << false;
        QTest::newRow("digit after the dot") << "auth.ERROR1" << false;
        QTest::newRow("underscore before the dot") << "cash_box.CLOSED" << false;
        QTest::newRow("two dots") << "auth.TOKEN.EXPIRED" << false;
        QTest::newRow("nothing before the dot") << ".INVALID" << false;
        QTest::newRow("nothing after the dot") << "auth." << false;
        QTest::newRow("no dot") << "INVALID" << false;
        QTest::newRow("trailing blank") << "auth.INVALID " << false;
        // In many regular expression dialects "$" also matches just before a final newline, so the
        // pattern has to be anchored at the true end of the text.
        QTest::newRow("trailing newline") << "auth.INVALID\n" << false;
        QTest::newRow("leading blank") << " auth.INVALID" << false;
        // The part after the dot is valid, so the accented letter alone causes the rejection: only
        // plain a to z counts, not every Unicode lowercase letter.
        QTest::newRow("accented letter") << "sesión.EXPIRADA" << false;
        QTest::newRow("sentence") << "Stock insuficiente." << false;
        QTest::newRow("empty") << "" << false;
    }
    void isInternalCode() {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(api_error::_isInternalCode(text), expected);
    }

    void guardSucceeds() {
        AWAIT(number, result::guard([] { return answerAfterPause(42); }));
        QVERIFY(number.ok);
        QCOMPARE(number.data, std::optional<int>(42));
        QVERIFY(number.error.isEmpty());
        QVERIFY(!number.offline);

        // A call may succeed with null; that is still data.
        AWAIT(empty, result::guard([] { return nullAfterPause(); }));
        QVERIFY(empty.ok);
        QVERIFY(empty.data.has_value());
        QVERIFY(empty.data->is_null());

        bool finished = false;
        // The lambda may capture by reference because it only passes the address on, and the flag
        // lives in this test's frame until the task has been awaited.
        AWAIT(done, result::guard([&finished] { return finishAfterPause(&finished); }));
        QVERIFY(done.ok);
        QVERIFY(finished);
        QVERIFY(!done.offline);
    }

    void guardTurnsFailuresIntoResults_data() {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("offline");
        QTest::newRow("session expired")
            << std::make_exception_ptr(SessionExpiredException::instance()) << sessionText << false;
        // An offline failure is the one kind in this table that sets the result's offline flag;
        // the other rows expect false.
        QTest::newRow("offline") << std::make_exception_ptr(apiError(-1, QByteArray(), true))
                                 << offlineText << true;
        // 409 has no fixed text in these tests, so the message from the body must come through
        // guard unchanged.
        QTest::newRow("server message")
            << std::make_exception_ptr(apiError(409, R"({"message":"La caja ya está cerrada"})"))
            << "La caja ya está cerrada" << false;
        QTest::newRow("status text")
            << std::make_exception_ptr(apiError(429, QByteArray())) << tooManyText << false;
        QTest::newRow("runtime error")
            << std::make_exception_ptr(std::runtime_error("boom")) << genericText << false;
        QTest::newRow("type failure") << typeFailure() << genericText << false;
        QTest::newRow("not an exception class")
            << std::make_exception_ptr(7) << genericText << false;
    }
    void guardTurnsFailuresIntoResults() {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, expected);
        QFETCH(bool, offline);

        // Each row runs twice, through a task with a value and through a void task, since guard
        // has to handle both. The lambda is not a coroutine itself; it copies the pointer into
        // one.
        AWAIT(valued, result::guard([error] { return failAfterPause(error); }));
        QVERIFY(!valued.ok);
        // A failed result holds no data at all, which keeps it distinct from a success whose data
        // is null.
        QVERIFY(!valued.data);
        QCOMPARE(valued.error, expected);
        QCOMPARE(valued.offline, offline);

        AWAIT(plain, result::guard([error] { return failVoidAfterPause(error); }));
        QVERIFY(!plain.ok);
        QCOMPARE(plain.error, expected);
        QCOMPARE(plain.offline, offline);
    }

    // The call may fail before it hands back a task at all.
    void guardCatchesAFailingCall() {
        // Without any co_ keyword this lambda is an ordinary function, so it throws while being
        // called and no task ever exists. Guard must therefore make the call itself under its
        // error handling, not just the await.
        const auto call = []() -> QCoro::Task<int> { throw apiError(-1, QByteArray(), true); };
        AWAIT(outcome, result::guard(call));
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.error, offlineText);
        QVERIFY(outcome.offline);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// here, after the full class definition.
TENDAL_TEST_GUILESS_MAIN(TestApiError)
#include "tst_api_error.moc"
