/*
 * Builds the head of the side menu: a logo that paints itself, beside a column with the company's
 * name over a two-part slogan. Company data comes in through setCompany, which hands the name to
 * the text block and the address to the logo. The logo repaints whenever its picture reports a
 * change, and each paint chooses afresh between nothing, the fetched picture and the app's logo.
 */
#include "features/shell/frame/side_menu_brand.h"

#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/remote_picture.h"
#include "widgets/basics/text_block.h"
#include "widgets/brand/brand_accents.h"
#include "widgets/brand/brand_loader.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The app's own logo, decoded once.
const QImage& defaultLogo() {
    // The initializer runs on the first call alone; later paints get the same image by reference.
    static const QImage logo = [] {
        const QImage decoded = BrandLoader::logo();
        // When the loader has no decoded logo, the image is read straight from the asset. It can
        // still come out null, which paintEvent checks for.
        return decoded.isNull() ? QImage(BrandLoader::logoAsset) : decoded;
    }();
    return logo;
}

} // namespace

SideMenuLogo::SideMenuLogo(QWidget* parent) : QWidget(parent), _picture(new RemotePicture(this)) {
    setObjectName(QStringLiteral("sideMenuLogo"));
    setFixedSize(size, size);
    connect(_picture, &RemotePicture::changed, this, qOverload<>(&QWidget::update));
}

void SideMenuLogo::setUrl(const std::optional<QString>& url) {
    _picture->setUrl(url.value_or(QString()));
}

// Having no address and having failed to load look the same here: not loading, and no image.
bool SideMenuLogo::showsDefault() const {
    return !_picture->isLoading() && _picture->image().isNull();
}

bool SideMenuLogo::isLoading() const {
    return _picture->isLoading();
}

void SideMenuLogo::paintEvent(QPaintEvent*) {
    if (_picture->isLoading())
        return; // nothing while the picture loads
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QImage& picture = showsDefault() ? defaultLogo() : _picture->image();
    if (picture.isNull())
        return;
    const QRectF box(rect());
    QPainterPath corners;
    corners.addRoundedRect(box, radius, radius);
    // The pixel ratio goes along because the box is in logical pixels: at ratio 2, its 36 pixels
    // cover 72 on the screen.
    RemotePicture::paintCovering(painter, picture, box, corners, devicePixelRatioF());
}

SideMenuBrand::SideMenuBrand(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sideMenuBrand"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 8);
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
    _name->setTextStyle(typography::menuBrand);
    _name->setMaxLines(2);
    _name->setColor(theme::ColorRole::foreground);
    column->addWidget(_name);

    auto* slogan = new QWidget(texts);
    slogan->setObjectName(QStringLiteral("sideMenuSlogan"));
    auto* line = new QHBoxLayout(slogan);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    const QFont small = typography::menuBrandLine.font();
    auto* lead = new TextBlock(QStringLiteral("Gestiona tu negocio"), slogan);
    lead->setFont(small);
    lead->setWrap(false);
    lead->setColor(theme::ColorRole::mutedForeground);
    line->addWidget(lead);
    // The slogan is two widgets in a row without spacing, so the space between the words is added
    // by hand, as wide as a space in the slogan's font.
    line->addSpacing(QFontMetrics(small).horizontalAdvance(QLatin1Char(' ')));
    line->addWidget(new GradientText(QStringLiteral("al Tendal."),
                                     typography::menuBrandLine.weighted(QFont::DemiBold).font(),
                                     slogan));
    // Takes up the spare width, so the two parts stay together at the left.
    line->addStretch(1);
    column->addWidget(slogan);
    row->addWidget(texts, 1, Qt::AlignVCenter);
}

void SideMenuBrand::setCompany(const std::optional<QString>& name,
                               const std::optional<QString>& logoUrl) {
    // Only an absent name gives way to the default; a present but empty one is shown as it is.
    _name->setText(name ? *name : defaultName);
    _logo->setUrl(logoUrl);
}

QString SideMenuBrand::name() const {
    return _name->text();
}
