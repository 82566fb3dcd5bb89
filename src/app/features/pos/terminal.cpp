/*
 * Runs the sales screen: a toolbar and product grid, with the cart beside them on a large window
 * or in a sheet on a small one. Handlers change plain fields and then call _render, which hands
 * the state to the child widgets and ends in _layOut, where visibility is decided. The cart itself
 * lives in the container, not here. Codes from the search field and from the camera both go
 * through _findByCode and _add. Coroutines that touch fields after a wait first check a QPointer
 * to the terminal. Outside edit mode, focus that falls back to the page returns to the search
 * field for barcode readers.
 */
#include "features/pos/terminal.h"

#include "core/money.h"
#include "features/pos/cart_bar.h"
#include "features/pos/cart_panel.h"
#include "features/pos/catalog_grid.h"
#include "features/pos/modifier_picker.h"
#include "features/pos/open_cash_prompt.h"
#include "features/pos/pos_order_editor.h"
#include "features/pos/terminal_toolbar.h"
#include "features/pos/variant_picker.h"
#include "models/paginated.h"
#include "navigation/app_router.h"
#include "navigation/paths.h"
#include "platform/async/detach.h"
#include "platform/connectivity.h"
#include "services/api/api_client.h"
#include "services/pos/cart.h"
#include "services/session/device_register.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"
#include "widgets/basics/hairline.h"
#include "widgets/feedback/async_view.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/notify.h"
#include "widgets/sheets/app_sheet.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace pos_screen {

namespace {

constexpr int wideWidth = 760;
constexpr int wideHeight = 480;
constexpr int cartWidth = 380;
constexpr int searchPauseMs = 250;
constexpr int serverSearchLimit = 30;
constexpr int shortestServerSearch = 2;
constexpr qreal cartSheetHeight = 0.94;

// Outlive the terminal that asked: everything comes by value.
QCoro::Task<std::vector<Product>> searchProducts(std::shared_ptr<ApiClient> api, QString text,
                                                 qint64 warehouseId) {
    json::Value query = json::Value::object();
    query["search"] = text.toStdString();
    query["limit"] = serverSearchLimit;
    query["enabled"] = true;
    query["warehouse_id"] = warehouseId;
    const json::Value answer = co_await api->get(QStringLiteral("/products"), query);
    co_return Paginated<Product>::fromJson(answer, Product::fromJson).data;
}

QCoro::Task<std::optional<Product>> productByCode(std::shared_ptr<ApiClient> api, QString code,
                                                  qint64 warehouseId) {
    json::Value query = json::Value::object();
    query["warehouse_id"] = warehouseId;
    const QString path = QStringLiteral("/products/by-barcode/") +
                         QString::fromLatin1(QUrl::toPercentEncoding(code));
    try {
        const json::Value answer = co_await api->get(path, query);
        if (answer.is_object())
            co_return Product::fromJson(answer);
    } catch (...) {
        // Any failure is an unknown code; the seller hears of it once, as such.
    }
    co_return std::nullopt;
}

QCoro::Task<AddOutcome> nothingAdded() {
    co_return AddOutcome{};
}

// Where typing is the control's own business.
bool takesText(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

} // namespace

const state::Provider<View> viewProvider{
    QStringLiteral("posTerminalView"), [](state::Ref& ref) {
        // Each ref.watch makes the view depend on that source, so a change in the cart, company,
        // tenant or connection builds a new View and reaches the terminal through _show. Until a
        // company is known the currency keeps the View's default.
        View view;
        view.cart = ref.watch(cart::cartProvider);
        const std::optional<Company> company =
            ref.watch(session::currentCompanyProvider).valueOr(std::nullopt);
        if (company)
            view.currency = company->currency();
        const std::optional<TenantContext> tenant =
            ref.watch(session::tenantContextProvider).value();
        view.reachesAdmin = tenant && tenant->reaches(OrgRole::admin);
        view.mayArrange = detail::mayArrange(tenant);
        view.online = ref.watch(connectivity::onlineProvider);
        return view;
    }};

namespace detail {

Terminal::Terminal(PosSetup setup, state::Container& container, QWidget* parent)
    : QWidget(parent), _container(container), _setup(std::move(setup)) {
    setObjectName(QStringLiteral("posTerminal"));
    // The order matters: the branch picks both the warehouse and the register. If the branch has
    // no default warehouse, the first one of the setup serves, or 0 when there are none.
    _branchId = initialBranch(_setup);
    const std::optional<WarehouseOption> warehouse = defaultWarehouseFor(_setup, _branchId);
    _warehouseId = warehouse ? warehouse->id()
                             : (_setup.warehouses.empty() ? 0 : _setup.warehouses.front().id());
    _registerId = _registerFor(_branchId);

    _searchTimer = new QTimer(this);
    _searchTimer->setSingleShot(true);
    _searchTimer->setInterval(searchPauseMs);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _saleArea = new QWidget;
    auto* column = new QVBoxLayout(_saleArea);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _toolbar = new Toolbar({
        .onRegister = [this](qint64 id) { _registerChosen(id); },
        .onBranch = [this](qint64 id) { _branchChosen(id); },
        .onWarehouse = [this](qint64 id) { _warehouseChosen(id); },
        .onCategory = [this](const QString& value) { _categoryChosen(value); },
        .onSearch = [this](const QString& text) { _searchChanged(text); },
        .onSubmit =
            [this](const QString& code) {
                async::detach(_addByCode(code), "adding a scanned code"); // ends by itself
            },
        .onScan = [this] { async::detach(_scan(), "scanning with the camera"); }, // until closed
        .onArrange = [this] { _arrange(); },
    });
    column->addWidget(_toolbar);
    // The catalog view is rebuilt when the warehouse changes. This fixed host keeps its place in
    // the column, between toolbar and cart bar, while the view inside is exchanged.
    _catalogHost = new QWidget;
    _catalogHost->setObjectName(QStringLiteral("posCatalogHost"));
    auto* hostColumn = new QVBoxLayout(_catalogHost);
    hostColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_catalogHost, 1);
    _prompt = new OpenCashPrompt(std::nullopt, _container);
    column->addWidget(_prompt, 1);
    _cartBar = new CartBar([this] {
        async::detach(_openCartSheet(), "showing the cart"); // until the sheet closes
    });
    _cartBarBox = new QWidget;
    auto* barRow = new QHBoxLayout(_cartBarBox);
    barRow->setContentsMargins(16, 8, 16, 16);
    barRow->addWidget(_cartBar);
    column->addWidget(_cartBarBox);
    row->addWidget(_saleArea, 1);
    // The hairline's one pixel, stood upright.
    _divider = new Hairline(theme::ColorRole::border);
    _divider->setMinimumHeight(0);
    _divider->setMaximumHeight(QWIDGETSIZE_MAX);
    _divider->setFixedWidth(1);
    row->addWidget(_divider);
    _cartColumn = new QWidget;
    _cartColumn->setObjectName(QStringLiteral("posCartColumn"));
    _cartColumn->setFixedWidth(cartWidth);
    auto* cartColumn = new QVBoxLayout(_cartColumn);
    cartColumn->setContentsMargins(0, 0, 0, 0);
    _cartPanel = _makePanel();
    cartColumn->addWidget(_cartPanel);
    row->addWidget(_cartColumn);

    // resizeEvent acts only on a change, so the starting layout has to be worked out here.
    _wide = isWide(size());
    _watchCatalog();
    state::watch(_container, this, viewProvider, [this](const View& view) { _show(view); });

    // A barcode reader types into whatever holds the keyboard: the field takes it back.
    _focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        _watchKeysOf(now);
        _keepScannerFocus(now);
    });
    connect(_searchTimer, &QTimer::timeout, this, &Terminal::_searchNow);

    // After the first frame, as the page shows: a cart without customer starts with the
    // counter's one.
    QTimer::singleShot(0, this, [this] {
        const std::optional<CustomerOption> walkIn = _setup.walkIn();
        CartController& cart = _container.notifier(cart::cartProvider);
        // A customer already in the cart is left alone: the cart outlives the terminal, and coming
        // back to the page must not reset the choice.
        if (walkIn && !_container.read(cart::cartProvider).customerId())
            cart.setCustomer(walkIn->id(), walkIn->name(), true);
    });
}

Terminal::~Terminal() {
    // The children are destroyed after this, and their focus moves call no half-gone terminal.
    disconnect(_focusWatch);
    if (_keysOf)
        _keysOf->removeEventFilter(this);
}

bool Terminal::isWide(QSize size) {
    // Both sides count: 800 by 600 is wide, while 800 by 400 gets the narrow layout with the cart
    // bar.
    return size.width() >= wideWidth && size.height() >= wideHeight;
}

void Terminal::setSetup(PosSetup setup) {
    if (setup == _setup)
        return;
    _setup = std::move(setup);
    _cartPanel->setSetup(_setup);
    if (_sheetPanel)
        _sheetPanel->setSetup(_setup);
    _render();
}

bool Terminal::registerClosed() const {
    // A setup without cash registers never counts as closed. With them, a register that is not
    // found counts as closed just like one without an open session, so selling waits for the
    // prompt.
    if (!_setup.hasCashRegister)
        return false;
    const std::optional<CashRegisterState> chosen = registerOf(_setup, _branchId, _registerId);
    return !chosen || !chosen->session();
}

void Terminal::_show(const View& view) {
    _view = view;
    _render();
}

// Replaces the catalog view for the current _warehouseId. Grid, catalog and categories are emptied
// first, so nothing of the former warehouse is shown or searched while the new catalog loads;
// until it arrives _findByCode finds nothing.
void Terminal::_watchCatalog() {
    if (_catalogView) {
        // Later: the view may be inside its own callback.
        _catalogView->hide();
        _catalogView->deleteLater();
    }
    _grid = nullptr;
    _catalog.reset();
    _categories.clear();
    auto* view = new AsyncView<PosCatalog>(
        [this] {
            auto* grid = new Catalog([this](const Product& product) {
                async::detach(_add(product), "adding a product"); // ends by itself
            });
            _grid = grid;
            return grid;
        },
        [this, warehouseId = _warehouseId](QWidget*, const PosCatalog& catalog) {
            // A view on its way out may still hear of the warehouse left.
            if (warehouseId == _warehouseId)
                _catalogArrived(catalog);
        });
    view->setObjectName(QStringLiteral("posCatalogView"));
    _catalogHost->layout()->addWidget(view);
    _catalogView = view;
    view->watch(_container, pos_data::posCatalogProvider(_warehouseId));
}

void Terminal::_catalogArrived(const PosCatalog& catalog) {
    _catalog = catalog;
    _categories = categoriesOf(catalog);
    if (_grid)
        _grid->setCatalog(catalog);
    _render();
}

// Pushes the whole state to the children and copes with a catalog or grid that is still absent. It
// changes no selection itself; callers set the fields first.
void Terminal::_render() {
    const bool closed = registerClosed();
    ToolbarState toolbar;
    toolbar.registerId = _registerId;
    toolbar.branchId = _branchId;
    toolbar.warehouseId = _warehouseId;
    toolbar.categories = _categories;
    toolbar.category = _category;
    toolbar.scan = barcode_scanner::isAvailable();
    toolbar.arrange = _view.mayArrange && _catalog && _catalog->products.size() >= 2;
    _toolbar->render(_setup, toolbar);

    if (_grid) {
        // Server results count only for the exact text they were asked for. If they belong to
        // "caf" and the field already reads "cafe", the grid gets none and filters its own
        // products until the next answer.
        const bool fresh = _serverResultsFor && *_serverResultsFor == _search;
        _grid->setFilter(_search, _category, fresh ? _serverResults : std::nullopt);
        _grid->setCart(_view.cart);
        _grid->setCurrency(_view.currency);
    }
    if (closed) {
        const std::optional<CashRegisterState> chosen = registerOf(_setup, _branchId, _registerId);
        _prompt->setRegisterName(chosen ? std::optional(chosen->name()) : std::nullopt);
    }
    _cartBar->setCart(_view.cart.itemsCount(), _view.cart.total(), _view.currency);
    _cartPanel->setCurrency(_view.currency);
    if (_sheetPanel)
        _sheetPanel->setCurrency(_view.currency);
    _layOut();
}

// Decides what is visible. In edit mode the editor stands alone; otherwise a closed register
// leaves toolbar and prompt, and an open one shows the catalog with the cart bar when narrow or
// the divider and cart column when wide.
void Terminal::_layOut() {
    // The wish to arrange is not enough: if the permission is lost or the catalog is dropped, the
    // editor goes away even though _arranging is still true.
    const bool editing = _arranging && _view.mayArrange && _catalog;
    if (editing && !_editor) {
        const PosOrderEditor::Action done = [this] { _stopArranging(); };
        _editor = new PosOrderEditor(*_catalog, _view.currency, done, done, _container);
        static_cast<QHBoxLayout*>(layout())->insertWidget(0, _editor, 1);
        _editor->show();
    } else if (!editing && _editor) {
        // Later: this may run inside the editor's own callback.
        _editor->hide();
        _editor->deleteLater();
        // Cleared at once, so the next round builds an editor from the catalog as it is then,
        // without waiting for the deletion.
        _editor = nullptr;
    }
    _saleArea->setVisible(!editing);
    if (editing) {
        _divider->hide();
        _cartColumn->hide();
        return;
    }
    const bool closed = registerClosed();
    _catalogHost->setVisible(!closed);
    _prompt->setVisible(closed);
    _cartBarBox->setVisible(!closed && !_wide);
    _divider->setVisible(!closed && _wide);
    _cartColumn->setVisible(!closed && _wide);
}

void Terminal::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wide = isWide(size());
    if (wide == _wide)
        return;
    _wide = wide;
    _layOut();
}

void Terminal::_branchChosen(qint64 id) {
    _branchId = id;
    // The warehouse follows the branch only if the branch has a default that differs from the
    // current one; otherwise the loaded catalog stays.
    if (const std::optional<WarehouseOption> warehouse = defaultWarehouseFor(_setup, id);
        warehouse && warehouse->id() != _warehouseId) {
        _warehouseId = warehouse->id();
        _watchCatalog();
    }
    _registerId = _registerFor(id);
    _render();
}

std::optional<qint64> Terminal::_registerFor(qint64 branchId) const {
    // Without registers there is nothing to remember.
    if (_setup.registers.empty())
        return std::nullopt;
    return registerFor(_setup, branchId, _container.read(device_register::deviceRegisterProvider));
}

void Terminal::_warehouseChosen(qint64 id) {
    if (id != _warehouseId) {
        _warehouseId = id;
        _watchCatalog();
    }
    _render();
    // Its results hold the old warehouse's stock.
    _searchServer(_search);
}

void Terminal::_registerChosen(qint64 id) {
    // Shown first and stored afterwards, so the screen does not wait for the storage.
    _registerId = id;
    _render();
    async::detach(_container.notifier(device_register::deviceRegisterProvider).set(id),
                  "remembering the register"); // stores by itself
}

void Terminal::_categoryChosen(const QString& value) {
    _category = value;
    _render();
}

void Terminal::_searchChanged(const QString& text) {
    _search = text;
    _render();
    _searchServer(text);
}

// Starts or cancels a server search. Raising _searchRequest makes any answer under way outdated,
// and restarting the timer keeps fast typing to one request: "ca" followed within 250 ms by "caf"
// asks only for "caf". A text below two characters asks nothing and drops the results held.
void Terminal::_searchServer(const QString& text) {
    _searchTimer->stop();
    ++_searchRequest;
    if (text.size() < shortestServerSearch) {
        if (_serverResults) {
            _serverResults.reset();
            _serverResultsFor.reset();
            _render();
        }
        return;
    }
    _pendingSearch = text;
    _searchTimer->start();
}

void Terminal::_searchNow() {
    if (!_view.online)
        return;
    async::detach(_askServer(_pendingSearch, _searchRequest, _warehouseId),
                  "searching the catalog"); // drops a late answer
}

QCoro::Task<void> Terminal::_askServer(QString text, int request, qint64 warehouseId) {
    QPointer<Terminal> self(this);
    std::vector<Product> found;
    try {
        QCoro::Task<std::vector<Product>> asked =
            searchProducts(_container.read(session::apiClientProvider), text, warehouseId);
        found = co_await std::move(asked);
    } catch (...) {
        co_return; // the local filter goes on
    }
    // The pointer is tested first, because the counter belongs to the terminal. A different
    // counter means that a newer search, a cancelled one or the start of arranging came in
    // between, and the answer no longer fits.
    if (!self || _searchRequest != request)
        co_return;
    _serverResults = std::move(found);
    _serverResultsFor = text;
    _render();
}

// Asks for the variant, then the modifiers, then puts one unit in the cart. Closing a picker ends
// with an outcome that is not ok and leaves the cart as it was. With quiet set, a refusal for lack
// of stock raises no notice here, since the camera scanner gets the message in the outcome
// instead.
QCoro::Task<AddOutcome> Terminal::_add(Product product, bool quiet) {
    QPointer<Terminal> self(this);
    // Taken before the first wait: afterwards the terminal may be gone, and its members with it.
    state::Container& container = _container;
    const QString currency = _view.currency;
    std::optional<ProductVariant> variant;
    if (product.hasVariants()) {
        QCoro::Task<std::optional<ProductVariant>> asked =
            variant_picker::pickVariant(this, currency, product);
        variant = co_await std::move(asked);
        if (!variant) {
            const QString option = product.optionName().value_or(QString());
            co_return AddOutcome{
                QStringLiteral("No se eligió ") +
                    (option.isEmpty() ? QStringLiteral("la opción") : option.toLower()),
                false};
        }
    }
    std::vector<PickedModifier> modifiers;
    if (product.hasModifiers()) {
        // The picker needs a living terminal as its context, unlike the cart below.
        if (!self)
            co_return AddOutcome{};
        QCoro::Task<std::optional<std::vector<PickedModifier>>> asked =
            modifier_picker::pickModifiers(this, currency, product, variant);
        std::optional<std::vector<PickedModifier>> picked = co_await std::move(asked);
        // Only a picker that returns nothing counts as a refusal; an empty list goes on and adds
        // the product without modifiers.
        if (!picked)
            co_return AddOutcome{
                QStringLiteral("No se eligieron las opciones de ") + product.name(), false};
        modifiers = *picked;
    }
    // The cart outlives the terminal: a pick made as the page closed still counts.
    CartController& cart = container.notifier(cart::cartProvider);
    // Built only for the message, and before add, because add is given the modifiers by move and
    // they should not be read afterwards.
    const CartLine line(product, variant, money::Decimal::fromInt(1), modifiers);
    const AddResult added = cart.add(product, variant, std::move(modifiers));
    if (const auto* refused = std::get_if<NoStock>(&added)) {
        if (!quiet && self)
            Notify::error(QStringLiteral("No queda más ") + product.name(), refused->message);
        co_return AddOutcome{refused->message, false};
    }
    co_return AddOutcome{line.label() + QStringLiteral(" · ") +
                             money::formatMoney(line.unitPrice(), currency),
                         true};
}

QCoro::Task<void> Terminal::_addByCode(QString typed) {
    QPointer<Terminal> self(this);
    const QString code = typed.trimmed();
    if (code.isEmpty())
        co_return;
    QCoro::Task<std::optional<Product>> found = _findByCode(code);
    const std::optional<Product> product = co_await std::move(found);
    if (!self)
        co_return;
    if (!product) {
        _notInCatalog(code);
        co_return;
    }
    // Empties the search before adding, so the grid is no longer filtered by text and an answer
    // still under way for an earlier search is dropped.
    _searchChanged(QString());
    QCoro::Task<AddOutcome> adding = _add(*product);
    const AddOutcome outcome = co_await std::move(adding);
    // In the wide layout the cart column already shows the new line, so success is announced only
    // in the narrow one. Lack of stock has been reported by _add.
    if (outcome.ok && self && !_wide)
        Notify::success(outcome.message);
}

QCoro::Task<std::optional<Product>> Terminal::_findByCode(QString code) {
    if (!_catalog)
        co_return std::nullopt;
    // The loaded catalog answers first, without the network. The server is asked only when the
    // catalog is incomplete; with a complete one a miss is final.
    if (std::optional<Product> local = findInCatalog(*_catalog, code))
        co_return local;
    // A code no path can carry is known only to the catalog.
    if (_catalog->complete || !travelsAsPathSegment(code))
        co_return std::nullopt;
    QCoro::Task<std::optional<Product>> asked =
        productByCode(_container.read(session::apiClientProvider), code, _warehouseId);
    co_return co_await std::move(asked);
}

void Terminal::_notInCatalog(const QString& code) {
    std::optional<NoticeAction> action;
    if (_view.reachesAdmin) {
        const QString location = paths::products() + QStringLiteral("?barcode=") +
                                 QString::fromLatin1(QUrl::toPercentEncoding(code));
        // The notice may outlast the terminal, so its action holds the container and the address,
        // not this.
        state::Container* container = &_container;
        action = NoticeAction{QStringLiteral("Dar de alta"),
                              [location, container] { navigation::goTo(location, *container); }};
    }
    Notify::error(QStringLiteral("Ese código no está en tu catálogo"), code, action);
}

void Terminal::_keepScannerFocus(QWidget* now) {
    QLineEdit* field = _toolbar->search()->box();
    // Only when the keyboard fell back to the page or to nothing.
    if (now && (now == field || !now->isAncestorOf(field)))
        return;
    // Deferred, because a focus change is still under way here and the next holder may arrive
    // right after. Everything is tested anew when the timer fires: if another control has the
    // focus, a notice is showing or edit mode is on, the field does not take it.
    QTimer::singleShot(0, this, [this, field] {
        QWidget* holder = QApplication::focusWidget();
        const bool fellBack = !holder || (holder != field && holder->isAncestorOf(field));
        if (!isVisible() || _arranging || field->hasFocus() || Notify::isShowing() || !fellBack)
            return;
        field->setFocus(Qt::OtherFocusReason);
    });
}

void Terminal::_watchKeysOf(QWidget* now) {
    // Keeps the event filter on one widget at most: the focused control of the page, unless it
    // takes text itself. Taking it off the former holder first keeps old controls from being
    // filtered.
    if (_keysOf == now)
        return;
    if (_keysOf)
        _keysOf->removeEventFilter(this);
    _keysOf = nullptr;
    // A control of the page itself; a layer over it keeps its keys.
    if (now && isAncestorOf(now) && !takesText(now)) {
        _keysOf = now;
        now->installEventFilter(this);
    }
}

bool Terminal::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _keysOf || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    // A reader types its code wherever the keyboard is: the code goes to the field, and the
    // field then has the rest of it and its Enter. Space and the arrows stay the control's.
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Shift is not excluded, so a capital A counts as typed, while Ctrl+C, Enter and space go on
    // to the control.
    const bool typed =
        !text.isEmpty() && text.front().isPrint() && !text.front().isSpace() &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!typed || _arranging || Notify::isShowing())
        return QWidget::eventFilter(watched, event);
    QLineEdit* field = _toolbar->search()->box();
    // Moving the focus also runs _watchKeysOf, which lifts this filter because the field takes
    // text; the following characters then reach it directly. Only the first one has to be passed
    // on by hand, and returning true keeps the control from acting on it as well.
    field->setFocus(Qt::OtherFocusReason);
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                   key->nativeVirtualKey(), key->nativeModifiers(), text, key->isAutoRepeat(),
                   key->count());
    QCoreApplication::sendEvent(field, &copy);
    return true;
}

bool Terminal::_layerHolds(QWidget* widget) const {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<layers::Layer*>(w))
            return true;
    return false;
}

void Terminal::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing sets the focus; later ones leave it where it is.
    if (std::exchange(_shownOnce, true))
        return;
    // The reader works from the first code on, with no click into the field first.
    QTimer::singleShot(0, this, [this] {
        QWidget* holder = QApplication::focusWidget();
        if (isVisible() && !_arranging && !Notify::isShowing() && !_layerHolds(holder))
            _toolbar->search()->box()->setFocus(Qt::OtherFocusReason);
    });
}

// The side column and the sheet each get a panel of their own; both are given the same container
// and charge through the same _charge.
CartPanel* Terminal::_makePanel() {
    const CartPanel::Charge charge = [this] { return _charge(); };
    return new CartPanel(_setup, _view.currency, charge, _busy, _container);
}

QCoro::Task<void> Terminal::_openCartSheet() {
    if (_sheetPanel)
        co_return;
    // Made at each opening, so its boxes start from the cart as it is then.
    const app_sheet::Builder builder = [this] {
        _sheetPanel = _makePanel();
        return _sheetPanel.data();
    };
    app_sheet::ModalSheetOptions options;
    options.heightFactor = cartSheetHeight;
    options.showDragHandle = true;
    QCoro::Task<std::optional<bool>> shown =
        app_sheet::showAppModalSheet<bool>(this, builder, options);
    co_await std::move(shown);
}

void Terminal::_arrange() {
    if (!_view.online) {
        Notify::info(QStringLiteral("Necesitas internet para acomodar el mostrador."));
        return;
    }
    // Clearing the focus queues the check of _keepScannerFocus. It runs after this method, finds
    // _arranging set and leaves the hidden field alone.
    if (QWidget* holder = QApplication::focusWidget(); holder && isAncestorOf(holder))
        holder->clearFocus();
    // Emptying the field reports the empty text, which drops the server's results.
    _toolbar->search()->box()->clear();
    // Repeated here because a field that is already empty reports no change.
    _search.clear();
    _serverResults.reset();
    _serverResultsFor.reset();
    ++_searchRequest; // an answer on its way is dropped
    _arranging = true;
    _render();
}

void Terminal::_stopArranging() {
    _arranging = false;
    // Rendering comes first: it shows the sale area again, and the field in it can then take the
    // focus.
    _render();
    if (!Notify::isShowing())
        _toolbar->search()->box()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<void> Terminal::_scan() {
    QPointer<Terminal> self(this);
    // The scanner may deliver a code after the terminal has gone; the guarded pointer then yields
    // an empty outcome instead of a call into it.
    const barcode_scanner::OnCode onCode = [self](QString code) {
        return self ? self->_scanned(std::move(code)) : nothingAdded();
    };
    QCoro::Task<void> scanning = barcode_scanner::scanContinuously(this, onCode);
    co_await std::move(scanning);
}

// Like _addByCode, but the answer goes back to the scanner as an outcome: no notices, and the
// search is left as it is.
QCoro::Task<AddOutcome> Terminal::_scanned(QString code) {
    QPointer<Terminal> self(this);
    QCoro::Task<std::optional<Product>> found = _findByCode(code);
    const std::optional<Product> product = co_await std::move(found);
    if (!self)
        co_return AddOutcome{};
    if (!product)
        co_return AddOutcome{QStringLiteral("No está en tu catálogo: ") + code, false};
    QCoro::Task<AddOutcome> adding = _add(*product, true);
    co_return co_await std::move(adding);
}

} // namespace detail

} // namespace pos_screen
