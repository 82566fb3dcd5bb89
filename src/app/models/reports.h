#pragma once

#include "core/json/json_value.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace reports {

// Which branch the figures of a report answer belong to.
struct BranchScope {
    // Absent: all branches.
    std::optional<qint64> id;
    // The server fixed the report to that branch.
    bool locked = false;

    bool operator==(const BranchScope&) const = default;
};

// Cost and margin of the revenue whose margin is tracked, beside the revenue whose is not.
struct TrackedMargin {
    QString cost = QStringLiteral("0");
    QString margin = QStringLiteral("0");
    QString revenue = QStringLiteral("0");
    QString untrackedRevenue = QStringLiteral("0");

    bool operator==(const TrackedMargin&) const = default;
};

// Read from the top level of any report answer.
BranchScope reportBranchOf(const json::Value& answer);

// A missing or non-object value reads as an empty object.
TrackedMargin _trackedMargin(const json::Value& value);

} // namespace reports

// Month by month ("/reports/months").
class MonthsReport {
public:
    struct MonthRow {
        QString averageTicket = QStringLiteral("0");
        // yyyy-MM
        QString month;
        QString revenue = QStringLiteral("0");
        qint64 salesCount = 0;
        reports::TrackedMargin trackedMargin;

        bool operator==(const MonthRow&) const = default;
    };

    MonthsReport() = default;

    static MonthsReport fromJson(const json::Value& value);

    // Revenue of the whole range.
    const QString& revenue() const { return _revenue; }
    qint64 salesCount() const { return _salesCount; }
    const std::vector<MonthRow>& months() const { return _months; }
    const reports::BranchScope& branch() const { return _branch; }

    bool operator==(const MonthsReport&) const = default;

private:
    QString _revenue = QStringLiteral("0");
    qint64 _salesCount = 0;
    std::vector<MonthRow> _months;
    reports::BranchScope _branch;
};

// Days and hours ("/reports/hours").
class HoursReport {
public:
    struct WeekdayRow {
        QString averageRevenue = QStringLiteral("0");
        // How many such weekdays the range holds.
        qint64 days = 0;
        QString revenue = QStringLiteral("0");
        qint64 salesCount = 0;
        // 1 for Monday to 7 for Sunday.
        qint64 weekday = 1;

        bool operator==(const WeekdayRow&) const = default;
    };

    struct HourRow {
        // Hour of the day, 0 to 23.
        qint64 hour = 0;
        QString revenue = QStringLiteral("0");
        qint64 salesCount = 0;

        bool operator==(const HourRow&) const = default;
    };

    HoursReport() = default;

    static HoursReport fromJson(const json::Value& value);

    const std::vector<WeekdayRow>& byWeekday() const { return _byWeekday; }
    const std::vector<HourRow>& byHour() const { return _byHour; }
    const reports::BranchScope& branch() const { return _branch; }

    bool operator==(const HoursReport&) const = default;

private:
    std::vector<WeekdayRow> _byWeekday;
    std::vector<HourRow> _byHour;
    reports::BranchScope _branch;
};

// Sales by product category ("/reports/categories").
class CategoriesReport {
public:
    struct CategoryRow {
        // Absent for the products without a category.
        std::optional<qint64> categoryId;
        QString name = QStringLiteral("—");
        qint64 productsCount = 0;
        QString quantity = QStringLiteral("0");
        QString revenue = QStringLiteral("0");
        qint64 salesCount = 0;
        // Margin and revenue of the products whose cost is known.
        std::optional<QString> trackedMargin;
        std::optional<QString> trackedRevenue;

        bool operator==(const CategoryRow&) const = default;
    };

    CategoriesReport() = default;

    static CategoriesReport fromJson(const json::Value& value);

    // Revenue of all categories.
    const QString& revenue() const { return _revenue; }
    const std::vector<CategoryRow>& categories() const { return _categories; }
    const reports::BranchScope& branch() const { return _branch; }

    bool operator==(const CategoriesReport&) const = default;

private:
    QString _revenue = QStringLiteral("0");
    std::vector<CategoryRow> _categories;
    reports::BranchScope _branch;
};

// Sales by the user who registered them ("/reports/sellers").
class SellersReport {
public:
    struct SellerRow {
        QString averageTicket = QStringLiteral("0");
        QString name = QStringLiteral("—");
        QString revenue = QStringLiteral("0");
        qint64 salesCount = 0;
        // Absent for sales that came in with nobody at the counter.
        std::optional<qint64> userId;
        std::optional<QString> username;

        bool operator==(const SellerRow&) const = default;
    };

    SellersReport() = default;

    static SellersReport fromJson(const json::Value& value);

    // Revenue of all sellers.
    const QString& revenue() const { return _revenue; }
    const std::vector<SellerRow>& sellers() const { return _sellers; }
    const reports::BranchScope& branch() const { return _branch; }

    bool operator==(const SellersReport&) const = default;

private:
    QString _revenue = QStringLiteral("0");
    std::vector<SellerRow> _sellers;
    reports::BranchScope _branch;
};
