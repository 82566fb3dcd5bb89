#include "widgets/basics/user_avatar.h"

#include "style/theme/theme.h"
#include "widgets/basics/remote_picture.h"

#include <QPainter>
#include <QPainterPath>

UserAvatar::UserAvatar(std::optional<MyProfile> profile, int size, QWidget* parent)
    : QWidget(parent), _size(size), _picture(new RemotePicture(this)) {
    setObjectName(QStringLiteral("userAvatar"));
    setFixedSize(size, size);
    connect(theme::notifier(), &theme::ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
    connect(_picture, &RemotePicture::changed, this, qOverload<>(&QWidget::update));
    setProfile(profile);
}

QString UserAvatar::initials() const {
    return _profile ? _profile->initials() : QStringLiteral("?");
}

bool UserAvatar::showsPicture() const {
    return !_picture->image().isNull();
}

bool UserAvatar::isLoading() const {
    return _picture->isLoading();
}

void UserAvatar::setProfile(const std::optional<MyProfile>& profile) {
    _profile = profile;
    _picture->setUrl(profile && profile->avatarUrl() ? *profile->avatarUrl() : QString());
    setAccessibleName(initials());
    update();
}

void UserAvatar::paintEvent(QPaintEvent*) {
    if (_picture->isLoading())
        return; // nothing while the picture loads
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    const QRectF box(0, 0, _size, _size);
    if (showsPicture()) {
        QPainterPath circle;
        circle.addEllipse(box);
        RemotePicture::paintCovering(painter, _picture->image(), box, circle, devicePixelRatioF());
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
