#include "features/catalog/product_picker.h"

#include "core/json/json.h"
#include "platform/async/detach.h"
#include "services/api/api_client.h"
#include "services/api/guard.h"
#include "services/session/session_providers.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/inputs/search_field.h"
#include "widgets/layers/layer.h"
#include "widgets/sheets/app_sheet.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace product_picker {

namespace {

constexpr qreal heightShare = 0.7;
constexpr int sides = 20;
constexpr int fieldTop = 12;
constexpr int gap = 8;
constexpr int emptyPadding = 16;

QCoro::Task<json::Value> fetchProducts(std::shared_ptr<ApiClient> api, QString text,
                                       bool onlyTracked) {
    json::Value query = json::Value::object();
    // An empty search is left out of the query.
    query["search"] = text.toStdString();
    query["only_tracked"] = onlyTracked ? "true" : "false";
    co_return co_await api->get(QStringLiteral("/products/select-data"), std::move(query));
}

// Focus the user moved there, as opposed to one handed out by the sheet or the window.
bool userFocus(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
}

ItemLook lookOf(const ProductOption& product) {
    ItemLook look{.title = product.name()};
    look.subtitle = product.code();
    look.chevron = false;
    return look;
}

} // namespace

QCoro::Task<std::optional<ProductOption>> pickProduct(QWidget* context, bool onlyTracked) {
    QWidget* window = context ? context->window() : nullptr;
    const int height = window ? int(window->height() * heightShare) : 480;
    const app_sheet::Builder builder = [onlyTracked, height] {
        return new detail::ProductPicker(onlyTracked, height);
    };
    QCoro::Task<std::optional<ProductOption>> shown =
        app_sheet::showAppSheet<ProductOption>(context, builder);
    co_return co_await std::move(shown);
}

namespace detail {

int ProductSearch::begin() {
    _loading = true;
    return ++_counter;
}

bool ProductSearch::finish(int ticket, const Result<json::Value>& answer) {
    if (ticket != _counter)
        return false;
    _loading = false;
    _items.clear();
    if (answer.ok && answer.data)
        for (const json::Value& element : json::asJsonList(*answer.data))
            _items.push_back(ProductOption::fromJson(element));
    return true;
}

ProductPicker::ProductPicker(bool onlyTracked, int height, state::Container& container,
                             QWidget* parent)
    : SearchListSheet({.title = QStringLiteral("Producto"),
                       .placeholder = QStringLiteral("Nombre, código o código de barras"),
                       .autofocus = false,
                       .emptyText = QStringLiteral("Ningún producto coincide."),
                       .name = QStringLiteral("product"),
                       .headerMargins = {sides, fieldTop, sides, 0},
                       .gap = gap,
                       .emptyMargins = {emptyPadding, emptyPadding, emptyPadding, emptyPadding}},
                      height, parent),
      _container(container), _onlyTracked(onlyTracked) {
    setObjectName(QStringLiteral("productPicker"));
    // It opens on the server's first products.
    searchFor(QString());
}

void ProductPicker::activate(int row) {
    const std::vector<ProductOption>& shown = _search.items();
    if (size_t(row) < shown.size())
        layers::Layer::finishFrom(this, shown[size_t(row)]);
}

bool ProductPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field()->box() && event->type() == QEvent::FocusIn && !_focusHandedOver &&
        !userFocus(static_cast<QFocusEvent*>(event)->reason())) {
        // The field waits for the user: the focus the opening sheet hands to its first control
        // goes on to the close button, and Tab reaches the field.
        _focusHandedOver = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                auto* close = findChild<GlassCloseButton*>();
                if (close && field()->box()->hasFocus() && field()->box()->text().isEmpty())
                    close->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
    }
    return SearchListSheet::eventFilter(watched, event);
}

void ProductPicker::searchFor(const QString& text) {
    const int ticket = _search.begin();
    _render();
    // Ends by itself; an answer for a closed sheet or an older search is dropped.
    async::detach(_fetch(this, _container.read(session::apiClientProvider), ticket, text.trimmed(),
                         _onlyTracked),
                  "searching products");
}

QCoro::Task<void> ProductPicker::_fetch(QPointer<ProductPicker> picker,
                                        std::shared_ptr<ApiClient> api, int ticket, QString text,
                                        bool onlyTracked) {
    auto call = [api, text, onlyTracked] { return fetchProducts(api, text, onlyTracked); };
    const Result<json::Value> answer = co_await result::guard(std::move(call));
    if (picker && picker->_search.finish(ticket, answer))
        picker->_render();
}

void ProductPicker::_render() {
    setSearching(_search.loading());
    // The empty text waits for the end of a search; until then the last rows stay.
    setEmptyShown(_search.items().empty() && !_search.loading());
    // Only a new list resets the rows, so the current row survives the start of a search.
    if (_rendered && *_rendered == _search.items())
        return;
    _rendered = _search.items();
    std::vector<ItemModel::Entry> entries;
    for (const ProductOption& product : *_rendered)
        entries.push_back({product, lookOf(product)});
    setRows(std::move(entries));
}

} // namespace detail

} // namespace product_picker
