#pragma once

#include <functional>

#include <QDate>
#include <QWidget>

// One month of days in a grid, Monday first, for a date picker: the chosen day filled, today
// ringed, days outside [first, last] dimmed and not pickable. The arrow keys move the choice
// by a day or a week, Page Up and Page Down by a month; Enter or a double click pick the day.
class CalendarMonth : public QWidget {
    Q_OBJECT
public:
    CalendarMonth(QDate first, QDate last, QDate today, QDate selected, QWidget* parent = nullptr);

    // A day picked for good: Enter or a double click.
    void setOnActivated(std::function<void(QDate date)> onActivated) {
        _onActivated = std::move(onActivated);
    }

    int year() const { return _year; }
    int month() const { return _month; }
    void showMonth(int year, int month);
    bool canShowPrevious() const;
    bool canShowNext() const;
    void showPrevious();
    void showNext();

    QDate selected() const { return _selected; }
    // Chooses the day (clamped into the range) and shows its month.
    void setSelected(QDate date);
    bool isSelectable(QDate date) const;
    // Where the day is drawn, in this widget; null when it is not in the shown month.
    QRect dayRect(QDate date) const;
    QDate dayAt(QPoint position) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int headerHeight = 28;
    static constexpr int rowHeight = 42;
    static constexpr int rows = 6;

signals:
    void selectedChanged(QDate date);
    void monthChanged(int year, int month);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QDate clamp(QDate date) const;
    int leadingBlanks() const;
    qreal columnWidth() const;

    QDate _first;
    QDate _last;
    QDate _today;
    QDate _selected;
    QDate _pressed;
    QDate _hovered;
    int _year;
    int _month;
    std::function<void(QDate)> _onActivated;
};
