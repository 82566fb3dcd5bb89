/*
 * Runs the dialog that closes a shift by comparing the counted cash with the expected amount and
 * posting the count. Typing goes through showCount to the coloured box, while changes of the sales
 * queue go through showPending to the warning and its switch. On submit the count and the queue
 * are checked again by closeProblem, and only an answered post finishes the dialog as booked. The
 * rules and the request body come from cash_rules; this code shows them and keeps the order of
 * steps.
 */
#include "features/cash/close_dialog.h"

#include "services/offline/sales_queue.h"
#include "style/icons.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/alert_strip.h"
#include "widgets/inputs/amount_input.h"
#include "widgets/inputs/form_fields.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/inputs/switch_row.h"
#include "widgets/layers/notify.h"
#include "widgets/lists/info_row.h"
#include "widgets/sheets/app_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace cash_screen::detail {

namespace {

constexpr qreal boxRadius = 8;
constexpr int boxPadding = 12;
constexpr int rowGap = 14;

// Shared by the word, the amount and the frame, so the three agree: red tones for missing money,
// the warning colour for a surplus.
theme::ThemeColor wordColor(const std::optional<CountCheck>& check) {
    if (!check || check->kind == CountCheck::Kind::exact)
        return theme::ColorRole::mutedForeground;
    return check->kind == CountCheck::Kind::missing ? theme::ColorRole::destructive
                                                    : theme::ColorRole::warning;
}

} // namespace

CountBox::CountBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("countBox"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(boxPadding, boxPadding, boxPadding, boxPadding);
    _word = TextBlock::styled({}, typography::bodyStrong, theme::ColorRole::mutedForeground);
    _word->setObjectName(QStringLiteral("countWord"));
    _amount = TextBlock::styled({}, typography::bodyStrong, theme::ColorRole::foreground);
    _amount->setObjectName(QStringLiteral("countAmount"));
    _amount->setAlignment(Qt::AlignRight);
    row->addWidget(_word, 1);
    row->addWidget(_amount);
    // Starts hidden, since there is no check until a readable count is typed.
    hide();
}

void CountBox::setCheck(const std::optional<CountCheck>& check, const QString& currency) {
    _check = check;
    setVisible(check.has_value());
    // The labels keep their last texts when the check goes away, which is why word() and amount()
    // look at _check first.
    if (!check)
        return;
    switch (check->kind) {
    case CountCheck::Kind::exact:
        _word->setText(QStringLiteral("Cuadra exacto"));
        break;
    case CountCheck::Kind::missing:
        _word->setText(QStringLiteral("Falta"));
        break;
    case CountCheck::Kind::over:
        _word->setText(QStringLiteral("Sobra"));
        break;
    }
    _word->setColor(wordColor(check));
    // An exact count has no difference to show, so the amount is hidden and the word stands alone.
    _amount->setVisible(check->kind != CountCheck::Kind::exact);
    _amount->setText(check->kind == CountCheck::Kind::exact
                         ? QString()
                         : money::formatMoney(check->amount, currency));
    _amount->setColor(wordColor(check));
    update();
}

QString CountBox::word() const {
    return _check ? _word->text() : QString();
}

QString CountBox::amount() const {
    // Asks whether the label would show if the box did. A plain isVisible would be false as long
    // as the dialog itself isn't on screen.
    return _check && _amount->isVisibleTo(this) ? _amount->text() : QString();
}

void CountBox::paintEvent(QPaintEvent*) {
    const theme::AppTheme& t = theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool exact = !_check || _check->kind == CountCheck::Kind::exact;
    const theme::ThemeColor frame =
        exact ? theme::ThemeColor(theme::ColorRole::border) : wordColor(_check).withOpacity(0.5);
    painter.setPen(QPen(frame.resolve(t), 1));
    painter.setBrush(Qt::NoBrush);
    // A pen of width 1 is centred on its path, so the half pixel inset keeps the whole stroke
    // inside the widget; without it the outer half would be cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), boxRadius, boxRadius);
}

CloseDialog::CloseDialog(CashSession shift, qint64 registerId, QString currency,
                         state::Container& container, QWidget* parent)
    : BookingDialog(QStringLiteral("closeShiftDialog"),
                    {.title = QStringLiteral("Cerrar la caja"),
                     .action = QStringLiteral("Cerrar caja"),
                     .busyAction = QStringLiteral("Cerrando…"),
                     .actionVariant = AppButton::Variant::destructive,
                     .failure = QStringLiteral("No se pudo cerrar"),
                     .mayHave = QStringLiteral("la caja se haya cerrado")},
                    container, parent),
      _shift(std::move(shift)), _registerId(registerId), _currency(std::move(currency)) {
    // Groups the strip and the switch so that one setVisible governs both. The gap below is this
    // widget's own margin, so it disappears with the group.
    _pending = new QWidget;
    _pending->setObjectName(QStringLiteral("pendingSalesAlert"));
    auto* pendingColumn = new QVBoxLayout(_pending);
    pendingColumn->setContentsMargins(0, 0, 0, rowGap);
    pendingColumn->setSpacing(8);
    // The callback stores the choice for submit and writes it back to the row, so what is shown
    // and what is checked stay the same.
    _anyway = new SwitchRow({.title = QStringLiteral("Cerrar igual, ya sé lo que implica"),
                             .onChanged = [this](bool on) {
                                 _closeAnyway = on;
                                 _anyway->setValue(on);
                             }});
    _anyway->setObjectName(QStringLiteral("closeAnyway"));
    pendingColumn->addWidget(_anyway);
    fields()->addWidget(_pending);

    // The expected amount comes from the shift handed in at construction. showCount reads the same
    // _shift, so the row and the difference rest on one figure.
    auto* expected = new InfoRow({.label = QStringLiteral("Debería haber"),
                                  .value = money::formatMoney(_shift.expected(), _currency),
                                  .emphasis = true});
    expected->setObjectName(QStringLiteral("closeExpected"));
    fields()->addWidget(expected);
    fields()->addSpacing(rowGap);

    // The callback reaches _box, which is created further down, so the field must not be given
    // text before then.
    _count =
        new AmountInput({.onChanged = [this](const QString&) { showCount(); }, .autofocus = true});
    _count->setObjectName(QStringLiteral("closeCount"));
    fields()->addWidget(new LabeledField(
        {.label = QStringLiteral("Lo que contaste (") + _currency + QStringLiteral(")"),
         .child = _count}));
    _box = new CountBox;
    fields()->addWidget(_box);
    fields()->addSpacing(rowGap);

    _note = new QLineEdit;
    _note->setObjectName(QStringLiteral("closeNote"));
    _note->setPlaceholderText(QStringLiteral("Para explicar una diferencia"));
    fields()->addWidget(new LabeledField({.label = QStringLiteral("Nota"), .child = _note}));
    // Focus given to the dialog lands on the count.
    setFocusProxy(_count);

    // Sales upload in the background meanwhile: the warning follows the queue.
    state::watch(container, this, sales_queue::salesQueueProvider,
                 [this](const SalesQueueState& queue) { showPending(queue.sales.size()); });
}

// Replaces the strip on each call, as its title carries the count. With 2 sales waiting it reads
// "2 ventas sin subir"; at 0 there is no strip, _pendingStrip stays null and the whole group is
// hidden.
void CloseDialog::showPending(qsizetype count) {
    _pendingSales = count;
    if (_pendingStrip) {
        // Deletion waits for the event loop, so without hiding it first the old strip could still
        // show beside the new one.
        _pendingStrip->hide();
        _pendingStrip->deleteLater();
        _pendingStrip = nullptr;
    }
    if (count > 0) {
        _pendingStrip = new AlertStrip(
            {.icon = icons::cloudOff,
             .title = pendingTitle(count),
             .message = QStringLiteral("Si cerrás ahora, el arqueo no las cuenta y al subir "
                                       "caen en el turno siguiente. Esperá a que vuelva el "
                                       "internet."),
             .color = theme::ThemeColor(theme::ColorRole::destructive)});
        _pendingStrip->setObjectName(QStringLiteral("pendingSalesStrip"));
        // Position 0 keeps the strip above the switch, which was added to this layout in the
        // constructor.
        static_cast<QVBoxLayout*>(_pending->layout())->insertWidget(0, _pendingStrip);
    }
    _pending->setVisible(count > 0);
    // Showing or hiding the group changes the height needed, so the layout around the dialog is
    // told to ask again.
    updateGeometry();
}

void CloseDialog::showCount() {
    _box->setCheck(countCheck(_shift.expected(), _count->text()), _currency);
    updateGeometry();
}

// Checks, posts, then finishes. A refused check shows its toast and returns without finishing, so
// what was typed stays for another try.
QCoro::Task<void> CloseDialog::submit() {
    // Read afresh: a sale may have been queued or uploaded since the warning last changed.
    const qsizetype pending = container().read(sales_queue::salesQueueProvider).sales.size();
    if (const std::optional<Problem> problem =
            closeProblem(_count->text(), pending, _closeAnyway)) {
        Notify::error(problem->title, problem->description);
        co_return;
    }
    // The dereference relies on closeProblem having just refused unreadable text; nothing is
    // awaited between the two reads, so the text is the same.
    const money::Decimal counted = *form_fields::parseAmount(_count->text());
    // The dialog can be destroyed while the post is awaited. The pointer then turns null, and
    // members must not be touched until it has been tested.
    QPointer<CloseDialog> self(this);
    // The body is built before the wait, so later edits to the count or the note don't change what
    // is sent.
    QCoro::Task<std::optional<json::Value>> posting =
        post(QStringLiteral("/cash/close"), closeBody(_registerId, counted, _note->text()));
    const std::optional<json::Value> answer = co_await std::move(posting);
    // No answer means no success toast and no booked result from here.
    if (!self || !answer)
        co_return;
    Notify::success(QStringLiteral("Caja cerrada"), QStringLiteral("El arqueo quedó guardado."));
    finish(Booking::booked);
}

// Opens the dialog and waits for its result, which is empty if it ends without a Booking.
QCoro::Task<std::optional<Booking>> showCloseDialog(QWidget* context, state::Container& container,
                                                    CashSession shift, qint64 registerId,
                                                    QString currency) {
    // The shift, register and currency are copied into the builder, but the container is held by
    // reference and must outlive the dialog. The builder is a local of this coroutine, so it lives
    // on until the wait below ends.
    const app_dialog::Builder build = [&container, shift, registerId, currency] {
        return new CloseDialog(shift, registerId, currency, container);
    };
    QCoro::Task<std::optional<Booking>> shown = app_dialog::showAppDialog<Booking>(context, build);
    co_return co_await std::move(shown);
}

} // namespace cash_screen::detail
