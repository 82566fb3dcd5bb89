/*
 * Shows the result of a checkout in a modal sheet and lets the seller continue, print or open the
 * sale. showSaleDone builds a SaleDoneSheet from copies of the receipt and wraps closing and
 * navigation into callbacks, which the buttons call. The sheet is laid out once, in its
 * constructor, and the receipt does not change afterwards. What moves is the entrance: one
 * animation feeds a progress from 0 to 1 into _setEntrance, which scales the badge, draws the
 * check or fades in the offline icon, and lifts the content into place.
 */
#include "features/pos/sale_done_sheet.h"

#include "core/labels.h"
#include "navigation/app_router.h"
#include "navigation/paths.h"
#include "platform/async/detach.h"
#include "style/fonts.h"
#include "style/icons.h"
#include "style/reduced_motion.h"
#include "style/theme/app_colors_x.h"
#include "style/theme/motion.h"
#include "style/theme/theme.h"
#include "style/theme/theme_color.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/app_button.h"
#include "widgets/layers/layer.h"
#include "widgets/sheets/app_sheet.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <memory>

namespace sale_done_sheet {

namespace {

constexpr int durationMs = 900;
constexpr qreal disc = 68;
constexpr qreal ring = 96;
// Room for the overshoot of the badge's entrance.
constexpr int badgeBox = 110;
constexpr int margin = 24;

// The share of [from, to] that t has covered.
qreal span(qreal t, qreal from, qreal to) {
    // Clamped, so a phase holds 0 before its start and 1 after its end. With the window 0.4 to
    // 0.85, t = 0.6 gives 0.2 / 0.45, about 0.44, and t = 0.9 gives 1. The two bounds must differ,
    // or this divides by zero.
    return std::clamp((t - from) / (to - from), 0.0, 1.0);
}

QColor badgeColor(bool queued) {
    const theme::ColorScheme& scheme = theme::current().scheme;
    return queued ? AppColorsX::warning(scheme) : AppColorsX::success(scheme);
}

// The round mark at the top of the sheet: a faint ring behind a solid disc, both drawn around the
// centre at the current scale. Only an offline sale gets its icon painted here; for the others a
// CheckPainter lies over the disc as a child widget.
class Badge : public QWidget {
public:
    Badge(bool queued, QWidget* parent = nullptr) : QWidget(parent), _queued(queued) {
        setObjectName(QStringLiteral("saleDoneBadge"));
        setFixedSize(badgeBox, badgeBox);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setScale(qreal scale) {
        if (scale == _scale)
            return;
        _scale = scale;
        update();
    }
    void setIconOpacity(qreal opacity) {
        if (opacity == _iconOpacity)
            return;
        _iconOpacity = opacity;
        update();
    }
    QRectF discRect() const {
        // At scale 1 the disc is 68 wide in a 110 box, so it starts at 21, 21. The sheet puts the
        // check mark on this same rectangle, which keeps it centred while the disc grows.
        const qreal side = disc * _scale;
        return {(width() - side) / 2, (height() - side) / 2, side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (_scale <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor color = badgeColor(_queued);
        const QPointF centre(width() / 2.0, height() / 2.0);
        QColor faint = color;
        faint.setAlphaF(0.12);
        painter.setBrush(faint);
        painter.drawEllipse(centre, ring * _scale / 2, ring * _scale / 2);
        painter.setBrush(color);
        painter.drawEllipse(centre, disc * _scale / 2, disc * _scale / 2);
        if (_queued && _iconOpacity > 0) {
            painter.setOpacity(_iconOpacity);
            painter.setPen(Qt::white);
            painter.setFont(fonts::iconFont(qRound(30 * _scale)));
            painter.drawText(discRect(), Qt::AlignCenter, fonts::iconText(icons::cloudOff));
        }
    }

private:
    bool _queued;
    qreal _scale = 1;
    qreal _iconOpacity = 1;
};

// Holds its child at an offset below its own top, for the slide of the entrance.
class Rise : public QWidget {
public:
    explicit Rise(QWidget* child) : _child(child) {
        child->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setOffset(qreal share) {
        // The offset is a share of the child's height: at 0.08 a content 400 pixels tall starts 32
        // pixels low. The child is moved only when the rounded pixel value changes.
        const int offset = qRound(share * _child->height());
        if (offset == _offset)
            return;
        _offset = offset;
        place();
    }

    // The child sits outside any layout, so Rise reports the child's sizes as its own; wrapped
    // text then still gets the height its width needs.
    QSize sizeHint() const override { return _child->sizeHint(); }
    QSize minimumSizeHint() const override { return _child->minimumSizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        return _child->hasHeightForWidth() ? _child->heightForWidth(width)
                                           : _child->sizeHint().height();
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    // The child keeps the full size of this widget and is only shifted, so the part below the
    // bottom edge is clipped and the sheet around it does not change size during the slide.
    void place() { _child->setGeometry(0, _offset, width(), height()); }

    QWidget* _child;
    int _offset = 0;
};

// A rounded box with a border, optionally tinted.
class Box : public QWidget {
public:
    Box(theme::ThemeColor fill, theme::ThemeColor border) : _fill(fill), _border(border) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(_border.resolve(), 1));
        painter.setBrush(_fill.resolve());
        // The half pixel inset puts the middle of the one pixel border on pixel centres, so the
        // line stays inside the widget and is not cut at the edges.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }

private:
    theme::ThemeColor _fill;
    theme::ThemeColor _border;
};

TextBlock* text(const QString& value, const typography::TextStyle& style,
                const QString& name = {}) {
    auto* block = new TextBlock(value);
    block->setTextStyle(style);
    if (!name.isEmpty())
        block->setObjectName(name);
    return block;
}

QWidget* summaryRow(const QString& label, const QString& value, bool strong, const QString& name) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    TextBlock* left = text(label, typography::body);
    left->setColor(theme::ColorRole::mutedForeground);
    line->addWidget(left);
    line->addStretch(1);
    TextBlock* right = text(value, strong ? typography::cardTitle : typography::bodyStrong, name);
    right->setAlignment(Qt::AlignRight);
    right->setTabular(strong);
    line->addWidget(right);
    return row;
}

const QString printLabel = QStringLiteral("Imprimir comanda");

} // namespace

namespace detail {

QString titleText(const SaleReceipt& receipt) {
    return receipt.queued ? QStringLiteral("Venta guardada sin conexión")
                          : QStringLiteral("Venta registrada con éxito");
}

QString lineText(const SaleReceipt& receipt) {
    if (receipt.queued)
        return QStringLiteral("Se subirá sola cuando vuelva el internet.");
    return receipt.code ? QStringLiteral("Comprobante ") + *receipt.code
                        : QStringLiteral("Quedó registrada.");
}

QString paymentText(const SaleReceipt& receipt) {
    // Credit wins over the method: a receipt on credit with the method PAYROLL reads "A crédito".
    // PAYROLL has a text of its own here and does not go through the label table.
    if (receipt.onCredit)
        return QStringLiteral("A crédito");
    if (receipt.method == QLatin1String("PAYROLL"))
        return QStringLiteral("Crédito a trabajador");
    return labels::labelOf(labels::paymentMethodLabels(), receipt.method);
}

CheckPainter::CheckPainter(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("saleDoneCheck"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CheckPainter::setProgress(qreal progress) {
    if (progress == _progress)
        return;
    _progress = progress;
    update();
}

void CheckPainter::paintEvent(QPaintEvent*) {
    if (_progress <= 0)
        return;
    const qreal w = width();
    const qreal h = height();
    // The mark is two strokes, a to b and b to c, with the corners given as shares of the widget.
    // On a 68 pixel square the strokes are about 14.9 and 28.9 long. Progress 0.5 draws 21.9 of
    // the 43.8: the whole first stroke and 7.0 more, about 24 percent of the second.
    const QPointF a(0.28 * w, 0.52 * h);
    const QPointF b(0.44 * w, 0.67 * h);
    const QPointF c(0.73 * w, 0.36 * h);
    const qreal first = std::hypot(b.x() - a.x(), b.y() - a.y());
    const qreal second = std::hypot(c.x() - b.x(), c.y() - b.y());
    const qreal drawn = std::min(_progress, 1.0) * (first + second);
    QPainterPath path(a);
    if (drawn <= first) {
        path.lineTo(a + (b - a) * (drawn / first));
    } else {
        path.lineTo(b);
        path.lineTo(b + (c - b) * std::min((drawn - first) / second, 1.0));
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 0.09 * w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

SaleDoneSheet::SaleDoneSheet(SaleReceipt receipt, QString currency, Actions actions,
                             QWidget* parent)
    : QWidget(parent), _receipt(std::move(receipt)), _currency(std::move(currency)),
      _actions(std::move(actions)) {
    setObjectName(QStringLiteral("saleDoneSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(margin, margin, margin, margin);
    outer->setSpacing(12);

    // _badge is kept as a plain QWidget because Badge is private to this source; _setEntrance
    // casts it back, so nothing but a Badge may be stored there. The same holds for _rise and
    // Rise.
    auto* badge = new Badge(_receipt.queued);
    _badge = badge;
    outer->addWidget(badge, 0, Qt::AlignHCenter);
    _check = new CheckPainter(badge);
    _check->setVisible(!_receipt.queued);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    TextBlock* title =
        text(detail::titleText(_receipt), typography::heading, QStringLiteral("saleDoneTitle"));
    title->setAlignment(Qt::AlignHCenter);
    title->setWrap(true);
    column->addWidget(title);
    TextBlock* line =
        text(detail::lineText(_receipt), typography::body, QStringLiteral("saleDoneLine"));
    line->setColor(theme::ColorRole::mutedForeground);
    line->setAlignment(Qt::AlignHCenter);
    line->setWrap(true);
    column->addWidget(line);
    column->addSpacing(4);

    // No box for a missing change or for zero: a payment of the exact amount needs no money handed
    // back.
    if (_receipt.change && *_receipt.change > money::Decimal::zero()) {
        auto* box = new Box(theme::ThemeColor(theme::ColorRole::success, 0.10),
                            theme::ThemeColor(theme::ColorRole::success, 0.35));
        box->setObjectName(QStringLiteral("saleDoneChange"));
        auto* inside = new QVBoxLayout(box);
        inside->setContentsMargins(16, 12, 16, 14);
        inside->setSpacing(2);
        TextBlock* heading = text(QStringLiteral("Vuelto"), typography::label);
        heading->setColor(theme::ColorRole::success);
        heading->setAlignment(Qt::AlignHCenter);
        inside->addWidget(heading);
        TextBlock* amount = text(money::formatMoney(*_receipt.change, _currency),
                                 typography::headline, QStringLiteral("saleDoneChangeAmount"));
        amount->setAlignment(Qt::AlignHCenter);
        amount->setTabular(true);
        inside->addWidget(amount);
        column->addWidget(box);
    }

    auto* summary = new Box(theme::ThemeColor(Qt::transparent), theme::ColorRole::border);
    summary->setObjectName(QStringLiteral("saleDoneSummary"));
    auto* rows = new QVBoxLayout(summary);
    rows->setContentsMargins(16, 12, 16, 12);
    rows->setSpacing(10);
    rows->addWidget(summaryRow(QStringLiteral("Total"),
                               money::formatMoney(_receipt.total, _currency), true,
                               QStringLiteral("saleDoneTotal")));
    rows->addWidget(summaryRow(QStringLiteral("Pago"), detail::paymentText(_receipt), false,
                               QStringLiteral("saleDonePayment")));
    if (_receipt.customer)
        rows->addWidget(summaryRow(QStringLiteral("Cliente"), *_receipt.customer, false,
                                   QStringLiteral("saleDoneCustomer")));
    column->addWidget(summary);
    column->addSpacing(6);

    _continue = new AppButton(QStringLiteral("Continuar"), AppButton::Variant::primary,
                              AppButton::Size::large);
    _continue->setObjectName(QStringLiteral("saleDoneContinue"));
    connect(_continue, &QPushButton::clicked, this, [this] {
        if (_actions.onContinue)
            _actions.onContinue();
    });
    column->addWidget(_continue);
    _print = new AppButton(printLabel, AppButton::Variant::secondary, AppButton::Size::large,
                           icons::printer);
    _print->setObjectName(QStringLiteral("saleDonePrint"));
    connect(_print, &QPushButton::clicked, this, [this] {
        // The button's own task: it checks that the sheet is still there when printing ends.
        async::detach(_runPrint(), "printing the ticket from the sale-done sheet");
    });
    column->addWidget(_print);
    // Without a sale id there is nothing to open, so the button is not made and saleButton()
    // returns null.
    if (_receipt.saleId) {
        _sale = new AppButton(QStringLiteral("Ver la venta"), AppButton::Variant::ghost);
        _sale->setObjectName(QStringLiteral("saleDoneOpenSale"));
        connect(_sale, &QPushButton::clicked, this, [this] {
            if (_actions.onOpenSale)
                _actions.onOpenSale(*_receipt.saleId);
        });
        column->addWidget(_sale);
    }

    _rise = new Rise(content);
    auto* fade = new QGraphicsOpacityEffect(_rise);
    _rise->setGraphicsEffect(fade);
    outer->addWidget(_rise);

    _controller = new QVariantAnimation(this);
    _controller->setStartValue(0.0);
    _controller->setEndValue(1.0);
    _controller->setDuration(durationMs);
    connect(_controller, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { _setEntrance(value.toReal()); });
    // Without animation the sheet goes straight to its final state. Otherwise it is set to 0
    // before the start, so that the finished sheet is not seen for a moment ahead of the entrance.
    if (reduced_motion::isOn() || !theme::animationsEnabled()) {
        _setEntrance(1);
    } else {
        _setEntrance(0);
        _controller->start();
    }
}

void SaleDoneSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _continue->setFocus(Qt::OtherFocusReason);
}

// Turns one progress value into three overlapping phases. With 900 ms in total the badge grows
// from 0 to 450 ms, the mark follows from 360 to 765 ms, and the content rises from 315 to 900 ms.
// At t = 1 each phase is complete, which is the state used when animations are off.
void SaleDoneSheet::_setEntrance(qreal t) {
    _entrance = t;
    auto* badge = static_cast<Badge*>(_badge);
    badge->setScale(QEasingCurve(QEasingCurve::OutBack).valueForProgress(span(t, 0, 0.5)));
    const qreal mark = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(span(t, 0.4, 0.85));
    if (_receipt.queued)
        badge->setIconOpacity(mark);
    else
        _check->setProgress(mark);
    // Follows the badge's new scale, so this must come after setScale; placed earlier the mark
    // would lag one step behind the disc.
    _check->setGeometry(badge->discRect().toRect());
    const qreal rise = QEasingCurve(QEasingCurve::OutQuad).valueForProgress(span(t, 0.35, 1));
    auto* fade = static_cast<QGraphicsOpacityEffect*>(_rise->graphicsEffect());
    fade->setOpacity(rise);
    // Off once still: the effect would render the buttons through a pixmap.
    fade->setEnabled(rise < 1);
    static_cast<Rise*>(_rise)->setOffset(0.08 * (1 - rise));
}

void SaleDoneSheet::_setPrinting(bool printing) {
    _printing = printing;
    _print->setText(printing ? QStringLiteral("Imprimiendo…") : printLabel);
    _print->setEnabled(!printing);
}

QCoro::Task<void> SaleDoneSheet::_runPrint() {
    // A second click while printing, or a sheet without a print action, ends here before anything
    // changes.
    if (_printing || !_actions.onPrint)
        co_return;
    // The seller may close the sheet before printing ends. The guarded pointer then turns null and
    // the button, gone with the sheet, is not touched.
    QPointer<SaleDoneSheet> self(this);
    _setPrinting(true);
    QCoro::Task<void> printing = _actions.onPrint();
    co_await std::move(printing);
    if (self)
        self->_setPrinting(false);
}

} // namespace detail

QCoro::Task<void> showSaleDone(QWidget* context, SaleReceipt receipt, QString currency,
                               PrintAction onPrint) {
    // The desktop has no haptic feedback to give first.
    const app_sheet::Builder builder = [receipt, currency, onPrint] {
        // The callbacks need the sheet and the sheet needs the callbacks, so they share a holder
        // that is filled once the sheet exists. The QPointer inside turns null when the sheet is
        // destroyed, and a late call then closes nothing.
        auto held = std::make_shared<QPointer<QWidget>>();
        detail::SaleDoneSheet::Actions actions;
        actions.onPrint = onPrint;
        actions.onContinue = [held] {
            if (*held)
                layers::Layer::finishFrom(*held, true);
        };
        // The sheet is closed first and the sale's page is pushed afterwards, even if the sheet
        // has already gone.
        actions.onOpenSale = [held](qint64 id) {
            if (*held)
                layers::Layer::finishFrom(*held, true);
            navigation::push(paths::saleDetail(id));
        };
        auto* sheet = new detail::SaleDoneSheet(receipt, currency, std::move(actions));
        *held = sheet;
        return sheet;
    };
    app_sheet::ModalSheetOptions options;
    options.shape = 20;
    QCoro::Task<std::optional<bool>> shown =
        app_sheet::showAppModalSheet<bool>(context, builder, options);
    co_await std::move(shown);
}

} // namespace sale_done_sheet
