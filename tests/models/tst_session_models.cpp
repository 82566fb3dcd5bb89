/*
 * Checks how Company, CompanySummary and MyProfile are built from JSON text, by parsing each
 * answer, passing it to the model's fromJson and comparing the getters with expected values. Most
 * cases are tables: a slot ending in _data fills the rows, and Qt Test then runs the slot of the
 * same name once per row. The rule behind them is that a missing, null or mistyped value gives a
 * documented default instead of an error. Optional getters go through shown, so that a present
 * value and an absent one can both be compared as text.
 */
#include "models/company.h"
#include "models/company_summary.h"
#include "models/my_profile.h"
#include "support/test_main.h"

#include "support/shown.h"

#include <QtTest>

using json::Value;

namespace {

using support::shown;

// Expected text for an optional that holds nothing. Table columns here are QString, so a row
// cannot hold an empty optional itself and must name the text that shown gives for one.
const QString none = support::absent;

Value parse(const QString& text) {
    return Value::parse(text.toStdString());
}

} // namespace

// A private slot is run as a test, except those ending in _data, which supply rows. QFETCH finds a
// column by the name of its variable, so renaming or retyping one side means changing the other.
// The class is declared in a source file, which is why moc's output is included at the end.
class TestSessionModels : public QObject {
    Q_OBJECT

private slots:
    // Links in the JSON below are written "https:\/\/": moc takes a "//" inside a raw string for a
    // comment.
    void companyReadsEveryField() {
        // The values are chosen to differ from the defaults: USD rather than BOB, day 15 rather
        // than 1, both flags false rather than true. A getter that ignored its key would therefore
        // fail here. The keys legal_name and tax_rate are in the answer without a check of their
        // own.
        const auto company = Company::fromJson(parse(R"({
            "id": 5, "slug": "la-esquina", "name": "La Esquina", "legal_name": "Esquina SRL",
            "currency": "USD", "logo_url": "https:\/\/x/logo.png", "cover_url": "https:\/\/x/c.png",
            "suspended_at": "2025-01-02T10:00:00Z", "uses_product_codes": false,
            "uses_brands": false, "payment_methods": ["CASH", "QR"], "period_start_day": 15,
            "offline_qr_url": "https:\/\/x/qr.png", "tax_rate": "13.00",
            "operations_started_at": "2024-03-09T08:00:00-04:00", "created": "2023-01-01"})"));
        QCOMPARE(company.id(), 5);
        QCOMPARE(company.slug(), QStringLiteral("la-esquina"));
        QCOMPARE(company.name(), QStringLiteral("La Esquina"));
        QCOMPARE(company.currency(), QStringLiteral("USD"));
        QCOMPARE(shown(company.logoUrl()), QStringLiteral("https://x/logo.png"));
        QCOMPARE(shown(company.coverUrl()), QStringLiteral("https://x/c.png"));
        QCOMPARE(shown(company.suspendedAt()), QStringLiteral("2025-01-02T10:00:00Z"));
        QVERIFY(!company.usesProductCodes());
        QVERIFY(!company.usesBrands());
        // The extra parentheses keep the comma inside the braces from being taken by the macro as
        // the start of another argument.
        QCOMPARE(company.paymentMethods(), (QStringList{"CASH", "QR"}));
        QCOMPARE(company.periodStartDay(), 15);
        QCOMPARE(shown(company.offlineQrUrl()), QStringLiteral("https://x/qr.png"));
        // Only the day of operations_started_at comes out, without its time and offset, and it
        // takes precedence over the created date 2023-01-01 in the same answer.
        QCOMPARE(shown(company.openedOn()), QStringLiteral("2024-03-09"));
    }

    // Whatever the answer is, a company with every default comes out.
    void companyDefaults_data() {
        // The first rows give a whole answer of the wrong kind. The list row holds a usable
        // company, yet it must not be unwrapped: id stays 0, not 5. The last row has the right
        // shape with null under each key, which must count the same as a missing key.
        QTest::addColumn<QString>("answer");
        QTest::newRow("empty object") << "{}";
        QTest::newRow("null") << "null";
        QTest::newRow("list") << R"([{"id": 5, "name": "X"}])";
        QTest::newRow("number") << "5";
        QTest::newRow("text") << R"("La Esquina")";
        QTest::newRow("every key null")
            << R"({"id": null, "slug": null, "name": null, "currency": null, "logo_url": null,
                   "cover_url": null, "suspended_at": null, "uses_product_codes": null,
                   "uses_brands": null, "payment_methods": null, "period_start_day": null,
                   "offline_qr_url": null, "operations_started_at": null, "created": null})";
    }
    void companyDefaults() {
        QFETCH(QString, answer);
        // Parsing stays outside the exception check, so a failure there is blamed on fromJson and
        // not on the JSON text of the row.
        const Value value = parse(answer);
        Company company;
        QVERIFY_THROWS_NO_EXCEPTION(company = Company::fromJson(value));
        // The same checks run on a default-constructed Company, so the member defaults and the
        // fallbacks of fromJson cannot drift apart unnoticed.
        for (const Company& c : {company, Company()}) {
            QCOMPARE(c.id(), 0);
            // QCOMPARE uses ==, under which a null QString equals an empty one, so either passes.
            // The name differs from the slug in having a visible dash as its fallback.
            QCOMPARE(c.slug(), QString());
            QCOMPARE(c.name(), QStringLiteral("—"));
            QCOMPARE(c.currency(), QStringLiteral("BOB"));
            QVERIFY(!c.logoUrl());
            QVERIFY(!c.coverUrl());
            QVERIFY(!c.suspendedAt());
            QVERIFY(c.usesProductCodes());
            QVERIFY(c.usesBrands());
            QCOMPARE(c.paymentMethods(),
                     (QStringList{"CASH", "QR", "CARD", "BANK_TRANSFER", "OTHER"}));
            QCOMPARE(c.periodStartDay(), 1);
            QVERIFY(!c.offlineQrUrl());
            QVERIFY(!c.openedOn());
        }
    }

    void paymentMethods_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("methods");
        // These five, in this order, are what an empty list or a value that is not a list must
        // give. A company is thus never left without a payment method by such an answer.
        const QStringList defaults{"CASH", "QR", "CARD", "BANK_TRANSFER", "OTHER"};
        QTest::newRow("empty list") << "[]" << defaults;
        QTest::newRow("not a list") << R"("CASH")" << defaults;
        QTest::newRow("object") << R"({"CASH": true})" << defaults;
        QTest::newRow("one method") << R"(["CARD"])" << QStringList{"CARD"};
        QTest::newRow("server order kept")
            << R"(["OTHER", "CASH"])" << QStringList{"OTHER", "CASH"};
        // Items that are not texts are converted, not dropped: 3 becomes "3" and null becomes
        // "null", so a list of three stays a list of three.
        QTest::newRow("items as texts")
            << R"(["CASH", 3, null])" << QStringList{"CASH", "3", "null"};
    }
    void paymentMethods() {
        QFETCH(QString, value);
        QFETCH(QStringList, methods);
        // The pair in braces builds an object with that single key, so a row needs to spell out
        // only the value under test.
        QCOMPARE(Company::fromJson(Value{{"payment_methods", parse(value)}}).paymentMethods(),
                 methods);
    }

    // Both flags are on unless the server says exactly false.
    void usesFlags_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("uses");
        QTest::newRow("missing") << "{}" << true;
        QTest::newRow("null") << R"({"uses_brands": null, "uses_product_codes": null})" << true;
        QTest::newRow("false") << R"({"uses_brands": false, "uses_product_codes": false})" << false;
        QTest::newRow("true") << R"({"uses_brands": true, "uses_product_codes": true})" << true;
        // The test is for the JSON value false itself, not for something that looks false. The
        // text "false" and the number 0 both leave the flags on.
        QTest::newRow("text false")
            << R"({"uses_brands": "false", "uses_product_codes": "false"})" << true;
        QTest::newRow("zero") << R"({"uses_brands": 0, "uses_product_codes": 0})" << true;
    }
    void usesFlags() {
        QFETCH(QString, answer);
        QFETCH(bool, uses);
        // One answer carries both flags with the same value, so each row checks the rule on both
        // getters.
        const auto company = Company::fromJson(parse(answer));
        QCOMPARE(company.usesBrands(), uses);
        QCOMPARE(company.usesProductCodes(), uses);
    }

    void openedOn_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("openedOn");
        QTest::newRow("operations start")
            << R"({"operations_started_at": "2024-03-09T08:00:00.000Z"})"
            << "2024-03-09";
        // The day is cut from the text as written. Converting this time to a zone east of UTC
        // would turn 2023-11-30 into 2023-12-01.
        QTest::newRow("created only") << R"({"created": "2023-11-30T23:59:59Z"})"
                                      << "2023-11-30";
        QTest::newRow("operations start wins")
            << R"({"created": "2023-01-01T00:00:00Z", "operations_started_at": "2024-05-06"})"
            << "2024-05-06";
        // Null under the preferred key counts as missing, so the choice moves on to created
        // instead of ending with no date.
        QTest::newRow("null operations start falls to created")
            << R"({"operations_started_at": null, "created": "2023-01-01T00:00:00Z"})"
            << "2023-01-01";
        QTest::newRow("neither") << "{}" << none;
        // The text has 7 characters, fewer than the 10 of a full day, and must come back whole
        // rather than fail or be treated as absent.
        QTest::newRow("short text kept whole") << R"({"created": "2023-01"})"
                                               << "2023-01";
    }
    void openedOn() {
        QFETCH(QString, answer);
        QFETCH(QString, openedOn);
        QCOMPARE(shown(Company::fromJson(parse(answer)).openedOn()), openedOn);
    }

    void companyLooseScalars_data() {
        QTest::addColumn<QString>("answer");
        // A streamed value must have exactly the type of its column, hence qint64(12) in the rows:
        // a bare 12 is an int. Plain literals are accepted for QString columns because Qt Test
        // converts them.
        QTest::addColumn<qint64>("id");
        QTest::addColumn<int>("periodStartDay");
        QTest::addColumn<QString>("name");
        // Spaces around a number in text are ignored, so " 28 " gives 28. In the other direction,
        // the number 7 is accepted as a name and becomes "7".
        QTest::newRow("texts for numbers")
            << R"({"id": "12", "period_start_day": " 28 ", "name": 7})" << qint64(12) << 28 << "7";
        // The fraction is cut, not rounded: 12.9 gives 12, not 13. This answer has no name, hence
        // the dash.
        QTest::newRow("floats cut")
            << R"({"id": 12.9, "period_start_day": 10.5})" << qint64(12) << 10 << "—";
        QTest::newRow("unreadable numbers")
            << R"({"id": "abc", "period_start_day": "1.5", "name": null})" << qint64(0) << 1 << "—";
        // Only a missing or null name gets the dash. An empty text was sent as a value and stays
        // empty.
        QTest::newRow("empty name kept") << R"({"name": ""})" << qint64(0) << 1 << "";
    }
    void companyLooseScalars() {
        QFETCH(QString, answer);
        QFETCH(qint64, id);
        QFETCH(int, periodStartDay);
        QFETCH(QString, name);
        const auto company = Company::fromJson(parse(answer));
        QCOMPARE(company.id(), id);
        QCOMPARE(company.periodStartDay(), periodStartDay);
        QCOMPARE(company.name(), name);
    }

    void companySummary_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        QTest::newRow("own role")
            << R"({"id": 5, "name": "Norte", "role": "ADMIN", "slug": "n", "is_default": true})"
            << qint64(5) << "Norte"
            << "OrgRole.admin";
        QTest::newRow("viewer") << R"({"id": 6, "name": "Sur", "role": "VIEWER"})" << qint64(6)
                                << "Sur"
                                << "OrgRole.viewer";
        // Without a role the summary is taken as the owner's. The rows below expect the same for a
        // role that is unknown, in the wrong case or not a text.
        QTest::newRow("no role") << R"({"id": 7, "name": "Este"})" << qint64(7) << "Este"
                                 << "OrgRole.owner";
        QTest::newRow("unknown role") << R"({"id": 8, "role": "MANAGER"})" << qint64(8) << "—"
                                      << "OrgRole.owner";
        // Role codes are matched with case: "viewer" is not VIEWER and falls back to owner, though
        // the viewer row above shows that the code itself is known.
        QTest::newRow("lower-case role") << R"({"role": "viewer"})" << qint64(0) << "—"
                                         << "OrgRole.owner";
        QTest::newRow("role not a text") << R"({"role": 10})" << qint64(0) << "—"
                                         << "OrgRole.owner";
        QTest::newRow("not an object") << R"([{"id": 5, "role": "ADMIN"}])" << qint64(0) << "—"
                                       << "OrgRole.owner";
    }
    void companySummary() {
        QFETCH(QString, answer);
        QFETCH(qint64, id);
        QFETCH(QString, name);
        QFETCH(QString, role);
        const auto summary = CompanySummary::fromJson(parse(answer));
        QCOMPARE(summary.id(), id);
        QCOMPARE(summary.name(), name);
        QCOMPARE(summary.role().toString(), role);
    }

    void profileReadsEveryField() {
        const auto profile = MyProfile::fromJson(parse(R"({
            "id": 3, "username": "ana", "name": "Ana", "last_name": "Rojas",
            "email": "ana@x.bo", "mobile": "70000000", "avatar_url": "https:\/\/x/a.png"})"));
        // The id and user name are plain values with defaults, while the remaining fields are
        // optionals and need shown to be compared as text.
        QCOMPARE(profile.id(), 3);
        QCOMPARE(profile.username(), QStringLiteral("ana"));
        QCOMPARE(shown(profile.name()), QStringLiteral("Ana"));
        QCOMPARE(shown(profile.lastName()), QStringLiteral("Rojas"));
        QCOMPARE(shown(profile.email()), QStringLiteral("ana@x.bo"));
        QCOMPARE(shown(profile.mobile()), QStringLiteral("70000000"));
        QCOMPARE(shown(profile.avatarUrl()), QStringLiteral("https://x/a.png"));
    }

    void profileDefaults_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("empty object") << "{}";
        QTest::newRow("null") << "null";
        QTest::newRow("list") << R"([{"username": "ana"}])";
        QTest::newRow("every key null")
            << R"({"id": null, "username": null, "name": null, "last_name": null,
                   "email": null, "mobile": null, "avatar_url": null})";
    }
    void profileDefaults() {
        QFETCH(QString, answer);
        const Value value = parse(answer);
        // The profile is declared first because the assignment happens inside the macro's own
        // block, and a variable declared there would be gone before the checks below.
        MyProfile profile;
        QVERIFY_THROWS_NO_EXCEPTION(profile = MyProfile::fromJson(value));
        QCOMPARE(profile.id(), 0);
        QCOMPARE(profile.username(), QString());
        QVERIFY(!profile.name());
        QVERIFY(!profile.lastName());
        QVERIFY(!profile.email());
        QVERIFY(!profile.mobile());
        QVERIFY(!profile.avatarUrl());
        // With no names and no user name there is nothing to display, so the text is empty, while
        // the initials still give "?" as something to draw.
        QCOMPARE(profile.displayName(), QString());
        QCOMPARE(profile.initials(), QStringLiteral("?"));
    }

    // The display name is the first and last name joined by a space, or the user name when both
    // are blank. The initials are then the upper-cased first letters of at most two words of that
    // text, or "?" when it has no words.
    void displayNameAndInitials_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("initials");
        QTest::newRow("first name only") << R"({"username": "ana1", "name": "Ana"})"
                                         << "Ana"
                                         << "A";
        QTest::newRow("first and last")
            << R"({"username": "ana1", "name": "ana", "last_name": "rojas"})"
            << "ana rojas"
            << "AR";
        QTest::newRow("last name only") << R"({"username": "u", "last_name": "Rojas"})"
                                        << "Rojas"
                                        << "R";
        QTest::newRow("neither: user name") << R"({"username": "jperez"})"
                                            << "jperez"
                                            << "J";
        // A name of spaces only counts as missing, just as an empty one does; otherwise the
        // display name would be blank although a user name exists.
        QTest::newRow("blank names: user name")
            << R"({"username": "jperez", "name": "  ", "last_name": ""})"
            << "jperez"
            << "J";
        QTest::newRow("nothing at all") << R"({"username": ""})"
                                        << ""
                                        << "?";
        // The user name is the last resort and is returned untouched, spaces included. It contains
        // no word, so the initials fall to "?".
        QTest::newRow("blank user name") << R"({"username": "   "})"
                                         << "   "
                                         << "?";
        // Spacing is preserved for display, but runs of spaces do not produce empty words, so the
        // initials are M and J.
        QTest::newRow("names kept as they stand") << R"({"name": "  maría   josé  "})"
                                                  << "  maría   josé  "
                                                  << "MJ";
        // The words are counted over the joined text, so the second initial comes from "María" in
        // the first name and the last name adds none.
        QTest::newRow("only the first two words")
            << R"({"name": "Ana María", "last_name": "Rojas Vaca"})"
            << "Ana María Rojas Vaca"
            << "AM";
        QTest::newRow("tabs and no-break spaces") << "{\"name\": \"luz\\t\\u00a0\\nsol\"}"
                                                  << "luz\t\u00a0\nsol"
                                                  << "LS";
        QTest::newRow("accented letter") << R"({"name": "élida", "last_name": "ñuflo"})"
                                         << "élida ñuflo"
                                         << "ÉÑ";
        // A combining accent, and a letter outside the basic plane, stay whole.
        QTest::newRow("combining accent") << "{\"name\": \"e\\u0301va\"}"
                                          << "e\u0301va"
                                          << "E\u0301";
        QTest::newRow("surrogate pair upper-cased")
            << "{\"name\": \"\\ud801\\udc28x \\ud801\\udc29y\"}"
            << QString::fromUtf8("\U00010428x \U00010429y")
            << QString::fromUtf8("\U00010400\U00010401");
        // An emoji has no capital form and is kept as it is. It still counts as the first word, so
        // the S of "sol" comes second.
        QTest::newRow("emoji") << "{\"name\": \"\\ud83d\\ude00 sol\"}"
                               << QString::fromUtf8("\U0001F600 sol")
                               << QString::fromUtf8("\U0001F600S");
    }
    void displayNameAndInitials() {
        QFETCH(QString, answer);
        QFETCH(QString, displayName);
        QFETCH(QString, initials);
        const auto profile = MyProfile::fromJson(parse(answer));
        QCOMPARE(profile.displayName(), displayName);
        QCOMPARE(profile.initials(), initials);
    }
};

TENDAL_TEST_GUILESS_MAIN(TestSessionModels)
#include "tst_session_models.moc"
