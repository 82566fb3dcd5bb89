#pragma once

#include <QList>
#include <QMarginsF>
#include <QScrollArea>

class QVBoxLayout;

// A scrolling column of controls whose content is centred and at most
// layout::readableMaxWidth wide: the base padding grows on both sides as the view widens.
class ReadableListView : public QScrollArea {
    Q_OBJECT
public:
    ReadableListView(const QList<QWidget*>& children, const QMarginsF& basePadding,
                     QWidget* parent = nullptr);

    QMarginsF basePadding() const { return _base; }
    // The padding in force for the present width.
    QMargins contentPadding() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updatePadding();

    QMarginsF _base;
    QVBoxLayout* _column;
};
