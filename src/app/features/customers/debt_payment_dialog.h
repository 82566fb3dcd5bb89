#pragma once

#include "models/customers.h"
#include "platform/state/state.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class AmountInput;
class AppButton;
class GlassCloseButton;
class PaymentMethodSelector;
class QLineEdit;
class QVBoxLayout;
class TextBlock;

namespace customer_account_screen::detail {

// Records what a customer pays against one credit sale. One opening is one payment: every
// press of "Registrar cobro" sends the same idempotency key, so a retry after a lost answer
// books it once.
class PayDialog : public QWidget {
    Q_OBJECT
public:
    PayDialog(state::Container& container, DebtSale sale, QString currency,
              QWidget* parent = nullptr);

    TextBlock* titleLine() const { return _title; }
    TextBlock* balanceLine() const { return _balance; }
    AmountInput* amountInput() const { return _amount; }
    PaymentMethodSelector* methodSelector() const { return _methods; }
    QLineEdit* noteInput() const { return _note; }
    AppButton* cancelButton() const { return _cancel; }
    AppButton* submitButton() const { return _submit; }
    GlassCloseButton* closeButton() const { return _close; }
    const QString& method() const { return _method; }
    bool isSubmitting() const { return _submitting; }

    // The company's methods this dialog offers, in their order.
    static QStringList offeredMethods(const QStringList& accepted);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showMethods(const QStringList& accepted);
    void press();
    QCoro::Task<void> submit();
    void setSubmitting(bool submitting);
    void lockRequest();

    state::Container& _container;
    const DebtSale _sale;
    const QString _currency;
    const QString _key;
    QString _method = QStringLiteral("CASH");
    QStringList _offered;
    bool _submitting = false;
    bool _locked = false;

    TextBlock* _title;
    TextBlock* _balance;
    AmountInput* _amount;
    QVBoxLayout* _methodBox;
    PaymentMethodSelector* _methods = nullptr;
    QLineEdit* _note;
    AppButton* _cancel;
    AppButton* _submit;
    GlassCloseButton* _close;
};

// True after a payment was registered, false after "Cancelar", none when closed otherwise.
QCoro::Task<std::optional<bool>> showPayDialog(QWidget* context, state::Container& container,
                                               DebtSale sale, QString currency);

} // namespace customer_account_screen::detail
