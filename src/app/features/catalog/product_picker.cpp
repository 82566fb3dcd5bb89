#include "features/catalog/product_picker.h"

#include "core/json/json.h"
#include "platform/async/detach.h"
#include "services/api/api_client.h"
#include "services/api/guard.h"
#include "services/session/session_providers.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/thin_progress_bar.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/inputs/search_field.h"
#include "widgets/layers/layer.h"
#include "widgets/lists/item_model.h"
#include "widgets/lists/item_view.h"
#include "widgets/sheets/app_sheet.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace product_picker {

namespace {

constexpr qreal heightShare = 0.7;
constexpr int sides = 20;
constexpr int fieldTop = 12;
constexpr int gap = 8;
constexpr int emptyPadding = 16;
constexpr int listBottom = 12;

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
    : SheetPanel(QStringLiteral("Producto"), {}, parent), _container(container),
      _onlyTracked(onlyTracked), _height(height) {
    setObjectName(QStringLiteral("productPicker"));
    setFixedHeight(height);

    // The field stays in sight above the scrolling list.
    auto* header = new QWidget;
    auto* row = new QVBoxLayout(header);
    row->setContentsMargins(sides, fieldTop, sides, 0);
    _field = new SearchField({.onChanged = [this](const QString& text) { _searchFor(text); },
                              .placeholder = QStringLiteral("Nombre, código o código de barras"),
                              .initialText = QString(),
                              .autofocus = false});
    _field->setObjectName(QStringLiteral("productSearch"));
    row->addWidget(_field);

    // A slot of the bar's height, so the list does not jump when a search starts or ends.
    auto* progressSlot = new QWidget;
    progressSlot->setFixedHeight(ThinProgressBar::thickness);
    auto* progressLine = new QVBoxLayout(progressSlot);
    progressLine->setContentsMargins(0, 0, 0, 0);
    _progress = new ThinProgressBar;
    _progress->setObjectName(QStringLiteral("productProgress"));
    _progress->hide();
    progressLine->addWidget(_progress);

    auto* column = static_cast<QVBoxLayout*>(layout());
    const int bodyAt = column->count() - 1;
    column->insertWidget(bodyAt, header);
    column->insertWidget(bodyAt + 1, progressSlot);
    column->insertSpacing(bodyAt + 2, gap);

    _model = new ItemModel(this);
    _view = new ItemView(_model, ItemForm::rows, findChild<QScrollArea*>(), this);
    _view->setObjectName(QStringLiteral("productList"));
    body()->setSpacing(0);
    body()->setContentsMargins(sides, 0, sides, listBottom);
    body()->addWidget(_view);
    _emptyBox = new QWidget;
    auto* emptyColumn = new QVBoxLayout(_emptyBox);
    emptyColumn->setContentsMargins(emptyPadding, emptyPadding, emptyPadding, emptyPadding);
    _empty = new TextBlock(QStringLiteral("Ningún producto coincide."));
    _empty->setObjectName(QStringLiteral("productEmpty"));
    _empty->setTextStyle(typography::body);
    _empty->setColor(theme::ColorRole::mutedForeground);
    _empty->setAlignment(Qt::AlignHCenter);
    emptyColumn->addWidget(_empty);
    _emptyBox->hide();
    body()->addWidget(_emptyBox);
    body()->addStretch(1);
    connect(_view, &ItemView::itemActivated, this, [this](const QModelIndex& index) {
        const std::vector<ProductOption>& shown = _search.items();
        if (index.isValid() && size_t(index.row()) < shown.size())
            layers::Layer::finishFrom(this, shown[size_t(index.row())]);
    });

    // Down goes from the field to the first product.
    _field->box()->installEventFilter(this);
    // It opens on the server's first products.
    _searchFor(QString());
}

int ProductPicker::heightForWidth(int) const {
    return _height;
}

QSize ProductPicker::sizeHint() const {
    return {SheetPanel::sizeHint().width(), _height};
}

bool ProductPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _field->box() && event->type() == QEvent::FocusIn && !_focusHandedOver &&
        !userFocus(static_cast<QFocusEvent*>(event)->reason())) {
        // The field waits for the user: the focus the opening sheet hands to its first control
        // goes on to the close button, and Tab reaches the field.
        _focusHandedOver = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                auto* close = findChild<GlassCloseButton*>();
                if (close && _field->box()->hasFocus() && _field->box()->text().isEmpty())
                    close->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
    }
    if (watched == _field->box() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && !(key->modifiers() & ~Qt::KeypadModifier) &&
            _model->rowCount() > 0) {
            _view->setFocus(Qt::TabFocusReason);
            _view->setCurrentIndex(_model->index(0));
            return true;
        }
    }
    return SheetPanel::eventFilter(watched, event);
}

void ProductPicker::_searchFor(const QString& text) {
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
    _progress->setVisible(_search.loading());
    const bool empty = _search.items().empty();
    _emptyBox->setVisible(empty && !_search.loading());
    _view->setVisible(!empty);
    // Only a new list resets the rows, so the current row survives the start of a search.
    if (_rendered && *_rendered == _search.items())
        return;
    _rendered = _search.items();
    std::vector<ItemModel::Entry> entries;
    for (const ProductOption& product : *_rendered)
        entries.push_back({product, lookOf(product)});
    _model->replace(std::move(entries));
    _view->settle();
}

} // namespace detail

} // namespace product_picker
