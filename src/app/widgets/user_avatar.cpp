/*
 * Paints a round avatar of fixed size and fetches its picture in a coroutine. setProfile() starts
 * a load only when the trimmed address changes, and the result is kept only if its request number
 * is still the current one. Painting follows the state left behind: blank while loading, then the
 * picture, or the initials when there is none.
 */
#include "widgets/user_avatar.h"

#include "core/theme/theme.h"
#include "platform/picture_loader.h"

#include <QCoroTask>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

UserAvatar::UserAvatar(std::optional<MyProfile> profile, int size, QWidget* parent)
    : QWidget(parent), _size(size) {
    setObjectName(QStringLiteral("userAvatar"));
    setFixedSize(size, size);
    connect(theme::notifier(), &theme::ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
    setProfile(profile);
}

QString UserAvatar::initials() const {
    return _profile ? _profile->initials() : QStringLiteral("?");
}

void UserAvatar::setProfile(const std::optional<MyProfile>& profile) {
    _profile = profile;
    const QString url =
        profile && profile->avatarUrl() ? profile->avatarUrl()->trimmed() : QString();
    // The same address keeps the picture or the load under way, and a load that failed is not
    // tried again.
    if (url != _pictureUrl) {
        _pictureUrl = url;
        _picture = {};
        // Raised even when the new address is empty: a load begun as request 1 finds 2 on its
        // return and leaves the widget alone.
        ++_request;
        _loading = false;
        if (!url.isEmpty())
            _load(url);
    }
    setAccessibleName(initials());
    update();
}

void UserAvatar::_load(const QString& url) {
    _loading = true;
    const int request = _request;
    QPointer<UserAvatar> self(this);
    // Owns its copies: the widget may be gone when the picture arrives.
    auto fetch = [](QPointer<UserAvatar> self, QUrl address, int request) -> QCoro::Task<void> {
        const std::optional<QImage> picture = co_await picture_loader::load(address);
        if (!self || self->_request != request)
            co_return;
        self->_loading = false;
        // On failure `_picture` stays null, so the next paint shows the initials.
        if (picture)
            self->_picture = *picture;
        self->update();
    };
    // Passed as arguments because a coroutine keeps its parameters in its own frame, while
    // captures would go with the local lambda.
    auto task = fetch(self, QUrl(url), request);
    Q_UNUSED(task);
}

void UserAvatar::paintEvent(QPaintEvent*) {
    if (_loading)
        return; // nothing while the picture loads
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    const QRectF box(0, 0, _size, _size);
    if (!_picture.isNull()) {
        QPainterPath circle;
        circle.addEllipse(box);
        painter.setClipPath(circle);
        // Scaled in device pixels to stay sharp, then cropped in the middle: for size 40 at ratio
        // 2, a 200 by 100 picture becomes 160 by 80 and the crop starts at x = 40.
        const QImage covering =
            _picture.scaled(QSize(_size, _size) * devicePixelRatioF(),
                            Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QSizeF target = QSizeF(_size, _size) * devicePixelRatioF();
        const QRectF source((covering.width() - target.width()) / 2,
                            (covering.height() - target.height()) / 2, target.width(),
                            target.height());
        painter.drawImage(box, covering, source);
        return;
    }
    const QColor primary = theme::current().scheme.primary;
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::withOpacity(primary, 0.12));
    painter.drawEllipse(box);
    painter.setFont(theme::uiFont(0.38 * _size, QFont::DemiBold));
    painter.setPen(primary);
    painter.drawText(box, Qt::AlignCenter, initials());
}
