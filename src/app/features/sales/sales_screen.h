#pragma once

#include "core/day_range.h"
#include "core/json/json_value.h"
#include "models/sale.h"
#include "navigation/page_table.h"
#include "platform/state/state.h"
#include "widgets/lists/item_look.h"

#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QWidget>

#include <optional>

template <class T> class PaginatedList;
template <typename T> class ChoiceChips;
class DateRangeButton;
class QPushButton;

namespace sales_screen {

// The list's filters. The page starts from the route's query and keeps them to itself.
struct Filters {
    QString search;
    std::optional<QString> status; // "ISSUED", "CANCELLED"; none: all
    std::optional<QString> term;   // "CASH", "CREDIT"; none: all
    std::optional<DayRange> range;

    bool any() const { return !search.isEmpty() || status || term || range; }
    bool operator==(const Filters&) const = default;
};

// "search", "status", "payment_term", "from" and "to"; a "to" without "from" sets no range.
Filters filtersFrom(const QMap<QString, QString>& query);

// The query of one page, in the order the server is asked.
json::Value pageQuery(const Filters& filters, int page);

QString emptyText(const Filters& filters);

// A chip's value as a filter: "" stands for all.
std::optional<QString> chosen(const QString& value);

// What the page reads of the session: the currency of its totals and the company its list is of.
struct View {
    QString currency = QStringLiteral("BOB");
    std::optional<qint64> organizationId;

    bool operator==(const View&) const = default;
};

extern const state::Provider<View> viewProvider;

} // namespace sales_screen

// One sale of a list: its code with "Anulada" or "Crédito", the customer, when and how it was
// collected, and the total (struck through once cancelled).
struct SaleTile {
    static ItemLook look(const Sale& sale, const QString& currency);
};

// "/dashboard/ventas": the company's sales, newest first, twenty at a time, with a search, the
// status and term choices and a date range.
class SalesScreen : public QWidget {
    Q_OBJECT
public:
    explicit SalesScreen(navigation::QueryArgs query, state::Container& container = state::root(),
                         QWidget* parent = nullptr);

    const sales_screen::Filters& filters() const { return _filters; }
    PaginatedList<Sale>* list() const { return _list; }

private:
    QWidget* _buildHeader();
    void _show(const sales_screen::View& view);
    // A new filter or company starts the list over from page 1.
    void _restart();
    void _open(const Sale& sale);
    QCoro::Task<void> _openAndReload(qint64 id);
    // Everything the list's answers depend on.
    QVariant _key() const;

    state::Container& _container;
    sales_screen::Filters _filters;
    sales_screen::View _view;
    PaginatedList<Sale>* _list = nullptr;
    ChoiceChips<QString>* _status = nullptr;
    ChoiceChips<QString>* _term = nullptr;
    DateRangeButton* _rangeButton = nullptr;
    QPushButton* _clearRange = nullptr;
};
