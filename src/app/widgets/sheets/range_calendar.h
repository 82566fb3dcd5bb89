#pragma once

#include <QDate>
#include <QWidget>

#include <optional>

class GlassIconButton;

// A month calendar that picks a span of days: the first tap starts a span, the second ends it
// (in either order), tapping a lone start again clears it. Days after the present cannot be
// picked. One month is shown at a time, with buttons to step between months.
class RangeCalendar : public QWidget {
    Q_OBJECT
public:
    struct Span {
        std::optional<QDate> start;
        std::optional<QDate> end;
        bool operator==(const Span&) const = default;
    };

    explicit RangeCalendar(Span span, QWidget* parent = nullptr);

    Span span() const { return _span; }
    // The first day of the month shown.
    QDate shownMonth() const { return _month; }
    void showMonth(const QDate& anyDay);
    // The device's date of the present: the last day that can be picked.
    static QDate lastPickable();

    // What a tap on the day makes of the span.
    static Span addDay(const Span& span, const QDate& day);

    // Where a day of the shown month is drawn; empty for any other day.
    QRect dayRect(const QDate& day) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void spanChanged(RangeCalendar::Span span);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int cellSize() const;
    QPoint gridOrigin() const;
    QDate dayAt(const QPoint& point) const;
    bool isPickable(const QDate& day) const;
    void updateButtons();

    Span _span;
    QDate _month;
    QDate _hovered;
    GlassIconButton* _previous = nullptr;
    GlassIconButton* _next = nullptr;
};
