/*
 * Builds the frame that the shift's dialogs share and carries their one request from press to
 * result. A press on the action goes through trigger into the subclass's submit, which can hand a
 * path and body to post. While post waits, the busy flag blocks another press and holds the
 * buttons in their waiting state. A booked answer goes back to submit, a refusal leaves the dialog
 * open for another try, and silence from the server ends it as unanswered. Cancelling, finishing
 * and silence leave through the same Layer::finishFrom, with a Booking value as the result.
 */
#include "features/cash/booking_dialog.h"

#include "platform/async/detach.h"
#include "services/session/guarded_post.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/notify.h"
#include "widgets/sheets/app_dialog.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace cash_screen::detail {

namespace {

constexpr int padding = 24;
constexpr int closeSize = 32;
constexpr int closeInset = 12;

} // namespace

QString unansweredTitle() {
    return QStringLiteral("El servidor no respondió");
}

// The fragment lands mid-sentence: "la caja se haya abierto" gives "Puede que la caja se haya
// abierto. Vuelve a cargar...". It therefore starts in lower case and carries no full stop.
QString unansweredText(const QString& mayHave) {
    return QStringLiteral("Puede que ") + mayHave +
           QStringLiteral(". Vuelve a cargar el turno antes de intentarlo otra vez, así no "
                          "queda registrado dos veces.");
}

QString unansweredNote() {
    return QStringLiteral("Lo último que registraste puede haber llegado al servidor. Vuelve a "
                          "cargar el turno antes de seguir, así nada queda registrado dos veces.");
}

BookingDialog::BookingDialog(const QString& objectName, Texts texts, state::Container& container,
                             QWidget* parent)
    : QWidget(parent), _container(container), _texts(std::move(texts)) {
    setObjectName(objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding + 4, padding, padding);
    column->setSpacing(0);
    auto* title = app_dialog::titleBlock(_texts.title);
    title->setObjectName(QStringLiteral("dialogTitle"));
    column->addWidget(title);
    if (!_texts.description.isEmpty()) {
        column->addSpacing(8);
        auto* text = TextBlock::styled(_texts.description, typography::paragraph,
                                       theme::ColorRole::mutedForeground);
        text->setObjectName(QStringLiteral("dialogDescription"));
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
    }
    column->addSpacing(20);
    _fields = new QVBoxLayout;
    _fields->setSpacing(0);
    column->addLayout(_fields);
    column->addSpacing(6);

    _cancel = new AppButton(QStringLiteral("Cancelar"), AppButton::Variant::outline);
    _cancel->setObjectName(QStringLiteral("dialogCancel"));
    _action = new AppButton(_texts.action, _texts.actionVariant);
    _action->setObjectName(QStringLiteral("dialogSubmit"));
    connect(_cancel, &QPushButton::clicked, this,
            [this] { layers::Layer::finishFrom(this, Booking::cancelled); });
    connect(_action, &QPushButton::clicked, this, &BookingDialog::trigger);
    column->addLayout(app_dialog::actionRow(_cancel, _action));

    // Placed by hand and not in the column, so it sits in the corner without taking a row or
    // moving the title.
    auto* close = new GlassCloseButton(closeSize, this);
    close->move(closeInset, closeInset);
    close->raise();
}

// The layout's total includes its margins, so text that wraps at a narrow width gets the height it
// needs.
int BookingDialog::heightForWidth(int width) const {
    return layout() ? layout()->totalHeightForWidth(width) : sizeHint().height();
}

// The flag is raised in post, not here, so a submit has to reach post before it first suspends for
// a second press to be refused.
void BookingDialog::trigger() {
    if (!_busy)
        async::detach(submit(), "booking on the cash shift"); // guarded: it never throws
}

void BookingDialog::setBusy(bool busy) {
    _busy = busy;
    _action->setText(busy ? _texts.busyAction : _texts.action);
    _action->setBusy(busy);
    _cancel->setEnabled(!busy);
}

QCoro::Task<std::optional<json::Value>> BookingDialog::post(QString path, json::Value body) {
    QPointer<BookingDialog> self(this);
    setBusy(true);
    QCoro::Task<Result<json::Value>> posting =
        session::guardedPost(_container, std::move(path), std::move(body));
    const Result<json::Value> answer = co_await std::move(posting);
    // The dialog can be destroyed during the wait. The QPointer is then null and no member may be
    // touched, so this check comes before setBusy.
    if (!self)
        co_return std::nullopt;
    setBusy(false);
    // A success without data becomes a JSON null inside the optional, so callers can still tell it
    // from the empty optional of a failure.
    if (answer.ok)
        co_return answer.data.value_or(json::Value());
    // The toast comes before finish because it still reads the dialog's texts. Other failures skip
    // finish, which keeps what the user typed.
    if (answer.offline) {
        Notify::error(unansweredTitle(), unansweredText(_texts.mayHave));
        finish(Booking::unanswered);
        co_return std::nullopt;
    }
    Notify::error(_texts.failure, answer.error);
    co_return std::nullopt;
}

void BookingDialog::finish(Booking booking) {
    layers::Layer::finishFrom(this, booking);
}

} // namespace cash_screen::detail
