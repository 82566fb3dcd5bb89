#pragma once

#include "core/day_range.h"
#include "widgets/sheets/range_calendar.h"
#include "widgets/sheets/sheet_panel.h"

#include <QList>
#include <QString>

#include <optional>

class QPushButton;
class QScrollArea;

// One button of the sheet that closes it at once with its range.
struct RangeShortcut {
    QString key; // names the button: "rangePreset_<key>" or "rangeMonth_<key>"
    QString label;
    DayRange range;

    bool operator==(const RangeShortcut&) const = default;
};

// The "Período" sheet: preset ranges, calendar months and a range calendar with "Aplicar".
// It closes with the DayRange picked, or without a value when dismissed.
class RangeSheet : public SheetPanel {
    Q_OBJECT
public:
    RangeSheet(DayRange initial, std::optional<DayRange> current, int periodStartDay,
               std::optional<QString> openedOn, QWidget* parent = nullptr);

    // Worked out from the present at every call.
    static QList<RangeShortcut> _presets(int periodStartDay,
                                         const std::optional<QString>& openedOn);
    static QList<RangeShortcut> _months(const std::optional<QString>& openedOn);

    RangeCalendar::Span range() const { return _range; }

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    void rebuild();
    void fill(QWidget* box, const QList<RangeShortcut>& shortcuts, const QString& prefix);
    void apply();

    std::optional<DayRange> _current;
    int _periodStartDay;
    std::optional<QString> _openedOn;
    RangeCalendar::Span _range;
    QList<RangeShortcut> _shownPresets;
    QList<RangeShortcut> _shownMonths;
    QWidget* _presetBox = nullptr;
    QWidget* _monthRow = nullptr;
    QScrollArea* _monthScroll = nullptr;
    RangeCalendar* _calendar = nullptr;
    QWidget* _footer = nullptr;
    QPushButton* _apply = nullptr;
};
