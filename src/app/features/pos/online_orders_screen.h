#pragma once

#include "core/json/json_value.h"
#include "core/money.h"
#include "platform/repeating_timer.h"
#include "platform/state/state.h"
#include "widgets/lists/item_look.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

template <class T> class PaginatedList;
template <typename T> class ChoiceChips;
class AppButton;
class QVBoxLayout;

// The orders customers placed in the company's online store, by tray, and what the staff do
// with each one: advance it, call the customer, open its sale, cancel it.
namespace online_orders_screen {

inline const QString activeTray = QStringLiteral("activos");
inline constexpr std::chrono::seconds refreshEvery{30};

// One order as the server sends it, with the fallbacks the screen relies on.
struct Order {
    struct Line {
        money::Decimal quantity;
        QString name;
        std::optional<QString> variant;
        QStringList options;
        bool operator==(const Line&) const = default;
    };

    qint64 id = 0;
    QString number;
    QString customerName;
    std::optional<QString> customerPhone; // only a text counts
    QString status;                       // empty when missing
    QString deliveryMethod;               // "PICKUP" when missing
    QString created;
    money::Decimal total;
    std::vector<Line> lines;
    std::optional<QString> address;
    std::optional<QString> addressReference;
    std::optional<QString> notes;
    bool needsReview = false; // only an exact true
    std::optional<QString> reviewReason;
    std::optional<qint64> saleId;
    std::optional<QString> saleCode;

    bool isDelivery() const { return deliveryMethod == u"DELIVERY"; }
    bool hasSale() const { return saleId.has_value(); }

    static Order fromJson(const json::Value& json);
    bool operator==(const Order&) const = default;
};

using Counts = QMap<QString, qint64>;

// The trays' codes, in the order of the chips.
const QStringList& trays();
// A chip's label, with the tray's count where the counts hold one for it.
QString trayLabel(const QString& tray, const Counts& counts);
// The answer's "counts" object, tray by tray.
Counts countsOf(const json::Value& answer);
QString emptyText(const QString& tray);
QString statusLabel(const QString& status);

QString title(const Order& order);
// Status, way of delivery and when, joined by " · ".
QString subtitle(const Order& order);
QString lineText(const Order::Line& line);
// The delivery address with its reference, for a delivery that has one.
std::optional<QString> addressText(const Order& order);
std::optional<QString> reviewText(const Order& order);
// "tel:" with only the "+" and the digits of the number, so blanks and dashes cannot break it.
QUrl phoneLink(const QString& phone);

// Whether a supervisor may still cancel it.
bool cancellable(const Order& order);

ItemLook look(const Order& order, const QString& currency);

// The currency, the company and whether the user may cancel orders.
struct View {
    QString currency = QStringLiteral("BOB");
    std::optional<qint64> organizationId;
    bool supervisor = false;

    bool operator==(const View&) const = default;
};

extern const state::Provider<View> viewProvider;

namespace detail {

struct Step {
    QString status;
    QString label;
    bool operator==(const Step&) const = default;
};
// The order's next step and its button; none when it cannot be advanced by hand.
std::optional<Step> next(const QString& status, const QString& deliveryMethod);

// The reason to send, trimmed; none when too short to tell anything.
std::optional<QString> cancelReason(const QString& typed);

// One order in full with its buttons; `onChanged` after an advance or a cancel went through.
class OrderCard : public QWidget {
    Q_OBJECT
public:
    OrderCard(Order order, QString currency, bool supervisor, std::function<void()> onChanged,
              state::Container& container = state::root(), QWidget* parent = nullptr);

    const Order& order() const { return _order; }
    AppButton* advanceButton() const { return _advance; }
    AppButton* phoneButton() const { return _phone; }
    AppButton* saleButton() const { return _sale; }
    AppButton* cancelButton() const { return _cancel; }

private:
    QCoro::Task<void> _advanceTo(Step step);
    QCoro::Task<void> _cancelOrder();
    void _setBusy(bool busy);

    Order _order;
    QString _currency;
    std::function<void()> _onChanged;
    state::Container& _container;
    bool _busy = false;
    AppButton* _advance = nullptr;
    AppButton* _phone = nullptr;
    AppButton* _sale = nullptr;
    AppButton* _cancel = nullptr;
};

// The card over the page; an advance or a cancel closes it.
QCoro::Task<void> showOrder(QWidget* context, Order order, View view,
                            std::function<void()> onChanged, state::Container& container);

} // namespace detail

} // namespace online_orders_screen

// "/dashboard/pedidos-en-linea": the online store's orders by tray; the tray to attend reloads
// itself every 30 seconds.
class OnlineOrdersScreen : public QWidget {
    Q_OBJECT
public:
    explicit OnlineOrdersScreen(state::Container& container = state::root(),
                                QWidget* parent = nullptr);
    ~OnlineOrdersScreen() override;

    const QString& tray() const { return _tray; }
    int reloadCount() const { return _reloadCount; }
    const online_orders_screen::Counts& counts() const { return _counts; }
    PaginatedList<online_orders_screen::Order>* list() const { return _list; }
    ChoiceChips<QString>* chips() const { return _chips; }

private:
    QWidget* _buildHeader();
    ChoiceChips<QString>* _makeChips();
    void _show(const online_orders_screen::View& view);
    void _choose(const QString& tray);
    void _reload();
    void _restart();
    void _setCounts(const online_orders_screen::Counts& counts);
    void _tick();
    QVariant _key() const;

    state::Container& _container;
    QString _tray = online_orders_screen::activeTray;
    online_orders_screen::View _view;
    online_orders_screen::Counts _counts;
    int _reloadCount = 0;
    std::unique_ptr<repeating_timer::Timer> _refreshTimer;
    PaginatedList<online_orders_screen::Order>* _list = nullptr;
    QVBoxLayout* _chipsSlot = nullptr;
    ChoiceChips<QString>* _chips = nullptr;
};
