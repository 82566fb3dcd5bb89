/*
 * Lets the user drag products into a new order, within one category or across all of them, and
 * sends the result to the server. A drop on the grid goes through _reorder, which changes the
 * editor's own copy of the products; a chip changes the filter; both then call _render, which sets
 * the grid, chips and buttons from the current state. _save sends the ids of the whole copy,
 * whatever the filter shows. While a save is under way _saving blocks moves, filter changes and a
 * second save, so the order on screen stays the one that was sent.
 */
#include "features/pos/pos_order_editor.h"

#include "features/pos/product_card.h"
#include "features/pos/terminal_rules.h"
#include "platform/async/detach.h"
#include "platform/connectivity.h"
#include "services/api/api_client.h"
#include "services/api/guard.h"
#include "services/session/session_providers.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/app_button.h"
#include "widgets/layers/notify.h"
#include "widgets/lists/arrangeable_product_grid.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace pos_order_editor::detail {

namespace {

bool passes(const Product& product, const std::optional<QString>& category) {
    return !category || product.categoryName() == category;
}

} // namespace

// Moves the dragged product to the target's place among those the filter lets through. Returns
// false and leaves the list untouched when both ids are the same or either is not visible under
// the filter.
bool reorder(std::vector<Product>& products, const std::optional<QString>& category,
             qint64 draggedId, qint64 targetId) {
    if (draggedId == targetId)
        return false;
    std::vector<Product> visible;
    for (const Product& product : products)
        if (passes(product, category))
            visible.push_back(product);
    const auto at = [&visible](qint64 id) {
        return std::find_if(visible.begin(), visible.end(),
                            [id](const Product& p) { return p.id() == id; });
    };
    const auto from = at(draggedId);
    const auto to = at(targetId);
    if (from == visible.end() || to == visible.end())
        return false;
    // The place is kept as an index because the erase below invalidates both iterators. It is the
    // target's index before the erase, so in A B C D dragging A onto C gives B C A D, and dragging
    // D onto B gives A D B C. The index still fits when the target was last: the insert then
    // appends.
    const auto target = to - visible.begin();
    Product moved = *from;
    visible.erase(from);
    visible.insert(visible.begin() + target, std::move(moved));
    // The filter's places take its products in their new order; the others keep theirs.
    auto next = visible.begin();
    // Each place is tested by its old product before being overwritten, so exactly as many places
    // match as `visible` has products and `next` cannot run past the end. With A1 B1 A2 and
    // category A, dragging A2 onto A1 gives A2 B1 A1.
    for (Product& product : products)
        if (passes(product, category))
            product = *next++;
    return true;
}

} // namespace pos_order_editor::detail

namespace {

constexpr int margin = 16;
constexpr int gap = 12;
// Stands for "no filter" among the chips, whose values are plain strings; the handler turns it
// into an empty _category and _render turns it back. A category with this very name could not be
// filtered.
const QString allChip = QStringLiteral("__todas__");

// Takes its arguments by value so that the coroutine's own frame keeps the client and the body
// alive until the answer comes.
QCoro::Task<json::Value> patchOrder(std::shared_ptr<ApiClient> api, json::Value body) {
    co_return co_await api->patch(QStringLiteral("/products/pos-order"), std::move(body));
}

TextBlock* line(const QString& text, const typography::TextStyle& style, theme::ColorRole color,
                const QString& name) {
    auto* block = new TextBlock(text);
    block->setObjectName(name);
    block->setTextStyle(style);
    block->setColor(color);
    block->setWrap(true);
    return block;
}

} // namespace

// The products are copied, not moved, out of the catalog because its `complete` flag and its
// categories are still read below.
PosOrderEditor::PosOrderEditor(PosCatalog catalog, QString currency, Action onCancel,
                               Action onSaved, state::Container& container, QWidget* parent)
    : QWidget(parent), _container(container), _currency(std::move(currency)),
      _onCancel(std::move(onCancel)), _onSaved(std::move(onSaved)), _products(catalog.products) {
    setObjectName(QStringLiteral("posOrderEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, margin, 0, margin);
    column->setSpacing(gap);
    const auto padded = [column](QWidget* widget) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(margin, 0, margin, 0);
        row->addWidget(widget);
        column->addLayout(row);
    };
    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->setContentsMargins(margin, 0, margin, 0);
    heading->addWidget(line(QStringLiteral("Acomodar el mostrador"), typography::heading,
                            theme::ColorRole::foreground, QStringLiteral("posOrderTitle")));
    heading->addWidget(line(QStringLiteral("Mantén pulsada una tarjeta y arrástrala a su lugar."),
                            typography::bodySmall, theme::ColorRole::mutedForeground,
                            QStringLiteral("posOrderHint")));
    if (!catalog.complete) {
        _partial = line(QStringLiteral("Se acomodan los primeros %1 productos. Los demás quedan "
                                       "después.")
                            .arg(_products.size()),
                        typography::bodySmall, theme::ColorRole::mutedForeground,
                        QStringLiteral("posOrderPartial"));
        heading->addWidget(_partial);
    }
    column->addLayout(heading);

    const QStringList categories = pos_screen::detail::categoriesOf(catalog);
    // With fewer than two categories there is nothing to choose between and no chips are made,
    // which is why _render tests _chips first.
    if (categories.size() >= 2) {
        QList<std::pair<QString, QString>> options{{allChip, QStringLiteral("Todas")}};
        for (const QString& name : categories)
            options.append({name, name});
        _chips = new ChoiceChips<QString>(options, allChip, [this](const QString& value) {
            if (_saving)
                return;
            _category = value == allChip ? std::nullopt : std::optional(value);
            _render();
        });
        _chips->setObjectName(QStringLiteral("posOrderCategories"));
        padded(_chips);
    }

    _grid = new ArrangeableProductGrid([this](qint64 from, qint64 to) { _reorder(from, to); });
    _grid->setObjectName(QStringLiteral("posOrderGrid"));
    column->addWidget(_grid, 1);

    _offline =
        line(QStringLiteral("Necesitas internet para guardar el orden."), typography::bodySmall,
             theme::ColorRole::destructive, QStringLiteral("posOrderOffline"));
    padded(_offline);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(margin, 0, margin, 0);
    buttons->setSpacing(gap);
    _cancel = new AppButton(QStringLiteral("Cancelar"), AppButton::Variant::outline);
    _cancel->setObjectName(QStringLiteral("posOrderCancel"));
    connect(_cancel, &QPushButton::clicked, this, [this] {
        if (_onCancel)
            _onCancel();
    });
    _saveButton = new AppButton(QStringLiteral("Guardar orden"));
    _saveButton->setObjectName(QStringLiteral("posOrderSave"));
    connect(_saveButton, &QPushButton::clicked, this, [this] {
        async::detach(_save(), "saving the counter's order"); // its answer finds a gone editor
    });
    buttons->addWidget(_cancel, 1);
    buttons->addWidget(_saveButton, 1);
    column->addLayout(buttons);

    // Registered after the widgets exist, since _render uses the grid, the offline line and both
    // buttons. Losing the connection only holds back saving; products can still be moved.
    state::watch(_container, this, connectivity::onlineProvider, [this](bool online) {
        _online = online;
        _render();
    });
    _render();
}

// Must filter as `reorder` does: the ids dropped on the grid come from this list, and `reorder`
// refuses those its own filter leaves out.
std::vector<Product> PosOrderEditor::_visible() const {
    std::vector<Product> visible;
    for (const Product& product : _products)
        if (!_category || product.categoryName() == _category)
            visible.push_back(product);
    return visible;
}

void PosOrderEditor::_reorder(qint64 fromId, qint64 toId) {
    if (_saving || !pos_order_editor::detail::reorder(_products, _category, fromId, toId))
        return;
    _changed = true;
    _render();
}

QCoro::Task<void> PosOrderEditor::_save() {
    if (_saving)
        co_return;
    _saving = true;
    _render();
    // The editor may be destroyed while the request runs, so this pointer is checked before any
    // member is touched again.
    QPointer<PosOrderEditor> self(this);
    state::Container& container = _container;
    json::Value body = json::Value::object();
    body["ids"] = json::Value::array();
    for (const Product& product : _products)
        body["ids"].push_back(product.id());
    // The body is complete before the request starts: products 7, 3 and 9 in that order are sent
    // as {"ids": [7, 3, 9]}.
    const auto call = [api = container.read(session::apiClientProvider), body] {
        return patchOrder(api, body);
    };
    QCoro::Task<Result<json::Value>> saving = result::guard(call);
    const Result<json::Value> saved = co_await std::move(saving);
    if (!self)
        co_return;
    _saving = false;
    _render();
    // A failed save keeps the new order and _changed, so the button is enabled again for another
    // try while online.
    if (!saved.ok) {
        Notify::error(QStringLiteral("No se pudo guardar el orden"), saved.error);
        co_return;
    }
    // Every warehouse's grid follows the new order.
    container.invalidate(pos_data::posCatalogProvider);
    Notify::success(QStringLiteral("Así queda el mostrador"),
                    QStringLiteral("El orden también se verá en la web."));
    if (_onSaved)
        _onSaved();
}

void PosOrderEditor::_render() {
    std::vector<ArrangeableProductGrid::Card> cards;
    for (const Product& product : _visible())
        cards.push_back({product.id(), product.name(),
                         ProductCard::look(product, _currency, money::Decimal::fromInt(0))});
    _grid->setCards(std::move(cards));
    _grid->setMovesEnabled(!_saving);
    if (_chips) {
        _chips->setValue(_category.value_or(allChip));
        _chips->setEnabled(!_saving);
    }
    _offline->setVisible(!_online);
    _cancel->setEnabled(!_saving);
    _saveButton->setText(_saving ? QStringLiteral("Guardando…") : QStringLiteral("Guardar orden"));
    // Saving needs a connection and at least one move that `reorder` accepted; a product dropped
    // on itself does not count.
    _saveButton->setEnabled(!_saving && _online && _changed);
}
