#pragma once

#include "models/sale.h"
#include "platform/state/state.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QVBoxLayout;
class RefreshIndicator;
template <typename T> class AsyncView;

namespace sale_detail_screen {

// One sale as GET "/sales/<id>" answers it; each opening fetches it anew, and a company switch
// fetches it again.
extern const state::Family<qint64, state::AsyncProvider<SaleDetail>> saleDetailProvider;

// The sale over the page, from anywhere a sale is listed; ends when the sheet closes.
QCoro::Task<void> showSaleSheet(QWidget* context, qint64 id);

namespace detail {

// The sections of a sale, shared by the page and the sheet. A new sale or currency builds them
// anew inside the same widget, so the list around it keeps its scroll position.
class SaleSections : public QWidget {
    Q_OBJECT
public:
    explicit SaleSections(QWidget* parent = nullptr);

    void setSale(const SaleDetail& detail);
    void setCurrency(const QString& currency);
    const std::optional<SaleDetail>& sale() const { return _detail; }

private:
    void rebuild();

    QVBoxLayout* _column;
    std::optional<SaleDetail> _detail;
    QString _currency = QStringLiteral("BOB");
};

class SaleActions;

// The provider member's loading, error or sale, in a readable list of the given top padding.
// With `actionsInList` the sale's action bar heads the list (the page); otherwise the owner
// places it, told of every sale shown through onSale (the sheet).
class SaleView : public QWidget {
    Q_OBJECT
public:
    SaleView(qint64 id, int topPadding, bool actionsInList, state::Container& container,
             QWidget* parent = nullptr);

    std::function<void(const SaleDetail&)> onSale;
    // The bar at the head of the list, while a sale is shown there.
    SaleActions* listActions() const;

    AsyncView<SaleDetail>* asyncView() const { return _async; }
    // The sections while a sale is shown.
    SaleSections* sections() const;
    // Asks for the sale again; the indicator turns until the answer.
    void refresh();
    bool isRefreshing() const;

private:
    void shown(const state::AsyncValue<SaleDetail>& value);

    state::Container& _container;
    const state::AsyncProvider<SaleDetail>& _member;
    bool _actionsInList;
    QString _currency = QStringLiteral("BOB");
    AsyncView<SaleDetail>* _async;
    RefreshIndicator* _indicator;
};

} // namespace detail

} // namespace sale_detail_screen

// "/dashboard/ventas/:id": one sale in full.
class SaleDetailScreen : public QWidget {
    Q_OBJECT
public:
    explicit SaleDetailScreen(qint64 id, state::Container& container = state::root(),
                              QWidget* parent = nullptr);

    qint64 saleId() const { return _id; }
    sale_detail_screen::detail::SaleView* view() const { return _view; }
    // F5 or Ctrl+R: the pull to refresh of the desktop.
    QAction* refreshAction() const { return _refresh; }

private:
    qint64 _id;
    sale_detail_screen::detail::SaleView* _view;
    QAction* _refresh;
};
