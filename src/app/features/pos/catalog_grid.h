#pragma once

#include "features/pos/terminal_rules.h"
#include "widgets/lists/item_look.h"

#include <QScrollArea>

#include <functional>
#include <optional>
#include <vector>

class ItemModel;
class ItemView;
class TextBlock;

namespace pos_screen::detail {

// The sale grid: a card per product the search and category leave, with the units already in
// the cart; activating a card (a tap, Enter) hands its product on. Each input is given on its
// own, and only what it changes is done again: a new cart restyles the cards in place.
class Catalog : public QScrollArea {
    Q_OBJECT
public:
    using OnAdd = std::function<void(const Product&)>;

    explicit Catalog(OnAdd onAdd, QWidget* parent = nullptr);

    void setCatalog(const PosCatalog& catalog);
    // Server results only when they answer the present search text.
    void setFilter(const QString& search, const QString& category,
                   const std::optional<std::vector<Product>>& serverResults);
    void setCart(const CartState& cart);
    void setCurrency(const QString& currency);

    const CatalogIndex& index() const { return _index; }
    ItemView* view() const { return _view; }
    ItemModel* model() const { return _model; }
    TextBlock* emptyText() const { return _empty; }
    // The products in the order the grid shows them.
    std::vector<Product> shown() const;

private:
    void _refilter();
    void _restyleAll();
    // The card of a shown row, the count-less part kept per catalog product.
    ItemLook _lookAt(size_t row);

    OnAdd _onAdd;
    CatalogIndex _index;
    QString _search;
    QString _category = allCategories;
    std::optional<std::vector<Product>> _serverResults;
    QHash<qint64, money::Decimal> _units;
    QString _currency = QStringLiteral("BOB");
    std::vector<const Product*> _shown;
    std::vector<qint64> _shownIds;
    // By the catalog's places; made when first shown, dropped with the catalog or currency.
    std::vector<std::optional<ItemLook>> _cards;
    QHash<qint64, QList<int>> _rowsOf;

    ItemModel* _model = nullptr;
    ItemView* _view = nullptr;
    QWidget* _emptyBox = nullptr;
    TextBlock* _empty = nullptr;
};

} // namespace pos_screen::detail
