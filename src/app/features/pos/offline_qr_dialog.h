#pragma once

#include "core/money.h"
#include "platform/state/state.h"

#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QWidget>

#include <chrono>
#include <optional>

class AppButton;
class TextBlock;

// Charging with the company's fixed QR while the network is down: the customer scans the
// picture kept on this device and types the amount; the seller confirms by looking at the
// customer's phone.
namespace offline_qr_dialog {

// True only when the seller pressed "Ya pagó".
QCoro::Task<bool> showOfflineQr(QWidget* context, QString currency, money::Decimal total);
QCoro::Task<bool> showOfflineQr(QWidget* context, QString currency, money::Decimal total,
                                state::Container& container);

// The current company's cached picture file, refreshed from the company's address first when
// it has one; none without a company or a cached file.
extern const state::AsyncProvider<std::optional<QString>> offlineQrFileProvider;

// Replaces the company's cached picture with the one at `url`. Keeps the old file unless a
// whole picture arrived over a safe address; never fails.
QCoro::Task<void> cacheOfflineQr(qint64 companyId, QString url);

namespace detail {

constexpr qint64 maxPictureBytes = 5 * 1024 * 1024;
// A QR code needs far fewer; the cap keeps a small file that claims a huge picture out.
constexpr qint64 maxPicturePixels = 4096 * 4096;
constexpr std::chrono::milliseconds connectTimeout{10000};

// Where the picture of that company is kept (the file need not exist).
QString qrFile(qint64 companyId);

// Writes `bytes` over `path` in one step when they are a picture within the limits; false
// leaves the old file as it was. Runs on a worker.
bool storePicture(const QString& path, const QByteArray& bytes);
// The picture in the file; none when it is missing, too long or not a picture. Runs on a
// worker.
std::optional<QImage> readPicture(const QString& path);

// The cached picture, fitted into its height without cropping, with rounded corners.
class PictureFrame : public QWidget {
    Q_OBJECT
public:
    explicit PictureFrame(QWidget* parent = nullptr);

    void setPicture(std::optional<QImage> picture);
    bool hasPicture() const { return _picture.has_value(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QImage> _picture;
};

class OfflineQr : public QWidget {
    Q_OBJECT
public:
    OfflineQr(money::Decimal total, QString currency, state::Container& container,
              QWidget* parent = nullptr);

    AppButton* cancelButton() const { return _cancel; }
    AppButton* paidButton() const { return _paid; }
    PictureFrame* picture() const { return _picture; }
    TextBlock* missingText() const { return _missing; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _show(const std::optional<QString>& file);
    QCoro::Task<void> _load(QString file);

    state::Container& _container;
    // Only the latest file's picture is shown; an older read that ends late is dropped.
    int _reading = 0;
    std::optional<QString> _file;
    TextBlock* _missing;
    PictureFrame* _picture;
    AppButton* _cancel;
    AppButton* _paid;
    QWidget* _x;
};

} // namespace detail

} // namespace offline_qr_dialog
