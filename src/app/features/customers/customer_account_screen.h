#pragma once

#include "models/customers.h"
#include "models/tenant_context.h"
#include "platform/state/state.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QAction;
class QVBoxLayout;
class RefreshIndicator;
template <typename T> class AsyncView;

namespace customer_account_screen {

// One customer, from the server each time a page opens it; a company switch asks again.
extern const state::Family<qint64, state::AsyncProvider<Customer>> customerProvider;
// What the customer owes, sale by sale, with the payments.
extern const state::Family<qint64, state::AsyncProvider<CustomerAccount>> customerAccountProvider;

// Who may do what on the page.
struct Rights {
    bool edit = false;           // seller and up, never on the counter customer
    bool retire = false;         // administrator and up, never on the counter customer
    bool cancelPayments = false; // supervisor and up

    bool operator==(const Rights&) const = default;
};

Rights rightsFor(const std::optional<TenantContext>& tenant, const Customer& customer);

namespace detail {

// The receivables part: the debt and one card per credit sale. A new account or currency
// builds it anew inside the same widget, so the page keeps its scroll position.
class Account : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const DebtSale&)> collect;
        std::function<void(const DebtPayment&)> cancelPayment;
        std::function<void(qint64 saleId)> openSale;
    };

    explicit Account(Actions actions, QWidget* parent = nullptr);

    void present(const CustomerAccount& account, const QString& currency, bool cancelPayments);

private:
    QWidget* saleCard(const DebtSale& sale) const;
    QWidget* paymentRow(const DebtPayment& payment) const;

    Actions _actions;
    QVBoxLayout* _column;
    std::optional<CustomerAccount> _account;
    QString _currency;
    bool _cancelPayments = false;
};

class CustomerSections;

} // namespace detail

} // namespace customer_account_screen

// "/dashboard/clientes/:id": one customer's data and account, with collecting, cancelling a
// payment, editing and retiring.
class CustomerAccountScreen : public QWidget {
    Q_OBJECT
public:
    explicit CustomerAccountScreen(qint64 id, state::Container& container = state::root(),
                                   QWidget* parent = nullptr);

    qint64 customerId() const { return _id; }
    AsyncView<Customer>* customerView() const { return _async; }
    // The account part, once the customer is shown and is not the counter customer.
    AsyncView<CustomerAccount>* accountView() const;
    // F5 or Ctrl+R: the pull to refresh of the desktop.
    QAction* refreshAction() const { return _refresh; }
    QCoro::Task<void> refresh();
    bool isRefreshing() const;

private:
    void reload();
    void presentCustomer(const Customer& customer);
    void presentRights();
    QCoro::Task<void> edit(Customer customer);
    QCoro::Task<void> retire(Customer customer);
    QCoro::Task<void> collect(DebtSale sale);
    QCoro::Task<void> cancelPayment(DebtPayment payment);

    qint64 _id;
    state::Container& _container;
    QString _currency = QStringLiteral("BOB");
    customer_account_screen::Rights _rights;
    std::optional<TenantContext> _tenant;
    std::optional<Customer> _customer;
    AsyncView<Customer>* _async;
    RefreshIndicator* _indicator;
    QAction* _refresh;
    int _refreshes = 0;
};
