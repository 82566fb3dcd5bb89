/*
 * Builds the dialog that takes a reason for cancelling a sale, posts it, and reports the outcome
 * through the layer that shows it. askToCancel opens the dialog and waits; submit() checks the
 * reason, locks the dialog with setBusy, posts, and unlocks it again. Success finishes the layer
 * with true and the dismiss button finishes it with false, while a refused post leaves the dialog
 * open for another try.
 */
#include "features/sales/cancel_dialog.h"

#include "core/json/json_value.h"
#include "platform/async/detach.h"
#include "services/session/guarded_post.h"
#include "style/icons.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/alert_strip.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/inputs/text_area.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/notify.h"
#include "widgets/sheets/app_dialog.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace sale_detail_screen::detail {

namespace {

constexpr int padding = 24;

} // namespace

CancelDialog::CancelDialog(SaleDetail detail, state::Container& container, QWidget* parent)
    : QWidget(parent), _detail(std::move(detail)), _container(container) {
    setObjectName(QStringLiteral("cancelSaleDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding + 4, padding, padding);
    column->setSpacing(0);

    auto* title = app_dialog::titleBlock(QStringLiteral("Anular ") + _detail.sale().code());
    title->setObjectName(QStringLiteral("cancelTitle"));
    column->addWidget(title);
    column->addSpacing(8);
    auto* text = TextBlock::styled(QStringLiteral("El comprobante no se borra: queda marcado como "
                                                  "anulado y la mercadería vuelve al almacén."),
                                   typography::paragraph, theme::ColorRole::mutedForeground);
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text);
    column->addSpacing(20);

    // Only a sale with a QR payment gets this strip, since cancelling returns the goods but not
    // the money already received.
    if (_detail.qrPayment()) {
        auto* money = new AlertStrip(
            {.icon = icons::info,
             .message = QStringLiteral(
                 "Esta venta se pagó con QR y la plata ya está en la cuenta del negocio. "
                 "Anularla devuelve la mercadería, pero no la plata: si hay que devolverla, "
                 "hazlo con una transferencia desde el banco."),
             .color = theme::ColorRole::primary});
        money->setObjectName(QStringLiteral("cancelQrWarning"));
        column->addWidget(money);
        column->addSpacing(12);
    }

    TextArea::Options area;
    area.placeholder = QStringLiteral("Ej: el cliente devolvió la mercadería");
    area.minHeight = 80;
    area.maxHeight = 500;
    _reason = new TextArea(area);
    _reason->setObjectName(QStringLiteral("cancelReason"));
    LabeledField::Options field;
    field.label = QStringLiteral("Motivo");
    field.child = _reason;
    column->addWidget(new LabeledField(field));
    column->addSpacing(14);
    // Giving focus to the dialog puts the cursor in the reason field.
    setFocusProxy(_reason);

    _cancel = new AppButton(QStringLiteral("Cancelar"), AppButton::Variant::outline);
    _cancel->setObjectName(QStringLiteral("cancelDismiss"));
    _submit = new AppButton(QStringLiteral("Anular venta"), AppButton::Variant::destructive);
    _submit->setObjectName(QStringLiteral("cancelSubmit"));
    connect(_cancel, &QPushButton::clicked, this,
            [this] { layers::Layer::finishFrom(this, false); });
    // The _busy check drops further clicks while a post is under way, so one dialog doesn't send
    // the same cancellation twice at once.
    connect(_submit, &QPushButton::clicked, this, [this] {
        if (!_busy)
            async::detach(submit(), "cancelling a sale");
    });
    column->addLayout(app_dialog::actionRow(_cancel, _submit));
}

// The wrapped texts need more height as the dialog gets narrower, so the layout is asked for the
// given width; the size hint serves only when there is no layout.
int CancelDialog::heightForWidth(int width) const {
    return layout() ? layout()->totalHeightForWidth(width) : sizeHint().height();
}

// Keeps the flag, both buttons and the layer's closability in step. Each setBusy(true) needs a
// matching setBusy(false), or the dialog stays locked.
void CancelDialog::setBusy(bool busy) {
    _busy = busy;
    _submit->setText(busy ? QStringLiteral("Anulando…") : QStringLiteral("Anular venta"));
    _submit->setBusy(busy);
    _cancel->setEnabled(!busy);
    // Closed mid-request, it could no longer reload the sale it cancelled.
    if (layers::Layer* layer = layers::Layer::of(this))
        layer->setClosable(!busy);
}

QCoro::Task<void> CancelDialog::submit() {
    const QString reason = _reason->text().trimmed();
    // Counted after trimming, so " ok " has 2 characters and is refused while "mal" passes. This
    // comes before setBusy, so the dialog stays usable and nothing is posted.
    if (reason.size() < 3) {
        Notify::error(QStringLiteral("Escribe el motivo de la anulación"));
        co_return;
    }
    // The widget can be destroyed while the post is awaited. The pointer then turns null, and no
    // member may be touched after the await until it has been checked.
    QPointer<CancelDialog> self(this);
    setBusy(true);
    json::Value body = json::Value::object();
    body["reason"] = reason.toStdString();
    QCoro::Task<Result<json::Value>> posting = session::guardedPost(
        _container, QStringLiteral("/sales/%1/cancel").arg(_detail.sale().id()), std::move(body));
    const Result<json::Value> answer = co_await std::move(posting);
    // A dialog closed meanwhile tells nothing.
    if (!self)
        co_return;
    // Unlocks before looking at the answer, so a refusal leaves working buttons and a layer that
    // can be closed.
    setBusy(false);
    if (!answer.ok) {
        Notify::error(QStringLiteral("No se pudo anular"), answer.error);
        co_return;
    }
    Notify::success(QStringLiteral("Venta ") + _detail.sale().code() + QStringLiteral(" anulada"),
                    QStringLiteral("La mercadería volvió al almacén."));
    layers::Layer::finishFrom(this, true);
}

QCoro::Task<bool> askToCancel(QWidget* context, state::Container& container,
                              const SaleDetail& detail) {
    // The builder holds its own copy of the detail, but only a reference to the container, which
    // must outlive the dialog.
    const app_dialog::Builder build = [&container, detail] {
        return new CancelDialog(detail, container);
    };
    QCoro::Task<std::optional<bool>> shown = app_dialog::showAppDialog<bool>(context, build);
    const std::optional<bool> cancelled = co_await std::move(shown);
    // Closing without an answer gives an empty optional, which counts as not cancelled.
    co_return cancelled.value_or(false);
}

} // namespace sale_detail_screen::detail
