#pragma once

#include "features/cash/booking_dialog.h"

#include <QCoroTask>

class AmountInput;
class QLineEdit;

namespace cash_screen::detail {

// Money put into ("IN") or taken out of ("OUT") the drawer that is neither a sale nor a refund.
class MovementDialog : public BookingDialog {
    Q_OBJECT
public:
    MovementDialog(QString type, qint64 registerId, QString currency, state::Container& container,
                   QWidget* parent = nullptr);

    AmountInput* amountField() const { return _amount; }
    QLineEdit* reasonField() const { return _reason; }

protected:
    QCoro::Task<void> submit() override;

private:
    bool isIn() const { return _type == QLatin1String("IN"); }

    QString _type;
    qint64 _registerId;
    AmountInput* _amount;
    QLineEdit* _reason;
};

QCoro::Task<std::optional<Booking>> showMovementDialog(QWidget* context,
                                                       state::Container& container, QString type,
                                                       qint64 registerId, QString currency);

} // namespace cash_screen::detail
