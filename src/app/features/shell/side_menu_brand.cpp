/*
 * Draws the company's logo and name at the head of the side menu, with a fixed slogan below the
 * name. setCompany passes the name to a text block and the address to the logo widget, which loads
 * the picture asynchronously and repaints when it arrives. A request counter ties each arriving
 * picture to the latest address. Without a usable picture the app's own logo is drawn.
 */
#include "features/shell/side_menu_brand.h"

#include "core/theme/theme.h"
#include "platform/picture_loader.h"
#include "widgets/brand_accents.h"
#include "widgets/brand_loader.h"
#include "widgets/text_block.h"

#include <QCoroTask>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The app's own logo, decoded once.
const QImage& defaultLogo() {
    // If the loader's logo is null, the image is read from the asset path instead. That can fail
    // too, so the caller still tests for null.
    static const QImage logo = [] {
        const QImage decoded = BrandLoader::logo();
        return decoded.isNull() ? QImage(BrandLoader::logoAsset) : decoded;
    }();
    return logo;
}

// The picture scaled to cover `box`, centred, clipped to its rounded corners.
void paintCovering(QPainter& painter, const QImage& picture, const QRectF& box, qreal radius,
                   qreal dpr) {
    QPainterPath clip;
    clip.addRoundedRect(box, radius, radius);
    // The clip stays set on the painter, so anything drawn after this call would be cut to the
    // same corners.
    painter.setClipPath(clip);
    // Scaling in device pixels keeps the picture sharp on dense screens. A 200×100 picture in a
    // 40×40 box at ratio 2 has an 80×80 target, is scaled to 160×80, and the source rectangle
    // starts at x = 40, cutting 40 pixels from each side.
    const QSize target = (box.size() * dpr).toSize();
    const QImage covering =
        picture.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRectF source((covering.width() - target.width()) / 2.0,
                        (covering.height() - target.height()) / 2.0, target.width(),
                        target.height());
    painter.drawImage(box, covering, source);
}

} // namespace

SideMenuLogo::SideMenuLogo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sideMenuLogo"));
    setFixedSize(size, size);
}

void SideMenuLogo::setUrl(const std::optional<QString>& url) {
    const QString address = url ? url->trimmed() : QString();
    // The same address is skipped while it loads, once its picture is there, or when it is empty.
    // After a failed load none of these holds, so setting the same address again retries.
    if (address == _url && (_loading || !_picture.isNull() || address.isEmpty()))
        return;
    _url = address;
    _picture = {};
    _loading = false;
    // Raised even for an empty address, so a picture still on its way for the previous one is
    // dropped.
    const int request = ++_request;
    update();
    if (address.isEmpty())
        return;
    // Set before the coroutine is called: it starts running at once, and a load that finished
    // without suspending would have cleared the flag already.
    _loading = true;
    // Owns its copies: the widget may be gone when the picture arrives.
    auto fetch = [](QPointer<SideMenuLogo> self, QUrl where, int request) -> QCoro::Task<void> {
        const std::optional<QImage> picture = co_await picture_loader::load(where);
        // Tests the widget first, since it may have been destroyed during the wait, then whether a
        // later address has replaced this one.
        if (!self || self->_request != request)
            co_return;
        // Cleared on failure as well; the picture then stays null and the default logo is painted.
        self->_loading = false;
        if (picture && !picture->isNull())
            self->_picture = *picture;
        self->update();
    };
    auto task = fetch(QPointer<SideMenuLogo>(this), QUrl(address), request);
    Q_UNUSED(task);
}

void SideMenuLogo::paintEvent(QPaintEvent*) {
    if (_loading)
        return; // nothing while the picture loads
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QImage& picture = _picture.isNull() ? defaultLogo() : _picture;
    if (picture.isNull())
        return;
    paintCovering(painter, picture, QRectF(rect()), radius, devicePixelRatioF());
}

SideMenuBrand::SideMenuBrand(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sideMenuBrand"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 8);
    // With no automatic spacing, the gap between logo and texts is exactly the 10 added below.
    row->setSpacing(0);
    _logo = new SideMenuLogo(this);
    row->addWidget(_logo, 0, Qt::AlignVCenter);
    row->addSpacing(10);

    auto* texts = new QWidget(this);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    _name = new TextBlock(defaultName, texts);
    _name->setObjectName(QStringLiteral("sideMenuCompanyName"));
    _name->setFont(theme::uiFont(15, QFont::DemiBold));
    _name->setMaxLines(2);
    _name->setLineHeight(1.25);
    _name->setColor(theme::ColorRole::foreground);
    column->addWidget(_name);

    auto* slogan = new QWidget(texts);
    slogan->setObjectName(QStringLiteral("sideMenuSlogan"));
    auto* line = new QHBoxLayout(slogan);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    const QFont small = theme::uiFont(11.5);
    auto* lead = new TextBlock(QStringLiteral("Gestiona tu negocio"), slogan);
    lead->setFont(small);
    lead->setWrap(false);
    lead->setColor(theme::ColorRole::mutedForeground);
    line->addWidget(lead);
    // The slogan is split over two widgets, so the space between its halves is measured in the
    // lead's font and added as layout spacing.
    line->addSpacing(QFontMetrics(small).horizontalAdvance(QLatin1Char(' ')));
    line->addWidget(new GradientText(QStringLiteral("al Tendal."),
                                     theme::uiFont(11.5, QFont::DemiBold), slogan));
    // Takes up the spare width, keeping both halves together at the leading edge.
    line->addStretch(1);
    column->addWidget(slogan);
    row->addWidget(texts, 1, Qt::AlignVCenter);
}

void SideMenuBrand::setCompany(const std::optional<QString>& name,
                               const std::optional<QString>& logoUrl) {
    // Only an absent name gives the default; an empty one is shown as it is.
    _name->setText(name ? *name : defaultName);
    _logo->setUrl(logoUrl);
}

QString SideMenuBrand::name() const {
    return _name->text();
}
