#pragma once

#include "models/sale.h"
#include "platform/state/state.h"

#include <QCoroTask>
#include <QWidget>

class AppButton;
class TextArea;

namespace sale_detail_screen::detail {

// Asks why a sale is cancelled and cancels it on the server. It closes with true once the
// server cancelled the sale; a refusal is told and leaves it open with the reason as typed.
class CancelDialog : public QWidget {
    Q_OBJECT
public:
    CancelDialog(SaleDetail detail, state::Container& container, QWidget* parent = nullptr);

    TextArea* reasonField() const { return _reason; }
    AppButton* cancelButton() const { return _cancel; }
    AppButton* submitButton() const { return _submit; }
    bool isBusy() const { return _busy; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    QCoro::Task<void> submit();
    void setBusy(bool busy);

    SaleDetail _detail;
    state::Container& _container;
    TextArea* _reason;
    AppButton* _cancel;
    AppButton* _submit;
    bool _busy = false;
};

// Shows the dialog; true when the sale was cancelled.
QCoro::Task<bool> askToCancel(QWidget* context, state::Container& container,
                              const SaleDetail& detail);

} // namespace sale_detail_screen::detail
