/*
 * Charges a sale by QR in a dialog: it asks the server for a charge, shows its picture, polls
 * until the charge is settled and hands the resulting sale to the awaiting caller. One phase
 * variant holds the state, and _render derives the visible page, the buttons and whether the layer
 * may be closed from it. _generate starts a charge, while polling and cancelling bring back newer
 * answers, which _apply turns into the next phase. These coroutines can outlive the dialog, so
 * after a co_await they check a QPointer before any member, then whether the dialog has closed.
 */
#include "features/pos/qr_charge_dialog.h"

#include "core/app_clock.h"
#include "core/dates.h"
#include "core/money.h"
#include "platform/async/detach.h"
#include "platform/async/on_worker.h"
#include "platform/picture_bytes.h"
#include "platform/state/watch.h"
#include "services/api/api_client.h"
#include "services/api/guard.h"
#include "services/session/session_controller.h"
#include "services/session/session_providers.h"
#include "style/icons.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/badge.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/loading_view.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/inputs/app_button.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/notify.h"
#include "widgets/sheets/app_dialog.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <chrono>

namespace qr_charge_dialog {

namespace {

using namespace std::chrono_literals;
using pos_screen::QrSale;

constexpr auto pollEvery = 3s;
constexpr auto tickEvery = 1s;
constexpr int padding = 24;
constexpr int pictureSide = 240;
constexpr int missingSide = 220;
constexpr int boxPad = 12;
constexpr qreal boxRadius = 12;

const QString title() {
    return QStringLiteral("Cobrar con QR");
}

// Any status but these two reads as a failure of the bank, so a paid or pending charge has to be
// ruled out before the call, as _apply does.
QString endTitleFor(const QString& status) {
    if (status == u"CANCELLED")
        return QStringLiteral("Cobro anulado");
    if (status == u"EXPIRED")
        return QStringLiteral("El QR venció sin pago");
    return QStringLiteral("El banco no generó el QR");
}

// Two is a minimum width, not a limit: 5 gives "05" and 125 gives "125".
QString twoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// This and the two requests below take their arguments by value, so the coroutine frame owns them:
// the shared pointer keeps the client alive until the answer arrives, even if the dialog is gone
// by then.
QCoro::Task<json::Value> createCharge(std::shared_ptr<ApiClient> api, json::Value body) {
    co_return co_await api->post(QStringLiteral("/qr-charges"), std::move(body));
}

QCoro::Task<json::Value> fetchCharge(std::shared_ptr<ApiClient> api, qint64 id) {
    co_return co_await api->get(QStringLiteral("/qr-charges/") + QString::number(id));
}

QCoro::Task<json::Value> cancelCharge(std::shared_ptr<ApiClient> api, qint64 id) {
    co_return co_await api->post(QStringLiteral("/qr-charges/%1/cancel").arg(id));
}

TextBlock* centred(const QString& text, const typography::TextStyle& style,
                   std::optional<theme::ColorRole> color = std::nullopt) {
    auto* block = new TextBlock(text);
    block->setTextStyle(style);
    block->setAlignment(Qt::AlignHCenter);
    block->setWrap(true);
    if (color)
        block->setColor(*color);
    return block;
}

QVBoxLayout* column(QWidget* owner, int spacing) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// A page of the dialog that says how a charge ended: a centred icon over its texts.
QVBoxLayout* iconPage(QWidget* page, const char* name, char32_t icon, int size,
                      theme::ColorRole color, int box) {
    page->setObjectName(QLatin1String(name));
    QVBoxLayout* layout = column(page, 8);
    layout->addWidget(new IconGlyph(icon, size, color, box, nullptr), 0, Qt::AlignHCenter);
    return layout;
}

TextBlock* addText(QVBoxLayout* layout, const char* name, const QString& text,
                   const typography::TextStyle& style,
                   std::optional<theme::ColorRole> color = std::nullopt) {
    TextBlock* block = centred(text, style, color);
    block->setObjectName(QLatin1String(name));
    layout->addWidget(block);
    return block;
}

} // namespace

QCoro::Task<std::optional<QrSale>> showQrCharge(QWidget* context, QString currency,
                                                json::Value body) {
    QCoro::Task<std::optional<QrSale>> shown =
        showQrCharge(context, std::move(currency), std::move(body), state::root());
    co_return co_await std::move(shown);
}

QCoro::Task<std::optional<QrSale>> showQrCharge(QWidget* context, QString currency,
                                                json::Value body, state::Container& container) {
    // A pointer, because capturing the reference by value would copy the container itself. The
    // container must outlive the dialog, which keeps a reference to it.
    state::Container* held = &container;
    const app_dialog::Builder builder = [body, currency, held] {
        return new detail::QrChargeDialog(body, currency, *held);
    };
    QCoro::Task<std::optional<QrSale>> shown = app_dialog::showAppDialog<QrSale>(context, builder);
    co_return co_await std::move(shown);
}

namespace detail {

// Gives nothing for a text that is empty, too long or not valid Base64, so the caller has one case
// to handle: no picture. The length is checked before the text is copied or decoded.
std::optional<QImage> decodePicture(const QString& base64) {
    if (base64.isEmpty() || base64.size() > maxPictureText)
        return std::nullopt;
    // Line breaks are harmless in Base64; anything else outside its alphabet refuses it.
    QByteArray text = base64.toLatin1();
    // The strict decoding below would refuse a text over a single line break, so white space has
    // to go first.
    text.removeIf([](char c) { return c == '\n' || c == '\r' || c == ' ' || c == '\t'; });
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    // Each megabyte of the allowance becomes 262,144, the number of four-byte pixels that fit in
    // it. The cast to qint64 comes first so that the product is computed in 64 bits.
    return picture_bytes::decode(decoded.decoded, qint64(pictureAllocationMb) * 1024 * 1024 / 4);
}

// Counts down to the expiry in minutes and seconds: 125,400 ms left make 125 whole seconds, shown
// as 02:05. Minutes don't roll over into hours, so 3,700 seconds show as 61:40. Without a readable
// expiry the line has no countdown.
QString statusLine(const QrCharge& charge, const QDateTime& now) {
    const std::optional<QDateTime> expiry = dates::parseApiDate(charge.expiresAt());
    if (!expiry)
        return QStringLiteral("Esperando el pago…");
    const qint64 left = now.msecsTo(*expiry);
    // Tested in milliseconds, before the division: -400 / 1000 is 0 and would still show 00:00.
    // Exactly 0 ms left counts as waiting.
    if (left < 0)
        return QStringLiteral("Venció: anulalo y generá otro");
    const qint64 seconds = left / 1000;
    return QStringLiteral("Esperando el pago · ") + twoDigits(seconds / 60) + QLatin1Char(':') +
           twoDigits(seconds % 60);
}

QrPictureBox::QrPictureBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("qrPicture"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
}

void QrPictureBox::setPicture(const std::optional<QImage>& picture) {
    _picture = picture;
    // The accessible name follows the picture, so a screen reader also learns when the image is
    // missing.
    setAccessibleName(_picture ? QStringLiteral("Código QR del cobro")
                               : QStringLiteral("No llegó la imagen del QR"));
    update();
}

QSize QrPictureBox::sizeHint() const {
    // 240 for the picture and 12 of white on either side make a square of 264, which the
    // constructor fixes as the widget's size.
    return {pictureSide + 2 * boxPad, pictureSide + 2 * boxPad};
}

void QrPictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A hairline keeps the white box apart from a white card.
    painter.setPen(QPen(theme::current().scheme.border, 1));
    painter.setBrush(Qt::white);
    // The half-pixel inset puts the centre of the one-pixel pen on pixel centres, which keeps the
    // hairline crisp and inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), boxRadius, boxRadius);
    if (_picture) {
        // Modules stay sharp: no smoothing between them.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const QRect target(boxPad, boxPad, pictureSide, pictureSide);
        // The image is scaled to the square whatever its own size.
        painter.drawImage(target, *_picture);
        return;
    }
    // Centres the text area in the box: (264 - 220) / 2 leaves 22 on each side.
    const QRectF area(QPointF((width() - missingSide) / 2.0, (height() - missingSide) / 2.0),
                      QSizeF(missingSide, missingSide));
    painter.setFont(typography::bodySmall.font());
    // Dark on the white box in either theme.
    painter.setPen(QColor(0x64, 0x74, 0x8b));
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("No llegó la imagen del QR"));
}

// Builds the page once with its texts empty; present fills in whatever depends on the charge.
WaitingView::WaitingView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("qrWaiting"));
    QVBoxLayout* layout = column(this, 10);
    _amount = centred({}, typography::headline);
    _amount->setObjectName(QStringLiteral("qrAmount"));
    _amount->setTabular(true);
    layout->addWidget(_amount);
    auto* hint = centred(QStringLiteral("Que lo escaneen desde la app de cualquier banco."),
                         typography::bodySmall, theme::ColorRole::mutedForeground);
    hint->setObjectName(QStringLiteral("qrHint"));
    layout->addWidget(hint);
    layout->addSpacing(4);
    _picture = new QrPictureBox;
    layout->addWidget(_picture, 0, Qt::AlignHCenter);
    layout->addSpacing(4);

    auto* status = new QWidget;
    auto* row = new QHBoxLayout(status);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* spinner = new LoadingView(LoadingView::Inline{.diameter = 14});
    _status = new TextBlock;
    _status->setObjectName(QStringLiteral("qrStatus"));
    _status->setTextStyle(typography::bodySmall);
    _status->setColor(theme::ColorRole::mutedForeground);
    // Digits of equal width keep the centred line from shifting as the seconds change.
    _status->setTabular(true);
    // The stretches at both ends keep the spinner and the text together in the middle.
    row->addStretch();
    row->addWidget(spinner, 0, Qt::AlignVCenter);
    row->addWidget(_status, 0, Qt::AlignVCenter);
    row->addStretch();
    layout->addWidget(status);

    _test =
        new Badge(QStringLiteral("Ambiente de prueba: no mueve plata"), Badge::Variant::outline);
    _test->setObjectName(QStringLiteral("qrTestBadge"));
    layout->addWidget(_test, 0, Qt::AlignHCenter);
}

// Runs on each render of the waiting phase, so about once a second. The time comes in as an
// argument, which leaves the reading of the clock to the caller.
void WaitingView::present(const QrCharge& charge, const std::optional<QImage>& picture,
                          const QString& currency, const QDateTime& now) {
    _amount->setText(money::formatMoney(money::toDecimal(charge.amount()), currency));
    _picture->setPicture(picture);
    _status->setText(statusLine(charge, now));
    _test->setVisible(charge.environment() == u"TEST");
}

// Builds the pages of all phases at once in a single column and leaves it to _render to show one
// of them. Hidden widgets take no room in a layout, so the dialog is as tall as the visible page
// needs. The body is kept as a member because a second charge sends it again.
QrChargeDialog::QrChargeDialog(json::Value body, QString currency, state::Container& container,
                               QWidget* parent)
    : QWidget(parent), _body(std::move(body)), _currency(std::move(currency)),
      _container(container) {
    setObjectName(QStringLiteral("qrChargeDialog"));
    setFocusPolicy(Qt::StrongFocus);
    const theme::AppTheme& t = theme::current();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding + 4, padding, padding);
    layout->setSpacing(0);
    auto* heading = new TextBlock(title());
    heading->setObjectName(QStringLiteral("qrTitle"));
    heading->setFont(t.dialog.title);
    heading->setLineHeight(t.dialog.titleLineHeight);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addWidget(heading);
    layout->addSpacing(18);

    _creating = new QWidget;
    _creating->setObjectName(QStringLiteral("qrCreating"));
    QVBoxLayout* creating = column(_creating, 4);
    creating->addWidget(new LoadingView, 0, Qt::AlignHCenter);
    auto* creatingText = centred(QStringLiteral("Generando el QR en el banco…"), typography::body,
                                 theme::ColorRole::mutedForeground);
    creatingText->setObjectName(QStringLiteral("qrCreatingText"));
    creating->addWidget(creatingText);
    layout->addWidget(_creating);

    _waiting = new WaitingView;
    layout->addWidget(_waiting);

    _review = new QWidget;
    QVBoxLayout* review =
        iconPage(_review, "qrReview", icons::triangleAlert, 28, theme::ColorRole::warning, 56);
    addText(review, "qrReviewHeading",
            QStringLiteral("El banco confirmó el pago, pero la venta no se registró"),
            typography::cardTitle);
    _reviewText = addText(review, "qrReviewText", {}, typography::paragraph,
                          theme::ColorRole::mutedForeground);
    layout->addWidget(_review);

    _ended = new QWidget;
    QVBoxLayout* ended =
        iconPage(_ended, "qrEnded", icons::qrCode, 44, theme::ColorRole::mutedForeground, 64);
    _endedTitle = addText(ended, "qrEndedTitle", {}, typography::cardTitle);
    _endedDetail = addText(ended, "qrEndedDetail", {}, typography::bodySmall,
                           theme::ColorRole::mutedForeground);
    layout->addWidget(_ended);

    layout->addSpacing(20);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    _cancelButton = new AppButton(QStringLiteral("Anular cobro"), AppButton::Variant::outline);
    _cancelButton->setObjectName(QStringLiteral("qrCancel"));
    _understood = new AppButton(QStringLiteral("Entendido"));
    _understood->setObjectName(QStringLiteral("qrUnderstood"));
    _closeButton = new AppButton(QStringLiteral("Cerrar"), AppButton::Variant::outline);
    _closeButton->setObjectName(QStringLiteral("qrClose"));
    _again = new AppButton(QStringLiteral("Generar otro"));
    _again->setObjectName(QStringLiteral("qrAgain"));
    for (AppButton* button : {_cancelButton, _understood, _closeButton, _again}) {
        // Visible buttons share the row's width: «Anular cobro» fills it alone, while «Cerrar» and
        // «Generar otro» split it.
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(_cancelButton, &QPushButton::clicked, this, [this] {
        // The press may run on by itself: the dialog's own checks stop it once it closed.
        async::detach(_cancel(), QStringLiteral("cancelling a QR charge"));
    });
    connect(_understood, &QPushButton::clicked, this, [this] { _close(); });
    connect(_closeButton, &QPushButton::clicked, this, [this] { _close(); });
    connect(_again, &QPushButton::clicked, this,
            [this] { async::detach(_generate(), QStringLiteral("creating a QR charge")); });

    // Kept out of the layout, so that it floats over the corner; resizeEvent gives it its place.
    _x = new GlassCloseButton(t.dialog.closeButtonSize, this);

    // This timer only redraws the countdown and sends no request. It runs from the start and does
    // nothing outside the waiting phase, whereas the poll timer is started by _generate once there
    // is a charge to ask about.
    _tick = repeating_timer::make();
    _tick->onTimeout = [this] {
        if (std::holds_alternative<Waiting>(_phase))
            _render();
    };
    _tick->start(tickEvery);
    _poll = repeating_timer::make();
    _poll->onTimeout = [this] {
        // Each poll ends by itself; it checks that the dialog is still shown after its answer.
        async::detach(_check(), QStringLiteral("checking a QR charge"));
    };

    // The widgets and both timers must exist by this point: a QCoro task starts running when it is
    // called, so _generate below stops the poll timer and renders while still inside this
    // constructor.
    _render();
    // Runs on by itself: every step after its request checks that the dialog is still there.
    async::detach(_generate(), QStringLiteral("creating a QR charge"));
}

QrChargeDialog::~QrChargeDialog() = default;

int QrChargeDialog::heightForWidth(int width) const {
    // Wrapped texts grow taller as the dialog gets narrower, so the height is asked of the layout
    // for the given width.
    return layout() ? layout()->totalHeightForWidth(width) : sizeHint().height();
}

void QrChargeDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Not on the close button: Enter there would only be refused while the charge waits.
    setFocus(Qt::OtherFocusReason);
    // The layer is looked up on show because the dialog isn't in one yet while it is being
    // constructed. A widget can be shown more than once, and the property keeps a second show from
    // connecting everything again.
    if (layers::Layer* layer = layers::Layer::of(this); layer && !property("qrWired").toBool()) {
        setProperty("qrWired", true);
        // However the layer closes (the close button, the barrier), the timers stop with it.
        connect(layer, &layers::Layer::closing, this, [this] {
            // Lets a coroutine that is still awaiting an answer see that it must stop, and turns a
            // later _close into a no-op.
            _closed = true;
            _tick->stop();
            _stopPolling();
        });
        // A session that ends takes the dialog with it, waiting or not.
        state::watch(_container, this, session::sessionProvider, [this](const SessionState& s) {
            if (!isSignedIn(s))
                _close();
        });
        // The render in the constructor had no layer to reach, so this one passes on whether it
        // may be closed.
        _render();
    }
}

void QrChargeDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const theme::AppTheme& t = theme::current();
    _x->move(width() - _x->width() - t.dialog.closeRight, t.dialog.closeTop);
    // Raised so that the pages, which are its siblings, don't cover it.
    _x->raise();
}

// Tells only that nothing has closed the dialog yet; it doesn't ask whether the widget is visible.
// It reads a member, so a coroutine has to check its QPointer first.
bool QrChargeDialog::_shown() const {
    return !_closed;
}

// Phase changes go through here, so the screen can't lag behind the state.
void QrChargeDialog::_setPhase(Phase phase) {
    _phase = std::move(phase);
    _render();
}

// Sets everything from _phase and _cancelling and never changes either, so it can be repeated at
// will, and a pointer into _phase stays valid across the call.
void QrChargeDialog::_render() {
    const bool waiting = std::holds_alternative<Waiting>(_phase);
    _creating->setVisible(std::holds_alternative<Creating>(_phase));
    _waiting->setVisible(waiting);
    _review->setVisible(std::holds_alternative<Review>(_phase));
    _ended->setVisible(std::holds_alternative<Ended>(_phase));
    _cancelButton->setVisible(waiting);
    _understood->setVisible(std::holds_alternative<Review>(_phase));
    _closeButton->setVisible(std::holds_alternative<Ended>(_phase));
    _again->setVisible(std::holds_alternative<Ended>(_phase));

    if (const auto* w = std::get_if<Waiting>(&_phase)) {
        _waiting->present(w->charge, w->picture, _currency, app_clock::now());
        // A cancellation under way has no phase of its own: the charge goes on waiting, and only
        // the button shows it.
        _cancelButton->setText(_cancelling ? QStringLiteral("Anulando…")
                                           : QStringLiteral("Anular cobro"));
        _cancelButton->setBusy(_cancelling);
    } else if (const auto* r = std::get_if<Review>(&_phase)) {
        const QString reason =
            r->charge.reviewReason().value_or(QStringLiteral("No se pudo registrar la venta."));
        _reviewText->setText(reason +
                             QStringLiteral("\n\nLa plata entró. Queda en «Cobros QR» para que "
                                            "un supervisor registre la venta o deje escrito qué "
                                            "se hizo."));
    } else if (const auto* e = std::get_if<Ended>(&_phase)) {
        _endedTitle->setText(e->title);
        _endedDetail->setText(e->detail.value_or(QString()));
        // Hidden when there is no detail, so that no blank line is left under the title.
        _endedDetail->setVisible(e->detail.has_value() && !e->detail->isEmpty());
    }
    // While the customer may still pay, nothing but the payment or a cancellation ends it.
    if (layers::Layer* layer = layers::Layer::of(this))
        layer->setClosable(!waiting);
    // The phases differ in height, so the surrounding layout is asked to measure the dialog again.
    updateGeometry();
}

// The first call wins: a later one, such as the session ending just after a payment, finds _closed
// set and can't replace the result.
void QrChargeDialog::_close(std::optional<QrSale> sale) {
    if (_closed)
        return;
    // Set before finish, so that whatever runs because of it already finds the dialog closed.
    _closed = true;
    _tick->stop();
    _stopPolling();
    // A sale travels as a QrSale inside the std::any; an empty one means that the dialog ended
    // without a sale.
    if (layers::Layer* layer = layers::Layer::of(this))
        layer->finish(sale ? std::any(*sale) : std::any());
}

void QrChargeDialog::_startPolling() {
    // Stopping first makes the interval begin anew, so the first check comes a full three seconds
    // after the charge appears.
    _poll->stop();
    _poll->start(pollEvery);
}

void QrChargeDialog::_stopPolling() {
    _poll->stop();
}

// Takes the dialog from Creating to Waiting, or to Ended when the request fails. It runs at the
// opening and again for «Generar otro», which is why it begins by stopping any polling for an
// earlier charge.
QCoro::Task<void> QrChargeDialog::_generate() {
    QPointer<QrChargeDialog> self(this);
    _stopPolling();
    _setPhase(Creating{});
    // The lambda holds its own client and body instead of this, so the request doesn't depend on
    // the dialog. The body is copied and not moved, because another attempt needs it.
    const auto call = [api = _container.read(session::apiClientProvider), body = _body] {
        return createCharge(api, body);
    };
    QCoro::Task<Result<json::Value>> creating = result::guard(call);
    const Result<json::Value> created = co_await std::move(creating);
    // The order matters: _shown reads a member, which is only possible while the dialog exists.
    if (!self || !_shown())
        co_return;
    if (!created.ok) {
        // Polling stays off here, since there is no charge to ask about; the page offers to
        // generate another.
        _setPhase(Ended{QStringLiteral("El banco no generó el QR"), created.error});
        co_return;
    }
    const QrCharge charge = QrCharge::fromJson(*created.data);
    // A large picture is decoded off the UI thread.
    const auto decode = [text = charge.qrImage().value_or(QString())] {
        return decodePicture(text);
    };
    // A charge without a picture goes this way too: its empty text decodes to nothing.
    QCoro::Task<std::optional<QImage>> decoding = async::onWorker(decode);
    const std::optional<QImage> picture = co_await std::move(decoding);
    // Checked again, because the dialog may have closed during the decoding as well.
    if (!self || !_shown())
        co_return;
    // A missing picture doesn't end the charge: the box says that the image didn't arrive, and the
    // polling goes on.
    _setPhase(Waiting{charge, picture});
    _startPolling();
}

QCoro::Task<void> QrChargeDialog::_check() {
    const auto* waiting = std::get_if<Waiting>(&_phase);
    // A tick that finds a check still under way is dropped, so requests don't pile up. If an
    // answer takes 7 seconds, the ticks at 3 and 6 seconds after its request do nothing and the
    // one at 9 asks again.
    if (!waiting || _checking)
        co_return;
    QPointer<QrChargeDialog> self(this);
    _checking = true;
    // Copied before the wait, because a new phase would leave the pointer into _phase dangling. It
    // also spares decoding the picture again on each check.
    const std::optional<QImage> picture = waiting->picture;
    const auto call = [api = _container.read(session::apiClientProvider),
                       id = waiting->charge.id()] { return fetchCharge(api, id); };
    QCoro::Task<Result<json::Value>> fetching = result::guard(call);
    const Result<json::Value> fetched = co_await std::move(fetching);
    if (!self)
        co_return;
    // Cleared before the remaining checks: if one of them returned with the flag still set, no
    // later tick would ask again.
    _checking = false;
    // A failed check waits for the next tick; so does one that lost its phase meanwhile.
    if (!_shown() || !fetched.ok || !std::holds_alternative<Waiting>(_phase))
        co_return;
    _apply(QrCharge::fromJson(*fetched.data), picture);
}

// Turns an answer about the charge into the next step. Paid with a sale closes the dialog with
// that sale, paid without one leads to Review, pending goes on waiting, and any other status ends
// the charge.
void QrChargeDialog::_apply(const QrCharge& charge, const std::optional<QImage>& picture) {
    if (charge.isPaid()) {
        _stopPolling();
        if (charge.saleId()) {
            // The id decides whether there is a sale; a missing code only leaves the text empty.
            _close(QrSale{charge.saleCode().value_or(QString()), *charge.saleId()});
            return;
        }
        _setPhase(Review{charge});
        return;
    }
    if (charge.isPending()) {
        // The newer charge replaces the old one, and the polling keeps running. The picture is
        // handed on, because the new phase would otherwise lose it.
        _setPhase(Waiting{charge, picture});
        return;
    }
    _stopPolling();
    _setPhase(Ended{endTitleFor(charge.status()), charge.lastError()});
}

QCoro::Task<void> QrChargeDialog::_cancel() {
    const auto* waiting = std::get_if<Waiting>(&_phase);
    // Without a waiting charge there is nothing to cancel on the server, so the dialog simply
    // closes.
    if (!waiting) {
        _close();
        co_return;
    }
    // A second press during the request is ignored, so a single cancellation is sent at a time.
    if (_cancelling)
        co_return;
    QPointer<QrChargeDialog> self(this);
    _cancelling = true;
    _render();
    const auto call = [api = _container.read(session::apiClientProvider),
                       id = waiting->charge.id()] { return cancelCharge(api, id); };
    // Polling isn't paused during this request, so a check may change the phase, or close the
    // dialog on a payment, before the answer is here.
    QCoro::Task<Result<json::Value>> cancelling = result::guard(call);
    const Result<json::Value> answer = co_await std::move(cancelling);
    if (!self || !_shown())
        co_return;
    // Reset whether the request worked or not, so that the button can be pressed again after a
    // failure.
    _cancelling = false;
    _render();
    // The phase is left as it was: the charge still waits, and the polling can still find a
    // payment.
    if (!answer.ok) {
        Notify::error(QStringLiteral("No se pudo anular el cobro"), answer.error);
        co_return;
    }
    const QrCharge charge = QrCharge::fromJson(*answer.data);
    // Looked up afresh, because the pointer taken before the wait may no longer be valid. It is
    // null if a check has moved the dialog to another phase meanwhile.
    const auto* now = std::get_if<Waiting>(&_phase);
    if (charge.isPaid()) {
        // The payment beat the cancellation: it is a sale, not a cancellation.
        _apply(charge, now ? now->picture : std::nullopt);
        co_return;
    }
    if (charge.isPending()) {
        // The bank still takes payments for it: saying it is void would be untrue.
        Notify::error(QStringLiteral("No se pudo anular el cobro"),
                      QStringLiteral("El banco sigue esperando el pago. Probá de nuevo."));
        co_return;
    }
    // Neither paid nor pending: the dialog closes without a sale and doesn't pass through the
    // Ended page.
    _stopPolling();
    Notify::info(QStringLiteral("Cobro QR anulado"), QStringLiteral("El QR ya no se puede pagar."));
    _close();
}

} // namespace detail

} // namespace qr_charge_dialog
