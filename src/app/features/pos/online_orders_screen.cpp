/*
 * Lists online orders by tray and opens a card for the chosen one, from which it can be moved on,
 * cancelled, or followed to its sale. The list asks fetchPage for pages, and the first page also
 * brings the counts shown on the tray chips. Tray, organization, currency and a reload counter
 * form the list's key; changing one of them and calling _restart is how the screen asks for fresh
 * data. A successful action on a card reports back through a callback that ends in _reload, and a
 * timer does the same for the active tray. Callbacks that may run late check a QPointer before
 * touching their widget.
 */
#include "features/pos/online_orders_screen.h"

#include "core/dates.h"
#include "core/json/field_readers.h"
#include "core/json/json.h"
#include "features/pos/online_orders_flow.h"
#include "models/company.h"
#include "models/paginated.h"
#include "models/tenant_context.h"
#include "navigation/app_router.h"
#include "navigation/page_table.h"
#include "navigation/paths.h"
#include "platform/async/detach.h"
#include "platform/state/watch.h"
#include "services/api/api_client.h"
#include "services/api/guard.h"
#include "services/session/guarded_post.h"
#include "services/session/organization_controller.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"
#include "style/icons.h"
#include "style/typography.h"
#include "widgets/basics/layout_swap.h"
#include "widgets/basics/open_link.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/choice_chips.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/notify.h"
#include "widgets/lists/paginated_list.h"
#include "widgets/lists/section_card.h"
#include "widgets/sheets/confirm_dialog.h"
#include "widgets/sheets/record_sheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace online_orders_screen {

namespace {

constexpr int headerGap = 12;
constexpr int rowGap = 8;
// Counted after trimming, see cancelReason.
constexpr qsizetype shortestReason = 3;

const QString separator = QStringLiteral(" · ");

std::optional<QString> nonEmpty(const std::optional<QString>& text) {
    // Folds empty text into no value, so callers that test the optional do not print empty
    // brackets or dangling separators.
    return text && !text->isEmpty() ? text : std::nullopt;
}

// The fetch outlives the screen that asked: everything it needs comes by value. The first
// page's counts go to `onCounts`.
QCoro::Task<Paginated<Order>> fetchPage(std::shared_ptr<ApiClient> api, QString tray, int page,
                                        std::function<void(Counts)> onCounts) {
    json::Value query = json::Value::object();
    query["bandeja"] = tray.toStdString();
    query["page"] = page;
    json::Value answer = co_await api->get(QStringLiteral("/online-orders"), query);
    // The counts have to be taken here, before `answer` is moved into the page reader below. Later
    // pages do not report them, so the chips are updated once per load.
    if (page == 1)
        onCounts(countsOf(answer));
    const auto reader = [](const json::Value& v) { return Order::fromJson(v); };
    auto reading = Paginated<Order>::read(std::move(answer), reader);
    co_return co_await std::move(reading);
}

// Parameters by value live in the coroutine's frame, so the request does not depend on the closure
// or the card that started it.
QCoro::Task<json::Value> patchTo(std::shared_ptr<ApiClient> api, QString path, json::Value body) {
    co_return co_await api->patch(std::move(path), std::move(body));
}

} // namespace

// Reads with fallbacks instead of refusing an order: absent texts become empty, an absent id
// becomes 0, and an order without a delivery method is treated as a pickup.
Order Order::fromJson(const json::Value& json) {
    Order order;
    order.id = fields::integer(json, "id", 0);
    order.number = fields::text(json, "number", QString());
    order.customerName = fields::text(json, "customer_name", QString());
    const json::Value& phone = json::at(json, "customer_phone");
    if (phone.is_string())
        order.customerPhone = QString::fromStdString(phone.get<std::string>());
    order.status = fields::text(json, "status", QString());
    order.deliveryMethod = fields::text(json, "delivery_method", QStringLiteral("PICKUP"));
    order.created = fields::text(json, "created", QString());
    order.total = money::toDecimal(json::at(json, "total"));
    for (const json::Value& line : json::asJsonList(json::at(json, "lines")))
        order.lines.push_back({.quantity = money::toDecimal(json::at(line, "quantity")),
                               .name = fields::text(line, "name", QString()),
                               .variant = nonEmpty(fields::text(line, "variant")),
                               .options = json::asStringList(json::at(line, "options"))});
    order.address = nonEmpty(fields::text(json, "address"));
    order.addressReference = nonEmpty(fields::text(json, "address_reference"));
    const json::Value& notes = json::at(json, "notes");
    if (notes.is_string() && !notes.get<std::string>().empty())
        order.notes = QString::fromStdString(notes.get<std::string>());
    // Only a JSON true raises the flag; a text such as "true" leaves it off.
    order.needsReview = json::at(json, "needs_review") == json::Value(true);
    order.reviewReason = nonEmpty(fields::text(json, "review_reason"));
    const json::Value& sale = json::at(json, "sale");
    // A null or empty sale leaves both the id and the code unset.
    if (sale.is_object() && !sale.empty()) {
        order.saleId = fields::integer(sale, "id");
        order.saleCode = fields::text(sale, "code");
    }
    return order;
}

// The order matters twice: the chips are made in it, and _setCounts uses a tray's index here to
// find its button again.
const QStringList& trays() {
    static const QStringList list{activeTray, QStringLiteral("entregados"),
                                  QStringLiteral("cancelados"), QStringLiteral("sin_pagar")};
    return list;
}

QString trayLabel(const QString& tray, const Counts& counts) {
    static const QMap<QString, QString> labels{
        {activeTray, QStringLiteral("Por atender")},
        {QStringLiteral("entregados"), QStringLiteral("Entregados")},
        {QStringLiteral("cancelados"), QStringLiteral("Cancelados")},
        {QStringLiteral("sin_pagar"), QStringLiteral("Sin pagar")},
    };
    // A tray without a label shows its own key.
    QString label = labels.value(tray, tray);
    // Only the trays that wait for someone show how many.
    const bool counted = tray == activeTray || tray == u"sin_pagar";
    // Three waiting orders give "Por atender (3)". Before the counts arrive the label stays plain,
    // while a count of zero does show as "(0)".
    if (counted && counts.contains(tray))
        label += QStringLiteral(" (%1)").arg(counts.value(tray));
    return label;
}

// Anything that is not an object gives no counts, and an entry that cannot be read as an integer
// is left out without losing the others.
Counts countsOf(const json::Value& answer) {
    Counts counts;
    const json::Value& object = json::at(answer, "counts");
    if (!object.is_object())
        return counts;
    for (const auto& [tray, value] : object.items())
        if (const std::optional<qint64> count = json::asInt(value))
            counts.insert(QString::fromStdString(tray), *count);
    return counts;
}

QString emptyText(const QString& tray) {
    return tray == activeTray ? QStringLiteral("No hay pedidos por atender.")
                              : QStringLiteral("No hay pedidos aquí.");
}

QString statusLabel(const QString& status) {
    static const QMap<QString, QString> labels{
        {QStringLiteral("PENDING_PAYMENT"), QStringLiteral("Esperando el pago")},
        {QStringLiteral("NEW"), QStringLiteral("Nuevo")},
        {QStringLiteral("PREPARING"), QStringLiteral("En preparación")},
        {QStringLiteral("DISPATCHED"), QStringLiteral("Despachado")},
        {QStringLiteral("DELIVERED"), QStringLiteral("Entregado")},
        {QStringLiteral("EXPIRED"), QStringLiteral("Venció sin pagar")},
        {QStringLiteral("CANCELLED"), QStringLiteral("Cancelado")},
    };
    // A status not listed is shown by its code rather than hidden.
    return labels.value(status, status);
}

QString title(const Order& order) {
    return QStringLiteral("Pedido #") + order.number + separator + order.customerName;
}

QString subtitle(const Order& order) {
    return statusLabel(order.status) + separator +
           (order.isDelivery() ? QStringLiteral("A domicilio")
                               : QStringLiteral("Recoge en el local")) +
           separator + dates::formatDateTime(order.created);
}

// A quantity shown as 2 of "Pizza", variant "Grande", with options "Queso" and "Salsa" gives "2 ×
// Pizza (Grande) · Queso, Salsa".
QString lineText(const Order::Line& line) {
    QString text = money::formatQuantity(line.quantity) + QStringLiteral(" × ") + line.name;
    if (line.variant)
        text += QStringLiteral(" (") + *line.variant + QLatin1Char(')');
    if (!line.options.isEmpty())
        text += separator + line.options.join(QStringLiteral(", "));
    return text;
}

std::optional<QString> addressText(const Order& order) {
    // An address on an order that is picked up is ignored, so it cannot be mistaken for a place to
    // deliver to.
    if (!order.isDelivery() || !order.address)
        return std::nullopt;
    return order.addressReference ? *order.address + separator + *order.addressReference
                                  : *order.address;
}

std::optional<QString> reviewText(const Order& order) {
    if (!order.needsReview)
        return std::nullopt;
    return QStringLiteral("Pagado sin venta: se resuelve en «Cobros QR». ") +
           order.reviewReason.value_or(QString());
}

QUrl phoneLink(const QString& phone) {
    QString kept;
    // Keeps plus signs and the digits 0 to 9 and drops spaces, brackets and dashes: "+1 (555)
    // 010-99" becomes "tel:+155501099".
    for (const QChar c : phone)
        if (c == u'+' || (c >= u'0' && c <= u'9'))
            kept += c;
    return QUrl(QStringLiteral("tel:") + kept);
}

// Names the closed statuses, so any other one, including a status this code does not know, counts
// as cancellable.
bool cancellable(const Order& order) {
    return order.status != u"DELIVERED" && order.status != u"CANCELLED" &&
           order.status != u"EXPIRED";
}

ItemLook look(const Order& order, const QString& currency) {
    ItemLook item;
    item.title = title(order);
    item.subtitle = subtitle(order);
    item.value = money::formatMoney(order.total, currency);
    // The third line says what to look at first when the card is opened.
    if (const std::optional<QString> review = reviewText(order)) {
        // The review text takes the caption's place, so the order's lines are then seen only on
        // the card.
        item.caption = *review;
        item.badge = QStringLiteral("Sin venta");
        item.badgeVariant = Badge::Variant::warning;
    } else {
        QStringList lines;
        for (const Order::Line& line : order.lines)
            lines << lineText(line);
        item.caption = lines.join(QStringLiteral("; "));
    }
    item.chevron = false;
    return item;
}

// Gathers what the screen needs from the session into one comparable value. Each source is
// watched, so a change of company, organization or role builds a new View.
const state::Provider<View> viewProvider{
    QStringLiteral("onlineOrdersView"), [](state::Ref& ref) {
        View view;
        const std::optional<Company> company =
            ref.watch(session::currentCompanyProvider).valueOr(std::nullopt);
        if (company)
            view.currency = company->currency();
        view.organizationId = ref.watch(session::organizationProvider);
        const auto tenant = ref.watch(session::tenantContextProvider);
        // hasValue is tested before value(). While the role is loading or failed to load, the user
        // is not treated as a supervisor and cards get no cancel button.
        view.supervisor = tenant.hasValue() && tenant.value()->reaches(OrgRole::supervisor);
        return view;
    }};

namespace detail {

// A delivery goes NEW, PREPARING, DISPATCHED, DELIVERED; a pickup goes from PREPARING straight to
// DELIVERED. Other statuses, such as PENDING_PAYMENT, have no next step, and the card then shows
// no advance button.
std::optional<Step> next(const QString& status, const QString& deliveryMethod) {
    if (status == u"NEW")
        return Step{QStringLiteral("PREPARING"), QStringLiteral("Empezar a preparar")};
    // Anything but "DELIVERY" takes the pickup path, in line with the default that fromJson sets.
    if (status == u"PREPARING")
        return deliveryMethod == u"DELIVERY"
                   ? Step{QStringLiteral("DISPATCHED"), QStringLiteral("Despachar")}
                   : Step{QStringLiteral("DELIVERED"), QStringLiteral("Entregar")};
    if (status == u"DISPATCHED")
        return Step{QStringLiteral("DELIVERED"), QStringLiteral("Entregado")};
    return std::nullopt;
}

std::optional<QString> cancelReason(const QString& typed) {
    // Trimmed before it is measured: "  ab " counts as 2 characters and is refused, while "abc"
    // passes.
    const QString reason = typed.trimmed();
    if (reason.size() < shortestReason)
        return std::nullopt;
    return reason;
}

namespace {

TextBlock* note(const QString& text, const typography::TextStyle& style,
                theme::ColorRole color = theme::ColorRole::foreground) {
    auto* block = TextBlock::styled(text, style);
    block->setWrap(true);
    block->setColor(color);
    return block;
}

} // namespace

// Builds the card once from its own copy of the order; nothing here updates it later, so a changed
// order needs a new card. Action buttons are created only when they apply, which is why _setBusy
// tests its pointers.
OrderCard::OrderCard(Order order, QString currency, bool supervisor,
                     std::function<void()> onChanged, state::Container& container, QWidget* parent)
    : QWidget(parent), _order(std::move(order)), _currency(std::move(currency)),
      _onChanged(std::move(onChanged)), _container(container) {
    setObjectName(QStringLiteral("orderCard"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowGap);
    for (const Order::Line& line : _order.lines)
        column->addWidget(note(lineText(line), typography::body));
    if (const std::optional<QString> address = addressText(_order))
        column->addWidget(note(*address, typography::bodySmall, theme::ColorRole::mutedForeground));
    if (_order.notes) {
        TextBlock* notes = note(QStringLiteral("Nota: ") + *_order.notes, typography::bodySmall,
                                theme::ColorRole::mutedForeground);
        notes->setObjectName(QStringLiteral("orderNotes"));
        QFont italic = notes->font();
        italic.setItalic(true);
        notes->setFont(italic);
        column->addWidget(notes);
    }
    if (const std::optional<QString> review = reviewText(_order)) {
        TextBlock* highlight = note(*review, typography::bodySmall, theme::ColorRole::warning);
        highlight->setObjectName(QStringLiteral("orderReview"));
        column->addWidget(highlight);
    }

    auto* buttons = new QWidget;
    auto* flow = new ButtonFlow(rowGap, buttons);
    if (const std::optional<Step> step = next(_order.status, _order.deliveryMethod)) {
        _advance = new AppButton(step->label, AppButton::Variant::primary, AppButton::Size::small);
        _advance->setObjectName(QStringLiteral("orderAdvance"));
        // The step is copied into the closure because the optional it comes from ends with this
        // block.
        connect(_advance, &QPushButton::clicked, this, [this, step = *step] {
            async::detach(_advanceTo(step), "advancing an online order");
        });
        flow->addWidget(_advance);
    }
    if (_order.customerPhone) {
        _phone = new AppButton(*_order.customerPhone, AppButton::Variant::outline,
                               AppButton::Size::small, icons::phone);
        _phone->setObjectName(QStringLiteral("orderPhone"));
        connect(_phone, &QPushButton::clicked, this, [this] {
            // Finishes by itself; a refusal shows its own notice.
            async::detach(open_link::openLink(this, phoneLink(*_order.customerPhone)),
                          "calling an online order's customer");
        });
        flow->addWidget(_phone);
    }
    if (_order.hasSale()) {
        _sale = new AppButton(QStringLiteral("Venta ") + _order.saleCode.value_or(QString()),
                              AppButton::Variant::ghost, AppButton::Size::small);
        _sale->setObjectName(QStringLiteral("orderSale"));
        connect(_sale, &QPushButton::clicked, this, [this] {
            // The location and the container are taken out first, since the card may be gone once
            // its sheet has been closed. The reference binds to the container itself, not to this
            // card's member.
            const QString location = paths::saleDetail(*_order.saleId);
            state::Container& container = _container;
            // The sheet goes first, so the sale's page is not left under it.
            layers::Layer::finishFrom(this);
            navigation::push(location, container);
        });
        flow->addWidget(_sale);
    }
    // Both conditions are needed: the role allows cancelling and the order is still open.
    if (supervisor && cancellable(_order)) {
        _cancel = new AppButton(QStringLiteral("Cancelar"), AppButton::Variant::ghost,
                                AppButton::Size::small);
        _cancel->setObjectName(QStringLiteral("orderCancel"));
        connect(_cancel, &QPushButton::clicked, this,
                [this] { async::detach(_cancelOrder(), "cancelling an online order"); });
        flow->addWidget(_cancel);
    }
    if (flow->count() > 0) {
        column->addSpacing(rowGap);
        column->addWidget(buttons);
    } else {
        // An empty button row would only add a gap. The widget has no parent at this point, so it
        // must be deleted by hand, and its layout goes with it.
        delete buttons;
    }

    auto* total =
        TextBlock::styled(money::formatMoney(_order.total, _currency), typography::bodyStrong);
    total->setObjectName(QStringLiteral("orderTotal"));
    auto* card = new SectionCard({.title = title(_order),
                                  .subtitle = subtitle(_order),
                                  .trailing = total,
                                  .child = content});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}

// Covers the two buttons that change the order, so advancing and cancelling cannot overlap. The
// phone and sale buttons stay usable.
void OrderCard::_setBusy(bool busy) {
    _busy = busy;
    for (AppButton* button : {_advance, _cancel})
        if (button)
            button->setEnabled(!busy);
}

// Sends the new status and waits. It is started only from the advance button's click, so
// `_advance` exists here.
QCoro::Task<void> OrderCard::_advanceTo(Step step) {
    if (_busy)
        co_return;
    // The sheet can be closed during the request, which destroys the card; the pointer turns null
    // when that happens.
    QPointer<OrderCard> self(this);
    _setBusy(true);
    _advance->setBusy(true);
    json::Value body = json::Value::object();
    body["status"] = step.status.toStdString();
    // Holds the client, the path and the body by value and not the card, so the request can finish
    // after the card is gone.
    const auto call = [api = _container.read(session::apiClientProvider),
                       path = QStringLiteral("/online-orders/%1/status").arg(_order.id),
                       body = std::move(body)] { return patchTo(api, path, body); };
    QCoro::Task<Result<json::Value>> patching = result::guard(call);
    const Result<json::Value> answer = co_await std::move(patching);
    if (!self)
        co_return;
    _advance->setBusy(false);
    _setBusy(false);
    // A failure arrives as a Result and not as an exception. The card is already unlocked by now,
    // so the seller can try again.
    if (!answer.ok) {
        Notify::error(QStringLiteral("No se pudo actualizar"), answer.error);
        co_return;
    }
    Notify::success(QStringLiteral("Pedido #") + _order.number + QStringLiteral(": ") +
                    statusLabel(step.status));
    // Runs last, so nothing after it relies on the card still being there.
    if (_onChanged)
        _onChanged();
}

// Asks for a reason, checks it and posts the cancellation. The card stays locked from the question
// to the answer, so each way out with the card still alive has to call _setBusy(false).
QCoro::Task<void> OrderCard::_cancelOrder() {
    if (_busy)
        co_return;
    QPointer<OrderCard> self(this);
    ConfirmDialog::Options options;
    options.title = QStringLiteral("Cancelar el pedido #") + _order.number;
    options.text = QStringLiteral("Si ya estaba pagado, se anula su venta y el stock vuelve.");
    options.confirmLabel = QStringLiteral("Cancelar pedido");
    options.cancelLabel = QStringLiteral("Volver");
    options.destructive = true;
    options.field = ConfirmDialog::Field{.label = QStringLiteral("Motivo"),
                                         .placeholder = {},
                                         .hint = std::nullopt,
                                         .initialText = {},
                                         .required = true};
    // While the dialog is open the card takes no other action either.
    _setBusy(true);
    QCoro::Task<ConfirmDialog::Answer> asking = confirm_dialog::ask(this, options);
    const ConfirmDialog::Answer answer = co_await std::move(asking);
    // The card may have been destroyed while the question was open; in that case nothing is sent.
    if (!self)
        co_return;
    if (!answer.confirmed) {
        _setBusy(false);
        co_return;
    }
    const std::optional<QString> reason = cancelReason(answer.text);
    // The dialog's required field and this check are separate: a reason of one or two characters
    // is refused here, and the seller has to start the cancellation again.
    if (!reason) {
        _setBusy(false);
        Notify::error(QStringLiteral("Escribe el motivo"));
        co_return;
    }
    json::Value body = json::Value::object();
    body["reason"] = reason->toStdString();
    QCoro::Task<Result<json::Value>> posting = session::guardedPost(
        _container, QStringLiteral("/online-orders/%1/cancel").arg(_order.id), std::move(body));
    const Result<json::Value> cancelled = co_await std::move(posting);
    // Checked again because this is a second wait, and the earlier check says nothing about what
    // happened since.
    if (!self)
        co_return;
    _setBusy(false);
    if (!cancelled.ok) {
        Notify::error(QStringLiteral("No se pudo cancelar"), cancelled.error);
        co_return;
    }
    Notify::success(QStringLiteral("Pedido #") + _order.number + QStringLiteral(" cancelado"));
    if (_onChanged)
        _onChanged();
}

QCoro::Task<void> showOrder(QWidget* context, Order order, View view,
                            std::function<void()> onChanged, state::Container& container) {
    // The order and view are copied into the closure and copied again for the card, so the closure
    // can be called more than once. The container is held by reference and has to outlive the
    // sheet.
    const record_sheet::MakeCard make = [order = std::move(order), view = std::move(view),
                                         &container](std::function<void()> changed) -> QWidget* {
        return new OrderCard(order, view.currency, view.supervisor, std::move(changed), container);
    };
    QCoro::Task<void> showing =
        record_sheet::show(context, QStringLiteral("Pedido en línea"), make, std::move(onChanged));
    co_await std::move(showing);
}

} // namespace detail

} // namespace online_orders_screen

namespace {

// Constructed at program start, this ties the online orders path to a function that creates the
// screen.
const navigation::ScreenRegistration registration{paths::onlineOrders(),
                                                  [] { return new OnlineOrdersScreen; }};

} // namespace

using namespace online_orders_screen;

// The steps depend on each other: the view is read before the list because the key and the prices
// use it, and the header with its chips is built while `_list` is still unset, which _restart
// checks for.
OnlineOrdersScreen::OnlineOrdersScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), _container(container) {
    setObjectName(QStringLiteral("OnlineOrdersScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _view = _container.read(viewProvider);
    _list = new PaginatedList<Order>({
        .fetchPage =
            [this](int page) {
                // A fetch can end after the screen is gone, so the counts callback holds a guarded
                // pointer instead of `this`.
                const QPointer<OnlineOrdersScreen> self(this);
                // After the frame that shows the page, so the chips do not move it meanwhile.
                auto onCounts = [self](Counts counts) {
                    // The pointer is tested when the timer fires, since the screen can disappear
                    // between the answer and the next turn of the event loop.
                    QTimer::singleShot(0, self, [self, counts] {
                        if (self)
                            self->_setCounts(counts);
                    });
                };
                // The client and the tray are read as each page is requested and passed by value,
                // so choosing another tray does not alter a request already under way.
                return fetchPage(_container.read(session::apiClientProvider), _tray, page,
                                 onCounts);
            },
        .itemPresenter = [this](const Order& order) { return look(order, _view.currency); },
        .onActivate =
            [this](const Order& order) {
                const QPointer<OnlineOrdersScreen> self(this);
                // Handed to the order's sheet, which may call it after this screen has gone; then
                // there is no list to reload.
                auto changed = [self] {
                    if (self)
                        self->_reload();
                };
                async::detach(detail::showOrder(this, order, _view, changed, _container),
                              "an online order's card");
            },
        .header = _buildHeader(),
        .emptyText = emptyText(_tray),
        .emptyIcon = icons::shoppingBag,
        .key = _key(),
        .form = ItemForm::tiles,
    });
    _list->setObjectName(QStringLiteral("onlineOrdersList"));
    column->addWidget(_list);
    // Keeps the screen in step after the first read above. An update equal to the current view is
    // ignored by _show.
    state::watch(_container, this, viewProvider, [this](const View& view) { _show(view); });

    _refreshTimer = repeating_timer::make();
    // Owned by the screen: it stops when the screen goes.
    _refreshTimer->onTimeout = [this] { _tick(); };
    _refreshTimer->start(refreshEvery);
}

OnlineOrdersScreen::~OnlineOrdersScreen() {
    if (_refreshTimer)
        _refreshTimer->stop();
}

QVariant OnlineOrdersScreen::_key() const {
    // The reload count makes the key differ when nothing else does: with the same tray,
    // organization 7 and the same currency, a reload turns a last part of 0 into 1. No
    // organization is written as 0.
    return QVariantList{_tray, _view.organizationId.value_or(0), _view.currency, _reloadCount};
}

QWidget* OnlineOrdersScreen::_buildHeader() {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("onlineOrdersHeader"));
    // The slot is kept so that _setCounts can later exchange the chips without rebuilding the
    // header.
    _chipsSlot = new QVBoxLayout(header);
    _chipsSlot->setContentsMargins(0, 0, 0, headerGap);
    _chips = _makeChips();
    _chipsSlot->addWidget(_chips);
    return header;
}

ChoiceChips<QString>* OnlineOrdersScreen::_makeChips() {
    QList<std::pair<QString, QString>> options;
    // The labels take their numbers from `_counts` at this moment and are not updated afterwards.
    for (const QString& tray : trays())
        options.append({tray, trayLabel(tray, _counts)});
    auto* chips =
        new ChoiceChips<QString>(options, _tray, [this](const QString& tray) { _choose(tray); });
    chips->setObjectName(QStringLiteral("onlineOrdersTrays"));
    return chips;
}

void OnlineOrdersScreen::_show(const View& view) {
    // The provider may give an equal view again; without this test the list would start over for
    // nothing.
    if (view == _view)
        return;
    // Stored before _restart, which builds the key from it.
    _view = view;
    _restart();
}

void OnlineOrdersScreen::_choose(const QString& tray) {
    _tray = tray;
    _restart();
}

void OnlineOrdersScreen::_reload() {
    // Tray and view stay the same, so this counter is what makes the new key different.
    ++_reloadCount;
    _restart();
}

void OnlineOrdersScreen::_tick() {
    // The other trays change only by someone's hand here, so they refresh on demand.
    if (_tray == activeTray)
        _reload();
}

void OnlineOrdersScreen::_restart() {
    if (!_list)
        return; // still being built: the list starts with the tray as it is
    // Chips, empty text and key are brought in line together, so that the list does not describe
    // one tray while loading another.
    _chips->setValue(_tray);
    _list->setEmptyText(emptyText(_tray));
    _list->setKey(_key());
}

void OnlineOrdersScreen::_setCounts(const Counts& counts) {
    // Each reload brings counts again, often the same ones. Stopping here avoids replacing the
    // chips on each tick.
    if (counts == _counts)
        return;
    // Has to be stored before _makeChips, which reads the labels' numbers from it.
    _counts = counts;
    // The chips take their labels when made: new labels, new chips, with the focus kept.
    const bool focused = _chips->isAncestorOf(QApplication::focusWidget());
    ChoiceChips<QString>* fresh = _makeChips();
    layout_swap::replace(_chipsSlot, _chips, fresh);
    // From here on _restart and the next exchange must work on the new chips, not on the ones just
    // taken out of the layout.
    _chips = fresh;
    // Focus goes to the current tray's button only if it was within the old chips, so typing
    // elsewhere is not interrupted. The null test covers a tray that has no button.
    if (focused)
        if (QAbstractButton* button = _chips->segmentButton(int(trays().indexOf(_tray))))
            button->setFocus(Qt::OtherFocusReason);
}
