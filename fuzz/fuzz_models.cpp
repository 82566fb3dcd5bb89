// Feeds arbitrary bytes, read as a server answer, to every model reader and to the formatters
// the screens apply to the values they hold.

#include "core/dates.h"
#include "core/json/json.h"
#include "core/labels.h"
#include "core/money.h"
#include "models/business_vertical.h"
#include "models/cash.h"
#include "models/catalog_options.h"
#include "models/company.h"
#include "models/company_summary.h"
#include "models/customers.h"
#include "models/dashboard_report.h"
#include "models/feature.h"
#include "models/my_profile.h"
#include "models/org_role.h"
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
#include "services/offline/pending_sale.h"
#include "services/offline/queue_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <vector>

namespace {

// Derived values are computed on demand from what the reader kept, so a malformed field that
// the reader let through would surface here.
template <class T> void derive(const T&) {}

// The results are dropped on purpose: these overloads only have to run without crashing on
// whatever the reader kept.
void derive(const MyProfile& profile) {
    profile.displayName();
    profile.initials();
}

void derive(const Customer& customer) {
    customer.hint();
}

void derive(const Debtors& debtors) {
    debtors.debtByCustomer();
}

void derive(const CashSession& session) {
    session.isOpen();
}

void derive(const CashRegisterState& state) {
    // A state without a session is a normal answer, so the optional is tested before it is
    // dereferenced.
    if (state.session())
        derive(*state.session());
}

void derive(const QrCharge& charge) {
    charge.isPending();
    charge.isPaid();
    // Status, environment and settlement come from the input, so the label lookups also meet
    // values that are not in their tables.
    labels::labelOf(QrCharge::statusLabels(), charge.status());
    labels::labelOf(QrCharge::environmentLabels(), charge.environment());
    labels::labelOf(QrCharge::settledViaLabels(), charge.settledVia());
}

void derive(const Sale& sale) {
    sale.cancelled();
    sale.onCredit();
    labels::collectionLabel(sale.paymentMethod(), sale.paymentTerm());
}

void derive(const SaleDetail& detail) {
    derive(detail.sale());
}

void derive(const ProductModifierGroup& group) {
    group.rule();
}

void derive(const Product& product) {
    product.hasVariants();
    product.hasModifiers();
    product.isService();
    for (const ProductModifierGroup& group : product.modifierGroups())
        derive(group);
}

void derive(const WarehouseOption& warehouse) {
    // Asking with the warehouse's own branch compares the stored id with itself, which needs no
    // second model.
    warehouse.sellsFrom(warehouse.branchId());
}

void derive(const StockMovement& movement) {
    movement.typeLabel();
}

void derive(const DashboardReport& report) {
    report.marginPercent();
}

// More specialized than the catch-all template, so the rows of a page or a list reach their own
// overload instead of being ignored. An empty list does nothing.
template <class T> void derive(const std::vector<T>& rows) {
    for (const T& row : rows)
        derive(row);
}

void derive(const TenantContext& context) {
    context.isPlatformStaff();
    context.isSuperAdmin();
    // Goes through all listed roles, and below all listed features, because one input yields a
    // single context and a fault might show for just one of them.
    for (const OrgRole role : OrgRole::values())
        context.reaches(role);
    for (const Feature feature : Feature::values())
        context.hasFeature(feature);
}

// Reads the same value twice per model, once as a single object and once as a page of such
// objects, and derives from both. Nothing here catches, so a model reader that throws on odd input
// ends the run as a finding.
template <class... Models> void readEach(const json::Value& value) {
    (derive(Models::fromJson(value)), ...);
    (derive(Paginated<Models>::fromJson(value, Models::fromJson).data), ...);
}

// Each model gets the value whatever its shape: a sale read as a company must still give a
// harmless result rather than throw.
void readModels(const json::Value& value) {
    readEach<TenantContext, Company, CompanySummary, MyProfile, Product, ProductVariant,
             ProductModifierGroup, ModifierOption, ComboComponent, Category, Unit, BranchOption,
             WarehouseOption, CustomerOption, StockRow, StockMovement, ProductOption, StoreSettings,
             Customer, Debtor, Debtors, DebtPayment, DebtSale, CustomerAccount, CashMovement,
             CashSession, CashRegisterState, QrCharge, Sale, SaleItem, SaleQrPayment, SaleDetail,
             Worker, WorkerDetail, WorkerEntry, WorkerSettlement, WorkerOption, MonthsReport,
             HoursReport, CategoriesReport, SellersReport, DashboardReport>(value);
    reports::reportBranchOf(value);
    OrgRole::fromApi(value);
    Feature::fromApi(value);
    BusinessVertical::fromApi(value);
    // Our own queue file refuses a wrong type by throwing; that is its contract, not a crash.
    try {
        PendingSale::fromJson(value);
    } catch (const std::exception&) {
    }
}

void readLeaf(const json::Value& leaf) {
    // Null, true and false stop here; the number and text formatters below are meant for strings
    // and numbers.
    if (!leaf.is_string() && !leaf.is_number())
        return;
    json::asInt(leaf);
    money::formatAmount(money::toDecimal(leaf));
    // The models keep a number as its text, and the screens read that text back.
    const QString text = json::asString(leaf).value_or(QString());
    // The amount is formatted once from the JSON value and once from its text, since the two
    // conversions enter through different overloads.
    money::formatAmount(money::toDecimal(text));
    money::formatQuantity(money::toDecimal(text));
    // Dates are tried on strings alone, including text that is no date at all, which has to come
    // out as a placeholder.
    if (leaf.is_string()) {
        dates::formatDateTime(text);
        dates::formatDate(text);
    }
}

} // namespace

// Whether the JSON tree and the entries' own reader take `root` as a queue file.
bool treeReadsQueue(const json::Value& root) {
    // An empty array passes, since there is no entry to refuse, while an object or a bare number
    // is no queue.
    if (!root.is_array())
        return false;
    // One refused entry refuses the whole file; there is no partial result to compare the scanner
    // with.
    try {
        for (const json::Value& entry : root)
            PendingSale::fromJson(entry);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Works in two stages: first the queue scanner is checked against the JSON tree on the raw bytes,
// then the parsed tree is fed to the models and the leaf formatters.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A view over the fuzzer's buffer, which has no terminating zero, so the length must travel
    // with it.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const json::Value root = json::parse(text);
    // The queue file's scanner must read exactly what the tree reads, and the same sales.
    const queue_file::Read scanned = queue_file::read(text);
    // Both readers must accept or both refuse. For "[]" the tree says yes, so the scanner must
    // return a list, if an empty one; for "{}" it must return none. The discarded test comes first
    // because unparsable text leaves no tree to walk.
    if (scanned.sales.has_value() != (!root.is_discarded() && treeReadsQueue(root)))
        std::abort();
    if (scanned.sales) {
        for (qsizetype i = 0; i < scanned.sales->size(); ++i) {
            const PendingSale& sale = scanned.sales->at(i);
            // No try is needed: treeReadsQueue has already read the entries of this root without
            // an exception.
            const PendingSale tree = PendingSale::fromJson(root[std::size_t(i)]);
            // Compares field by field and aborts on the first difference, which makes the fuzzer
            // keep the input that caused it.
            if (sale.key() != tree.key() || sale.organizationId() != tree.organizationId() ||
                sale.attempts() != tree.attempts() || sale.lastError() != tree.lastError() ||
                sale.total() != tree.total() || sale.chargedAt() != tree.chargedAt() ||
                sale.payload() != tree.payload())
                std::abort();
        }
    }
    // Placed after the comparison, so malformed text still tests that the scanner refuses it.
    if (root.is_discarded())
        return 0;
    readModels(root);
    if (root.is_structured()) {
        // Iterating an object yields its member values. In {"data":[{"id":1}]} the root, then the
        // array, then the inner object each get a turn as a model.
        for (const json::Value& child : root) {
            readModels(child);
            if (child.is_structured()) {
                // Model reading ends at this level, as each value costs a pass through the whole
                // list of models; the leaf walk below covers the full depth.
                for (const json::Value& grandchild : child)
                    readModels(grandchild);
            }
        }
    }
    // Without recursion: the parser admits hundreds of levels.
    std::vector<const json::Value*> pending{&root};
    // The stack holds pointers into `root`, which stays alive and unchanged during the walk. For
    // [1,[2,3]] the leaves come out as 3, 2, 1; their order does not matter.
    while (!pending.empty()) {
        const json::Value* value = pending.back();
        pending.pop_back();
        if (value->is_structured()) {
            // An empty array or object pushes nothing and so simply drops out.
            for (const json::Value& element : *value)
                pending.push_back(&element);
        } else {
            readLeaf(*value);
        }
    }
    return 0;
}
