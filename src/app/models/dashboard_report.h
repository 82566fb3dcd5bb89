/*
 * Holds one dashboard answer as a value: single figures, several lists of rows and the branch
 * scope. An instance is filled by fromJson and has no setters, so afterwards it can change only by
 * assignment as a whole. Amounts and quantities are kept as text, while counts are integers.
 * Optional members mark figures the answer may leave out, and the others start from a neutral
 * default. The only figure computed here is marginPercent, which works from the stored margin and
 * revenue on each call.
 */
#pragma once

#include "core/json/json_value.h"
#include "core/money.h"
#include "models/reports.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// The key figures of a range of days ("/reports/dashboard").
class DashboardReport {
public:
    // The day has no placeholder: it stays empty when the element names none, while the total
    // starts at "0".
    struct DayRow {
        qint64 count = 0;
        QString day;
        QString total = QStringLiteral("0");

        bool operator==(const DayRow&) const = default;
    };

    struct PaymentMethodRow {
        qint64 count = 0;
        // A code of `labels::paymentMethodLabels`.
        QString method = QStringLiteral("OTHER");
        QString total = QStringLiteral("0");

        bool operator==(const PaymentMethodRow&) const = default;
    };

    struct ProductRow {
        // Empty when the element gives no code, unlike the name, which falls back to a dash.
        QString code;
        QString name = QStringLiteral("—");
        QString quantity = QStringLiteral("0");
        QString total = QStringLiteral("0");

        bool operator==(const ProductRow&) const = default;
    };

    struct CollectionRow {
        qint64 count = 0;
        // A payment-method code, or "CREDIT" or "PAYROLL" for sales not collected at once.
        QString key = QStringLiteral("OTHER");
        QString total = QStringLiteral("0");

        bool operator==(const CollectionRow&) const = default;
    };

    // Has the same shape as the other counted rows even though its JSON keys differ; the renaming
    // happens while reading, so users of the row need not know of it.
    struct BranchRow {
        qint64 count = 0;
        QString name = QStringLiteral("—");
        QString total = QStringLiteral("0");

        bool operator==(const BranchRow&) const = default;
    };

    // Carries no count or total, only how much of the option was sold, as text.
    struct ModifierOptionRow {
        QString name = QStringLiteral("—");
        QString quantity = QStringLiteral("0");

        bool operator==(const ModifierOptionRow&) const = default;
    };

    struct ModifierGroupRow {
        QString group = QStringLiteral("—");
        // Stored by value, so the option row must be a complete type before this struct.
        std::vector<ModifierOptionRow> options;

        // Compares the options element by element and in order, which relies on the option row
        // having its own equality. Without that one, this operator would be implicitly deleted,
        // and the report's with it.
        bool operator==(const ModifierGroupRow&) const = default;
    };

    // Gives a report with zero figures, empty lists and the optional figures absent, the same
    // state fromJson starts from.
    DashboardReport() = default;

    static DashboardReport fromJson(const json::Value& value);

    // First and last day of the range.
    const QString& from() const { return _from; }
    const QString& to() const { return _to; }
    const QString& revenue() const { return _revenue; }
    qint64 salesCount() const { return _salesCount; }
    const QString& itemsSold() const { return _itemsSold; }
    const QString& averageTicket() const { return _averageTicket; }
    const QString& taxAmount() const { return _taxAmount; }
    const QString& discount() const { return _discount; }
    // Absent is not the same as "0": callers have to test the optional before using the text. The
    // same holds for the other optional figures below.
    const std::optional<QString>& cost() const { return _cost; }
    // Comes from the tracked object when the answer has one, otherwise from the top level; the two
    // tracked revenues show which only when they are present.
    const std::optional<QString>& margin() const { return _margin; }
    // The revenue whose margin is tracked, and the rest.
    const std::optional<QString>& trackedRevenue() const { return _trackedRevenue; }
    const std::optional<QString>& untrackedRevenue() const { return _untrackedRevenue; }
    // The lists are returned by reference and stay valid only while the report lives and is not
    // assigned to.
    const std::vector<DayRow>& byDay() const { return _byDay; }
    const std::vector<PaymentMethodRow>& byPaymentMethod() const { return _byPaymentMethod; }
    const std::vector<ProductRow>& topProducts() const { return _topProducts; }
    // Products with low stock.
    qint64 lowStockCount() const { return _lowStockCount; }
    // Credit still owed.
    const QString& pendingCreditTotal() const { return _pendingCreditTotal; }
    qint64 pendingCreditCount() const { return _pendingCreditCount; }
    const std::vector<CollectionRow>& byCollection() const { return _byCollection; }
    const std::vector<BranchRow>& byBranch() const { return _byBranch; }
    const std::vector<ModifierGroupRow>& topModifiers() const { return _topModifiers; }
    const std::optional<QString>& expensesTotal() const { return _expensesTotal; }
    const std::optional<QString>& payrollTotal() const { return _payrollTotal; }
    // The net result of the range.
    const std::optional<QString>& net() const { return _net; }
    const reports::BranchScope& branch() const { return _branch; }

    // The margin as a share of the tracked revenue, or of the whole revenue when the answer
    // tells no tracked revenue; absent without a margin.
    std::optional<money::Decimal> marginPercent() const;

    // Amounts compare as text, so "10" and "10.0" make two reports differ, and so does the same
    // set of rows in another order.
    bool operator==(const DashboardReport&) const = default;

private:
    // Both ends of the range are plain text and stay empty when the answer has no range.
    QString _from;
    QString _to;
    QString _revenue = QStringLiteral("0");
    qint64 _salesCount = 0;
    QString _itemsSold = QStringLiteral("0");
    QString _averageTicket = QStringLiteral("0");
    QString _taxAmount = QStringLiteral("0");
    QString _discount = QStringLiteral("0");
    // No initial value means absent, which keeps an unknown cost apart from a cost of nothing.
    std::optional<QString> _cost;
    std::optional<QString> _margin;
    std::optional<QString> _trackedRevenue;
    std::optional<QString> _untrackedRevenue;
    // Row types held by these vectors are declared above in the public part, because the accessors
    // expose them.
    std::vector<DayRow> _byDay;
    std::vector<PaymentMethodRow> _byPaymentMethod;
    std::vector<ProductRow> _topProducts;
    qint64 _lowStockCount = 0;
    QString _pendingCreditTotal = QStringLiteral("0");
    qint64 _pendingCreditCount = 0;
    std::vector<CollectionRow> _byCollection;
    std::vector<BranchRow> _byBranch;
    std::vector<ModifierGroupRow> _topModifiers;
    std::optional<QString> _expensesTotal;
    std::optional<QString> _payrollTotal;
    std::optional<QString> _net;
    reports::BranchScope _branch;
};
