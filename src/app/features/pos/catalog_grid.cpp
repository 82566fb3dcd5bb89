/*
 * Keeps a grid of product cards in step with a catalog, a filter, the cart's units and the
 * currency. A new catalog or filter goes through _refilter, which works out the rows again; new
 * units or another currency only restyle rows that stand. Looks come from _lookAt, which puts the
 * cart count on a cached card. The pointers in _shown lead into _index or _serverResults, so a
 * change to either must run _refilter before a row is read again.
 */
#include "features/pos/catalog_grid.h"

#include "features/pos/product_card.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/lists/item_model.h"
#include "widgets/lists/item_view.h"

#include <QSet>
#include <QVBoxLayout>

namespace pos_screen::detail {

namespace {

constexpr int margin = 16;
constexpr int emptyTop = 48;

} // namespace

Catalog::Catalog(OnAdd onAdd, QWidget* parent) : QScrollArea(parent), _onAdd(std::move(onAdd)) {
    setObjectName(QStringLiteral("posCatalog"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(margin, margin / 2, margin, margin);
    column->setSpacing(0);
    _model = new ItemModel(this);
    _view = new ItemView(_model, ItemForm::cards, this);
    _view->setObjectName(QStringLiteral("posCatalogGrid"));
    column->addWidget(_view);
    _emptyBox = new QWidget;
    auto* emptyColumn = new QVBoxLayout(_emptyBox);
    emptyColumn->setContentsMargins(0, emptyTop, 0, 0);
    _empty = new TextBlock;
    _empty->setObjectName(QStringLiteral("posCatalogEmpty"));
    _empty->setTextStyle(typography::body);
    _empty->setColor(theme::ColorRole::mutedForeground);
    _empty->setAlignment(Qt::AlignHCenter);
    emptyColumn->addWidget(_empty);
    column->addWidget(_emptyBox);
    column->addStretch(1);
    _emptyBox->hide();
    setWidget(content);
    content->setAutoFillBackground(false); // setWidget turned it on

    connect(_view, &ItemView::itemActivated, this, [this](const QModelIndex& index) {
        if (!_onAdd || !index.isValid() || size_t(index.row()) >= _shown.size())
            return;
        // A copy: adding may bring a new catalog before the caller is done with it.
        const Product product = *_shown[size_t(index.row())];
        _onAdd(product);
    });
}

void Catalog::setCatalog(const PosCatalog& catalog) {
    if (catalog == _index.catalog())
        return;
    // _cards runs parallel to the catalog's products, so both are replaced together, and before
    // _refilter, whose _lookAt calls use a place in one to index the other.
    _index = CatalogIndex(catalog);
    _cards.assign(catalog.products.size(), std::nullopt);
    _refilter();
}

void Catalog::setFilter(const QString& search, const QString& category,
                        const std::optional<std::vector<Product>>& serverResults) {
    if (search == _search && category == _category && serverResults == _serverResults)
        return;
    _search = search;
    _category = category;
    // Kept as a member because _shown may hold pointers into this copy; the caller's own vector
    // need not outlive the call.
    _serverResults = serverResults;
    _refilter();
}

void Catalog::setCart(const CartState& cart) {
    QHash<qint64, money::Decimal> units = unitsInCart(cart);
    if (units == _units)
        return;
    // Only the cards whose count moved.
    QSet<qint64> moved;
    // Finds products added or changed: with product 7 at 2 units before and 3 now, 7 is marked.
    for (auto it = units.cbegin(); it != units.cend(); ++it)
        if (_units.value(it.key()) != it.value())
            moved.insert(it.key());
    // Finds products that left the cart, which the new map no longer names.
    for (auto it = _units.cbegin(); it != _units.cend(); ++it)
        if (!units.contains(it.key()))
            moved.insert(it.key());
    // Comes before the restyling, since _lookAt reads the count from _units.
    _units = std::move(units);
    // A product outside the present filter has no rows here; its count still waits in _units for
    // when it is shown.
    for (const qint64 id : moved)
        for (const int row : _rowsOf.value(id))
            _model->restyle(row, _lookAt(size_t(row)));
}

void Catalog::setCurrency(const QString& currency) {
    if (currency == _currency)
        return;
    _currency = currency;
    // The cached looks were made with the old currency, so none can be kept; the rows themselves
    // stay.
    _cards.assign(_cards.size(), std::nullopt);
    _restyleAll();
}

// Returns copies, which stay good after the next catalog or filter, when the pointers in _shown do
// not.
std::vector<Product> Catalog::shown() const {
    std::vector<Product> products;
    products.reserve(_shown.size());
    for (const Product* p : _shown)
        products.push_back(*p);
    return products;
}

// The product's address picks the path: inside the catalog's vector, its distance from the start
// is its slot in _cards, so the third product uses slot 2.
ItemLook Catalog::_lookAt(size_t row) {
    const Product* product = _shown[row];
    const std::vector<Product>& products = _index.catalog().products;
    const money::Decimal inCart = _units.value(product->id());
    // A server result is not the catalog's: its card is made each time.
    if (products.empty() || product < products.data() ||
        product >= products.data() + products.size())
        return ProductCard::look(*product, _currency, inCart);
    std::optional<ItemLook>& card = _cards[size_t(product - products.data())];
    if (!card)
        card = ProductCard::look(*product, _currency, money::Decimal::zero());
    // The cached card stays at zero units and the count goes on a copy, so a cart change needs no
    // new card.
    ItemLook look = *card;
    ProductCard::setInCart(look, inCart);
    return look;
}

void Catalog::_refilter() {
    // The old pointers may point into a catalog gone by now: the ids tell.
    _shown = shownProducts(_index, _serverResults, _search, _category);
    std::vector<qint64> ids;
    ids.reserve(_shown.size());
    _rowsOf.clear();
    for (size_t row = 0; row < _shown.size(); ++row) {
        ids.push_back(_shown[row]->id());
        _rowsOf[ids.back()].append(int(row));
    }
    // Order counts too: the same ids in another order replace the rows. With equal ids the
    // products may still differ in what their cards show, hence the restyle.
    const bool same = ids == _shownIds;
    _shownIds = std::move(ids);
    if (same) {
        _restyleAll();
    } else {
        std::vector<ItemModel::Entry> entries;
        entries.reserve(_shown.size());
        for (size_t row = 0; row < _shown.size(); ++row)
            entries.push_back({_shown[row]->id(), _lookAt(row)});
        _model->replace(std::move(entries));
        _view->settle();
    }
    const bool empty = _shown.empty();
    // The catalog alone picks the wording: nothing to sell yet, or products that the search and
    // category leave out.
    _empty->setText(_index.catalog().products.empty()
                        ? QStringLiteral("Todavía no hay productos en el catálogo.")
                        : QStringLiteral("No encontré ese producto."));
    _emptyBox->setVisible(empty);
    _view->setVisible(!empty);
}

void Catalog::_restyleAll() {
    for (size_t row = 0; row < _shown.size(); ++row)
        _model->restyle(int(row), _lookAt(row));
}

} // namespace pos_screen::detail
