/*
 * Places two link buttons by hand, without a layout, because their arrangement depends on the
 * width. fitsInOneRow is the one test behind both heightForWidth and resizeEvent, so the height
 * asked for matches the arrangement made. A click builds its address from the configured site at
 * that moment and opens it in a detached task.
 */
#include "widgets/brand/legal_links.h"

#include "core/app_config.h"
#include "platform/async/detach.h"
#include "style/typography.h"
#include "widgets/basics/open_link.h"

#include <QPushButton>

namespace {

constexpr int gap = 16;
constexpr int rowGap = 4;

// The path must bring its own leading "/", as all final ones are taken off the base.
QUrl onSite(const QString& path) {
    QString base = AppConfig::webUrl();
    // A base typed with its final "/" must not double it.
    while (base.endsWith(u'/'))
        base.chop(1);
    return QUrl(base + path);
}

// Returned without a parent; the caller must give it one.
QPushButton* link(const QString& text, const QString& name) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setProperty("variant", QStringLiteral("link"));
    button->setProperty("buttonSize", QStringLiteral("small"));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { font-size: %1px; min-height: 28px; }")
                              .arg(typography::caption.size));
    return button;
}

void open(QWidget* from, const QUrl& url) {
    // Nothing is awaited after the call: openLink checks the control itself.
    async::detach(open_link::openLink(from, url), "opening a legal page");
}

} // namespace

LegalLinks::LegalLinks(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("legalLinks"));
    _privacy = link(QStringLiteral("Política de privacidad"), QStringLiteral("privacyLink"));
    _terms = link(QStringLiteral("Términos del servicio"), QStringLiteral("termsLink"));
    // No layout does this here, and without a parent the buttons would be neither shown inside
    // this widget nor deleted with it.
    _privacy->setParent(this);
    _terms->setParent(this);
    connect(_privacy, &QPushButton::clicked, this, [this] { open(this, privacyUrl()); });
    connect(_terms, &QPushButton::clicked, this, [this] { open(this, termsUrl()); });
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QUrl LegalLinks::privacyUrl() {
    return onSite(QStringLiteral("/privacidad"));
}

QUrl LegalLinks::termsUrl() {
    return onSite(QStringLiteral("/terminos"));
}

// Links 140 and 130 wide need 140 + 16 + 130 = 286; at 285 they are stacked.
bool LegalLinks::fitsInOneRow(int width) const {
    return _privacy->sizeHint().width() + gap + _terms->sizeHint().width() <= width;
}

// Two links 28 high take 28 in one row, or 28 + 4 + 28 = 60 stacked.
int LegalLinks::heightForWidth(int width) const {
    const int a = _privacy->sizeHint().height();
    const int b = _terms->sizeHint().height();
    return fitsInOneRow(width) ? qMax(a, b) : a + rowGap + b;
}

QSize LegalLinks::sizeHint() const {
    const QSize a = _privacy->sizeHint();
    const QSize b = _terms->sizeHint();
    return QSize(a.width() + gap + b.width(), qMax(a.height(), b.height()));
}

// As narrow as the wider link, so that a small parent can squeeze the widget into its stacked
// form.
QSize LegalLinks::minimumSizeHint() const {
    const QSize a = _privacy->sizeHint();
    const QSize b = _terms->sizeHint();
    return QSize(qMax(a.width(), b.width()), qMax(a.height(), b.height()));
}

void LegalLinks::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize a = _privacy->sizeHint();
    const QSize b = _terms->sizeHint();
    if (fitsInOneRow(width())) {
        // The pair is centred as one block: 286 in a width of 300 starts at 7.
        const int left = (width() - (a.width() + gap + b.width())) / 2;
        const int top = (height() - qMax(a.height(), b.height())) / 2;
        _privacy->setGeometry(QRect(QPoint(left, top), a));
        _terms->setGeometry(QRect(QPoint(left + a.width() + gap, top), b));
    } else {
        // Stacked, each link is centred by its own width, and the rows start at the top.
        _privacy->setGeometry(QRect(QPoint((width() - a.width()) / 2, 0), a));
        _terms->setGeometry(QRect(QPoint((width() - b.width()) / 2, a.height() + rowGap), b));
    }
}
