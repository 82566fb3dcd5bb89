#pragma once

#include "features/cash/booking_dialog.h"
#include "features/cash/cash_rules.h"
#include "models/cash.h"

#include <QCoroTask>

class AlertStrip;
class AmountInput;
class QLineEdit;
class SwitchRow;
class TextBlock;

namespace cash_screen::detail {

class CountBox;

// The count that ends a shift: what should be there, what was counted and the difference at
// once. Sales still waiting on this device are not in the count, so closing over them needs
// the switch.
class CloseDialog : public BookingDialog {
    Q_OBJECT
public:
    CloseDialog(CashSession shift, qint64 registerId, QString currency, state::Container& container,
                QWidget* parent = nullptr);

    AmountInput* countField() const { return _count; }
    QLineEdit* noteField() const { return _note; }
    QWidget* pendingAlert() const { return _pending; }
    AlertStrip* pendingStrip() const { return _pendingStrip; }
    SwitchRow* closeAnywaySwitch() const { return _anyway; }
    CountBox* countBox() const { return _box; }

protected:
    QCoro::Task<void> submit() override;

private:
    void showPending(qsizetype count);
    void showCount();

    CashSession _shift;
    qint64 _registerId;
    QString _currency;
    qsizetype _pendingSales = 0;
    bool _closeAnyway = false;
    QWidget* _pending;
    AlertStrip* _pendingStrip = nullptr;
    SwitchRow* _anyway;
    AmountInput* _count;
    CountBox* _box;
    QLineEdit* _note;
};

// "Cuadra exacto", "Falta" or "Sobra" with the amount, in a frame of the matching colour.
class CountBox : public QWidget {
    Q_OBJECT
public:
    explicit CountBox(QWidget* parent = nullptr);

    // None hides it.
    void setCheck(const std::optional<CountCheck>& check, const QString& currency);
    const std::optional<CountCheck>& check() const { return _check; }
    QString word() const;
    QString amount() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextBlock* _word;
    TextBlock* _amount;
    std::optional<CountCheck> _check;
};

QCoro::Task<std::optional<Booking>> showCloseDialog(QWidget* context, state::Container& container,
                                                    CashSession shift, qint64 registerId,
                                                    QString currency);

} // namespace cash_screen::detail
