/*
 * Fetches one sale by id and lays it out as a column of cards, shown either as a routed page or as
 * a modal sheet. SaleView watches the provider member for its id and passes each value to an
 * AsyncView, whose callbacks build the list and hand the sale to SaleSections. SaleSections
 * rebuilds its cards when the sale or the currency differs from what it holds. The currency comes
 * separately from the current company, so it may arrive before or after the sale. A refresh
 * invalidates the provider member, and the new answer travels the same path as the first.
 */
#include "features/sales/sale_detail_screen.h"

#include "core/dates.h"
#include "core/labels.h"
#include "core/money.h"
#include "features/sales/sale_actions.h"
#include "navigation/page_table.h"
#include "navigation/paths.h"
#include "services/api/api_client.h"
#include "services/session/organization_controller.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"
#include "style/icons.h"
#include "style/typography.h"
#include "widgets/basics/badge.h"
#include "widgets/basics/hairline.h"
#include "widgets/basics/layout_swap.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/alert_strip.h"
#include "widgets/feedback/async_view.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/lists/info_row.h"
#include "widgets/lists/readable_list_view.h"
#include "widgets/lists/refresh_indicator.h"
#include "widgets/lists/section_card.h"
#include "widgets/sheets/app_sheet.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace sale_detail_screen {

namespace {

constexpr int sectionGap = 12;
// Set as the bottom margin of a product line, because the column that stacks the lines has no
// spacing of its own.
constexpr int lineGap = 10;
constexpr int partIndent = 12;
constexpr int indicatorTop = 4;

// The watch comes before the request suspends the coroutine, so the dependency on the company is
// already registered while the answer is pending. The client is read without watching. Nothing
// here catches a failure, so it passes to whoever awaits the task.
QCoro::Task<SaleDetail> fetchSaleDetail(state::Ref ref, qint64 id) {
    ref.watch(session::organizationProvider); // a company switch asks again
    auto api = ref.read(session::apiClientProvider);
    const json::Value body = co_await api->get(QStringLiteral("/sales/%1").arg(id));
    co_return SaleDetail::fromJson(body);
}

// Amounts arrive as text, so they are compared as decimals: "0.00" counts as zero and its row is
// left out, where a test for empty text would show it.
bool positive(const QString& amount) {
    return money::toDecimal(amount) > money::Decimal::zero();
}

// A missing text and an empty one count alike, and a true result means the caller may dereference
// the optional.
bool present(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

// An empty code is passed on as no code at all, which leaves the wording of that case to labelOf.
QString methodLabel(const QString& code) {
    return labels::labelOf(labels::paymentMethodLabels(),
                           code.isEmpty() ? std::nullopt : std::optional(code));
}

InfoRow* row(const QString& label, const QString& value, bool emphasis = false) {
    return new InfoRow({.label = label, .value = value, .emphasis = emphasis});
}

// Adding a child to the layout also makes it a child of the new widget, so callers hand over
// ownership and keep only the returned widget to place.
QWidget* column(const QList<QWidget*>& children, int spacing = 0) {
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child);
    return widget;
}

QWidget* header(const Sale& sale) {
    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("saleHeader"));
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* code = TextBlock::styled(sale.code(), typography::title);
    code->setObjectName(QStringLiteral("saleCode"));
    auto* issued = TextBlock::styled(dates::formatDateTime(sale.issuedAt()), typography::caption,
                                     theme::ColorRole::mutedForeground);
    issued->setObjectName(QStringLiteral("saleIssuedAt"));
    // The text column takes the stretch, so it fills the free width and the badge, when there is
    // one, keeps its own size at the top right.
    line->addWidget(column({code, issued}, 2), 1);
    if (sale.cancelled()) {
        auto* badge = new Badge(QStringLiteral("Anulada"), Badge::Variant::destructive);
        badge->setObjectName(QStringLiteral("saleCancelledBadge"));
        line->addWidget(badge, 0, Qt::AlignTop);
    }
    return widget;
}

// Rows for optional data are left out when there is none, while the row for who served the sale
// stays and falls back to a dash.
QWidget* summary(const SaleDetail& detail, const QString& currency) {
    const Sale& sale = detail.sale();
    QList<QWidget*> rows;
    // The customer's document goes on a second line of the same value, so both stay under one
    // label.
    QString customer = sale.customerName();
    if (present(sale.customerDocument()))
        customer += QLatin1Char('\n') + *sale.customerDocument();
    rows << row(QStringLiteral("Cliente"), customer);
    rows << row(QStringLiteral("Sucursal"),
                sale.branchName() + QLatin1Char('\n') + detail.warehouseName());
    rows << row(QStringLiteral("Pago"),
                labels::collectionLabel(sale.paymentMethod(), sale.paymentTerm()));
    // A sale without payment parts adds no rows here, and the payment row above stands alone.
    for (const SaleDetail::PaymentPart& part : detail.paymentParts()) {
        InfoRow* partRow = row(QStringLiteral("  ") + methodLabel(part.method),
                               money::formatMoney(money::toDecimal(part.amount), currency));
        // The label's leading blanks do not show once wrapped: the row itself steps in.
        partRow->layout()->setContentsMargins(partIndent, 4, 0, 4);
        rows << partRow;
    }
    // Each correction has its own row in the order the sale holds them, so a change from A to B
    // and then from B to C reads as two steps. The second line of each says when and by whom.
    for (const SaleDetail::PaymentCorrection& correction : detail.paymentCorrections())
        rows << row(QStringLiteral("Corregida"),
                    methodLabel(correction.from) + QStringLiteral(" → ") +
                        methodLabel(correction.to) + QLatin1Char('\n') +
                        dates::formatDateTime(correction.at) + QStringLiteral(" · ") +
                        correction.by);
    if (present(detail.discountCode()))
        rows << row(QStringLiteral("Código de descuento"), *detail.discountCode());
    rows << row(QStringLiteral("Atendió"),
                detail.createdBy().isEmpty() ? QStringLiteral("—") : detail.createdBy());
    auto* card = new SectionCard({.child = column(rows)});
    card->setObjectName(QStringLiteral("saleSummary"));
    return card;
}

// The left column grows with whatever optional texts the item has, and the total stays level with
// the product name. The total is the item's own figure; it is not worked out here from quantity,
// price and discount.
QWidget* lineRow(const SaleItem& item, const QString& currency) {
    QList<QWidget*> parts{TextBlock::styled(item.productName(), typography::body)};
    if (present(item.variantName()))
        parts << TextBlock::styled(*item.variantName(), typography::note);
    if (!item.modifiers().isEmpty())
        parts << TextBlock::styled(item.modifiers().join(QStringLiteral(", ")), typography::note,
                                   theme::ColorRole::mutedForeground);
    if (!item.components().isEmpty())
        parts << TextBlock::styled(QStringLiteral("Trae: ") +
                                       item.components().join(QStringLiteral(", ")),
                                   typography::note, theme::ColorRole::mutedForeground);
    // The quantity goes through the decimal so that the formatter decides how it reads, and the
    // unit follows after a blank when the item has one.
    QString quantity = money::formatQuantity(money::toDecimal(item.quantity()));
    if (present(item.unitSymbol()))
        quantity += QLatin1Char(' ') + *item.unitSymbol();
    auto* price =
        TextBlock::styled(quantity + QStringLiteral(" × ") +
                              money::formatMoney(money::toDecimal(item.unitPrice()), currency),
                          typography::caption, theme::ColorRole::mutedForeground);
    price->setObjectName(QStringLiteral("saleLinePrice"));
    // Digits of equal width keep the figures steady from one line to the next.
    price->setTabular(true);
    parts << price;
    if (positive(item.discount())) {
        auto* discount =
            TextBlock::styled(QStringLiteral("Descuento −") +
                                  money::formatMoney(money::toDecimal(item.discount()), currency),
                              typography::caption, theme::ColorRole::mutedForeground);
        discount->setObjectName(QStringLiteral("saleLineDiscount"));
        parts << discount;
    }

    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("saleLine"));
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(0, 0, 0, lineGap);
    line->setSpacing(12);
    line->addWidget(column(parts, 2), 1);
    auto* total = TextBlock::styled(money::formatMoney(money::toDecimal(item.total()), currency),
                                    typography::bodyStrong);
    total->setObjectName(QStringLiteral("saleLineTotal"));
    total->setTabular(true);
    total->setAlignment(Qt::AlignRight);
    line->addWidget(total, 0, Qt::AlignTop);
    return widget;
}

// Subtotal, discount and total are the sale's own figures; the change handed back is the one
// amount calculated here.
QWidget* lines(const SaleDetail& detail, const QString& currency) {
    const Sale& sale = detail.sale();
    // This counts lines, not units: three units of one product on a single line give "1 producto",
    // and an empty sale gives "0 productos".
    const auto count = qsizetype(detail.items().size());
    const QString title = QString::number(count) + QStringLiteral(" producto") +
                          (count == 1 ? QString() : QStringLiteral("s"));
    // Holding the currency by reference is fine because the lambda does not leave this function.
    const auto amount = [&currency](const QString& text) {
        return money::formatMoney(money::toDecimal(text), currency);
    };

    QList<QWidget*> rows;
    for (const SaleItem& item : detail.items())
        rows << lineRow(item, currency);
    rows << new Hairline;
    rows << row(QStringLiteral("Subtotal"), amount(sale.subtotal()));
    if (positive(sale.discount()))
        rows << row(QStringLiteral("Descuento"), QStringLiteral("−") + amount(sale.discount()));
    rows << row(QStringLiteral("Total"), amount(sale.total()), true);
    // What the customer handed over belongs to a sale paid on the spot; a credit sale shows its
    // due date below instead.
    if (detail.paidAmount() && !sale.onCredit()) {
        const money::Decimal paid = money::toDecimal(detail.paidAmount());
        const money::Decimal total = money::toDecimal(sale.total());
        rows << row(QStringLiteral("Pagó con"), money::formatMoney(paid, currency));
        // Change needs a payment strictly above the total: 100 paid for 87.50 adds a row with
        // 12.50, and an exact payment adds none.
        if (paid > total)
            rows << row(QStringLiteral("Vuelto"), money::formatMoney(paid - total, currency), true);
    }
    if (sale.onCredit() && sale.dueDate())
        rows << row(QStringLiteral("Vence"), dates::formatDate(sale.dueDate()));

    auto* card = new SectionCard({.title = title, .child = column(rows)});
    card->setObjectName(QStringLiteral("saleLines"));
    return card;
}

// The transaction row does not depend on any optional field, so the card has at least one row even
// when the bank sent no details of the payer.
QWidget* qrPayment(const SaleQrPayment& qr) {
    QList<QWidget*> rows;
    if (qr.payerAccount())
        rows << row(QStringLiteral("Cuenta"), *qr.payerAccount());
    if (qr.payerBankCode())
        rows << row(QStringLiteral("Banco (ASFI)"), *qr.payerBankCode());
    if (qr.paidAt())
        rows << row(QStringLiteral("Hora"), dates::formatDateTime(qr.paidAt()));
    rows << row(QStringLiteral("Transacción"), qr.transactionId());
    if (qr.bankTransactionId())
        rows << row(QStringLiteral("En el banco"), *qr.bankTransactionId());
    // Only this one value adds a row, to tell a trial payment apart; other values leave the card
    // as it is.
    if (qr.environment() == u"TEST")
        rows << row(QStringLiteral("Ambiente"), QStringLiteral("Prueba"));
    auto* card = new SectionCard({.title = QStringLiteral("Pagado con QR"),
                                  .subtitle = qr.payerName().value_or(QString()),
                                  .child = column(rows)});
    card->setObjectName(QStringLiteral("saleQrPayment"));
    return card;
}

// The two texts fall back separately: an unknown user becomes a dash in the title, and a missing
// reason leaves the message empty.
QWidget* cancelled(const SaleDetail& detail) {
    const QString by = present(detail.cancelledBy()) ? *detail.cancelledBy() : QStringLiteral("—");
    auto* alert = new AlertStrip(
        {.icon = icons::ban,
         .title = QStringLiteral("Anulada el ") + dates::formatDateTime(detail.cancelledAt()) +
                  QStringLiteral(" por ") + by,
         .message = present(detail.cancelReason())
                        ? QStringLiteral("Motivo: ") + *detail.cancelReason()
                        : QString(),
         .color = theme::ColorRole::destructive});
    alert->setObjectName(QStringLiteral("saleCancelled"));
    return alert;
}

// The sections in the order both frames show them.
QList<QWidget*> saleBody(const SaleDetail& detail, const QString& currency) {
    // These three exist for any sale; the ones after them depend on what the sale carries.
    QList<QWidget*> sections{header(detail.sale()), summary(detail, currency),
                             lines(detail, currency)};
    if (detail.qrPayment())
        sections << qrPayment(*detail.qrPayment());
    if (detail.sale().cancelled())
        sections << cancelled(detail);
    if (present(detail.notes())) {
        auto* notes = TextBlock::styled(*detail.notes(), typography::paragraph);
        // The font is copied, changed and set again, since the widget's own font can only be read
        // in place.
        QFont italic = notes->font();
        italic.setItalic(true);
        notes->setFont(italic);
        notes->setObjectName(QStringLiteral("saleNotes"));
        sections << notes;
    }
    return sections;
}

// Three things must hold in turn: the provider has a value, that value holds a company, and the
// company names a currency. Otherwise the result is the same default that SaleView and
// SaleSections start with, so a company still loading causes no rebuild.
QString currencyOf(const state::AsyncValue<std::optional<Company>>& company) {
    if (company.value() && *company.value() && !(*company.value())->currency().isEmpty())
        return (*company.value())->currency();
    return QStringLiteral("BOB");
}

// The sheet: the close button and the sale's actions over the sale.
class SaleSheet : public QWidget {
    // Null until the first sale arrives, because the bar needs a sale to be built. From then on
    // the same bar is given each newer sale.
    detail::SaleActions* _actions = nullptr;

public:
    explicit SaleSheet(qint64 id, state::Container& container = state::root()) {
        setObjectName(QStringLiteral("saleSheet"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(14, 14, 14, 4);
        bar->addWidget(new GlassCloseButton(40));
        bar->addStretch(1);
        layout->addLayout(bar);
        // The list leaves the actions out here, since the sheet places them in its own bar beside
        // the close button.
        auto* view = new detail::SaleView(id, 8, false, container);
        // Once read, the bar keeps the last sale while a newer one loads.
        view->onSale = [this, bar, &container](const SaleDetail& detail) {
            if (!_actions) {
                _actions = new detail::SaleActions(detail, container);
                bar->addWidget(_actions);
            }
            _actions->setSale(detail);
        };
        layout->addWidget(view, 1);
    }
};

// Ties the path pattern to the screen and passes it the record id taken from the route.
const navigation::ScreenRegistration registration{
    paths::saleDetailPattern(),
    [](const navigation::RecordArgs& args) { return new SaleDetailScreen(args.id); }};

} // namespace

// The family keeps one member per id, so different sales load independently. With automatic
// disposal a member does not outlast its watchers, which is why reopening a sale asks the server
// again.
const state::Family<qint64, state::AsyncProvider<SaleDetail>> saleDetailProvider{
    QStringLiteral("saleDetail"), fetchSaleDetail, state::Lifetime::AutoDispose};

// Suspends until the sheet is closed, so a caller can await it and then bring its own data up to
// date, as the sales list does. The id is captured by value for the builder, and the sheet's
// result is ignored.
QCoro::Task<void> showSaleSheet(QWidget* context, qint64 id) {
    app_sheet::ModalSheetOptions options;
    options.heightFactor = 0.94;
    options.shape = 28;
    options.showDragHandle = true;
    co_await app_sheet::showAppModalSheet<bool>(
        context, [id] { return new SaleSheet(id); }, options);
}

namespace detail {

SaleSections::SaleSections(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("saleSections"));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(sectionGap);
}

// An equal sale leaves the widgets alone, so a refresh that brings nothing new does not rebuild
// them. The first sale differs from the empty optional and passes.
void SaleSections::setSale(const SaleDetail& detail) {
    if (_detail == detail)
        return;
    _detail = detail;
    rebuild();
}

// The currency may come before any sale. It is then just kept for the first setSale, because
// rebuild dereferences the sale and must not run without one.
void SaleSections::setCurrency(const QString& currency) {
    if (_currency == currency)
        return;
    _currency = currency;
    if (_detail)
        rebuild();
}

void SaleSections::rebuild() {
    // The list around keeps its place: the new sections take the old ones' room at once.
    QScrollBar* bar = nullptr;
    // Looks for the nearest scroll area above. There is none while the widget stands outside a
    // list, and then no position is kept. The offset has to be read before the column is cleared,
    // since a shorter content can pull the bar back.
    for (QWidget* up = parentWidget(); up && !bar; up = up->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up))
            bar = area->verticalScrollBar();
    const int offset = bar ? bar->value() : 0;
    layout_swap::clear(_column);
    for (QWidget* section : saleBody(*_detail, _currency)) {
        _column->addWidget(section);
        // Now, not when the layout would show it later: the list measures it below.
        if (isVisible())
            section->show();
    }
    if (bar) {
        // Settles the layouts from here up to the scroll area, so that each level takes in the
        // height of the new sections before the position is restored.
        for (QWidget* up = this; up; up = up->parentWidget()) {
            if (up->layout())
                up->layout()->activate();
            if (qobject_cast<QAbstractScrollArea*>(up))
                break;
        }
        // With no receiver given, this delivers the pending layout requests of every object, not
        // just this one. It must come before setValue, which clamps to the current range: an
        // offset of 400 against a range still at 0 would end up as 0.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        bar->setValue(offset);
    }
}

SaleView::SaleView(qint64 id, int topPadding, bool actionsInList, state::Container& container,
                   QWidget* parent)
    : QWidget(parent), _container(container), _member(saleDetailProvider(id)),
      _actionsInList(actionsInList) {
    setObjectName(QStringLiteral("saleView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Builds the frame without a sale. New sections take the currency known so far, because the
    // currency watch below reaches only sections already shown.
    auto make = [this, topPadding]() -> QWidget* {
        auto* sections = new SaleSections;
        sections->setCurrency(_currency);
        QList<QWidget*> children;
        if (_actionsInList) {
            // The row starts with just a stretch, as the actions cannot be built without a sale;
            // the stretch pushes them to the right once they are added.
            auto* bar = new QWidget;
            bar->setObjectName(QStringLiteral("saleActionsRow"));
            auto* row = new QHBoxLayout(bar);
            row->setContentsMargins(0, 0, 0, 0);
            row->addStretch(1);
            children << bar;
        }
        children << sections;
        return new ReadableListView(children, QMarginsF(16, topPadding, 16, 32));
    };
    // Fills the frame made above and relies on it holding a SaleSections. The action bar is
    // created with the first sale shown in that frame and updated with later ones, and the owner
    // is told last.
    auto show = [this](QWidget* data, const SaleDetail& detail) {
        data->findChild<SaleSections*>()->setSale(detail);
        if (QWidget* bar = data->findChild<QWidget*>(QStringLiteral("saleActionsRow"))) {
            if (auto* actions = bar->findChild<SaleActions*>()) {
                actions->setSale(detail);
            } else {
                actions = new SaleActions(detail, _container);
                bar->layout()->addWidget(actions);
                actions->setVisible(true);
            }
        }
        if (onSale)
            onSale(detail);
    };
    // The last callback asks for the sale again by invalidating the member, and the answer comes
    // back through the watch.
    _async = new AsyncView<SaleDetail>(make, show, [this] { _container.invalidate(_member); });
    layout->addWidget(_async);
    _indicator = new RefreshIndicator(this);
    _indicator->hide();

    // The watches come after the view and the indicator because their callbacks use both. The
    // currency goes first, so a company already known is in place before the sale's sections are
    // built.
    state::watch(container, this, session::currentCompanyProvider,
                 [this](const state::AsyncValue<std::optional<Company>>& company) {
                     _currency = currencyOf(company);
                     if (SaleSections* shown = sections())
                         shown->setCurrency(_currency);
                 });
    state::watch(container, this, _member,
                 [this](const state::AsyncValue<SaleDetail>& value) { shown(value); });
}

// On the sheet the search finds nothing and the result is null, since its list has no action row.
SaleActions* SaleView::listActions() const {
    if (_async->showing() != AsyncView<SaleDetail>::Showing::data || !_async->current())
        return nullptr;
    return _async->current()->findChild<SaleActions*>();
}

// Null while loading or on an error, so callers must check before using it.
SaleSections* SaleView::sections() const {
    if (_async->showing() != AsyncView<SaleDetail>::Showing::data || !_async->current())
        return nullptr;
    return _async->current()->findChild<SaleSections*>();
}

// The order matters: reading the member before invalidating it would report the old, finished
// state. The indicator is in no layout, so it is centred by hand, a 40 wide one in a 400 wide view
// landing at 180, and raised above the list.
void SaleView::refresh() {
    _container.invalidate(_member);
    _indicator->move((width() - _indicator->width()) / 2, indicatorTop);
    _indicator->setVisible(_container.read(_member).isLoading());
    _indicator->raise();
}

// Visibility depends on the parents too, so this is also false while the view itself is hidden.
bool SaleView::isRefreshing() const {
    return _indicator->isVisible();
}

// The indicator goes away on an error as well as on a new sale, since either one ends the loading.
void SaleView::shown(const state::AsyncValue<SaleDetail>& value) {
    _async->setValue(value);
    if (!value.isLoading())
        _indicator->hide();
}

} // namespace detail

} // namespace sale_detail_screen

SaleDetailScreen::SaleDetailScreen(qint64 id, state::Container& container, QWidget* parent)
    : QWidget(parent), _id(id) {
    setObjectName(QStringLiteral("saleDetailScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _view = new sale_detail_screen::detail::SaleView(id, 12, true, container);
    layout->addWidget(_view);
    _refresh = new QAction(QStringLiteral("Actualizar"), this);
    _refresh->setObjectName(QStringLiteral("refreshAction"));
    _refresh->setShortcuts(RefreshIndicator::keys());
    // The keys work while the focus is on this screen or inside it, so other screens may use the
    // same ones. The action must also be added to the widget for its shortcuts to be heard.
    _refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(_refresh, &QAction::triggered, _view, &sale_detail_screen::detail::SaleView::refresh);
    addAction(_refresh);
}
