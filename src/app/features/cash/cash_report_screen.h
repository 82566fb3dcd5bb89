#pragma once

#include "core/json/json_value.h"
#include "platform/state/state.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <vector>

class QAction;
class QVBoxLayout;
template <typename T> class AsyncView;

namespace cash_report_screen {

// One label and value row of a report card; a separator stands alone.
struct Line {
    QString label;
    QString value;
    bool emphasis = false;
    bool separator = false;

    bool operator==(const Line&) const = default;
};

// "Lleva 2 h 5 min" while open, "Duró …" once closed.
QString durationLine(const json::Value& session);
// How the drawer adds up to what should be there, and the count once closed.
std::vector<Line> drawerLines(const json::Value& drawer, const QString& currency);
// "1 orden · ticket medio Bs 45,00".
QString salesSubtitle(const json::Value& sales, const QString& currency);
std::vector<Line> salesLines(const json::Value& sales, const QString& currency);
// How a receipt was collected: a worker's or a customer's credit, else its method.
QString collectedAs(const json::Value& receipt);

namespace detail {

// The shift's report as the server worked it out, card after card. A new report builds the
// cards anew inside the same widget, so the page keeps its scroll position.
class ReportSections : public QWidget {
    Q_OBJECT
public:
    explicit ReportSections(std::function<void(qint64 saleId)> openSale, QWidget* parent = nullptr);

    void present(const json::Value& report, const QString& currency);

private:
    std::function<void(qint64)> _openSale;
    QVBoxLayout* _column;
    json::Value _report;
    QString _currency;
};

} // namespace detail

} // namespace cash_report_screen

// "/dashboard/caja/:id": one shift's full report.
class CashReportScreen : public QWidget {
    Q_OBJECT
public:
    explicit CashReportScreen(qint64 id, state::Container& container = state::root(),
                              QWidget* parent = nullptr);

    qint64 shiftId() const { return _id; }
    AsyncView<json::Value>* reportView() const { return _async; }
    // F5 or Ctrl+R: the pull to refresh of the desktop.
    QAction* refreshAction() const { return _refresh; }

private:
    qint64 _id;
    state::Container& _container;
    QString _currency = QStringLiteral("BOB");
    AsyncView<json::Value>* _async;
    QAction* _refresh;
};
