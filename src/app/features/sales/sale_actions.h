#pragma once

#include "models/sale.h"
#include "models/tenant_context.h"
#include "platform/state/state.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace sale_detail_screen::detail {

// What a stored sale lets a user do with it.
struct SaleOffer {
    // The payment method booked by mistake, while its shift is open.
    bool correct = false;
    bool reprint = false;
    // Supervisors and above.
    bool cancel = false;

    bool operator==(const SaleOffer&) const = default;
};

SaleOffer offerFor(const SaleDetail& detail, const std::optional<TenantContext>& tenant);

// The methods a sale paid with `current` may be corrected to, in the order offered.
QStringList correctionChoices(const QString& current);

// The sale's action bar: the correction when offered, and the menu with the reprint and the
// cancellation. It follows the role of the company's user and the sale it is given.
class SaleActions : public QWidget {
    Q_OBJECT
public:
    SaleActions(const SaleDetail& detail, state::Container& container, QWidget* parent = nullptr);

    void setSale(const SaleDetail& detail);
    const SaleOffer& offer() const { return _offer; }

private:
    void rebuild();
    QCoro::Task<void> correctPayment();
    QCoro::Task<void> cancelSale();
    QCoro::Task<void> reprint();

    state::Container& _container;
    SaleDetail _detail;
    std::optional<TenantContext> _tenant;
    SaleOffer _offer;
    bool _built = false;
    QWidget* _group = nullptr;
};

// The correction dialog: the code chosen, none when it was closed.
QCoro::Task<std::optional<QString>> askForMethod(QWidget* context, QString current);

} // namespace sale_detail_screen::detail
