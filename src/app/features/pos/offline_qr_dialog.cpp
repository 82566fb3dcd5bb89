/*
 * Shows a charging dialog around a QR picture kept on disk and answers whether the seller
 * confirmed the payment. The provider finds the company, tries to refresh its picture file by
 * download, and gives the path when a file is there. The dialog watches that provider, reads the
 * file on a worker and swaps between the picture and a text saying it is missing. A failed
 * download or a rejected picture leaves the earlier file in place, so the dialog can still work
 * without a network.
 */
#include "features/pos/offline_qr_dialog.h"

#include "core/platform_wording.h"
#include "models/company.h"
#include "platform/async/detach.h"
#include "platform/async/on_worker.h"
#include "platform/picture_bytes.h"
#include "platform/plain_download.h"
#include "platform/state/watch.h"
#include "services/session/organization_controller.h"
#include "services/session/session_data_providers.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/inputs/app_button.h"
#include "widgets/layers/layer.h"
#include "widgets/sheets/app_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace offline_qr_dialog {

namespace {

constexpr int padding = 24;
constexpr int pictureHeight = 260;
constexpr qreal pictureRadius = 12;

TextBlock* centred(const char* name, const QString& text, const typography::TextStyle& style,
                   theme::ColorRole color = theme::ColorRole::foreground) {
    TextBlock* block = TextBlock::styled(text, style, color);
    block->setObjectName(QLatin1String(name));
    block->setAlignment(Qt::AlignHCenter);
    return block;
}

bool fileExists(const QString& path) {
    return QFileInfo(path).isFile();
}

// A company that cannot be loaded (offline, nothing cached) is still the selected one, and its
// picture still serves.
QCoro::Task<std::optional<qint64>> companyIdOf(state::Ref ref, std::optional<QString>& url) {
    try {
        // Watching, not just reading, ties the file provider to the company, so another company
        // leads to another path.
        QCoro::Task<std::optional<Company>> loading =
            ref.watchFuture(session::currentCompanyProvider);
        const std::optional<Company> company = co_await std::move(loading);
        if (!company)
            co_return std::nullopt;
        url = company->offlineQrUrl();
        co_return company->id();
    } catch (const state::Superseded&) {
        // Passed on ahead of the catch-all below, which would otherwise turn it into an
        // organization id and let buildFile carry on with it.
        throw;
    } catch (...) {
        // The organization's id names the same file that the company's id would. `url` is still
        // unset here, so buildFile skips the download and goes straight to the stored file.
        co_return ref.watch(session::organizationProvider);
    }
}

QCoro::Task<std::optional<QString>> buildFile(state::Ref ref) {
    std::optional<QString> url;
    // `url` is filled through a reference. It lives in this coroutine's frame, which stays alive
    // while the call is awaited.
    QCoro::Task<std::optional<qint64>> identifying = companyIdOf(ref, url);
    const std::optional<qint64> id = co_await std::move(identifying);
    if (!id)
        co_return std::nullopt;
    // A missing or blank address skips only the download; a file stored earlier is still looked
    // for.
    if (url && !url->trimmed().isEmpty()) {
        QCoro::Task<void> caching = cacheOfflineQr(*id, *url);
        co_await std::move(caching);
    }
    const QString path = detail::qrFile(*id);
    // Asked of the disk after the refresh rather than taken from its outcome, because
    // cacheOfflineQr reports nothing and an older file is just as good.
    const auto look = [path] { return fileExists(path); };
    QCoro::Task<bool> looking = async::onWorker(look);
    if (co_await std::move(looking))
        co_return path;
    co_return std::nullopt;
}

} // namespace

const state::AsyncProvider<std::optional<QString>> offlineQrFileProvider{
    QStringLiteral("offlineQrFile"), buildFile, state::Lifetime::AutoDispose};

QCoro::Task<bool> showOfflineQr(QWidget* context, QString currency, money::Decimal total) {
    QCoro::Task<bool> shown =
        showOfflineQr(context, std::move(currency), std::move(total), state::root());
    co_return co_await std::move(shown);
}

QCoro::Task<bool> showOfflineQr(QWidget* context, QString currency, money::Decimal total,
                                state::Container& container) {
    // The builder captures a pointer because capturing the reference by value would copy the
    // container. The container has to outlive the dialog, which keeps a reference to it.
    state::Container* held = &container;
    const app_dialog::Builder builder = [total, currency, held] {
        return new detail::OfflineQr(total, currency, *held);
    };
    QCoro::Task<std::optional<bool>> shown = app_dialog::showAppDialog<bool>(context, builder);
    const std::optional<bool> answer = co_await std::move(shown);
    // A dialog that ends without an answer counts as not paid.
    co_return answer.value_or(false);
}

QCoro::Task<void> cacheOfflineQr(qint64 companyId, QString url) {
    try {
        plain_download::Limits limits;
        // The same byte limit applies to the download, to storing and to reading back, so a
        // picture that was stored is not refused later for its length.
        limits.maxBytes = detail::maxPictureBytes;
        limits.connectTimeout = detail::connectTimeout;
        QCoro::Task<std::optional<QByteArray>> fetching = plain_download::get(QUrl(url), limits);
        std::optional<QByteArray> bytes = co_await std::move(fetching);
        if (!bytes)
            co_return;
        // The closure owns its path and bytes, so the work on the worker does not reach into this
        // coroutine's variables.
        const auto store = [path = detail::qrFile(companyId), bytes = std::move(*bytes)] {
            return detail::storePicture(path, bytes);
        };
        QCoro::Task<bool> storing = async::onWorker(store);
        // The bool is dropped on purpose: a refused picture and a stored one both leave the caller
        // to look for the file.
        co_await std::move(storing);
    } catch (...) {
        // The old picture stays; the next opening with a network tries again.
    }
}

namespace detail {

QString qrFile(qint64 companyId) {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/qr_sin_conexion_%1.img").arg(companyId);
}

bool storePicture(const QString& path, const QByteArray& bytes) {
    // The length is tested first because it costs nothing, while decoding does: 6 MiB is 6291456
    // bytes, over the 5242880 allowed, and is refused undecoded. Decoding here proves the bytes
    // are a picture before they replace a good one.
    if (bytes.size() > maxPictureBytes || !picture_bytes::decode(bytes, maxPicturePixels))
        return false;
    // The data folder may not exist yet on a first run; mkpath also succeeds when it is already
    // there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and puts it over `path` in commit(), so a reader finds
    // either the old picture or the new one, not half of one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<QImage> readPicture(const QString& path) {
    QFile file(path);
    // The size is checked before reading, so an oversized file is not loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxPictureBytes)
        return std::nullopt;
    return picture_bytes::decode(file.read(maxPictureBytes), maxPicturePixels);
}

PictureFrame::PictureFrame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("offlineQrPicture"));
    setFixedHeight(pictureHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PictureFrame::setPicture(std::optional<QImage> picture) {
    _picture = std::move(picture);
    updateGeometry();
    update();
}

QSize PictureFrame::sizeHint() const {
    // Without a picture the hint is a square. The height test also guards the division below.
    if (!_picture || _picture->height() <= 0)
        return {pictureHeight, pictureHeight};
    // The width follows the picture's proportions at the fixed height: 400 by 520 pixels gives 400
    // * 260 / 520 = 200. A very narrow picture would round down to 0, hence the minimum of 1.
    return {qMax(1, _picture->width() * pictureHeight / _picture->height()), pictureHeight};
}

void PictureFrame::paintEvent(QPaintEvent*) {
    if (!_picture || _picture->isNull())
        return;
    // A 520 by 520 picture in a frame 300 wide and 260 high becomes 260 by 260, drawn 20 from the
    // left edge.
    QSizeF fitted = QSizeF(_picture->size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                        fitted);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Enlarged, a QR code's modules stay sharp; shrunk, smoothing keeps them from breaking up.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, fitted.height() < _picture->height());
    QPainterPath corners;
    // The rounding follows the fitted picture and not the widget, so the corners stay round when
    // there is empty space at the sides.
    corners.addRoundedRect(target, pictureRadius, pictureRadius);
    painter.setClipPath(corners);
    painter.drawImage(target, *_picture);
}

OfflineQr::OfflineQr(money::Decimal total, QString currency, state::Container& container,
                     QWidget* parent)
    : QWidget(parent), _container(container) {
    setObjectName(QStringLiteral("offlineQrDialog"));
    setFocusPolicy(Qt::StrongFocus);
    const theme::AppTheme& t = theme::current();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding + 4, padding, padding);
    layout->setSpacing(0);

    auto* heading = centred("offlineQrTitle",
                            QStringLiteral("Cobrar ") + money::formatMoney(total, currency) +
                                QStringLiteral(" con QR"),
                            typography::heading);
    heading->setFont(t.dialog.title);
    heading->setLineHeight(t.dialog.titleLineHeight);
    heading->setTabular(true);
    layout->addWidget(heading);
    layout->addSpacing(8);
    layout->addWidget(centred(
        "offlineQrText",
        QStringLiteral(
            "Sin internet: el cliente escanea el QR del negocio y escribe el monto exacto."),
        typography::paragraph, theme::ColorRole::mutedForeground));
    layout->addSpacing(18);

    _missing = centred("offlineQrMissing",
                       ThisDevice::nounOf().thisOneCapitalized() +
                           QStringLiteral(" no tiene guardado el QR. Súbelo en Mi empresa y abre "
                                          "la app una vez con internet."),
                       typography::body, theme::ColorRole::mutedForeground);
    layout->addWidget(_missing);
    _picture = new PictureFrame;
    // The dialog starts in its missing state, text visible and picture hidden, which matches the
    // empty `_file` that _show compares against.
    _picture->hide();
    layout->addWidget(_picture);
    layout->addSpacing(14);
    layout->addWidget(
        centred("offlineQrHint",
                QStringLiteral("Mira el pago en el celular del cliente antes de tocar «Ya pagó»."),
                typography::bodySmall));
    layout->addSpacing(20);

    _cancel = new AppButton(QStringLiteral("Cancelar"), AppButton::Variant::outline);
    _cancel->setObjectName(QStringLiteral("offlineQrCancel"));
    _paid = new AppButton(QStringLiteral("Ya pagó"));
    _paid->setObjectName(QStringLiteral("offlineQrPaid"));
    connect(_cancel, &QPushButton::clicked, this,
            [this] { layers::Layer::finishFrom(this, false); });
    connect(_paid, &QPushButton::clicked, this, [this] { layers::Layer::finishFrom(this, true); });
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(_cancel, 1);
    buttons->addWidget(_paid, 1);
    layout->addLayout(buttons);

    // Kept out of the layout: resizeEvent places it over the top right corner.
    _x = new GlassCloseButton(t.dialog.closeButtonSize, this);

    // Connected last, since _show works on the picture and the missing text created above.
    state::watch(_container, this, offlineQrFileProvider,
                 [this](const state::AsyncValue<std::optional<QString>>& file) {
                     // A value still loading or failed reads as no file.
                     _show(file.valueOr(std::nullopt));
                 });
}

int OfflineQr::heightForWidth(int width) const {
    return layout() ? layout()->totalHeightForWidth(width) : sizeHint().height();
}

void OfflineQr::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // On the dialog rather than "Ya pagó": Enter alone must not book a payment nobody saw.
    setFocus(Qt::OtherFocusReason);
}

void OfflineQr::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const theme::AppTheme& t = theme::current();
    _x->move(width() - _x->width() - t.dialog.closeRight, t.dialog.closeTop);
    _x->raise();
}

void OfflineQr::_show(const std::optional<QString>& file) {
    // The same path again changes nothing, so the picture is not read twice. It also covers a
    // first answer of no file, which the constructor's state already shows.
    if (file == _file)
        return;
    _file = file;
    // Raised even when there is no file, so a read still under way cannot bring back a picture
    // that was just hidden.
    ++_reading;
    if (!file) {
        _picture->setPicture(std::nullopt);
        _picture->hide();
        _missing->show();
        return;
    }
    async::detach(_load(*file), QStringLiteral("reading the offline QR picture"));
}

QCoro::Task<void> OfflineQr::_load(QString file) {
    QPointer<OfflineQr> self(this);
    const int reading = _reading;
    // Captures the path alone and not the dialog, which may be destroyed while the worker reads.
    const auto read = [file] { return readPicture(file); };
    QCoro::Task<std::optional<QImage>> loading = async::onWorker(read);
    std::optional<QImage> picture = co_await std::move(loading);
    // The pointer is tested first because `_reading` belongs to the dialog. A different number
    // means _show has moved on to another file since this read began.
    if (!self || reading != _reading)
        co_return;
    const bool shown = picture.has_value();
    _picture->setPicture(std::move(picture));
    _picture->setVisible(shown);
    _missing->setVisible(!shown);
    // Swapping text for picture changes the height needed, so the parent has to ask heightForWidth
    // again.
    updateGeometry();
}

} // namespace detail

} // namespace offline_qr_dialog
