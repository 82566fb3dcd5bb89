#pragma once

#include "features/cash/advance_dialog.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

class AmountInput;
class AppButton;
class GlassCloseButton;
class LabeledField;
class QLineEdit;
class QVBoxLayout;
class TextBlock;
class ThinProgressBar;
template <typename T> class OptionSelector;
template <typename T> class SelectField;

namespace advance_dialog::detail {

// The advance's form. One opening is one attempt at booking: every press of "Registrar" sends
// the same idempotency key, so a retry after a lost answer books once.
class AdvanceDialog : public QWidget {
    Q_OBJECT
public:
    AdvanceDialog(state::Container& container, AdvanceOptions options, QWidget* parent = nullptr);

    // Null with a preselected worker; the select only once the list is loaded.
    LabeledField* workerField() const { return _workerField; }
    ThinProgressBar* workerProgress() const { return _progress; }
    SelectField<qint64>* workerSelect() const { return _select; }
    TextBlock* availableLine() const { return _available; }
    LabeledField* amountField() const { return _amountField; }
    AmountInput* amountInput() const { return _amount; }
    QLineEdit* reasonInput() const { return _reason; }
    // Null when the user is not asked where the money comes from.
    OptionSelector<QString>* sourceSelector() const { return _source; }
    AppButton* cancelButton() const { return _cancel; }
    AppButton* submitButton() const { return _submit; }
    GlassCloseButton* closeButton() const { return _close; }
    bool isBusy() const { return _busy; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showWorkers(const state::AsyncValue<QList<WorkerOption>>& workers);
    void showCurrency(const QString& currency);
    void showAvailable();
    std::optional<WorkerOption> knownWorker() const;
    void press();
    QCoro::Task<void> submit();
    void setBusy(bool busy);

    state::Container& _container;
    AdvanceOptions _options;
    const QString _key;
    QString _sourceValue;
    std::optional<qint64> _workerId;
    QList<WorkerOption> _workers;
    QString _currency = QStringLiteral("BOB");
    bool _busy = false;

    QVBoxLayout* _column;
    LabeledField* _workerField = nullptr;
    QVBoxLayout* _workerBox = nullptr;
    ThinProgressBar* _progress = nullptr;
    SelectField<qint64>* _select = nullptr;
    TextBlock* _available = nullptr;
    LabeledField* _amountField = nullptr;
    AmountInput* _amount;
    QLineEdit* _reason;
    OptionSelector<QString>* _source = nullptr;
    AppButton* _cancel;
    AppButton* _submit;
    GlassCloseButton* _close;
};

} // namespace advance_dialog::detail
