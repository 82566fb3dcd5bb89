/*
 * Shows the report of one cash shift as a column of cards, working directly on the server's JSON.
 * The screen watches the company and the report; a change in either can reach
 * ReportSections::present, which rebuilds the column when the report or the currency differs from
 * what it last drew. The line builders turn parts of the JSON into label and value pairs, rows
 * makes widgets of them, and card puts a frame around the result. Totals, averages and differences
 * are taken from the report and only formatted here, so the page does not check that they agree
 * with each other.
 */
#include "features/cash/cash_report_screen.h"

#include "core/dates.h"
#include "core/json/json.h"
#include "core/labels.h"
#include "core/money.h"
#include "features/sales/sale_detail_screen.h"
#include "navigation/page_table.h"
#include "navigation/paths.h"
#include "platform/async/detach.h"
#include "services/api/api_client.h"
#include "services/session/organization_controller.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/badge.h"
#include "widgets/basics/hairline.h"
#include "widgets/basics/layout_swap.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/async_view.h"
#include "widgets/lists/info_row.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/readable_list_view.h"
#include "widgets/lists/refresh_indicator.h"
#include "widgets/lists/section_card.h"

#include <QAction>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace cash_report_screen {

namespace {

constexpr int gap = 12;
constexpr int rowGap = 10;
// U+2212, not a hyphen: it lines up with the plus.
const QString minus = QStringLiteral("\u2212 ");
const QString plus = QStringLiteral("+ ");

QCoro::Task<json::Value> fetchReport(state::Ref ref, qint64 id) {
    ref.watch(session::organizationProvider); // a company switch asks again
    // Uses the API client directly and not the read cache that serves the register list, so no
    // stored report stands in for a failed request.
    auto api = ref.read(session::apiClientProvider);
    const json::Value body = co_await api->get(QStringLiteral("/cash/%1/report").arg(id));
    co_return json::asJson(body);
}

// Read as it comes, with no model: the page only lays out the server's figures.
const state::Family<qint64, state::AsyncProvider<json::Value>> reportProvider{
    QStringLiteral("cashReport"), fetchReport, state::Lifetime::AutoDispose};

// Hands back a reference and not a copy, so what a caller keeps of it is valid only as long as the
// JSON it came from.
const json::Value& at(const json::Value& object, const char* key) {
    return json::at(object, key);
}

// Null counts as zero, which lets the builders format and compare a figure without testing for it
// first. Where null and zero mean different things, given has to be asked as well.
money::Decimal amount(const json::Value& value) {
    return value.is_null() ? money::Decimal::zero() : money::toDecimal(value);
}

// Anything that does not read as an integer counts as 0, so the lines that depend on a count above
// zero simply stay out.
qint64 count(const json::Value& value) {
    return json::asInt(value).value_or(0);
}

QString text(const json::Value& value, const QString& fallback = {}) {
    return json::asString(value).value_or(fallback);
}

QString methodLabel(const json::Value& code) {
    return labels::labelOf(labels::paymentMethodLabels(), json::asString(code));
}

// Separates a figure that is absent from one that is zero: a drawer counted at 0 still gets its
// "Se contó" line, while a null count gets none.
bool given(const json::Value& value) {
    return !value.is_null();
}

// A separator line becomes a bare rule and its other members are ignored. The box is returned
// without a parent, so the caller has to place it in one.
QWidget* rows(const std::vector<Line>& lines) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowGap);
    for (const Line& line : lines) {
        if (line.separator) {
            column->addWidget(new Hairline);
            continue;
        }
        auto* row =
            new InfoRow({.label = line.label, .value = line.value, .emphasis = line.emphasis});
        row->setObjectName(QStringLiteral("reportRow"));
        column->addWidget(row);
    }
    return box;
}

QWidget* card(const QString& name, const QString& title, const QString& subtitle,
              const QString& trailing, QWidget* body) {
    // Stays null for an empty text, so the card is given no figure at all instead of an empty
    // block.
    TextBlock* figure = nullptr;
    if (!trailing.isEmpty())
        figure = TextBlock::styled(trailing, typography::bodyStrong, theme::ColorRole::foreground);
    auto* shown =
        new SectionCard({.title = title, .subtitle = subtitle, .trailing = figure, .child = body});
    shown->setObjectName(name);
    return shown;
}

} // namespace

// The minutes are split by whole hours: 135 gives 135 / 60 = 2 and 135 % 60 = 15, so "Lleva 2 h 15
// min" for an open shift and "Duró 2 h 15 min" for any other status. They come from the report, so
// the time of an open shift stands still until the report is fetched again.
QString durationLine(const json::Value& session) {
    const bool open = text(at(session, "status")) == QLatin1String("OPEN");
    const qint64 minutes = count(at(session, "minutes"));
    return (open ? QStringLiteral("Lleva ") : QStringLiteral("Duró ")) +
           QString::number(minutes / 60) + QStringLiteral(" h ") + QString::number(minutes % 60) +
           QStringLiteral(" min");
}

// The order is that of a sum: the terms, a rule, then the expected amount. An opening of 100, cash
// sales of 250, 20 paid in and 50 withdrawn stand above an expected 320. That result is the
// server's own figure, so a new term in the report needs its own line here or the column no longer
// adds up to it.
std::vector<Line> drawerLines(const json::Value& drawer, const QString& currency) {
    // The lambda shares its name with the namespace. This works because a name followed by :: is
    // looked up only among namespaces and types, so money::formatMoney still finds the function.
    const auto money = [&](const char* key) {
        return money::formatMoney(amount(at(drawer, key)), currency);
    };
    const auto nonZero = [&](const char* key) {
        return amount(at(drawer, key)) != money::Decimal::zero();
    };
    std::vector<Line> lines;
    lines.push_back({QStringLiteral("Fondo de apertura"), money("opening")});
    lines.push_back({QStringLiteral("Ventas en efectivo"), plus + money("cash_sales")});
    // The occasional terms are left out at zero, which does not change the sum. Opening, cash
    // sales, money in and withdrawals are listed even at zero.
    if (nonZero("cash_sales_cancelled_after"))
        lines.push_back(
            {QStringLiteral("Anuladas después"), plus + money("cash_sales_cancelled_after")});
    if (nonZero("debt_cash"))
        lines.push_back({QStringLiteral("Deudas cobradas en efectivo · ") +
                             QString::number(count(at(drawer, "debt_cash_count"))),
                         plus + money("debt_cash")});
    if (nonZero("debt_cash_annulled_after"))
        lines.push_back(
            {QStringLiteral("Cobros anulados después"), plus + money("debt_cash_annulled_after")});
    lines.push_back({QStringLiteral("Ingresos"), plus + money("movement_in")});
    lines.push_back({QStringLiteral("Retiros"), minus + money("movement_out")});
    // Has no plus or minus in front, unlike the other terms: the test is only for not being zero,
    // so the amount may go either way.
    if (nonZero("unexplained"))
        lines.push_back({QStringLiteral("Sin explicar"), money("unexplained")});
    lines.push_back({.separator = true});
    lines.push_back({QStringLiteral("Debería haber"), money("expected"), true});
    if (given(at(drawer, "counted")))
        lines.push_back({QStringLiteral("Se contó"), money("counted")});
    // Tested with given and not against zero, because zero is a result of its own, "Cuadra". A
    // difference of -5 reads "Faltó" with 5 and one of 5 reads "Sobró" with 5: the label carries
    // the direction, so abs drops the sign.
    if (given(at(drawer, "difference"))) {
        const money::Decimal difference = amount(at(drawer, "difference"));
        const QString label = difference == money::Decimal::zero()  ? QStringLiteral("Cuadra")
                              : difference < money::Decimal::zero() ? QStringLiteral("Faltó")
                                                                    : QStringLiteral("Sobró");
        lines.push_back({label, money::formatMoney(difference.abs(), currency), true});
    }
    return lines;
}

// Only exactly 1 takes the singular, so an empty shift reads "0 órdenes".
QString salesSubtitle(const json::Value& sales, const QString& currency) {
    const qint64 orders = count(at(sales, "count"));
    return QString::number(orders) +
           (orders == 1 ? QStringLiteral(" orden") : QStringLiteral(" órdenes")) +
           QStringLiteral(" · ticket medio ") +
           money::formatMoney(amount(at(sales, "average_ticket")), currency);
}

std::vector<Line> salesLines(const json::Value& sales, const QString& currency) {
    const auto money = [&](const json::Value& value) {
        return money::formatMoney(amount(value), currency);
    };
    std::vector<Line> lines;
    for (const json::Value& entry : json::asJsonList(at(sales, "paid_by_method")))
        lines.push_back({methodLabel(at(entry, "payment_method")) + QStringLiteral(" · ") +
                             QString::number(count(at(entry, "count"))),
                         money(at(entry, "total"))});
    // The count decides, not the amount, so a group with orders whose total is zero is still
    // listed. With "credit" at a count of 3, the label becomes "Fiado · 3".
    const auto counted = [&](const char* key, const QString& label) {
        const json::Value& part = at(sales, key);
        if (count(at(part, "count")) > 0)
            lines.push_back(
                {label + QString::number(count(at(part, "count"))), money(at(part, "total"))});
    };
    counted("credit", QStringLiteral("Fiado · "));
    counted("payroll", QStringLiteral("Crédito a trabajador · "));
    // A discount appears only above zero, whereas the margin below appears whenever the report
    // gives one, even at zero or negative.
    if (amount(at(sales, "discount")) > money::Decimal::zero())
        lines.push_back({QStringLiteral("Descuentos"), minus + money(at(sales, "discount"))});
    if (given(at(sales, "margin")))
        lines.push_back({QStringLiteral("Margen"), money(at(sales, "margin"))});
    counted("cancelled", QStringLiteral("Anuladas · "));
    return lines;
}

// The payment term is looked at before the method, so a sale on credit or against payroll shows
// its term even if it also names a method. For other terms the method's label is shown, or a dash
// when there is none.
QString collectedAs(const json::Value& receipt) {
    const QString term = text(at(receipt, "payment_term"));
    if (term == QLatin1String("PAYROLL"))
        return QStringLiteral("Crédito a trabajador");
    if (term == QLatin1String("CREDIT"))
        return QStringLiteral("Crédito");
    const std::optional<QString> method = json::asString(at(receipt, "payment_method"));
    return method ? methodLabel(at(receipt, "payment_method")) : QStringLiteral("—");
}

namespace detail {

// The column stays empty until the first call to present. The callback is kept because each
// rebuild gives it to new receipt rows.
ReportSections::ReportSections(std::function<void(qint64)> openSale, QWidget* parent)
    : QWidget(parent), _openSale(std::move(openSale)) {
    setObjectName(QStringLiteral("reportSections"));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(gap);
}

void ReportSections::present(const json::Value& report, const QString& currency) {
    // The company and the report arrive separately and may bring the same pair again. Comparing by
    // value first avoids tearing down and rebuilding every card for nothing.
    if (report == _report && currency == _currency)
        return;
    _report = report;
    _currency = currency;
    // Everything below only appends, so without clearing first a second report would be stacked
    // under the old one.
    layout_swap::clear(_column);
    const auto money = [&](const json::Value& value) {
        return money::formatMoney(amount(value), currency);
    };
    const json::Value& session = at(report, "session");
    const json::Value& sales = at(report, "sales");
    const bool open = text(at(session, "status")) == QLatin1String("OPEN");

    // Header: where, and whether it still runs.
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("reportHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    QStringList where;
    // Only the names that exist are collected, so a shift without a branch name shows just the
    // register, with no dangling dot.
    for (const char* part : {"register", "branch"})
        if (const std::optional<QString> name = json::asString(at(at(session, part), "name")))
            where << *name;
    auto* title = TextBlock::styled(where.join(QStringLiteral(" · ")), typography::recordTitle,
                                    theme::ColorRole::foreground);
    title->setObjectName(QStringLiteral("reportTitle"));
    headerRow->addWidget(title, 1);
    auto* state = new Badge(open ? QStringLiteral("Abierta") : QStringLiteral("Cerrada"),
                            open ? Badge::Variant::primary : Badge::Variant::outline);
    state->setObjectName(QStringLiteral("reportState"));
    headerRow->addWidget(state, 0, Qt::AlignVCenter);
    _column->addWidget(header);

    QStringList when{QStringLiteral("Abrió ") +
                     text(at(session, "opened_by"), QStringLiteral("—")) + QStringLiteral(" · ") +
                     dates::formatDateTime(at(session, "opened_at"))};
    // Depends on the closing time and not on the status. A shift without one shows two lines,
    // opening and duration; a closed one shows three, with the closing between them.
    if (given(at(session, "closed_at")))
        when << QStringLiteral("Cerró ") + text(at(session, "closed_by"), QStringLiteral("—")) +
                    QStringLiteral(" · ") + dates::formatDateTime(at(session, "closed_at"));
    when << durationLine(session);
    auto* times = TextBlock::styled(when.join(u'\n'), typography::bodySmall,
                                    theme::ColorRole::mutedForeground);
    times->setObjectName(QStringLiteral("reportTimes"));
    _column->addWidget(times);

    _column->addWidget(card(QStringLiteral("reportDrawer"), QStringLiteral("El cajón"),
                            QStringLiteral("Las líneas suman lo que debería haber."), {},
                            rows(drawerLines(at(report, "drawer"), currency))));
    _column->addWidget(card(QStringLiteral("reportSales"), QStringLiteral("Ventas"),
                            salesSubtitle(sales, currency), money(at(sales, "total")),
                            rows(salesLines(sales, currency))));

    const json::Value& outside = at(report, "outside_drawer");
    // An empty list drops the whole card, its total included. The cards for products, movements,
    // debts and receipts follow the same rule.
    if (const auto methods = json::asJsonList(at(outside, "by_method")); !methods.empty()) {
        std::vector<Line> lines;
        for (const json::Value& entry : methods)
            lines.push_back({methodLabel(at(entry, "method")), money(at(entry, "total"))});
        _column->addWidget(card(QStringLiteral("reportOutside"), QStringLiteral("Fuera del cajón"),
                                QStringLiteral("Entró sin pasar por el cajón: hay que verlo en el "
                                               "banco."),
                                money(at(outside, "total")), rows(lines)));
    }
    if (const auto products = json::asJsonList(at(sales, "products")); !products.empty()) {
        std::vector<Line> lines;
        for (const json::Value& product : products) {
            // A quantity of 2 of "Café" in the variant "Grande" reads "2 × Café — Grande"; without
            // a variant the label ends at the name.
            QString label = money::formatQuantity(amount(at(product, "quantity"))) +
                            QStringLiteral(" × ") + text(at(product, "name"));
            if (const std::optional<QString> variant = json::asString(at(product, "variant")))
                label += QStringLiteral(" — ") + *variant;
            lines.push_back({label, money(at(product, "total"))});
        }
        _column->addWidget(card(QStringLiteral("reportProducts"), QStringLiteral("Lo vendido"), {},
                                {}, rows(lines)));
    }
    // Makes one card for each modifier, even one without options. They all share one object name,
    // so a search for a single child by that name finds just one of them.
    for (const json::Value& modifier : json::asJsonList(at(sales, "modifiers"))) {
        std::vector<Line> lines;
        for (const json::Value& option : json::asJsonList(at(modifier, "options"))) {
            QString label = text(at(option, "name")) + QStringLiteral(" · ") +
                            money::formatQuantity(amount(at(option, "quantity")));
            // The extra is added to the label only above zero: a quantity of 5 with an extra of 2
            // ends in "· 5 (2 extra)".
            if (amount(at(option, "extra")) > money::Decimal::zero())
                label += QStringLiteral(" (") + money::formatQuantity(amount(at(option, "extra"))) +
                         QStringLiteral(" extra)");
            lines.push_back({label, money(at(option, "total"))});
        }
        _column->addWidget(card(QStringLiteral("reportModifier"),
                                text(at(modifier, "name"), QStringLiteral("Personalización")),
                                money::formatQuantity(amount(at(modifier, "quantity"))) +
                                    QStringLiteral(" servidas"),
                                {}, rows(lines)));
    }
    if (const auto movements = json::asJsonList(at(at(report, "movements"), "list"));
        !movements.empty()) {
        std::vector<Line> lines;
        // Only "IN" gets the plus; every other type is shown as a withdrawal.
        for (const json::Value& movement : movements)
            lines.push_back({text(at(movement, "reason")) + QStringLiteral(" · ") +
                                 text(at(movement, "created_by")),
                             (text(at(movement, "type")) == QLatin1String("IN") ? plus : minus) +
                                 money(at(movement, "amount"))});
        _column->addWidget(card(QStringLiteral("reportMovements"),
                                QStringLiteral("Ingresos y retiros"), {}, {}, rows(lines)));
    }
    const json::Value& debt = at(report, "debt");
    if (const auto payments = json::asJsonList(at(debt, "list")); !payments.empty()) {
        std::vector<Line> lines;
        for (const json::Value& payment : payments)
            lines.push_back({text(at(payment, "customer")) + QStringLiteral(" · ") +
                                 text(at(payment, "sale_code")) + QStringLiteral(" · ") +
                                 methodLabel(at(payment, "method")),
                             money(at(payment, "amount"))});
        _column->addWidget(card(QStringLiteral("reportDebts"), QStringLiteral("Deudas cobradas"),
                                {}, money(at(debt, "total")), rows(lines)));
    }
    if (const auto receipts = json::asJsonList(at(sales, "list")); !receipts.empty()) {
        // Receipts do not go through rows, because each one needs a tap action and may be struck
        // out.
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (const json::Value& receipt : receipts) {
            const qint64 id = json::asInt(at(receipt, "id")).value_or(0);
            // The tap handler holds its own copies of the callback and the id, so it depends
            // neither on the receipt's JSON nor on the loop variable once this function has
            // returned.
            auto* row = new ListRow({.title = text(at(receipt, "code")) + QStringLiteral(" · ") +
                                              text(at(receipt, "customer")),
                                     .subtitle = dates::formatDateTime(at(receipt, "issued_at")) +
                                                 QStringLiteral(" · ") + collectedAs(receipt),
                                     .value = money(at(receipt, "total")),
                                     .onTap = [openSale = _openSale, id] { openSale(id); },
                                     .showChevron = false});
            row->setObjectName(QStringLiteral("receiptRow"));
            // A cancelled receipt stays in the list and can still be tapped. The font is copied,
            // changed and set again because font() gives read-only access, and the property
            // records the same state on the row.
            if (text(at(receipt, "status")) == QLatin1String("CANCELLED")) {
                QFont struck = row->titleBlock()->font();
                struck.setStrikeOut(true);
                row->titleBlock()->setFont(struck);
                row->setProperty("cancelled", true);
            }
            column->addWidget(row);
        }
        _column->addWidget(
            card(QStringLiteral("reportReceipts"), QStringLiteral("Comprobantes"), {}, {}, body));
    }
    if (const std::optional<QString> notes = json::asString(at(session, "notes"))) {
        auto* note = TextBlock::styled(QStringLiteral("Nota: ") + *notes, typography::paragraph,
                                       theme::ColorRole::foreground);
        QFont italic = note->font();
        italic.setItalic(true);
        note->setFont(italic);
        note->setObjectName(QStringLiteral("reportNote"));
        _column->addWidget(note);
    }
    // Added last and unconditionally, so it closes even a report with no sales.
    auto* footnote = TextBlock::styled(
        QStringLiteral("Lo cobrado por QR o tarjeta y lo fiado no suman al esperado del cajón."),
        typography::note, theme::ColorRole::mutedForeground);
    footnote->setObjectName(QStringLiteral("reportFootnote"));
    _column->addWidget(footnote);
}

} // namespace detail

} // namespace cash_report_screen

namespace {

// The constructor of this global registers the page during static initialization. The ":id"
// segment of the path arrives as args.id and is the shift whose report is shown.
const navigation::ScreenRegistration registration{
    paths::cash() + QStringLiteral("/:id"),
    [](const navigation::RecordArgs& args) { return new CashReportScreen(args.id); }};

} // namespace

CashReportScreen::CashReportScreen(qint64 id, state::Container& container, QWidget* parent)
    : QWidget(parent), _id(id), _container(container) {
    setObjectName(QStringLiteral("CashReportScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The handlers below keep using this reference after the constructor has returned, so it has
    // to name a member that the family itself keeps alive, not a temporary.
    const auto& member = cash_report_screen::reportProvider(id);
    // Builds the data view without content; show fills it. The screen is captured so that a tapped
    // receipt opens its sheet over it, and the sheet runs detached because nothing here waits for
    // its result.
    const auto make = [this]() -> QWidget* {
        auto* sections = new cash_report_screen::detail::ReportSections([this](qint64 saleId) {
            async::detach(sale_detail_screen::showSaleSheet(this, saleId), "a receipt's sheet");
        });
        return new ReadableListView({sections}, QMarginsF(16, 12, 16, 32));
    };
    // The sections sit inside the list view, so they are looked up through findChild, which
    // searches all descendants. The result is used unchecked: whatever make returns has to contain
    // one. _currency is read at the time of the call, so a later change of company is picked up.
    const auto show = [this](QWidget* data, const json::Value& report) {
        data->findChild<cash_report_screen::detail::ReportSections*>()->present(report, _currency);
    };
    _async =
        new AsyncView<json::Value>(make, show, [this, &member] { _container.invalidate(member); });
    layout->addWidget(_async);
    state::watch(
        container, this, session::currentCompanyProvider,
        [this](const state::AsyncValue<std::optional<Company>>& company) {
            // BOB stands in while no company is known, the same default the shift view has.
            const std::optional<Company> known = company.valueOr(std::nullopt);
            _currency = known ? known->currency() : QStringLiteral("BOB");
            // A change of company alone does not pass through the async view, so a report already
            // on screen is redrawn from here, or its amounts would keep the old currency. In any
            // other state, storing the currency is enough, since show reads it when data arrives.
            if (_async->showing() == AsyncView<json::Value>::Showing::data && _async->current())
                if (auto* sections =
                        _async->current()->findChild<cash_report_screen::detail::ReportSections*>())
                    if (auto value =
                            _container.read(cash_report_screen::reportProvider(_id)).value())
                        sections->present(*value, _currency);
        });
    // Passes on every state of the report, not just its data, so the async view chooses what to
    // display.
    state::watch(container, this, member,
                 [this](const state::AsyncValue<json::Value>& value) { _async->setValue(value); });

    // A snapshot: pulling asks again and ends at once.
    _refresh = new QAction(QStringLiteral("Actualizar"), this);
    _refresh->setObjectName(QStringLiteral("refreshAction"));
    _refresh->setShortcuts(RefreshIndicator::keys());
    // Limits the shortcut to when the focus is on this screen or a child of it, so other widgets
    // in the window do not set it off. It also relies on the addAction below: Qt ignores the
    // shortcut of an action that belongs to no widget.
    _refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Only marks the report as stale; the new value comes back through the watch above, as it does
    // after a retry from the async view.
    connect(_refresh, &QAction::triggered, this,
            [this, &member] { _container.invalidate(member); });
    addAction(_refresh);
}
