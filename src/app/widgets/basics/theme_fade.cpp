#include "widgets/basics/theme_fade.h"

#include "style/reduced_motion.h"

#include <QPainter>
#include <QVariantAnimation>

ThemeFade* ThemeFade::start(QWidget* host) {
    if (!host || !host->isVisible() || host->size().isEmpty() || reduced_motion::isOn())
        return nullptr;
    // A fade still running is replaced: the new picture already shows it half-way.
    for (ThemeFade* running : host->findChildren<ThemeFade*>(Qt::FindDirectChildrenOnly))
        running->deleteLater();
    return new ThemeFade(host, host->grab());
}

ThemeFade::ThemeFade(QWidget* host, QPixmap before) : QWidget(host), _before(std::move(before)) {
    setObjectName(QStringLiteral("themeFade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(host->rect());
    raise();
    show();
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(durationMs);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _opacity = value.toReal();
        update();
    });
    connect(animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
    animation->start();
}

void ThemeFade::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(_opacity);
    painter.drawPixmap(rect(), _before);
}
