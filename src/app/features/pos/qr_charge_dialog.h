#pragma once

#include "core/json/json_value.h"
#include "features/pos/qr_dialogs.h"
#include "models/qr_charge.h"
#include "platform/repeating_timer.h"
#include "platform/state/container.h"

#include <QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <variant>

class AppButton;
class Badge;
class TextBlock;

// The bank QR charge: the server asks the bank for a QR code of the sale's amount, the
// customer pays it from a banking app and the server books the sale once the bank confirms.
namespace qr_charge_dialog {

// Opens the charge dialog for the sale body (posted as it stands) and waits for it. The sale
// only when the charge was paid and the server booked its sale.
QCoro::Task<std::optional<pos_screen::QrSale>> showQrCharge(QWidget* context, QString currency,
                                                            json::Value body);
QCoro::Task<std::optional<pos_screen::QrSale>>
showQrCharge(QWidget* context, QString currency, json::Value body, state::Container& container);

namespace detail {

// A larger picture text is not decoded at all: a QR code needs a few kilobytes.
constexpr qsizetype maxPictureText = 4 * 1024 * 1024;
// QImageReader's limit, in megabytes, for the decoded pixels.
constexpr int pictureAllocationMb = 32;

// The charge's picture from its standard Base64 text; none when it is too long, not Base64 or
// not a picture. Safe on any thread.
std::optional<QImage> decodePicture(const QString& base64);

// What the waiting view says under the picture at `now`.
QString statusLine(const QrCharge& charge, const QDateTime& now);

struct Creating {};
struct Waiting {
    QrCharge charge;
    std::optional<QImage> picture;
};
// Paid, but the server could not book its sale.
struct Review {
    QrCharge charge;
};
struct Ended {
    QString title;
    std::optional<QString> detail;
};
using Phase = std::variant<Creating, Waiting, Review, Ended>;

// The white box the QR picture sits in, white in every theme so banking apps read it.
class QrPictureBox : public QWidget {
    Q_OBJECT
public:
    explicit QrPictureBox(QWidget* parent = nullptr);

    void setPicture(const std::optional<QImage>& picture);
    bool hasPicture() const { return _picture.has_value(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QImage> _picture;
};

// The amount, the picture and the live status of a charge that waits for its payment.
class WaitingView : public QWidget {
    Q_OBJECT
public:
    explicit WaitingView(QWidget* parent = nullptr);

    void present(const QrCharge& charge, const std::optional<QImage>& picture,
                 const QString& currency, const QDateTime& now);

private:
    TextBlock* _amount;
    QrPictureBox* _picture;
    TextBlock* _status;
    Badge* _test;
};

class QrChargeDialog : public QWidget {
    Q_OBJECT
public:
    QrChargeDialog(json::Value body, QString currency, state::Container& container,
                   QWidget* parent = nullptr);
    ~QrChargeDialog() override;

    const Phase& phase() const { return _phase; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> _generate();
    QCoro::Task<void> _check();
    QCoro::Task<void> _cancel();
    void _apply(const QrCharge& charge, const std::optional<QImage>& picture);
    void _startPolling();
    void _stopPolling();
    void _setPhase(Phase phase);
    void _render();
    // Closes the layer, whatever it allows, and stops every timer.
    void _close(std::optional<pos_screen::QrSale> sale = std::nullopt);
    // Not closing and not gone: what every step after an awaited request asks first.
    bool _shown() const;

    json::Value _body;
    QString _currency;
    state::Container& _container;
    Phase _phase = Creating{};
    std::unique_ptr<repeating_timer::Timer> _poll;
    std::unique_ptr<repeating_timer::Timer> _tick;
    bool _checking = false;
    bool _cancelling = false;
    bool _closed = false;

    QWidget* _creating;
    WaitingView* _waiting;
    QWidget* _review;
    TextBlock* _reviewText;
    QWidget* _ended;
    TextBlock* _endedTitle;
    TextBlock* _endedDetail;
    AppButton* _cancelButton;
    AppButton* _understood;
    AppButton* _closeButton;
    AppButton* _again;
    QWidget* _x;
};

} // namespace detail

} // namespace qr_charge_dialog
