#pragma once

#include "models/customers.h"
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
class AlertStrip;
class AppButton;

namespace customers_screen {

// One row of the list, from a customer or from a debtor.
struct CustomerRow {
    std::optional<QString> hint;
    qint64 id = 0;
    QString name;
    bool walkIn = false;
    // A debtor row's own debt; none for a customer row.
    std::optional<QString> debt;

    static CustomerRow of(const Customer& customer);
    static CustomerRow of(const Debtor& debtor);

    bool operator==(const CustomerRow&) const = default;
};

// The first 500 debtors and the total owed, for users who sell; none for the others, who are
// not asked for it. A company switch asks again.
extern const state::AsyncProvider<std::optional<Debtors>> debtorsProvider;

// What the page reads of the session.
struct View {
    QString currency = QStringLiteral("BOB");
    std::optional<qint64> organizationId;
    // Debts, the summary, the filter and "Nuevo".
    bool canSell = false;
    // The last summary that loaded.
    std::optional<Debtors> summary;

    bool operator==(const View&) const = default;
};

extern const state::Provider<View> viewProvider;

// "<money> en la calle" and "n cliente(s) con deuda"; none without a debt to tell.
struct DebtorsLine {
    QString title;
    QString message;
};
std::optional<DebtorsLine> debtorsLine(const std::optional<Debtors>& summary,
                                       const QString& currency);

// The debt a tile shows: a debtor row's own, else the summary's; none when it owes nothing.
std::optional<QString> debtShown(const CustomerRow& row, const QMap<qint64, QString>& debts);
ItemLook lookOf(const CustomerRow& row, const std::optional<QString>& debt, bool canSell,
                const QString& currency);

} // namespace customers_screen

// "/dashboard/clientes": the company's customers, twenty at a time, searchable, narrowed to
// those who owe when asked; what the company has on the street; the way into each account.
class CustomersScreen : public QWidget {
    Q_OBJECT
public:
    explicit CustomersScreen(navigation::QueryArgs query,
                             state::Container& container = state::root(),
                             QWidget* parent = nullptr);

    PaginatedList<customers_screen::CustomerRow>* list() const { return _list; }
    const QString& search() const { return _search; }
    bool onlyDebtors() const { return _onlyDebtors; }
    void setOnlyDebtors(bool only);
    AlertStrip* debtorsAlert() const { return _alert; }
    AppButton* newButton() const { return _new; }
    ChoiceChips<bool>* filter() const { return _chips; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    void present(const customers_screen::View& view);
    void restart();
    QVariant key() const;
    void open(const customers_screen::CustomerRow& row);
    QCoro::Task<void> create();

    state::Container& _container;
    QString _search;
    bool _onlyDebtors = false;
    int _reloadCount = 0;
    bool _awaitingAccount = false;
    customers_screen::View _view;
    QMap<qint64, QString> _debts;
    PaginatedList<customers_screen::CustomerRow>* _list = nullptr;
    AlertStrip* _alert = nullptr;
    AppButton* _new = nullptr;
    ChoiceChips<bool>* _chips = nullptr;
    QWidget* _alertBox = nullptr;
};
