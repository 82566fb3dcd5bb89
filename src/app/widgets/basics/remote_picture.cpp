#include "widgets/basics/remote_picture.h"

#include "platform/async/detach.h"
#include "platform/picture_loader.h"

#include <QCoroTask>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

void RemotePicture::setUrl(const QString& url) {
    const QString address = url.trimmed();
    if (address == _url)
        return;
    _url = address;
    _image = {};
    _loading = !address.isEmpty();
    const int request = ++_request;
    emit changed();
    if (address.isEmpty())
        return;
    // Owns its copies: the holder may be gone when the picture arrives.
    auto fetch = [](QPointer<RemotePicture> self, QUrl where, int request) -> QCoro::Task<void> {
        const std::optional<QImage> picture = co_await picture_loader::load(where);
        if (!self || self->_request != request)
            co_return;
        self->_loading = false;
        if (picture && !picture->isNull())
            self->_image = *picture;
        emit self->changed();
    };
    async::detach(fetch(QPointer<RemotePicture>(this), QUrl(address), request),
                  "loading a picture");
}

void RemotePicture::paintCovering(QPainter& painter, const QImage& picture, const QRectF& box,
                                  const QPainterPath& clip, qreal devicePixelRatio) {
    painter.save();
    painter.setClipPath(clip);
    const QSize target = (box.size() * devicePixelRatio).toSize();
    const QImage covering =
        picture.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRectF source((covering.width() - target.width()) / 2.0,
                        (covering.height() - target.height()) / 2.0, target.width(),
                        target.height());
    painter.drawImage(box, covering, source);
    painter.restore();
}
