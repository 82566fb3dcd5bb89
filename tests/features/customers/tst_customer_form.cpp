/*
 * Checks the customer form from the body it builds to the request it sends and the notice that
 * follows. Some tests call bodyOf directly on typed values; the others start a world with an empty
 * page, open the form over it and work it with keys and clicks. open hands back the form's task,
 * which a test awaits at the end to get the saved customer, or leaves pending when the form should
 * stay up. Server answers are scripted before the save, and the requests recorded are compared
 * with the expected JSON.
 */
#include "features/customers/customer_form.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/await_task.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/keyboard.h"
#include "support/shown.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/inputs/select_field.h"
#include "widgets/inputs/text_area.h"
#include "widgets/layers/notify_host.h"
#include "widgets/sheets/select_menu_layer.h"

#include <QDir>
#include <QLineEdit>
#include <QtTest>

using customer_form::detail::CustomerForm;
using customer_form::detail::Typed;
using support::Answer;

Q_DECLARE_METATYPE(Typed)
Q_DECLARE_METATYPE(support::Answer)

namespace {

// The id has to match the /customers/7 path of the PATCH. There is no address, notes or
// complement, so the edit also shows that fields with no stored value send no key.
const char* const stored =
    "{'id': 7, 'name': 'Ana Lucía Gutiérrez Rocha', 'document_type': 'CI', 'document': '3345120', "
    "'phone': '72011458', 'email': 'ana.gutierrez@correo.example', 'city': 'Cochabamba'}";

// Bodies are compared as text, so a failed QCOMPARE prints them instead of a bare mismatch.
QString dumped(const json::Value& value) {
    return QString::fromStdString(value.dump());
}

} // namespace

class TestCustomerForm : public QObject {
    Q_OBJECT
    std::unique_ptr<fixtures::AccountWorld> world;

    // Gives an empty page for the form to open over, by default at phone size. It has to run
    // before the helpers below, which dereference world unchecked.
    bool startWorld(QSize size = {390, 844}) {
        world = fixtures::worldOnEmptyPage(size);
        return world != nullptr;
    }
    // Looked up anew on each call, since the form may be gone after a save or a close; the result
    // is null then. line() does not check for that, so tests verify form() first.
    CustomerForm* form() const { return world->window().findChild<CustomerForm*>(); }
    QLineEdit* line(const char* name) const {
        return form()->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    const Notice* notice() const {
        auto* host = world->window().findChild<NotifyHost*>();
        return host ? host->current() : nullptr;
    }
    // Opens the form over the page and waits until it stands.
    QCoro::Task<std::optional<Customer>> open(std::optional<Customer> customer = {}) {
        // A QCoro task starts running at the call, so the form comes up without the task being
        // awaited. The caller keeps the task and awaits it after working the form, to get the
        // customer saved, or nothing if the form was closed.
        QCoro::Task<std::optional<Customer>> shown =
            customer_form::showCustomerForm(world->page(), std::move(customer));
        (void)QTest::qWaitFor([this] { return form() && form()->isVisible(); });
        return shown;
    }
    void saveShot(const QString& name) {
        QTest::qWait(350); // the sheet's entrance
        QVERIFY(support::saveShot(world->window(), name));
    }

private slots:
    // Runs after a failed row as well, so the light theme comes back even if gallery stopped
    // midway.
    void cleanup() {
        world.reset();
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    // Trimmed texts, keys only for what was typed, the type only with a number.
    void theBodyHoldsWhatWasTyped_data() {
        QTest::addColumn<Typed>("typed");
        QTest::addColumn<QString>("body");
        // CI is chosen from the start, so the type alone says nothing about what was typed.
        // Without a number it is left out, and the trimmed name is the whole body.
        QTest::newRow("only a name, CI chosen")
            << Typed{.name = "  Al ", .documentType = "CI"} << "{'name': 'Al'}";
        QTest::newRow("a foreigner's card with its complement")
            << Typed{.name = "Rosa Apaza",
                     .documentType = "CEX",
                     .document = " 123456 ",
                     .complement = "1A"}
            << "{'name': 'Rosa Apaza', 'document_type': 'CEX', 'document': '123456', "
               "'complement': '1A'}";
        // The complement doesn't depend on the number: it is sent by itself while the type is
        // dropped.
        QTest::newRow("a complement without a number")
            << Typed{.name = "Rosa Apaza", .documentType = "CI", .complement = "1A"}
            << "{'name': 'Rosa Apaza', 'complement': '1A'}";
        QTest::newRow("a number of blanks is no number")
            << Typed{.name = "Rosa Apaza", .documentType = "NIT", .document = "   "}
            << "{'name': 'Rosa Apaza'}";
        for (const char* type : {"CI", "PAS", "OD", "NIT"})
            QTest::addRow("type %s", type)
                << Typed{.name = "Hotel Rosario", .documentType = type, .document = "1020345027"}
                << QStringLiteral("{'name': 'Hotel Rosario', 'document_type': '%1', "
                                  "'document': '1020345027'}")
                       .arg(type);
        // The code is passed on as it is, not checked against the types the form offers.
        QTest::newRow("a stored type none of the five")
            << Typed{.name = "Import SAC", .documentType = "RUC", .document = "20123"}
            << "{'name': 'Import SAC', 'document_type': 'RUC', 'document': '20123'}";
        // Trimming takes line breaks too, but only at the ends: the blanks inside the address
        // stay.
        QTest::newRow("every field, in order")
            << Typed{.name = " Juan José Mamani ",
                     .documentType = "CI",
                     .document = "5873412",
                     .complement = " 1B",
                     .phone = " 76543210 ",
                     .email = "juan@correo.example ",
                     .address = " Av. Buenos Aires 1450",
                     .city = "La Paz ",
                     .notes = "\n Paga los viernes \n"}
            << "{'name': 'Juan José Mamani', 'document_type': 'CI', 'document': '5873412', "
               "'complement': '1B', 'phone': '76543210', 'email': 'juan@correo.example', "
               "'address': 'Av. Buenos Aires 1450', 'city': 'La Paz', 'notes': 'Paga los viernes'}";
        QTest::newRow("blank fields left out") << Typed{.name = "Rosa",
                                                        .documentType = "CI",
                                                        .phone = "  ",
                                                        .email = "",
                                                        .notes = "\n"}
                                               << "{'name': 'Rosa'}";
    }
    void theBodyHoldsWhatWasTyped() {
        QFETCH(Typed, typed);
        QFETCH(QString, body);
        QCOMPARE(dumped(customer_form::detail::bodyOf(typed)), dumped(support::parse(body)));
    }

    // Shorter than two letters once trimmed: the error under the name and nothing sent.
    void theNameIsChecked_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("sent");
        QTest::newRow("one letter") << "a" << false;
        QTest::newRow("two spaces") << "  " << false;
        // Four characters long, yet one after trimming, so the count has to be made on the trimmed
        // text.
        QTest::newRow("one letter among spaces") << " J  " << false;
        QTest::newRow("two letters") << "Al" << true;
    }
    void theNameIsChecked() {
        QFETCH(QString, name);
        QFETCH(bool, sent);
        QVERIFY(startWorld());
        world->server.on("POST", "/customers",
                         Answer::json(201, support::parse("{'id': 40, 'name': 'Al'}")));
        auto shown = open();
        QVERIFY(form());
        QTest::keyClicks(line("customerName"), name);
        QTest::keyClick(line("customerName"), Qt::Key_Return);
        // For the names not sent this passes at once, as the count starts at 0. That is why it is
        // checked again below, after 50 ms of running events.
        QTRY_COMPARE(world->server.count("POST", "/customers"), sent ? 1 : 0);
        // After a save the form may be gone already; form() is then null and the left side false,
        // which is what a sent name expects.
        QCOMPARE(form() && form()->nameField()->showsError(), !sent);
        if (!sent) {
            QCOMPARE(support::shown(form()->nameField()->noteText()),
                     QStringLiteral("Escribe el nombre o la razón social."));
            QTest::qWait(50);
            QCOMPARE(world->server.count("POST", "/customers"), 0);
            return;
        }
        // Two layers: the outer optional is empty if the task did not finish, the inner one if the
        // form closed without a customer.
        const auto saved = support::awaitOrFail(std::move(shown), __FILE__, __LINE__);
        QVERIFY(saved && *saved);
        QCOMPARE((*saved)->id(), 40);
    }

    // A new customer is posted and the answer's customer comes back, named in the notice.
    void aNewCustomerIsPosted() {
        QVERIFY(startWorld());
        // The answer's name is one word longer than the one typed below, so the notice can be seen
        // to use the answer and not the form's own text.
        world->server.on("POST", "/customers",
                         Answer::json(201, support::parse("{'id': 12, 'name': 'Rosa Apaza Cruz', "
                                                          "'document_type': 'CEX', "
                                                          "'document': '123456', "
                                                          "'complement': '1A'}")));
        auto shown = open();
        QVERIFY(form());
        QCOMPARE(form()->findChild<TextBlock*>("sheetTitle")->text(),
                 QStringLiteral("Nuevo cliente"));
        QCOMPARE(form()->documentTypeField()->displayText(),
                 QStringLiteral("CI — Cédula de identidad"));
        QTest::keyClicks(line("customerName"), "Rosa Apaza");
        QTest::keyClicks(line("customerDocument"), "123456");
        QTest::keyClicks(line("customerComplement"), "1A");
        SelectField<QString>* type = form()->documentTypeField();
        type->openMenu();
        // The menu and its entries are waited for, not assumed to stand when openMenu returns.
        // Entry 1 is CEX.
        QTRY_VERIFY(type->menu() && type->menu()->entry(1));
        QTest::mouseClick(type->menu()->entry(1), Qt::LeftButton);
        QTRY_COMPARE(type->displayText(), QStringLiteral("CEX — Cédula de extranjero"));
        QTest::mouseClick(form()->saveButton(), Qt::LeftButton);
        // Read straight after the click, with no event loop run in between, so the answer can't
        // have been handled yet. The disabled button keeps a second click from posting the
        // customer twice.
        QVERIFY(form()->isSaving());
        QCOMPARE(form()->saveButton()->text(), QStringLiteral("Guardando…"));
        QVERIFY(!form()->saveButton()->isEnabled());

        const auto saved = support::awaitOrFail(std::move(shown), __FILE__, __LINE__);
        QVERIFY(saved && *saved);
        QCOMPARE((*saved)->id(), 12);
        // The hint is built from the answer's fields, with the number and its complement joined by
        // a dash.
        QCOMPARE(support::shown((*saved)->hint()), QStringLiteral("CEX 123456-1A"));
        const auto posted = world->server.requestsTo("POST", "/customers");
        QCOMPARE(posted.size(), 1);
        QCOMPARE(dumped(posted.first().body),
                 dumped(support::parse("{'name': 'Rosa Apaza', 'document_type': 'CEX', "
                                       "'document': '123456', 'complement': '1A'}")));
        QCOMPARE(world->server.count("PATCH", "/customers/12"), 0);
        QVERIFY(notice());
        QCOMPARE(notice()->title, QStringLiteral("Cliente Rosa Apaza Cruz registrado"));
    }

    // An edit starts from the stored values and patches only what is left filled.
    void anEditIsPatched() {
        QVERIFY(startWorld());
        world->server.on("PATCH", "/customers/7",
                         Answer::json(200, support::parse("{'id': 7, 'name': 'Ana Gutiérrez'}")));
        auto shown = open(Customer::fromJson(support::parse(stored)));
        QVERIFY(form());
        QCOMPARE(form()->findChild<TextBlock*>("sheetTitle")->text(),
                 QStringLiteral("Editar cliente"));
        QCOMPARE(line("customerEmail")->text(), QStringLiteral("ana.gutierrez@correo.example"));
        QCOMPARE(line("customerCity")->text(), QStringLiteral("Cochabamba"));
        // An emptied field is missing from the body below, not sent as null or as empty text.
        line("customerEmail")->clear();
        // setText replaces the stored name; typed keys would be added to it.
        line("customerName")->setText(QStringLiteral("Ana Gutiérrez"));
        QTest::mouseClick(form()->saveButton(), Qt::LeftButton);

        const auto saved = support::awaitOrFail(std::move(shown), __FILE__, __LINE__);
        QVERIFY(saved && *saved);
        QCOMPARE((*saved)->name(), QStringLiteral("Ana Gutiérrez"));
        QCOMPARE(world->server.count("POST", "/customers"), 0);
        const auto patched = world->server.requestsTo("PATCH", "/customers/7");
        QCOMPARE(patched.size(), 1);
        // Not a list of differences: the document, phone and city were left alone and go out all
        // the same.
        QCOMPARE(dumped(patched.first().body),
                 dumped(support::parse("{'name': 'Ana Gutiérrez', 'document_type': 'CI', "
                                       "'document': '3345120', 'phone': '72011458', "
                                       "'city': 'Cochabamba'}")));
        QCOMPARE(notice()->title, QStringLiteral("Cliente actualizado"));
    }

    // A stored type outside the five stays chosen, shown as its code.
    void anUnknownStoredTypeStaysChosen() {
        QVERIFY(startWorld());
        auto shown = open(Customer::fromJson(
            support::parse("{'id': 3, 'name': 'Import SAC', 'document_type': 'RUC', "
                           "'document': '20123'}")));
        QVERIFY(form());
        QCOMPARE(form()->documentTypeField()->displayText(), QStringLiteral("RUC"));
        QCOMPARE(form()->typed().documentType, QStringLiteral("RUC"));
        // Escape ends the task without a customer: the outer optional holds a value, the inner one
        // does not.
        QTest::keyClick(line("customerName"), Qt::Key_Escape);
        const auto closed = support::awaitOrFail(std::move(shown), __FILE__, __LINE__);
        QVERIFY(closed && !*closed);
    }

    // A refusal or no connection: the Spanish reason in the notice, the form kept as typed.
    void aFailedSaveKeepsTheForm_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the server refuses")
            << Answer::json(422, support::parse("{'statusCode': 422, 'error': 'Unprocessable "
                                                "Entity', 'message': 'Ya hay un cliente con ese "
                                                "documento.'}"))
            << "Ya hay un cliente con ese documento.";
        // An empty reason stands for any wording: the test then asks only that the description is
        // not empty.
        QTest::newRow("no answer") << Answer::dropped() << "";
    }
    void aFailedSaveKeepsTheForm() {
        QFETCH(Answer, answer);
        QFETCH(QString, reason);
        QVERIFY(startWorld());
        world->server.on("POST", "/customers", answer);
        auto shown = open();
        QVERIFY(form());
        QTest::keyClicks(line("customerName"), "Rosa Apaza");
        QTest::keyClicks(line("customerDocument"), "123456");
        QTest::mouseClick(form()->saveButton(), Qt::LeftButton);
        // Twice the default five seconds, as a dropped connection may take longer to be reported
        // than a refusal.
        QTRY_VERIFY_WITH_TIMEOUT(notice() != nullptr, 10000);
        QCOMPARE(notice()->title, QStringLiteral("No se pudo guardar el cliente"));
        const QString description = notice()->description.value_or(QString());
        if (!reason.isEmpty())
            QCOMPARE(description, reason);
        QVERIFY(!description.isEmpty());
        QVERIFY(form() && form()->isVisible());
        QVERIFY(!form()->isSaving());
        QCOMPARE(form()->saveButton()->text(), QStringLiteral("Guardar"));
        QVERIFY(form()->saveButton()->isEnabled());
        QCOMPARE(line("customerDocument")->text(), QStringLiteral("123456"));
        // The task is still pending because the form is open: a failed save does not end it, so
        // the user can try again.
        QVERIFY(!shown.isReady());
    }

    // Every field by Tab in the order shown, "Guardar" last before the close button.
    void theKeysReachEveryField() {
        QVERIFY(startWorld({1280, 800}));
        auto shown = open();
        QVERIFY(form());
        // The expected list begins with the name, so the focus has to be there before the walk
        // starts.
        QTRY_VERIFY(line("customerName")->hasFocus());
        const QStringList walk = support::describeAll(support::tabWalk());
        const QStringList names{"customerName",     "CI — Cédula de identidad",
                                "customerDocument", "customerComplement",
                                "customerPhone",    "customerEmail",
                                "customerAddress",  "customerCity",
                                "customerNotes",    "Guardar"};
        // The walk may go on past the save button to the close button, so it can be longer than
        // the list but not shorter. On failure the whole walk is printed.
        QVERIFY2(walk.size() >= names.size(), qPrintable(walk.join(" | ")));
        for (int i = 0; i < names.size(); ++i)
            QVERIFY2(walk[i].contains(names[i]) || walk[i] == names[i],
                     qPrintable(walk.join(" | ")));
    }

    void gallery_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("edit");
        // The width also picks the content: 390 gives a new customer, 1280 an edit with the stored
        // values.
        for (const bool dark : {false, true})
            for (const int width : {390, 1280})
                QTest::addRow("%s-%d", dark ? "dark" : "light", width)
                    << dark << width << (width == 1280);
    }
    void gallery() {
        QFETCH(bool, dark);
        QFETCH(int, width);
        QFETCH(bool, edit);
        theme::applyTheme(
            theme::appTheme(dark ? theme::Brightness::dark : theme::Brightness::light));
        QVERIFY(startWorld({width, width < 600 ? 844 : 800}));
        auto shown = edit ? open(Customer::fromJson(support::parse(stored))) : open();
        QVERIFY(form());
        if (!edit) {
            // One letter is too short, so save stops at the check and the shot shows the error
            // under the name.
            QTest::keyClicks(line("customerName"), "J");
            form()->save();
        }
        saveShot(QStringLiteral("customer_form-%1-%2.png")
                     .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))
                     .arg(width));
    }
};

TENDAL_TEST_MAIN(TestCustomerForm)
#include "tst_customer_form.moc"
