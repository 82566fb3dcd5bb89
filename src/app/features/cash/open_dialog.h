#pragma once

#include "features/cash/booking_dialog.h"
#include "models/cash.h"

#include <QCoroTask>

class AmountInput;
class LabeledField;
class QLineEdit;

namespace cash_screen::detail {

// Opens the register's shift with the fund to give change, the last close offered; a fund
// other than the last close may say why.
class OpenDialog : public BookingDialog {
    Q_OBJECT
public:
    OpenDialog(CashRegisterState cashRegister, QString currency, state::Container& container,
               QWidget* parent = nullptr);

    AmountInput* amountField() const { return _amount; }
    LabeledField* amountRow() const { return _amountRow; }
    QLineEdit* noteField() const { return _note; }
    LabeledField* noteRow() const { return _noteRow; }

protected:
    QCoro::Task<void> submit() override;

private:
    void showNote();

    CashRegisterState _register;
    AmountInput* _amount;
    LabeledField* _amountRow;
    QLineEdit* _note;
    LabeledField* _noteRow;
};

QCoro::Task<std::optional<Booking>> showOpenDialog(QWidget* context, state::Container& container,
                                                   CashRegisterState cashRegister,
                                                   QString currency);

} // namespace cash_screen::detail
