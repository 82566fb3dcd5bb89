// The sample server's customers: created, changed and found as the customer form and the
// sale's customer picker ask, and kept across a restart with --state.
#include "core/json/json_value.h"
#include "support/await_task.h"
#include "support/json_text.h"
#include "support/raw_request.h"
#include "support/sample_server_process.h"
#include "support/test_main.h"

#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

using support::dump;

using Reply = support::RawReply;

// A row without a name adds an empty entry instead of being skipped, so the list keeps the length
// of the answer and a nameless row makes a comparison fail.
QStringList namesIn(const json::Value& list) {
    QStringList names;
    for (const json::Value& row : list)
        names << QString::fromStdString(row.value("name", std::string()));
    return names;
}

} // namespace

// Runs against one server process whose state file lives in a temporary folder. The last test
// stops that server and starts it again on the same file, so whatever it then finds must have been
// written there.
class TestSampleCustomers : public QObject {
    Q_OBJECT
    std::unique_ptr<QNetworkAccessManager> manager;
    // Outlives the restart, so both runs share one state file; the folder is deleted with this
    // object.
    QTemporaryDir dir;
    QProcess process;
    // Set anew by start(), because a restarted server may listen on another port.
    QString url;
    std::string token;

    // Until the sign-in has stored a token, requests go out without an Authorization header; the
    // sign-in itself is sent that way. A call without a body passes JSON null.
    QCoro::Task<Reply> call(QString method, QString path, json::Value body = nullptr) {
        support::RawHeaders headers;
        if (!token.empty())
            headers.append({"Authorization", "Bearer " + QByteArray::fromStdString(token)});
        return support::sendRaw(manager.get(), std::move(method), QUrl(url + path), std::move(body),
                                std::move(headers));
    }
    // Used for the first start and for the restart, with the same file name both times. False
    // means that no address came back.
    bool start() {
        url = support::startSampleServer(
            process, QStringLiteral(SAMPLE_SERVER_PATH),
            {"--port", "0", "--state", dir.filePath(QStringLiteral("estado.json"))});
        return !url.isEmpty();
    }

private slots:
    void initTestCase() {
        manager = std::make_unique<QNetworkAccessManager>();
        // Must hold before start(), which builds the state file's path from this folder.
        QVERIFY(dir.isValid());
        QVERIFY(start());
        AWAIT(signedIn, call("POST", "/auth/login",
                             support::parse("{'username': 'dueno', 'password': 'dueno123'}")));
        QCOMPARE(signedIn.status, 200);
        token = signedIn.body.value("access_token", std::string());
    }
    void cleanupTestCase() {
        support::stopSampleServer(process);
        manager.reset();
    }

    // By name without accents, by document, by phone; only the caller's company.
    void theSearchFindsByNameDocumentOrPhone_data() {
        // The search text goes into the address as it stands, so a space is already written as %20
        // in the rows.
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("a name without its accent")
            << "gutierrez%20rocha" << QStringList{"Ana Lucía Gutiérrez Rocha"};
        QTest::newRow("part of a NIT") << "3284567" << QStringList{"Ferretería El Constructor"};
        QTest::newRow("a phone") << "78456123" << QStringList{"Juana Flores Vargas"};
        // A customer of another company gives an empty list with status 200, not an error.
        QTest::newRow("another company's customer") << "rodrigo" << QStringList{};
    }
    void theSearchFindsByNameDocumentOrPhone() {
        QFETCH(QString, search);
        AWAIT(found, call("GET", "/customers/select-data?search=" + search));
        QCOMPARE(found.status, 200);
        // Compares the whole list with the row's column, so an extra match fails just like a
        // missing one.
        QTEST(namesIn(found.body), "names");
    }

    // What the form sends that the server refuses, each with its Spanish reason.
    void aBadBodyIsRefused_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "{'phone': '70000000'}"
                                 << "El nombre del cliente es obligatorio.";
        QTest::newRow("a blank name") << "{'name': '   '}"
                                      << "El nombre del cliente es obligatorio.";
        QTest::newRow("an unknown document type")
            << "{'name': 'Rosa Apaza', 'document_type': 'DNI', 'document': '1'}"
            << "El tipo de documento no es válido.";
        // This body is complete and well formed; what gets it refused is the document, which a
        // sample customer already holds.
        QTest::newRow("a document already taken")
            << "{'name': 'Otra María', 'document_type': 'CI', 'document': '4567891'}"
            << "Ya hay un cliente con ese documento.";
        // Valid JSON of the wrong shape: it must get the same 422 and a readable reason, as the
        // other rows do.
        QTest::newRow("not an object") << "['Rosa']"
                                       << "Los datos del cliente no se pudieron leer.";
    }
    void aBadBodyIsRefused() {
        QFETCH(QString, body);
        AWAIT(refused, call("POST", "/customers", support::parse(body)));
        QCOMPARE(refused.status, 422);
        QTEST(QString::fromStdString(refused.body.value("message", std::string())), "message");
    }

    // A customer posted, then changed, is found and outlives a restart.
    void aNewCustomerIsKept() {
        // The spaces around the name are deliberate: the answer compared below must hold it
        // trimmed.
        AWAIT(created, call("POST", "/customers",
                            support::parse("{'name': ' Rosa Apaza Cruz ', 'document_type': 'CI', "
                                           "'document': '9123456', 'complement': '1A', "
                                           "'phone': '71112233', 'city': 'El Alto'}")));
        QCOMPARE(created.status, 201);
        // Taken from the answer and put into the expected text below, so the test does not depend
        // on an exact number.
        const qint64 id = created.body.value("id", qint64(0));
        QVERIFY(id > 11);
        // Compares the complete object, so the fields that were not sent must come back as null,
        // and is_walk_in as false.
        QCOMPARE(
            dump(created.body),
            dump(support::parse(QStringLiteral("{'id': %1, 'name': 'Rosa Apaza Cruz', "
                                               "'document_type': 'CI', 'document': '9123456', "
                                               "'complement': '1A', 'phone': '71112233', "
                                               "'email': null, 'address': null, 'city': 'El Alto', "
                                               "'notes': null, 'is_walk_in': false}")
                                    .arg(id))));

        const QString path = QStringLiteral("/customers/%1").arg(id);
        AWAIT(changed, call("PATCH", path,
                            support::parse("{'name': 'Rosa Apaza de Mamani', 'email': "
                                           "'rosa@correo.example'}")));
        QCOMPARE(changed.status, 200);
        // The change named just the name and the email; the city from the creation must still be
        // there.
        QCOMPARE(changed.body.value("city", std::string()), std::string("El Alto"));
        QCOMPARE(changed.body.value("email", std::string()), std::string("rosa@correo.example"));
        // A blank name is refused in a change as well. The search after the restart shows that the
        // refusal left the stored name alone.
        AWAIT(blank, call("PATCH", path, support::parse("{'name': ''}")));
        QCOMPARE(blank.status, 422);
        AWAIT(missing, call("PATCH", "/customers/5", support::parse("{'name': 'Rodrigo'}")));
        QCOMPARE(missing.status, 404); // another company's

        support::stopSampleServer(process);
        // No new sign-in follows, so the requests below also need the restarted server to accept
        // the token issued before the stop.
        QVERIFY(start());
        AWAIT(found, call("GET", "/customers/select-data?search=71112233"));
        // The phone was sent at creation and the name in the later change, so this one row proves
        // that both writes reached the state file.
        QCOMPARE(namesIn(found.body), QStringList{"Rosa Apaza de Mamani"});
        AWAIT(next, call("POST", "/customers", support::parse("{'name': 'Juan Pérez'}")));
        QCOMPARE(next.status, 201);
        // The numbering goes on after the restart without reuse or gap: if the first customer got
        // 12, this one gets 13.
        QCOMPARE(next.body.value("id", qint64(0)), id + 1);
    }
};

TENDAL_TEST_MAIN(TestSampleCustomers)
#include "tst_sample_customers.moc"
