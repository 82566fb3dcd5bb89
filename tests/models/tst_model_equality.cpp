/*
 * Tests operator== of the models by reading JSON answers and comparing the results. Two tables
 * share the model's name as key: one gives a function that reads two answers into that model and
 * compares them, the other gives a sample answer. The first test alters one place in the sample
 * through a JSON pointer and expects the models to differ; the second takes two answers that
 * differ as text and expects equal models. A new model needs an entry in both tables before the
 * first test can have rows for it.
 */
#include "models/cash.h"
#include "models/catalog_options.h"
#include "models/company.h"
#include "models/company_summary.h"
#include "models/customers.h"
#include "models/dashboard_report.h"
#include "models/my_profile.h"
#include "models/paginated.h"
#include "models/product.h"
#include "models/product_option.h"
#include "models/qr_charge.h"
#include "models/reports.h"
#include "models/sale.h"
#include "models/staff.h"
#include "models/stock_movement.h"
#include "models/stock_row.h"
#include "models/store_settings.h"
#include "models/tenant_context.h"

#include "support/json_text.h"
#include "support/test_main.h"

#include <QHash>
#include <QtTest>

namespace {

using support::parse;

// Whether two answers read into equal models.
using Equal = bool (*)(const json::Value&, const json::Value&);

// Reads both answers through the model's own fromJson and leaves the verdict to its operator==.
// Every instance has the signature of Equal, so models of unrelated types fit into one table.
template <class M> bool equalReads(const json::Value& a, const json::Value& b) {
    return M::fromJson(a) == M::fromJson(b);
}

// Paginated takes the reader for its items as an argument, so a page needs a function of its own
// here; the comparison covers the items along with the page's own numbers.
template <class M> bool equalPages(const json::Value& a, const json::Value& b) {
    return Paginated<M>::fromJson(a, M::fromJson) == Paginated<M>::fromJson(b, M::fromJson);
}

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// keys are the names used in the model column of the tests and in answers(); for a name without an
// entry here, value() gives a null function pointer.
const QHash<QString, Equal>& readers() {
    static const QHash<QString, Equal> table{
        {"CashMovement", equalReads<CashMovement>},
        {"CashSession", equalReads<CashSession>},
        {"CashRegisterState", equalReads<CashRegisterState>},
        {"Category", equalReads<Category>},
        {"Unit", equalReads<Unit>},
        {"BranchOption", equalReads<BranchOption>},
        {"WarehouseOption", equalReads<WarehouseOption>},
        {"CustomerOption", equalReads<CustomerOption>},
        {"Company", equalReads<Company>},
        {"CompanySummary", equalReads<CompanySummary>},
        {"Customer", equalReads<Customer>},
        {"Debtor", equalReads<Debtor>},
        {"Debtors", equalReads<Debtors>},
        {"DebtPayment", equalReads<DebtPayment>},
        {"DebtSale", equalReads<DebtSale>},
        {"CustomerAccount", equalReads<CustomerAccount>},
        {"DashboardReport", equalReads<DashboardReport>},
        {"MyProfile", equalReads<MyProfile>},
        {"ProductVariant", equalReads<ProductVariant>},
        {"ModifierOption", equalReads<ModifierOption>},
        {"ProductModifierGroup", equalReads<ProductModifierGroup>},
        {"ComboComponent", equalReads<ComboComponent>},
        {"Product", equalReads<Product>},
        {"ProductOption", equalReads<ProductOption>},
        {"QrCharge", equalReads<QrCharge>},
        {"MonthsReport", equalReads<MonthsReport>},
        {"HoursReport", equalReads<HoursReport>},
        {"CategoriesReport", equalReads<CategoriesReport>},
        {"SellersReport", equalReads<SellersReport>},
        {"Sale", equalReads<Sale>},
        {"SaleItem", equalReads<SaleItem>},
        {"SaleQrPayment", equalReads<SaleQrPayment>},
        {"SaleDetail", equalReads<SaleDetail>},
        {"Worker", equalReads<Worker>},
        {"WorkerEntry", equalReads<WorkerEntry>},
        {"WorkerSettlement", equalReads<WorkerSettlement>},
        {"WorkerDetail", equalReads<WorkerDetail>},
        {"WorkerOption", equalReads<WorkerOption>},
        {"StockMovement", equalReads<StockMovement>},
        {"StockRow", equalReads<StockRow>},
        {"StoreSettings", equalReads<StoreSettings>},
        {"TenantContext", equalReads<TenantContext>},
        {"Paginated<Sale>", equalPages<Sale>},
    };
    return table;
}

// An object answer with more keys at its end.
QString with(const QString& object, const QString& moreKeys) {
    // Drops the closing brace, then appends the keys and a new brace: {'id': 4} with 'paid': '1'
    // becomes {'id': 4, 'paid': '1'}. The object must end in its brace, with no space after it,
    // and hold at least one key, or the comma would follow the opening brace directly.
    return object.chopped(1) + QStringLiteral(", ") + moreKeys + QStringLiteral("}");
}

// The texts from here to tenant are built in the order they are written, and later ones insert
// earlier ones: session takes movement, and registerState takes session. Moving one above a text
// it depends on would insert a string that is not built yet.
const QString movement =
    QStringLiteral("{'id': 5, 'type': 'OUT', 'amount': '20.00', 'reason': 'Cambio',"
                   " 'created': '2025-01-15T10:00:00Z', 'created_by': 'ana'}");
// Holds the movement at %1 inside a list, so a row can change /movements/0/amount and check that
// the session compares its movements too.
const QString session =
    QStringLiteral(
        "{'id': 9, 'status': 'OPEN', 'branch': {'name': 'Centro'}, 'opening_amount': '100.00',"
        " 'opened_at': '2025-01-15T08:00:00Z', 'opened_by': 'ana', 'counted_amount': '350.00',"
        " 'sales_by_method': [{'count': 3, 'payment_method': 'CASH', 'total': '250.00'}],"
        " 'sales_total': '250.00', 'sales_count': 3, 'movements': [%1],"
        " 'register': {'name': 'Caja 1'}, 'sales_credit': {'count': 1, 'total': '40.00'},"
        " 'sales_payroll': {'count': 0, 'total': '0'}}")
        .arg(movement);
const QString registerState =
    QStringLiteral(
        "{'id': 2, 'name': 'Caja 1', 'branch': {'id': 1, 'name': 'Centro'}, 'session': %1,"
        " 'last_close': {'amount': '300.00', 'closed_by': 'ana'}}")
        .arg(session);
const QString debtor = QStringLiteral(
    "{'customer': {'id': 8, 'name': 'Ana', 'document': '123', 'phone': '777'}, 'debt': '50.00'}");
const QString debtPayment =
    QStringLiteral("{'id': 3, 'amount': '20.00', 'method': 'QR', 'paid_at': '2025-01-16T10:00:00Z',"
                   " 'notes': 'parcial', 'created_by': 'ana'}");
// The amounts agree with each other: a total of 100.00 less the 20.00 of the one payment leaves
// the balance of 80.00. The rows change single values without keeping this sum, as the comparison
// concerns fields and not arithmetic.
const QString debtSale =
    QStringLiteral(
        "{'id': 31, 'code': 'V-0031', 'issued_at': '2025-01-15T18:05:00Z', 'due_date': "
        "'2025-02-15',"
        " 'total': '100.00', 'paid': '20.00', 'balance': '80.00', 'branch': {'name': 'Centro'},"
        " 'payments': [%1]}")
        .arg(debtPayment);
const QString variant = QStringLiteral(
    "{'id': 2, 'name': 'Grande', 'price_delta': '5.00', 'is_default': true, 'enabled': true}");
const QString modifierOption =
    QStringLiteral("{'id': 7, 'name': 'Queso', 'price_delta': '3.00', 'position': 1}");
// The group has two options, so a row can switch off the one at index 1 and still leave the other.
// The limits min_select, max_select and included_count stand beside group, not inside it, and the
// pointers follow that layout.
const QString modifierGroup =
    QStringLiteral(
        "{'group': {'id': 5, 'name': 'Extras', 'extra_price': '2.00', 'enabled': true,"
        " 'options': [%1, {'id': 8, 'name': 'Tocino', 'price_delta': '4.00', 'position': 2}]},"
        " 'min_select': 0, 'max_select': 3, 'included_count': 1}")
        .arg(modifierOption);
const QString combo = QStringLiteral("{'product': {'id': 3, 'name': 'Papas'}, 'quantity': '2'}");
// The call with three arguments fills %1, %2 and %3 in one pass, so the inserted texts are not
// searched for markers again, as they would be in a chain of single calls.
const QString product =
    QStringLiteral(
        "{'id': 12, 'code': 'P12', 'name': 'Hamburguesa', 'kind': 'PRODUCT', 'price': '30.00',"
        " 'price_bulk': '28.00', 'tracks_stock': true, 'min_stock': '5',"
        " 'category': {'id': 3, 'name': 'Comidas', 'color': '#ff0000'},"
        " 'unit': {'id': 1, 'symbol': 'u', 'allows_decimals': false}, 'stock': '14',"
        " 'option_name': 'Tamaño', 'variants': [%1], 'modifier_groups': [%2],"
        " 'combo_components': [%3]}")
        .arg(variant, modifierGroup, combo);
// A subtotal of 110.00 less a discount of 10.00 gives the total of 100.00. The text is also the
// base of saleDetail and the one item on the sample page, so a change here reaches the samples of
// three models.
const QString sale = QStringLiteral(
    "{'id': 31, 'code': 'V-0031', 'issued_at': '2025-01-15T18:05:00Z', 'subtotal': '110.00',"
    " 'discount': '10.00', 'total': '100.00', 'payment_term': 'CREDIT', 'payment_method': 'CARD',"
    " 'due_date': '2025-02-15', 'status': 'CANCELLED', 'branch': {'name': 'Centro'},"
    " 'customer': {'name': 'Ana', 'document': '123'}}");
// Two units at 35.00 without discount give the total of 70.00. Modifiers and components are lists
// with one entry each, addressed by index 0 in the rows.
const QString saleItem = QStringLiteral(
    "{'id': 1, 'product_name': 'Hamburguesa', 'variant_name': 'Grande', 'unit_symbol': 'u',"
    " 'quantity': '2', 'unit_price': '35.00', 'discount': '0', 'total': '70.00',"
    " 'modifiers': [{'option_name': 'Queso', 'quantity': 2}],"
    " 'components': [{'quantity': '1', 'product_name': 'Papas'}]}");
const QString saleQrPayment = QStringLiteral(
    "{'transaction_id': 'T-6', 'environment': 'PRODUCTION', 'paid_at': '2025-01-15T18:06:00Z',"
    " 'payer_name': 'Ana', 'payer_bank_code': '1001', 'payer_account': '123',"
    " 'bank_transaction_id': 'B-1'}");
// Extends the sale text, so a detail answer carries every key of a sale plus its own. The two
// payment parts of 50.00 add up to the paid 100.00, and a row changes the method of the second
// one, at index 1.
const QString saleDetail = with(
    sale, QStringLiteral(
              "'paid_amount': '100.00', 'notes': 'sin cebolla', 'created_by': 'ana',"
              " 'warehouse': {'name': 'Depósito'}, 'items': [%1], 'qr_charge': %2,"
              " 'payment_parts': [{'amount': '50.00', 'method': 'CASH'},"
              " {'amount': '50.00', 'method': 'QR'}], 'cash_session': {'status': 'OPEN'},"
              " 'payment_corrections': [{'created': '2025-01-15T19:00:00Z', 'created_by': 'ana',"
              " 'from_method': 'CASH', 'to_method': 'QR'}]")
              .arg(saleItem, saleQrPayment));
// The available 380.00 is the charge limit of 500.00 less the balance of 120.00. There is no
// deleted_at key, which one row relies on by adding it.
const QString worker = QStringLiteral(
    "{'id': 4, 'name': 'Luis', 'document': '456', 'phone': '777', 'position': 'Cocinero',"
    " 'branch_id': 1, 'branch': {'name': 'Centro'}, 'salary': '3000.00',"
    " 'pay_frequency': 'MONTHLY', 'charge_limit': '500.00', 'hired_at': '2024-01-01',"
    " 'enabled': true, 'balance': '120.00', 'available': '380.00',"
    " 'last_paid_at': '2025-01-01', 'membership_id': 9, 'user': {'username': 'luis'}}");
const QString workerEntry = QStringLiteral(
    "{'id': 1, 'type': 'SALE', 'amount': '35.00', 'description': 'Almuerzo',"
    " 'created': '2025-01-15T13:00:00Z', 'created_by': 'ana',"
    " 'sale': {'id': 31, 'code': 'V-0031'}, 'balance_after': '120.00', 'self_recorded': true}");
// The salary of 3000.00 less the deducted 120.00 gives the paid 2880.00.
const QString workerSettlement =
    QStringLiteral("{'id': 2, 'period': '2025-01', 'salary': '3000.00', 'deducted': '120.00',"
                   " 'paid': '2880.00', 'paid_at': '2025-02-01', 'created_by': 'ana'}");
// Built on the worker text in the way saleDetail is built on sale; the entry and the settlement
// are inserted before the keys are joined to the worker.
const QString workerDetail =
    with(worker, QStringLiteral("'suggested': {'period': '2025-02', 'deducted': '120.00'},"
                                " 'entries': [%1], 'settlements': [%2],"
                                " 'customer_debt': {'count': 1, 'total': '40.00'}")
                     .arg(workerEntry, workerSettlement));
const QString tenant = QStringLiteral(
    "{'userId': 4, 'username': 'ana', 'organizationId': 1, 'orgRole': 'ADMIN',"
    " 'platformRoles': [], 'branchId': 1, 'serviceStatus': 'ACTIVE',"
    " 'mustChangePassword': false, 'features': ['INVENTORY', 'STAFF'], 'qrConfigured': true}");

// The samples, under the same names as in readers(). The table is built anew at each call and
// returned by value, so a test row cannot alter the sample another row starts from. Fields that
// rows set to null have a value here, since null against an already missing value would make no
// difference.
QHash<QString, QString> answers() {
    return {
        {"CashMovement", movement},
        {"CashSession", session},
        {"CashRegisterState", registerState},
        {"Category", "{'id': 3, 'name': 'Bebidas'}"},
        {"Unit", "{'id': 1, 'name': 'Kilogramo', 'symbol': 'kg'}"},
        {"BranchOption", "{'id': 1, 'name': 'Centro', 'is_default': true}"},
        {"WarehouseOption",
         "{'id': 4, 'name': 'Depósito', 'is_default': false, 'allows_sales': true,"
         " 'branch': {'id': 1, 'name': 'Centro'}, 'shares': [{'branch': {'id': 2}}]}"},
        {"CustomerOption", "{'id': 8, 'name': 'Ana', 'document_type': 'CI', 'document': '123',"
                           " 'phone': '777', 'is_walk_in': false}"},
        {"Company", "{'id': 1, 'slug': 'tienda', 'name': 'Tienda', 'currency': 'BOB',"
                    " 'operations_started_at': '2024-03-01T00:00:00Z',"
                    " 'logo_url': 'https://x.bo/logo.png', 'uses_brands': true,"
                    " 'payment_methods': ['CASH', 'QR'], 'period_start_day': 1,"
                    " 'offline_qr_url': 'https://x.bo/qr.png'}"},
        {"CompanySummary", "{'id': 1, 'name': 'Tienda', 'role': 'ADMIN'}"},
        {"Customer", "{'id': 8, 'name': 'Ana', 'document_type': 'CI', 'document': '123',"
                     " 'complement': '1B', 'email': 'ana@x.bo', 'phone': '777',"
                     " 'city': 'La Paz', 'is_walk_in': false}"},
        {"Debtor", debtor},
        {"Debtors", QStringLiteral("{'data': [%1], 'totalDebt': '50.00'}").arg(debtor)},
        {"DebtPayment", debtPayment},
        {"DebtSale", debtSale},
        {"CustomerAccount",
         QStringLiteral("{'customer': {'name': 'Ana'}, 'debt': '80.00', 'sales': [%1]}")
             .arg(debtSale)},
        {"DashboardReport",
         "{'range': {'from': '2025-01-01', 'to': '2025-01-31'}, 'revenue': '1000.00',"
         " 'sales_count': 10, 'cost': '600.00', 'tracked_margin': {'margin': '400.00',"
         " 'revenue': '1000.00', 'untracked_revenue': '0'},"
         " 'by_day': [{'count': 2, 'day': '2025-01-02', 'total': '200.00'}],"
         " 'by_payment_method': [{'count': 10, 'payment_method': 'CASH', 'total': '1000.00'}],"
         " 'top_products': [{'code': 'P1', 'name': 'Café', 'quantity': '5', 'total': '50.00'}],"
         " 'pending_credit': {'total': '80.00', 'count': 1},"
         " 'by_collection': [{'count': 1, 'key': 'CREDIT', 'total': '80.00'}],"
         " 'by_branch': [{'sales_count': 10, 'name': 'Centro', 'revenue': '1000.00'}],"
         " 'top_modifiers': [{'group_name': 'Extras',"
         " 'options': [{'option_name': 'Queso', 'quantity': '3'}]}],"
         " 'expenses': {'total': '100.00', 'payroll': {'total': '50.00'}}, 'net': '250.00',"
         " 'branch_id': 1, 'branch_locked': true}"},
        {"MyProfile", "{'id': 4, 'username': 'ana', 'name': 'Ana', 'last_name': 'Pérez',"
                      " 'email': 'ana@x.bo', 'mobile': '777', 'avatar_url': 'https://x.bo/a.png'}"},
        {"ProductVariant", variant},
        {"ModifierOption", modifierOption},
        {"ProductModifierGroup", modifierGroup},
        {"ComboComponent", combo},
        {"Product", product},
        {"ProductOption", "{'id': 12, 'code': 'P12', 'name': 'Hamburguesa',"
                          " 'unit': {'symbol': 'kg', 'allows_decimals': true}}"},
        {"QrCharge", "{'id': 6, 'transaction_id': 'T-6', 'environment': 'PRODUCTION',"
                     " 'amount': '30.00', 'status': 'PENDING',"
                     " 'expires_at': '2025-01-15T18:10:00Z', 'branch': {'name': 'Centro'},"
                     " 'sale': {'id': 31, 'code': 'V-0031'}, 'needs_review': false,"
                     " 'qr_image': 'iVBORw0KGgo='}"},
        {"MonthsReport",
         "{'revenue': '1000.00', 'sales_count': 10, 'months': [{'average_ticket': '100.00',"
         " 'month': '2025-01', 'revenue': '1000.00', 'sales_count': 10,"
         " 'tracked_margin': {'cost': '600.00', 'margin': '400.00', 'revenue': '1000.00',"
         " 'untracked_revenue': '0'}}], 'branch_id': 1}"},
        {"HoursReport", "{'by_weekday': [{'average_revenue': '50.00', 'days': 4,"
                        " 'revenue': '200.00', 'sales_count': 4, 'weekday': 1}],"
                        " 'by_hour': [{'hour': 9, 'revenue': '80.00', 'sales_count': 2}],"
                        " 'branch_locked': true}"},
        {"CategoriesReport",
         "{'revenue': '500.00', 'categories': [{'category_id': 3, 'name': 'Bebidas',"
         " 'products_count': 4, 'quantity': '20', 'revenue': '500.00', 'sales_count': 9,"
         " 'tracked_margin': '120.00', 'tracked_revenue': '400.00'}]}"},
        {"SellersReport",
         "{'revenue': '500.00', 'sellers': [{'average_ticket': '50.00', 'name': 'Ana',"
         " 'revenue': '500.00', 'sales_count': 10, 'user_id': 4, 'username': 'ana'}]}"},
        {"Sale", sale},
        {"SaleItem", saleItem},
        {"SaleQrPayment", saleQrPayment},
        {"SaleDetail", saleDetail},
        {"Worker", worker},
        {"WorkerEntry", workerEntry},
        {"WorkerSettlement", workerSettlement},
        {"WorkerDetail", workerDetail},
        {"WorkerOption",
         "{'id': 4, 'name': 'Luis', 'position': 'Cocinero', 'available': '380.00', 'is_me': true}"},
        {"StockMovement",
         "{'id': 1, 'type': 'SALE', 'quantity': '-2', 'balance_after': '12',"
         " 'reference': 'V-0031', 'notes': 'ok', 'created': '2025-01-15T18:05:00Z',"
         " 'sale': {'id': 31}, 'warehouse': {'name': 'Depósito'},"
         " 'product': {'name': 'Hamburguesa', 'unit': {'symbol': 'u'}}}"},
        {"StockRow",
         "{'loaded': true, 'id': 3, 'quantity': '14', 'warehouse': {'name': 'Depósito'},"
         " 'product': {'code': 'P12', 'name': 'Hamburguesa', 'min_stock': '5',"
         " 'unit': {'symbol': 'u'}, 'category': {'name': 'Comidas'}}}"},
        {"StoreSettings", "{'accepts_orders': true, 'brand_color': '#112233', 'hero_title': 'Hola',"
                          " 'warehouse_id': 4, 'delivery_enabled': true, 'delivery_fee': '10.00',"
                          " 'pickup_enabled': false, 'warehouse': {'id': 4, 'name': 'Depósito'},"
                          " 'can_take_payments': false, 'payments_unavailable_reason': 'Sin QR'}"},
        {"TenantContext", tenant},
        {"Paginated<Sale>",
         QStringLiteral("{'data': [%1], 'total': 1, 'page': 1, 'pageCount': 1}").arg(sale)},
    };
}

} // namespace

class TestModelEquality : public QObject {
    Q_OBJECT

private slots:
    // Each row changes one field of a model's answer; the same answer read twice compares equal.
    void oneChangedFieldMakesTheModelsDiffer_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("replacement");
        // Names each row after the model and the pointer, so a failure report shows which field
        // was ignored. The replacement is JSON text too: '25.00' in single quotes is a string,
        // while 4, false and null are bare values.
        const auto row = [](const char* model, const char* pointer, const char* replacement) {
            QTest::addRow("%s %s", model, pointer) << model << pointer << replacement;
        };
        row("CashMovement", "/amount", "'25.00'");
        row("CashMovement", "/type", "'IN'");
        // Null leaves the movement without a date, which must differ from one that has it.
        row("CashMovement", "/created", "null");
        row("CashSession", "/status", "'CLOSED'");
        row("CashSession", "/branch/name", "'Norte'");
        // A number in a pointer is a list index, so this reaches the total of the first payment
        // method. The session's own sales_total stays at 250.00, so the nested entry alone has to
        // make the difference.
        row("CashSession", "/sales_by_method/0/total", "'260.00'");
        row("CashSession", "/movements/0/amount", "'21.00'");
        row("CashSession", "/register/name", "'Caja 2'");
        row("CashSession", "/sales_credit/count", "2");
        row("CashRegisterState", "/name", "'Caja 2'");
        row("CashRegisterState", "/session/sales_count", "4");
        // Compares a register that has a session with one that has none, not two sessions that
        // differ in a field.
        row("CashRegisterState", "/session", "null");
        row("CashRegisterState", "/last_close/amount", "'310.00'");
        row("Category", "/name", "'Comidas'");
        row("Category", "/id", "4");
        row("Unit", "/symbol", "'g'");
        row("BranchOption", "/is_default", "false");
        // The id lies in a branch inside a list entry; the warehouse's own branch keeps its id and
        // is covered by a row of its own.
        row("WarehouseOption", "/shares/0/branch/id", "3");
        row("WarehouseOption", "/allows_sales", "false");
        row("WarehouseOption", "/branch/id", "5");
        row("CustomerOption", "/phone", "'778'");
        row("CustomerOption", "/is_walk_in", "true");
        row("Company", "/payment_methods/1", "'CARD'");
        row("Company", "/operations_started_at", "'2024-03-02T00:00:00Z'");
        row("Company", "/uses_brands", "false");
        row("Company", "/period_start_day", "5");
        row("CompanySummary", "/role", "'SELLER'");
        row("CompanySummary", "/name", "'Otra'");
        row("Customer", "/complement", "null");
        row("Customer", "/city", "'El Alto'");
        row("Customer", "/name", "'Ana María'");
        row("Debtor", "/debt", "'55.00'");
        row("Debtor", "/customer/phone", "'778'");
        // Changes one debtor and leaves totalDebt alone; the next row does the opposite, so list
        // and sum are each shown to count.
        row("Debtors", "/data/0/debt", "'55.00'");
        row("Debtors", "/totalDebt", "'55.00'");
        row("DebtPayment", "/method", "'CASH'");
        row("DebtPayment", "/notes", "null");
        row("DebtSale", "/balance", "'70.00'");
        row("DebtSale", "/payments/0/amount", "'25.00'");
        // Goes through two lists, from the account to a sale to its payment, so each level has to
        // include the one below in its comparison.
        row("CustomerAccount", "/sales/0/payments/0/method", "'CARD'");
        row("CustomerAccount", "/debt", "'70.00'");
        row("DashboardReport", "/range/to", "'2025-01-30'");
        row("DashboardReport", "/by_day/0/total", "'210.00'");
        row("DashboardReport", "/top_modifiers/0/options/0/quantity", "'4'");
        row("DashboardReport", "/expenses/payroll/total", "'60.00'");
        row("DashboardReport", "/branch_locked", "false");
        row("DashboardReport", "/by_branch/0/revenue", "'900.00'");
        row("MyProfile", "/last_name", "null");
        row("MyProfile", "/username", "'anap'");
        row("ProductVariant", "/price_delta", "'6.00'");
        row("ProductVariant", "/enabled", "false");
        row("ModifierOption", "/position", "2");
        // The option Tocino has no enabled key, so the pointer adds one. A disabled option is left
        // out when the group is read, which leaves one option against two.
        row("ProductModifierGroup", "/group/options/1/enabled", "false");
        row("ProductModifierGroup", "/max_select", "2");
        // Adds extra_price beside group, while the group keeps its 2.00. The models can differ
        // only if the outer key is read as well.
        row("ProductModifierGroup", "/extra_price", "'1.50'");
        row("ComboComponent", "/quantity", "'3'");
        row("Product", "/price", "'31.00'");
        row("Product", "/category/color", "'#00ff00'");
        row("Product", "/variants/0/name", "'Mediana'");
        row("Product", "/modifier_groups/0/group/options/0/price_delta", "'3.50'");
        row("Product", "/combo_components/0/product/id", "4");
        row("Product", "/unit/allows_decimals", "true");
        row("ProductOption", "/unit/allows_decimals", "false");
        row("ProductOption", "/code", "'P13'");
        row("QrCharge", "/status", "'PAID'");
        row("QrCharge", "/sale/id", "32");
        row("QrCharge", "/qr_image", "null");
        row("MonthsReport", "/months/0/tracked_margin/margin", "'410.00'");
        row("MonthsReport", "/months/0/month", "'2025-02'");
        row("MonthsReport", "/branch_id", "2");
        row("HoursReport", "/by_weekday/0/days", "5");
        row("HoursReport", "/by_hour/0/hour", "10");
        row("HoursReport", "/branch_locked", "false");
        row("CategoriesReport", "/categories/0/category_id", "null");
        row("CategoriesReport", "/categories/0/tracked_margin", "'130.00'");
        row("SellersReport", "/sellers/0/user_id", "5");
        row("SellersReport", "/sellers/0/username", "null");
        row("SellersReport", "/revenue", "'510.00'");
        row("Sale", "/total", "'101.00'");
        row("Sale", "/customer/document", "null");
        row("Sale", "/status", "'ISSUED'");
        row("SaleItem", "/modifiers/0/quantity", "3");
        row("SaleItem", "/components/0/product_name", "'Soda'");
        row("SaleItem", "/variant_name", "null");
        row("SaleQrPayment", "/payer_bank_code", "'1002'");
        row("SaleQrPayment", "/environment", "'TEST'");
        // The code is among the keys taken from sale, so the detail has to compare the part it
        // shares with a sale and not just what it adds.
        row("SaleDetail", "/code", "'V-0032'");
        row("SaleDetail", "/items/0/quantity", "'3'");
        row("SaleDetail", "/qr_charge/payer_name", "'Luis'");
        row("SaleDetail", "/payment_parts/1/method", "'CARD'");
        row("SaleDetail", "/cash_session/status", "'CLOSED'");
        row("SaleDetail", "/payment_corrections/0/to_method", "'CARD'");
        // The worker answer has no deleted_at, so the pointer adds the key; a worker with a
        // deletion date must differ from one without.
        row("Worker", "/deleted_at", "'2025-01-20'");
        row("Worker", "/balance", "'130.00'");
        row("Worker", "/user/username", "'lucho'");
        row("Worker", "/membership_id", "null");
        row("WorkerEntry", "/self_recorded", "false");
        row("WorkerEntry", "/sale/code", "'V-0032'");
        row("WorkerSettlement", "/paid", "'2870.00'");
        row("WorkerSettlement", "/paid_at", "null");
        // As with the sale detail, the name belongs to the worker part of the answer; the next
        // four rows change keys that the detail adds.
        row("WorkerDetail", "/name", "'Luis Pérez'");
        row("WorkerDetail", "/suggested/period", "'2025-03'");
        row("WorkerDetail", "/entries/0/amount", "'36.00'");
        row("WorkerDetail", "/settlements/0/deducted", "'130.00'");
        row("WorkerDetail", "/customer_debt/count", "2");
        row("WorkerOption", "/is_me", "false");
        row("WorkerOption", "/available", "'370.00'");
        row("StockMovement", "/sale/id", "32");
        row("StockMovement", "/product/unit/symbol", "'kg'");
        row("StockMovement", "/balance_after", "'11'");
        // The replacement has to be false: null would read as loaded again, as the sample does,
        // and the models would stay equal.
        row("StockRow", "/loaded", "false");
        row("StockRow", "/product/category/name", "'Bebidas'");
        row("StockRow", "/quantity", "'13'");
        row("StoreSettings", "/warehouse/name", "'Central'");
        // Drops the warehouse object but leaves warehouse_id at 4, so the comparison has to notice
        // the lost object, not the id.
        row("StoreSettings", "/warehouse", "null");
        row("StoreSettings", "/delivery_fee", "'12.00'");
        row("StoreSettings", "/hero_title", "null");
        // Swaps STAFF for another module, so the set of modules changes. A mere change of order
        // must not count, as the other test shows.
        row("TenantContext", "/features/1", "'EXPENSES'");
        row("TenantContext", "/orgRole", "'SELLER'");
        row("TenantContext", "/serviceStatus", "'SUSPENDED'");
        row("TenantContext", "/branchId", "null");
        row("Paginated<Sale>", "/data/0/total", "'99.00'");
        row("Paginated<Sale>", "/pageCount", "2");
    }

    void oneChangedFieldMakesTheModelsDiffer() {
        QFETCH(QString, model);
        QFETCH(QString, pointer);
        QFETCH(QString, replacement);
        // Fails with the model's name when it has no reader; going on would call a null function
        // pointer.
        QVERIFY2(readers().contains(model), qPrintable(model));
        const Equal equal = readers().value(model);
        const json::Value answer = parse(answers().value(model));

        // Both reads start from the same answer, so a comparison that is false for every pair,
        // such as one over addresses, is caught here; the check at the end alone would let it
        // pass.
        QVERIFY(equal(answer, answer));

        json::Value changed = answer;
        // The pointer must start with a slash and is resolved on a copy, so answer stays as it
        // was. A last key that does not exist is created, which is how rows add deleted_at or
        // enabled. The replacement is parsed first, so '4' in quotes and a bare 4 give different
        // JSON types.
        changed[json::Value::json_pointer(pointer.toStdString())] = parse(replacement);
        // A replacement equal to the present value would leave the models equal, and the last
        // check would then blame operator== for a mistake in the row.
        QVERIFY2(changed != answer, "the row must change the answer");
        QVERIFY(!equal(answer, changed));
    }

    // Equality is over what the model keeps, not over the answer's text.
    void answersThatReadAlikeGiveEqualModels_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("keys in another order") << "Category"
                                               << "{'id': 3, 'name': 'Bebidas'}"
                                               << "{'name': 'Bebidas', 'id': 3}";
        QTest::newRow("a key the model does not read")
            << "Unit"
            << "{'id': 1, 'name': 'Kilogramo', 'symbol': 'kg'}"
            << "{'id': 1, 'name': 'Kilogramo', 'symbol': 'kg', 'created': '2025-01-01'}";
        QTest::newRow("modules in another order")
            << "TenantContext"
            << "{'userId': 4, 'features': ['INVENTORY', 'STAFF']}"
            << "{'userId': 4, 'features': ['STAFF', 'INVENTORY']}";
        // Tocino is dropped while reading, so both groups end up with Queso as their single
        // option. Queso has no enabled key and is kept: a missing key counts as enabled, which the
        // /group/options/1/enabled row above also depends on.
        QTest::newRow("disabled options are left out")
            << "ProductModifierGroup"
            << "{'group': {'id': 5, 'options': [{'id': 7, 'name': 'Queso'}]}}"
            << "{'group': {'id': 5, 'options': [{'id': 7, 'name': 'Queso'},"
               " {'id': 8, 'name': 'Tocino', 'enabled': false}]}}";
    }

    void answersThatReadAlikeGiveEqualModels() {
        QFETCH(QString, model);
        QFETCH(QString, first);
        QFETCH(QString, second);
        // The model name must be a key of readers(), since the function is called straight from
        // the lookup. The two answers may be quite different JSON, as only the models read from
        // them are compared.
        QVERIFY(readers().value(model)(parse(first), parse(second)));
    }
};

TENDAL_TEST_GUILESS_MAIN(TestModelEquality)
#include "tst_model_equality.moc"
