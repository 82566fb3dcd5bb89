/*
 * Checks how TenantContext::fromJson reads a user's company role, platform roles, service state,
 * flags and features, and how the access questions reaches, isPlatformStaff and hasFeature follow
 * from them. Malformed answers must neither throw nor grant a role, a feature or staff status. Ids
 * and names are read loosely, while codes and flags must match exactly. The later slots pin the
 * fixed tables of OrgRole, Feature and BusinessVertical, whose order the helper shown and the
 * reachesByLevel table depend on. Table-driven slots get their rows from the slot of the same name
 * ending in _data.
 */
#include "models/business_vertical.h"
#include "models/feature.h"
#include "models/org_role.h"
#include "models/tenant_context.h"
#include "support/test_main.h"

#include <QtTest>

using json::Value;

// Lets QCOMPARE print a role when a comparison fails. QTest::toString returns a new char array
// that Qt Test deletes after use. The overload stays out of the unnamed namespace because lookup
// by argument type would not find it there.
char* toString(const OrgRole& role) {
    return QTest::toString(role.toString());
}

char* toString(const Feature& feature) {
    return QTest::toString(feature.toString());
}

namespace {

Value parse(const char* text) {
    return Value::parse(text);
}

QString shown(const std::optional<OrgRole>& role) {
    return role ? role->toString() : QStringLiteral("<none>");
}

// Walks Feature::values() instead of the set, because a QSet has no dependable order. A set of
// cashRegister and inventory therefore gives inventory first, whichever came first in the answer.
QStringList shown(const QSet<Feature>& features) {
    QStringList texts;
    for (const Feature feature : Feature::values()) {
        if (features.contains(feature))
            texts << feature.toString();
    }
    return texts;
}

} // namespace

class TestTenantContext : public QObject {
    Q_OBJECT

private slots:
    // The branch id arrives as the text "3" and must still read as the number 3, while the role
    // and the features must be exact codes to be recognised.
    void readsEveryField() {
        const auto context = TenantContext::fromJson(parse(R"({
            "userId": 7, "username": "ana", "organizationId": 12, "orgRole": "SUPERVISOR",
            "platformRoles": ["SUPPORT"], "branchId": "3", "serviceStatus": "SUSPENDED",
            "serviceUntil": "2025-06-01", "serviceNote": "Pago pendiente",
            "mustChangePassword": true, "features": ["INVENTORY", "CASH_REGISTER"],
            "vertical": "GASTRONOMY", "qrConfigured": true})"));
        QCOMPARE(context.userId(), 7);
        QCOMPARE(context.username(), QStringLiteral("ana"));
        QCOMPARE(context.organizationId(), 12);
        QCOMPARE(shown(context.orgRole()), QStringLiteral("OrgRole.supervisor"));
        QCOMPARE(context.platformRoles(), QStringList{QStringLiteral("SUPPORT")});
        QCOMPARE(context.branchId(), 3);
        QVERIFY(context.serviceSuspended());
        QCOMPARE(context.serviceNote(), QStringLiteral("Pago pendiente"));
        QVERIFY(context.mustChangePassword());
        // The extra parentheses keep the comma between the two list items from splitting the
        // macro's arguments, since the preprocessor does not treat braces as grouping.
        QCOMPARE(shown(context.features()), (QStringList{QStringLiteral("Feature.inventory"),
                                                         QStringLiteral("Feature.cashRegister")}));
        QVERIFY(context.qrConfigured());
    }

    void emptyObjectGivesDefaults() {
        // An object without keys is the baseline for a user with no rights: no role, no features,
        // no staff status, and no suspension either.
        const auto context = TenantContext::fromJson(Value::object());
        QVERIFY(!context.userId());
        QVERIFY(!context.username());
        QVERIFY(!context.organizationId());
        QVERIFY(!context.orgRole());
        QVERIFY(context.platformRoles().isEmpty());
        QVERIFY(!context.branchId());
        QVERIFY(!context.serviceSuspended());
        QVERIFY(!context.serviceNote());
        QVERIFY(!context.mustChangePassword());
        QVERIFY(context.features().isEmpty());
        QVERIFY(!context.qrConfigured());
        QVERIFY(!context.isPlatformStaff());
    }

    // Every answer shape the server or a broken proxy could send reads as some context.
    void malformedNeverThrows_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("null") << "null";
        QTest::newRow("number") << "42";
        QTest::newRow("text") << R"("OWNER")";
        // A valid object wrapped in a list must not be unwrapped, or this row would produce an
        // owner.
        QTest::newRow("array of the object") << R"([{"orgRole": "OWNER"}])";
        QTest::newRow("every key null") << R"({"userId": null, "username": null,
            "organizationId": null, "orgRole": null, "platformRoles": null, "branchId": null,
            "serviceStatus": null, "serviceNote": null, "mustChangePassword": null,
            "features": null, "qrConfigured": null, "serviceUntil": null, "vertical": null})";
        // Real codes such as OWNER, SUPPORT and INVENTORY sit one level too deep or as keys here,
        // so a reader that searched nested values would wrongly grant something.
        QTest::newRow("every key an object") << R"({"userId": {}, "username": {"a": 1},
            "organizationId": {}, "orgRole": {"api": "OWNER"}, "platformRoles": {"0": "SUPPORT"},
            "branchId": {}, "serviceStatus": {}, "serviceNote": {}, "mustChangePassword": {},
            "features": {"INVENTORY": true}, "qrConfigured": {}, "vertical": {}})";
        QTest::newRow("lists where values belong") << R"({"userId": [7], "orgRole": ["OWNER"],
            "branchId": [], "serviceStatus": ["SUSPENDED"], "mustChangePassword": [true],
            "qrConfigured": [true]})";
        QTest::newRow("nested nulls in lists") << R"({"platformRoles": [null, [null], {}],
            "features": [null, [null], {"x": null}, 3, true]})";
        // Covers numbers that fit no int, such as 1e300, as well as fractions and negatives. The
        // 50 is the owner's level and the 1s look like true, yet neither may count as a role or a
        // flag.
        QTest::newRow("numbers everywhere") << R"({"userId": 1e300, "username": 3.5,
            "organizationId": -1.5, "orgRole": 50, "platformRoles": 1, "branchId": 1e-9,
            "serviceStatus": 0, "features": 14, "mustChangePassword": 1, "qrConfigured": 1})";
    }
    // The checks cover what could grant or restrict access, and leave out ids and the username
    // because loose reading may fill those from some rows, such as the username 3.5. A new row
    // must therefore not hold a valid role, flag or feature in its proper place.
    void malformedNeverThrows() {
        QFETCH(QString, answer);
        const Value value = Value::parse(answer.toStdString());
        // Created before the macro so that the checks after it can use the parsed context, which
        // the macro's own scope would otherwise end.
        TenantContext context;
        QVERIFY_THROWS_NO_EXCEPTION(context = TenantContext::fromJson(value));
        QVERIFY(!context.orgRole());
        QVERIFY(!context.isPlatformStaff());
        QVERIFY(!context.reaches(OrgRole::viewer));
        QVERIFY(!context.serviceSuspended());
        QVERIFY(!context.mustChangePassword());
        QVERIFY(!context.qrConfigured());
        QVERIFY(context.features().isEmpty());
    }

    void mistypedScalarsReadLoosely() {
        // Shows the loose side of the reader: 7.9 is cut to 7, the number 12 becomes the text
        // "12", blanks around " 5 " are ignored, and "x" gives no id instead of 0.
        const auto context = TenantContext::fromJson(
            parse(R"({"userId": 7.9, "username": 12, "organizationId": " 5 ", "branchId": "x"})"));
        QCOMPARE(context.userId(), 7);
        QCOMPARE(context.username(), QStringLiteral("12"));
        QCOMPARE(context.organizationId(), 5);
        QVERIFY(!context.branchId());
    }

    void orgRoleText_data() {
        // Unlike ids, a role is never trimmed, matched regardless of case, or found by its label
        // or level. Anything but the exact code leaves the user without a role.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("role");
        QTest::newRow("OWNER") << R"({"orgRole": "OWNER"})"
                               << "OrgRole.owner";
        QTest::newRow("VIEWER") << R"({"orgRole": "VIEWER"})"
                                << "OrgRole.viewer";
        QTest::newRow("lower case") << R"({"orgRole": "owner"})"
                                    << "<none>";
        QTest::newRow("padded") << R"({"orgRole": " ADMIN"})"
                                << "<none>";
        QTest::newRow("label instead of code") << R"({"orgRole": "Propietario"})"
                                               << "<none>";
        QTest::newRow("level instead of code") << R"({"orgRole": 50})"
                                               << "<none>";
        QTest::newRow("missing") << "{}"
                                 << "<none>";
    }
    void orgRoleText() {
        QFETCH(QString, answer);
        QFETCH(QString, role);
        QCOMPARE(shown(TenantContext::fromJson(Value::parse(answer.toStdString())).orgRole()),
                 role);
    }

    // Rows: the user's role; columns: the role a page asks for, owner to viewer.
    void reachesByLevel_data() {
        QTest::addColumn<QString>("orgRole");
        QTest::addColumn<OrgRole>("required");
        QTest::addColumn<bool>("reaches");
        // Each inner list is indexed by OrgRole::index(), so its columns must follow
        // OrgRole::values(): owner, admin, supervisor, seller, viewer. ADMIN asked for SUPERVISOR
        // takes column 2, which is true because level 40 covers level 30; asked for OWNER it takes
        // column 0, which is false.
        const QList<QPair<QString, QList<bool>>> table{
            {"OWNER", {true, true, true, true, true}},
            {"ADMIN", {false, true, true, true, true}},
            {"SUPERVISOR", {false, false, true, true, true}},
            {"SELLER", {false, false, false, true, true}},
            {"VIEWER", {false, false, false, false, true}},
            {"", {false, false, false, false, false}},
        };
        for (const auto& [orgRole, row] : table) {
            // Six user roles, counting the empty one, times five required roles give 30 rows,
            // named like "ADMIN asks SUPERVISOR" so that a failure shows the pair at once.
            for (const OrgRole required : OrgRole::values()) {
                const QString name = (orgRole.isEmpty() ? QStringLiteral("no role") : orgRole) +
                                     QStringLiteral(" asks ") + required.api();
                QTest::newRow(qPrintable(name)) << orgRole << required << row[required.index()];
            }
        }
    }
    void reachesByLevel() {
        QFETCH(QString, orgRole);
        QFETCH(OrgRole, required);
        QFETCH(bool, reaches);
        // An empty role leaves the key out altogether, so the "no role" rows test a missing
        // orgRole and not an empty text. No answer here has platform roles, which would bypass the
        // levels.
        Value answer = Value::object();
        if (!orgRole.isEmpty())
            answer["orgRole"] = orgRole.toStdString();
        QCOMPARE(TenantContext::fromJson(answer).reaches(required), reaches);
    }

    void platformStaff_data() {
        // Either known platform role makes a user staff, but only SUPER_ADMIN makes a super admin.
        // An unknown role such as AUDITOR does not spoil a known one beside it, and a lone text in
        // place of the list counts for nothing.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("staff");
        QTest::addColumn<bool>("superAdmin");
        QTest::newRow("support") << R"({"platformRoles": ["SUPPORT"]})" << true << false;
        QTest::newRow("super admin") << R"({"platformRoles": ["SUPER_ADMIN"]})" << true << true;
        QTest::newRow("both, with a role")
            << R"({"orgRole": "VIEWER", "platformRoles": ["SUPPORT", "SUPER_ADMIN"]})" << true
            << true;
        QTest::newRow("unknown role next to support")
            << R"({"platformRoles": ["AUDITOR", "SUPPORT"]})" << true << false;
        QTest::newRow("lower case")
            << R"({"platformRoles": ["support", "super_admin"]})" << false << false;
        QTest::newRow("text instead of list")
            << R"({"platformRoles": "SUPER_ADMIN"})" << false << false;
        QTest::newRow("empty list") << R"({"platformRoles": []})" << false << false;
    }
    // The last check can compare reaches(owner) with the staff flag only because no row gives a
    // non-staff user the OWNER role. Such a row would need an expected value of its own. The
    // VIEWER row shows staff status outweighing a low company role.
    void platformStaff() {
        QFETCH(QString, answer);
        QFETCH(bool, staff);
        QFETCH(bool, superAdmin);
        const auto context = TenantContext::fromJson(Value::parse(answer.toStdString()));
        QCOMPARE(context.isPlatformStaff(), staff);
        QCOMPARE(context.isSuperAdmin(), superAdmin);
        // Staff reach every role whatever their company role; others only through theirs.
        QCOMPARE(context.reaches(OrgRole::owner), staff);
    }

    void serviceStatus_data() {
        // Only the exact text SUSPENDED suspends the service. A missing, unknown or differently
        // written status leaves it running, so a new status on the server does not lock users out.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("suspended");
        QTest::newRow("suspended") << R"({"serviceStatus": "SUSPENDED"})" << true;
        QTest::newRow("active") << R"({"serviceStatus": "ACTIVE"})" << false;
        QTest::newRow("missing") << "{}" << false;
        QTest::newRow("other text") << R"({"serviceStatus": "PAUSED"})" << false;
        QTest::newRow("lower case") << R"({"serviceStatus": "suspended"})" << false;
        QTest::newRow("true") << R"({"serviceStatus": true})" << false;
    }
    void serviceStatus() {
        QFETCH(QString, answer);
        QFETCH(bool, suspended);
        QCOMPARE(TenantContext::fromJson(Value::parse(answer.toStdString())).serviceSuspended(),
                 suspended);
    }

    // Both flags take only a real JSON true.
    void truthFlags_data() {
        // The column holds JSON source, so the row R"("true")" is a text with quotes while "true"
        // is the boolean. Only the latter may switch a flag on.
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << "true" << true;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("text true") << R"("true")" << false;
        QTest::newRow("one") << "1" << false;
        QTest::newRow("null") << "null" << false;
    }
    void truthFlags() {
        QFETCH(QString, value);
        QFETCH(bool, expected);
        const Value flag = Value::parse(value.toStdString());
        // Puts the same parsed value under both keys, so one row tests both getters.
        const auto context =
            TenantContext::fromJson(Value{{"mustChangePassword", flag}, {"qrConfigured", flag}});
        QCOMPARE(context.mustChangePassword(), expected);
        QCOMPARE(context.qrConfigured(), expected);
    }

    void features_data() {
        // Codes that match no feature are skipped one by one without losing the rest: NEW_MODULE
        // goes, INVENTORY stays. Repeats collapse because the features form a set.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("features");
        QTest::newRow("unknown text dropped") << R"({"features": ["NEW_MODULE", "INVENTORY"]})"
                                              << QStringList{QStringLiteral("Feature.inventory")};
        QTest::newRow("lower case dropped") << R"({"features": ["inventory", "ONLINE_STORE"]})"
                                            << QStringList{QStringLiteral("Feature.onlineStore")};
        QTest::newRow("repeated once") << R"({"features": ["STAFF", "STAFF"]})"
                                       << QStringList{QStringLiteral("Feature.staff")};
        QTest::newRow("not a list") << R"({"features": "INVENTORY"})" << QStringList{};
        QTest::newRow("missing") << "{}" << QStringList{};
    }
    void features() {
        QFETCH(QString, answer);
        QFETCH(QStringList, features);
        QCOMPARE(shown(TenantContext::fromJson(Value::parse(answer.toStdString())).features()),
                 features);
    }

    // Sends each feature's own code through the reader and asks for it again, so a feature whose
    // code fromApi cannot read back is caught here. The message names the feature, which a bare
    // failure inside the loop would not show.
    void everyFeatureRoundTrips() {
        Value answer = Value::object();
        answer["features"] = Value::array();
        for (const Feature feature : Feature::values())
            answer["features"].push_back(feature.api().toStdString());
        const auto context = TenantContext::fromJson(answer);
        for (const Feature feature : Feature::values())
            QVERIFY2(context.hasFeature(feature), qPrintable(feature.toString()));
    }

    // Platform staff pass every reaches check, but hasFeature still goes by the company's list
    // alone: a super admin gets inventory because it is listed and is refused billing because it
    // is not.
    void staffGetNoFeatureException() {
        const auto context = TenantContext::fromJson(
            parse(R"({"platformRoles": ["SUPER_ADMIN"], "features": ["INVENTORY"]})"));
        QVERIFY(context.hasFeature(Feature::inventory));
        QVERIFY(!context.hasFeature(Feature::billing));
    }

    void orgRoleTable() {
        struct Row {
            OrgRole role;
            const char* api;
            const char* label;
            int level;
            const char* description;
            const char* text;
        };
        // The outer braces belong to std::array and the inner ones to the plain array inside it.
        // The rows must stand in the order of OrgRole::values(), because the loop compares them by
        // position.
        const std::array<Row, 5> expected{{
            {OrgRole::owner, "OWNER", "Propietario", 50,
             "Control total. Único que puede ceder la propiedad.", "OrgRole.owner"},
            {OrgRole::admin, "ADMIN", "Administrador", 40,
             "Catálogo, precios, sucursales y usuarios.", "OrgRole.admin"},
            {OrgRole::supervisor, "SUPERVISOR", "Supervisor", 30,
             "Opera, mueve inventario y ve reportes. No toca precios.", "OrgRole.supervisor"},
            {OrgRole::seller, "SELLER", "Vendedor", 20,
             "Registra ventas y clientes en su sucursal.", "OrgRole.seller"},
            {OrgRole::viewer, "VIEWER", "Consulta", 10, "Solo lectura.", "OrgRole.viewer"},
        }};
        // Index and level run in opposite directions: owner has index 0 and level 50, viewer index
        // 4 and level 10. Swapping two roles would fail here and would also shift the columns of
        // the reachesByLevel table.
        for (int i = 0; i < 5; ++i) {
            const Row& row = expected[i];
            QCOMPARE(OrgRole::values()[i], row.role);
            QCOMPARE(row.role.index(), i);
            QCOMPARE(row.role.api(), QString::fromUtf8(row.api));
            QCOMPARE(row.role.label(), QString::fromUtf8(row.label));
            QCOMPARE(row.role.level(), row.level);
            QCOMPARE(row.role.description(), QString::fromUtf8(row.description));
            QCOMPARE(row.role.toString(), QString::fromUtf8(row.text));
            QCOMPARE(OrgRole::fromApi(Value(row.api)), row.role);
        }
        // The loop only asks whether equal roles compare equal, which a comparison that is true
        // for any pair would also pass. This line rules that out.
        QVERIFY(OrgRole::owner != OrgRole::admin);
    }

    void featureTable() {
        // The loop runs to Feature::count and indexes this array, so a new feature needs its own
        // row at the same position and a larger array size. The last column is the member name
        // that toString() puts after "Feature.".
        const std::array<std::tuple<Feature, const char*, const char*, const char*>, 14> expected{{
            {Feature::billing, "BILLING", "Facturación", "billing"},
            {Feature::inventory, "INVENTORY", "Inventario", "inventory"},
            {Feature::branches, "BRANCHES", "Sucursales", "branches"},
            {Feature::cashRegister, "CASH_REGISTER", "Caja", "cashRegister"},
            {Feature::qrPayments, "QR_PAYMENTS", "Cobro QR", "qrPayments"},
            {Feature::staff, "STAFF", "Personal", "staff"},
            {Feature::offlineQr, "OFFLINE_QR", "QR sin conexión", "offlineQr"},
            {Feature::expenses, "EXPENSES", "Gastos", "expenses"},
            {Feature::discountCodes, "DISCOUNT_CODES", "Códigos de descuento", "discountCodes"},
            {Feature::mixedPayments, "MIXED_PAYMENTS", "Pago mixto", "mixedPayments"},
            {Feature::combos, "COMBOS", "Combos", "combos"},
            {Feature::cashCarryover, "CASH_CARRYOVER", "Saldo anterior de caja", "cashCarryover"},
            {Feature::digitalMenu, "DIGITAL_MENU", "Menú digital", "digitalMenu"},
            {Feature::onlineStore, "ONLINE_STORE", "Tienda en línea", "onlineStore"},
        }};
        for (int i = 0; i < Feature::count; ++i) {
            // For row 3 this gives the code CASH_REGISTER, the label Caja and the member
            // cashRegister, so toString() must return "Feature.cashRegister".
            const auto& [feature, api, label, member] = expected[i];
            QCOMPARE(Feature::values()[i], feature);
            QCOMPARE(feature.index(), i);
            QCOMPARE(feature.api(), QString::fromUtf8(api));
            QCOMPARE(feature.label(), QString::fromUtf8(label));
            QCOMPARE(feature.toString(), QStringLiteral("Feature.") + QString::fromUtf8(member));
            QCOMPARE(Feature::fromApi(QString::fromUtf8(api)), feature);
        }
    }

    // The size check makes a new vertical fail here until its code, label and text are added.
    // Comparing the result of fromApi directly with a member also proves that something was found,
    // since an empty optional never equals a value.
    void businessVertical() {
        QCOMPARE(BusinessVertical::values().size(), size_t(2));
        QCOMPARE(BusinessVertical::retail.api(), QStringLiteral("RETAIL"));
        QCOMPARE(BusinessVertical::retail.label(), QStringLiteral("Retail"));
        QCOMPARE(BusinessVertical::retail.toString(), QStringLiteral("BusinessVertical.retail"));
        QCOMPARE(BusinessVertical::gastronomy.api(), QStringLiteral("GASTRONOMY"));
        QCOMPARE(BusinessVertical::gastronomy.label(), QStringLiteral("Gastronomía"));
        QCOMPARE(BusinessVertical::gastronomy.toString(),
                 QStringLiteral("BusinessVertical.gastronomy"));
        QVERIFY(BusinessVertical::fromApi(Value("GASTRONOMY")) == BusinessVertical::gastronomy);
        QVERIFY(!BusinessVertical::fromApi(Value("gastronomy")));
    }

    // Only a text that equals a code exactly names a member.
    void fromApiNamesNoMember_data() {
        // Each value goes through all three fromApi functions, so a row must not be a valid code
        // for any of them.
        QTest::addColumn<QString>("value");
        QTest::newRow("null") << "null";
        QTest::newRow("number") << "50";
        QTest::newRow("true") << "true";
        // Holds one valid code for each of the three types, so a reader that looked inside the
        // list would find a member and fail.
        QTest::newRow("list holding the code") << R"(["OWNER", "BILLING", "RETAIL"])";
        QTest::newRow("object") << R"({"OWNER": "BILLING"})";
        QTest::newRow("empty text") << R"("")";
        // Blanks are not trimmed from codes, although the loose id reader accepts them, as with "
        // 5 " in mistypedScalarsReadLoosely.
        QTest::newRow("trailing blank") << R"("OWNER ")";
    }
    void fromApiNamesNoMember() {
        QFETCH(QString, value);
        const Value parsed = Value::parse(value.toStdString());
        QVERIFY(!OrgRole::fromApi(parsed));
        QVERIFY(!Feature::fromApi(parsed));
        QVERIFY(!BusinessVertical::fromApi(parsed));
    }
};

// The slots are found by name through the meta-object that moc generates, so renaming a slot
// without its _data partner separates it from its rows.
TENDAL_TEST_GUILESS_MAIN(TestTenantContext)
#include "tst_tenant_context.moc"
