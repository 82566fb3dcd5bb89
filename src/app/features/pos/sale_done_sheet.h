#pragma once

#include "core/money.h"
#include "services/printing/comanda.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppButton;
class QVariantAnimation;
class TextBlock;

// What the sale-done sheet shows after a checkout; the checkout builds it.
struct SaleReceipt {
    money::Decimal total;
    // None for a sale saved offline.
    std::optional<QString> code;
    std::optional<qint64> saleId;
    // None when no paid amount was taken.
    std::optional<money::Decimal> change;
    // A payment-method code, or "PAYROLL" for a sale charged to a worker.
    QString method;
    bool onCredit = false;
    // None for the walk-in customer.
    std::optional<QString> customer;
    // Saved offline, waiting in the sales queue.
    bool queued = false;
    Comanda comanda;

    bool operator==(const SaleReceipt&) const = default;
};

namespace sale_done_sheet {

// Returns when printing has finished; reports its own failures.
using PrintAction = std::function<QCoro::Task<void>()>;

// Completes when the sheet is closed.
QCoro::Task<void> showSaleDone(QWidget* context, SaleReceipt receipt, QString currency,
                               PrintAction onPrint);

namespace detail {

QString titleText(const SaleReceipt& receipt);
QString lineText(const SaleReceipt& receipt);
QString paymentText(const SaleReceipt& receipt);

// The white check mark, drawn up to a share of its length.
class CheckPainter : public QWidget {
    Q_OBJECT
public:
    explicit CheckPainter(QWidget* parent = nullptr);

    qreal progress() const { return _progress; }
    void setProgress(qreal progress);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal _progress = 0;
};

// The sheet's content. Each button hands its intent to the caller's callback.
class SaleDoneSheet : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onContinue;
        PrintAction onPrint;
        std::function<void(qint64)> onOpenSale;
    };

    SaleDoneSheet(SaleReceipt receipt, QString currency, Actions actions,
                  QWidget* parent = nullptr);

    const SaleReceipt& receipt() const { return _receipt; }
    bool isPrinting() const { return _printing; }
    // The entrance's progress from 0 to 1.
    qreal entrance() const { return _entrance; }
    QVariantAnimation* controller() const { return _controller; }
    CheckPainter* check() const { return _check; }
    AppButton* continueButton() const { return _continue; }
    AppButton* printButton() const { return _print; }
    AppButton* saleButton() const { return _sale; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<void> _runPrint();
    void _setEntrance(qreal t);
    void _setPrinting(bool printing);

    SaleReceipt _receipt;
    QString _currency;
    Actions _actions;
    bool _printing = false;
    qreal _entrance = 0;
    QVariantAnimation* _controller = nullptr;
    QWidget* _badge = nullptr;
    CheckPainter* _check = nullptr;
    QWidget* _rise = nullptr;
    AppButton* _continue = nullptr;
    AppButton* _print = nullptr;
    AppButton* _sale = nullptr;
};

} // namespace detail

} // namespace sale_done_sheet
