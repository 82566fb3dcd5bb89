#pragma once

#include "features/pos/catalog_grid.h"
#include "features/pos/pos_order_editor.h"
#include "features/pos/sale_done_sheet.h"
#include "features/pos/terminal_rules.h"
#include "platform/barcode_scanner.h"
#include "platform/state/state.h"
#include "services/pos/cart_state.h"
#include "services/pos/pos_data.h"
#include "widgets/feedback/async_view.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class OpenCashPrompt;

namespace pos_screen {
class CartPanel;
}
class QTimer;

namespace pos_screen {

// What the terminal reads of the session and the cart; its own choices live in it.
struct View {
    CartState cart;
    QString currency = QStringLiteral("BOB");
    // An unknown code offers to register it.
    bool reachesAdmin = false;
    // Offered "Acomodar".
    bool mayArrange = false;
    // True while the state is not known.
    bool online = true;

    bool operator==(const View&) const = default;
};

extern const state::Provider<View> viewProvider;

// What adding a product came to: the line's label and price, or why nothing was added; a
// camera scan shows it as its answer to the code.
using AddOutcome = barcode_scanner::Answer;

namespace detail {

class CartBar;
class Toolbar;

// The sale terminal of one visit of the sale page: where it sells from (branch, warehouse,
// register), the catalog of that warehouse with its search and category, and the cart beside
// it on wide screens or behind a bar on narrow ones. A company switch makes a new one.
class Terminal : public QWidget {
    Q_OBJECT
public:
    Terminal(PosSetup setup, state::Container& container, QWidget* parent = nullptr);
    ~Terminal() override;

    // A reloaded setup of the same company: the choices made stay.
    void setSetup(PosSetup setup);

    const PosSetup& setup() const { return _setup; }
    qint64 branchId() const { return _branchId; }
    qint64 warehouseId() const { return _warehouseId; }
    std::optional<qint64> registerId() const { return _registerId; }
    const QString& search() const { return _search; }
    const QString& category() const { return _category; }
    const std::optional<std::vector<Product>>& serverResults() const { return _serverResults; }
    bool wide() const { return _wide; }
    bool arranging() const { return _arranging; }
    // Shown in place of the whole sale screen while arranging; null otherwise.
    PosOrderEditor* orderEditor() const { return _editor; }
    // Whether the register prompt stands in for the catalog and the cart.
    bool registerClosed() const;

    Toolbar* toolbar() const { return _toolbar; }
    // Null until the warehouse's catalog first arrives.
    Catalog* catalog() const { return _grid; }
    AsyncView<PosCatalog>* catalogView() const { return _catalogView; }
    OpenCashPrompt* registerPrompt() const { return _prompt; }
    CartBar* cartBar() const { return _cartBar; }
    QWidget* cartColumn() const { return _cartColumn; }
    // The wide layout's cart panel; the narrow one opens its own in the cart sheet.
    CartPanel* cartPanel() const { return _cartPanel; }
    bool busy() const { return _busy; }
    // What the sale-done sheet shows next; set by a finished sale.
    const std::optional<SaleReceipt>& pendingReceipt() const { return _pendingReceipt; }

    // Wide from 760 × 480 on: catalog and cart side by side.
    static bool isWide(QSize size);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _show(const View& view);
    void _render();
    void _watchCatalog();
    void _catalogArrived(const PosCatalog& catalog);
    void _layOut();

    std::optional<qint64> _registerFor(qint64 branchId) const;
    void _branchChosen(qint64 id);
    void _warehouseChosen(qint64 id);
    void _registerChosen(qint64 id);
    void _categoryChosen(const QString& value);
    void _searchChanged(const QString& text);
    void _searchServer(const QString& text);
    void _searchNow();
    QCoro::Task<void> _askServer(QString text, int request, qint64 warehouseId);

    QCoro::Task<AddOutcome> _add(Product product, bool quiet = false);
    QCoro::Task<void> _addByCode(QString code);
    QCoro::Task<std::optional<Product>> _findByCode(QString code);
    void _notInCatalog(const QString& code);
    void _arrange();
    // Both ways out of the order editor.
    void _stopArranging();
    QCoro::Task<void> _scan();
    QCoro::Task<AddOutcome> _scanned(QString code);
    void _keepScannerFocus(QWidget* now);
    void _watchKeysOf(QWidget* now);
    bool _layerHolds(QWidget* widget) const;
    CartPanel* _makePanel();
    QCoro::Task<void> _openCartSheet();
    QCoro::Task<void> _charge();

    // True when a sale was finished and its receipt waits; false when nothing was sold.
    QCoro::Task<bool> _checkout();
    void _saleDone(SaleReceipt receipt);
    void _autoPrint(const Comanda& comanda);
    Comanda _comanda(const CartState& cart, const std::optional<QString>& code = std::nullopt);
    QCoro::Task<void> _showReceipt();
    void _emptyCart();
    void _setBusy(bool busy);

    state::Container& _container;
    PosSetup _setup;
    View _view;
    qint64 _branchId = 0;
    qint64 _warehouseId = 0;
    std::optional<qint64> _registerId;
    QString _search;
    QString _category = allCategories;
    std::optional<std::vector<Product>> _serverResults;
    std::optional<QString> _serverResultsFor;
    int _searchRequest = 0;
    QTimer* _searchTimer = nullptr;
    QString _pendingSearch;
    bool _wide = false;
    bool _arranging = false;
    bool _shownOnce = false;
    // True while a sale is being posted.
    bool _busy = false;
    std::optional<SaleReceipt> _pendingReceipt;
    // The loaded catalog of the chosen warehouse.
    std::optional<PosCatalog> _catalog;
    QStringList _categories;

    QWidget* _saleArea = nullptr;
    QPointer<PosOrderEditor> _editor;
    Toolbar* _toolbar = nullptr;
    QWidget* _catalogHost = nullptr;
    QPointer<AsyncView<PosCatalog>> _catalogView;
    QPointer<Catalog> _grid;
    OpenCashPrompt* _prompt = nullptr;
    CartBar* _cartBar = nullptr;
    QWidget* _cartBarBox = nullptr;
    QWidget* _divider = nullptr;
    QWidget* _cartColumn = nullptr;
    CartPanel* _cartPanel = nullptr;
    QPointer<CartPanel> _sheetPanel;
    QMetaObject::Connection _focusWatch;
    // The control of the page that has the keyboard, whose typing goes to the field.
    QPointer<QWidget> _keysOf;
};

} // namespace detail

} // namespace pos_screen
