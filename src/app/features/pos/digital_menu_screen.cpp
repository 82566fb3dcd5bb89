/*
 * Shows a company's menu address as text and as a QR code, with buttons to copy, share and open
 * it. The screen's AsyncView watches the current company and passes it to MenuPage::setCompany,
 * which builds the address from the web base and the company's slug. The buttons read that stored
 * address when clicked, so they need no new connection when the company changes. Without a company
 * the whole content is hidden, buttons included. A static registration ties the screen to its
 * navigation path.
 */
#include "features/pos/digital_menu_screen.h"

#include "core/app_config.h"
#include "features/pos/online_orders_flow.h"
#include "navigation/page_table.h"
#include "navigation/paths.h"
#include "platform/async/detach.h"
#include "platform/clipboard.h"
#include "platform/share.h"
#include "platform/url_opener.h"
#include "services/session/session_data_providers.h"
#include "style/icons.h"
#include "style/typography.h"
#include "widgets/basics/qr_code_view.h"
#include "widgets/inputs/app_button.h"
#include "widgets/layers/notify.h"
#include "widgets/lists/readable_list_view.h"
#include "widgets/lists/section_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace digital_menu_screen {

namespace {

constexpr int buttonGap = 8;
constexpr int qrMargin = 16;
constexpr qreal qrRadius = 12;

// White whatever the theme: a phone's camera reads a dark code on light best.
class WhiteSquare : public QWidget {
public:
    explicit WhiteSquare(QWidget* child) {
        setObjectName(QStringLiteral("menuQrFrame"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(qrMargin, qrMargin, qrMargin, qrMargin);
        layout->addWidget(child);
        // Fixed both ways, so the frame stays at the code's size plus 16 on each side, 32 more in
        // width and height, instead of stretching with the card.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Only the rounded shape is filled, so the corners keep showing what lies behind the
        // frame.
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), qrRadius, qrRadius);
        painter.fillPath(path, Qt::white);
    }
};

} // namespace

// The slug is percent-encoded whole, slashes included, so it stays a single path segment: base
// "shop//" with slug "la casa" gives "shop/menu/la%20casa", and "a/b" ends as "a%2Fb".
QString menuAddress(const QString& webBase, const QString& slug) {
    QString base = webBase;
    // A base typed with its final "/" must not double it.
    while (base.endsWith(u'/'))
        base.chop(1);
    // Percent-encoded text is plain ASCII, so reading it as Latin-1 loses nothing.
    return base + QStringLiteral("/menu/") + QString::fromLatin1(QUrl::toPercentEncoding(slug));
}

QString shareText(const QString& companyName, const QString& address) {
    return QStringLiteral("Mira el menú de ") + companyName + QStringLiteral(": ") + address;
}

namespace detail {

MenuPage::MenuPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("digitalMenuPage"));

    auto* linkBody = new QWidget;
    auto* linkColumn = new QVBoxLayout(linkBody);
    linkColumn->setContentsMargins(0, 0, 0, 0);
    linkColumn->setSpacing(12);
    _addressLabel = new QLabel;
    _addressLabel->setObjectName(QStringLiteral("menuAddress"));
    _addressLabel->setFont(typography::bodyStrong.font());
    _addressLabel->setWordWrap(true);
    // By default a QLabel guesses whether its text is rich; this makes it show the address exactly
    // as it is.
    _addressLabel->setTextFormat(Qt::PlainText);
    _addressLabel->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
    linkColumn->addWidget(_addressLabel);

    auto* buttons = new QWidget;
    auto* flow = new ButtonFlow(buttonGap, buttons);
    _copy = new AppButton(QStringLiteral("Copiar"), AppButton::Variant::outline,
                          AppButton::Size::small, icons::copy);
    _copy->setObjectName(QStringLiteral("menuCopy"));
    connect(_copy, &QPushButton::clicked, this, [this] {
        clipboard::setText(_address);
        Notify::success(QStringLiteral("Enlace copiado"));
    });
    _share = new AppButton(QStringLiteral("Compartir"), AppButton::Variant::outline,
                           AppButton::Size::small, icons::share2);
    _share->setObjectName(QStringLiteral("menuShare"));
    // A click handler cannot wait for the share to end, so the coroutine runs detached and looks
    // after the page's lifetime itself.
    connect(_share, &QPushButton::clicked, this,
            [this] { async::detach(_shareAddress(), "sharing the menu's address"); });
    _open = new AppButton(QStringLiteral("Ver menú"), AppButton::Variant::outline,
                          AppButton::Size::small, icons::externalLink);
    _open->setObjectName(QStringLiteral("menuOpen"));
    // What the browser made of it is not this page's business.
    connect(_open, &QPushButton::clicked, this, [this] { url_opener::open(QUrl(_address)); });
    for (AppButton* button : {_copy, _share, _open})
        flow->addWidget(button);
    linkColumn->addWidget(buttons);

    auto* qrBody = new QWidget;
    auto* qrColumn = new QHBoxLayout(qrBody);
    qrColumn->setContentsMargins(0, 0, 0, 0);
    _qr = new QrCodeView(qrSide);
    _qr->setObjectName(QStringLiteral("menuQr"));
    // Equal stretches on both sides keep the fixed-size frame in the middle of the card.
    qrColumn->addStretch(1);
    qrColumn->addWidget(new WhiteSquare(_qr));
    qrColumn->addStretch(1);

    auto* linkCard =
        new SectionCard({.title = QStringLiteral("El enlace de tu menú"),
                         .subtitle = QStringLiteral("Compártelo por WhatsApp o en tus redes."),
                         .child = linkBody});
    linkCard->setObjectName(QStringLiteral("menuLinkCard"));
    auto* qrCard = new SectionCard(
        {.title = QStringLiteral("El QR para las mesas"),
         .subtitle = QStringLiteral(
             "Enséñalo desde el celular o imprímelo desde la web, en «Menú digital»."),
         .child = qrBody});
    qrCard->setObjectName(QStringLiteral("menuQrCard"));

    _content = new QWidget;
    auto* cards = new QVBoxLayout(_content);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(16);
    cards->addWidget(linkCard);
    cards->addWidget(qrCard);
    // Takes up any spare height, so the cards stay together at the top.
    cards->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new ReadableListView({_content}, QMarginsF(16, 8, 16, 32)));
    // Starts hidden so that no card with a blank address and code appears before setCompany has
    // run with a company.
    _content->hide();
}

void MenuPage::setCompany(const std::optional<Company>& company) {
    _content->setVisible(company.has_value());
    // The label and the code keep their former content here, hidden along with the cards; the next
    // company overwrites both before they matter again.
    if (!company) {
        _address.clear();
        _companyName.clear();
        return;
    }
    _companyName = company->name();
    // One string feeds the label, the code and the buttons, so a scanned code and a copied link
    // lead to the same place.
    _address = menuAddress(AppConfig::webUrl(), company->slug());
    _addressLabel->setText(_address);
    _qr->setText(_address);
}

QCoro::Task<void> MenuPage::_shareAddress() {
    // The page may be destroyed while the share is under way; the QPointer then turns null,
    // whereas this would dangle.
    QPointer<MenuPage> self(this);
    // The text is put together before the first wait, while the page's members can still be read.
    QCoro::Task<share::Outcome> sharing = share::shareText(shareText(_companyName, _address));
    // From here on the page counts only if self is still set; other outcomes end without a
    // message.
    const share::Outcome outcome = co_await std::move(sharing);
    // The desktop has no share sheet: the text went to the clipboard instead.
    if (self && outcome.kind == share::Outcome::copied)
        Notify::success(QStringLiteral("Enlace copiado"));
}

} // namespace detail

} // namespace digital_menu_screen

namespace {

// A namespace-scope object, so it is set up at program start. It hands over a function rather than
// a screen, because no widget may be created before the QApplication exists.
const navigation::ScreenRegistration registration{paths::digitalMenu(),
                                                  [] { return new DigitalMenuScreen; }};

} // namespace

DigitalMenuScreen::DigitalMenuScreen(state::Container& container, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("DigitalMenuScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The first function makes the page and the second fills it with a company, so a changed
    // company can be shown on a page already made.
    _view = new AsyncView<std::optional<Company>>(
        [] { return new digital_menu_screen::detail::MenuPage; },
        [](QWidget* page, const std::optional<Company>& company) {
            // The static cast relies on the function above making nothing but a MenuPage; if that
            // page type changes, this cast must change with it.
            static_cast<digital_menu_screen::detail::MenuPage*>(page)->setCompany(company);
        });
    column->addWidget(_view);
    // Watching starts last, once the view is built and placed in the layout.
    _view->watch(container, session::currentCompanyProvider);
}

// Null whenever the view's current widget is not the menu page, so a caller has to test the
// result.
digital_menu_screen::detail::MenuPage* DigitalMenuScreen::page() const {
    return qobject_cast<digital_menu_screen::detail::MenuPage*>(_view->current());
}
