#pragma once

#include "core/json/json_value.h"
#include "features/sales/sales_screen.h"
#include "models/qr_charge.h"
#include "platform/state/state.h"
#include "widgets/basics/badge.h"
#include "widgets/lists/item_look.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

template <class T> class PaginatedList;
template <typename T> class ChoiceChips;
class AlertStrip;
class AppButton;
class QBoxLayout;
class QVBoxLayout;

// The company's bank QR charges, and where a payment the bank confirmed without its sale being
// booked is resolved.
namespace qr_charges_screen {

// What the list shows: a status (none: all) and whether only paid charges without sale.
struct Filter {
    std::optional<QString> status;
    bool reviewOnly = false;

    bool operator==(const Filter&) const = default;
};

// The chips, in the order they stand.
const QList<std::pair<Filter, QString>>& chips();

// The query of one page, in the order the server is asked.
json::Value pageQuery(const Filter& filter, int page);
QString emptyText(const Filter& filter);
// The strip's title for that many payments without sale.
QString pendingTitle(qint64 count);

struct Toast {
    QString title;
    QString description;
};
// What a finished synchronisation says, from its answer's "settled" and "checked".
Toast syncToast(const json::Value& answer);

// The note to send, trimmed; none when too short to say what was done.
std::optional<QString> reviewNote(const QString& typed);

struct BadgeLook {
    QString text;
    Badge::Variant variant;
    bool operator==(const BadgeLook&) const = default;
};
BadgeLook badgeOf(const QrCharge& charge);

// The card's label and value rows, those present, in order.
QList<std::pair<QString, QString>> infoRows(const QrCharge& charge);

// The list item of a charge: amount, when, where and by whom, its badge and what stands out.
ItemLook look(const QrCharge& charge, const QString& currency);

// The currency and the company are all the page reads of the session, as the sales history.
using View = sales_screen::View;
inline const state::Provider<View>& viewProvider = sales_screen::viewProvider;

namespace detail {

// One charge in full, with its sale and, for a payment without sale, its two resolutions.
class ChargeTile : public QWidget {
    Q_OBJECT
public:
    ChargeTile(QrCharge charge, QString currency, std::function<void()> onChanged,
               state::Container& container = state::root(), QWidget* parent = nullptr);

    const QrCharge& charge() const { return _charge; }
    AppButton* registerButton() const { return _register; }
    AppButton* reviewButton() const { return _review; }
    AppButton* saleButton() const { return _sale; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> _registerSale();
    QCoro::Task<void> _reviewCharge();
    // A resolution out: both buttons wait, so a second press books nothing twice.
    void _setBusy(bool busy);

    QrCharge _charge;
    QString _currency;
    std::function<void()> _onChanged;
    state::Container& _container;
    bool _busy = false;
    AppButton* _register = nullptr;
    AppButton* _review = nullptr;
    AppButton* _sale = nullptr;
    QBoxLayout* _actions = nullptr;
};

// The card over the page; a resolution closes it.
QCoro::Task<void> showCharge(QWidget* context, QrCharge charge, QString currency,
                             std::function<void()> onChanged, state::Container& container);

} // namespace detail

} // namespace qr_charges_screen

// "/dashboard/ventas/cobros-qr": the company's bank QR charges, newest first.
class QrChargesScreen : public QWidget {
    Q_OBJECT
public:
    explicit QrChargesScreen(state::Container& container = state::root(),
                             QWidget* parent = nullptr);

    const qr_charges_screen::Filter& filter() const { return _filter; }
    qint64 pendingReview() const { return _pendingReview; }
    bool syncing() const { return _syncing; }
    PaginatedList<QrCharge>* list() const { return _list; }

private:
    QWidget* _buildHeader();
    void _show(const qr_charges_screen::View& view);
    void _choose(const qr_charges_screen::Filter& filter);
    void _restart();
    void _setPendingReview(qint64 count);
    QCoro::Task<void> _sync();
    QVariant _key() const;

    state::Container& _container;
    qr_charges_screen::Filter _filter;
    qr_charges_screen::View _view;
    qint64 _pendingReview = 0;
    bool _syncing = false;
    int _reloadCount = 0;
    PaginatedList<QrCharge>* _list = nullptr;
    AlertStrip* _strip = nullptr;
    QVBoxLayout* _stripSlot = nullptr;
    AppButton* _syncButton = nullptr;
    ChoiceChips<qr_charges_screen::Filter>* _chips = nullptr;
};
