/*
 * Lists the company's QR charges page by page, and lets a user sync them with the bank or resolve
 * a payment that has no sale. The screen's list asks for pages with the current filter, and the
 * first page's answer also carries the count behind the warning strip. Activating an item opens a
 * tile that posts one of two resolutions. A chip, the strip, a successful sync, a resolution or a
 * change of session view all end in the same restart, which hands the list a new key. The free
 * functions at the top turn a charge or an answer into texts and looks without touching widgets.
 */
#include "features/pos/qr_charges_screen.h"

#include "core/dates.h"
#include "core/json/field_readers.h"
#include "core/labels.h"
#include "core/money.h"
#include "features/sales/sale_detail_screen.h"
#include "navigation/page_table.h"
#include "navigation/paths.h"
#include "platform/async/detach.h"
#include "platform/state/watch.h"
#include "services/api/api_client.h"
#include "services/api/guard.h"
#include "services/session/guarded_post.h"
#include "services/session/session_providers.h"
#include "style/icons.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/alert_strip.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/choice_chips.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/notify.h"
#include "widgets/lists/info_row.h"
#include "widgets/lists/paginated_list.h"
#include "widgets/lists/section_card.h"
#include "widgets/sheets/confirm_dialog.h"
#include "widgets/sheets/record_sheet.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace qr_charges_screen {

namespace {

constexpr int pageSize = 20;
constexpr int headerGap = 12;
constexpr int rowGap = 8;
// Counted after trimming, in QString's UTF-16 units: "ok" with spaces around it has 2 and is
// refused, while "ok." has 3 and passes.
constexpr qsizetype shortestNote = 3;

const QString separator = QStringLiteral(" · ");

// Only exactly 1 is singular, so 0 also takes the "s".
QString plural(qint64 count) {
    return count == 1 ? QString() : QStringLiteral("s");
}

// Shared by the list item and the opened card, so both describe a charge with the same line.
QString whenWhereWho(const QrCharge& charge) {
    return dates::formatDateTime(charge.created()) + separator + charge.branchName() + separator +
           charge.createdBy();
}

// The fetch outlives the screen that asked: everything it needs comes by value. The first
// page's count of payments without sale goes to `onPending`.
QCoro::Task<Paginated<QrCharge>> fetchPage(std::shared_ptr<ApiClient> api, Filter filter, int page,
                                           std::function<void(qint64)> onPending) {
    // The coroutine holds its own copies of the client, the filter and the callback, so a filter
    // chosen while the request runs does not alter this one.
    json::Value answer = co_await api->get(QStringLiteral("/qr-charges"), pageQuery(filter, page));
    // The count must be taken before the answer is moved into the page reader below. Later pages
    // leave it alone, so scrolling does not touch the strip.
    if (page == 1)
        onPending(fields::integer(answer, "pending_review", 0));
    const auto reader = [](const json::Value& v) { return QrCharge::fromJson(v); };
    auto reading = Paginated<QrCharge>::read(std::move(answer), reader);
    co_return co_await std::move(reading);
}

} // namespace

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// first entry equals a default Filter, which is what a new screen starts with, and "Sin venta"
// differs from it only in its flag, not in a status.
const QList<std::pair<Filter, QString>>& chips() {
    static const QList<std::pair<Filter, QString>> list{
        {{std::nullopt, false}, QStringLiteral("Todos")},
        {{std::nullopt, true}, QStringLiteral("Sin venta")},
        {{QStringLiteral("PAID"), false}, QStringLiteral("Pagados")},
        {{QStringLiteral("PENDING"), false}, QStringLiteral("Esperando")},
        {{QStringLiteral("EXPIRED"), false}, QStringLiteral("Vencidos")},
        {{QStringLiteral("CANCELLED"), false}, QStringLiteral("Anulados")},
    };
    return list;
}

// Optional conditions are left out instead of being sent empty. Page 2 of the "Pagados" chip gives
// page 2, limit 20, sidx "created", sord "DESC" and status "PAID", with no pending_review key.
json::Value pageQuery(const Filter& filter, int page) {
    json::Value query = json::Value::object();
    query["page"] = page;
    query["limit"] = pageSize;
    query["sidx"] = "created";
    query["sord"] = "DESC";
    if (filter.status)
        query["status"] = filter.status->toStdString();
    // Here the name is a condition on the rows; in the answer the same name is a number, which
    // fetchPage reads.
    if (filter.reviewOnly)
        query["pending_review"] = true;
    return query;
}

QString emptyText(const Filter& filter) {
    return filter.reviewOnly ? QStringLiteral("No hay pagos sin venta. Todo resuelto.")
                             : QStringLiteral("Todavía no hay cobros QR.");
}

// The noun follows the count: 1 gives "1 pago sin venta" and 3 gives "3 pagos sin venta".
QString pendingTitle(qint64 count) {
    return QString::number(count) + QStringLiteral(" pago") + plural(count) +
           QStringLiteral(" sin venta");
}

Toast syncToast(const json::Value& answer) {
    const qint64 settled = fields::integer(answer, "settled", 0);
    const qint64 checked = fields::integer(answer, "checked", 0);
    Toast toast;
    toast.title = settled < 1 ? QStringLiteral("Todo estaba al día")
                              : QString::number(settled) + QStringLiteral(" cobro") +
                                    plural(settled) + QStringLiteral(" al día");
    toast.description = QStringLiteral("Se revisaron ") + QString::number(checked) +
                        QStringLiteral(" cobros con el banco.");
    return toast;
}

// The length is tested on the trimmed text, so spaces cannot make up a note. _reviewCharge takes
// an empty result as a refusal and sends nothing.
std::optional<QString> reviewNote(const QString& typed) {
    const QString note = typed.trimmed();
    if (note.size() < shortestNote)
        return std::nullopt;
    return note;
}

// PAID is the one status with two looks: a warning while the charge needs review, the primary
// badge otherwise. The list item and the card both call this, so a new status or colour belongs
// here. A status not named below gets its text from the model's labels and the secondary variant.
BadgeLook badgeOf(const QrCharge& charge) {
    const QString& status = charge.status();
    if (status == u"PAID")
        return charge.needsReview()
                   ? BadgeLook{QStringLiteral("Sin venta"), Badge::Variant::warning}
                   : BadgeLook{QStringLiteral("Pagado"), Badge::Variant::primary};
    if (status == u"PENDING")
        return {QStringLiteral("Esperando"), Badge::Variant::outline};
    if (status == u"FAILED")
        return {QStringLiteral("Falló"), Badge::Variant::destructive};
    return {labels::labelOf(QrCharge::statusLabels(), status), Badge::Variant::secondary};
}

// Rows for absent values are skipped, but the transaction is added without a condition, so the
// result has at least one row. The environment shows only for a TEST charge, which marks it apart
// from a real one.
QList<std::pair<QString, QString>> infoRows(const QrCharge& charge) {
    QList<std::pair<QString, QString>> rows;
    if (charge.payerName())
        rows.append({QStringLiteral("Pagó"), *charge.payerName()});
    if (charge.payerAccount())
        rows.append({QStringLiteral("Cuenta"), *charge.payerAccount()});
    if (charge.paidAt())
        rows.append({QStringLiteral("Hora del pago"), dates::formatDateTime(charge.paidAt())});
    if (charge.settledVia())
        rows.append({QStringLiteral("Se supo por"),
                     labels::labelOf(QrCharge::settledViaLabels(), charge.settledVia())});
    rows.append({QStringLiteral("Transacción"), charge.transactionId()});
    if (charge.environment() == u"TEST")
        rows.append({QStringLiteral("Ambiente"), QStringLiteral("Prueba")});
    return rows;
}

// The caption is the first case that fits, so the order of the branches is the priority. A payment
// without sale gives its reason even when the payer is known, and a charge with a sale code and a
// payer shows the sale. An error counts only while the status is FAILED, and the transaction id is
// the last resort.
ItemLook look(const QrCharge& charge, const QString& currency) {
    ItemLook item;
    item.title = money::formatMoney(charge.amount(), currency);
    item.subtitle = whenWhereWho(charge);
    const BadgeLook badge = badgeOf(charge);
    item.badge = badge.text;
    item.badgeVariant = badge.variant;
    // The line that says what to look at when the card is opened.
    if (charge.needsReview())
        item.caption = QStringLiteral("Por qué quedó sin venta: ") +
                       charge.reviewReason().value_or(QStringLiteral("—"));
    else if (charge.saleCode())
        item.caption = QStringLiteral("Venta ") + *charge.saleCode();
    else if (charge.status() == u"FAILED" && charge.lastError())
        item.caption = *charge.lastError();
    else if (charge.payerName())
        item.caption = QStringLiteral("Pagó ") + *charge.payerName();
    else
        item.caption = charge.transactionId();
    item.chevron = false;
    return item;
}

namespace detail {

namespace {

TextBlock* note(const QString& text, theme::ColorRole color) {
    auto* block = TextBlock::styled(text, typography::bodySmall);
    block->setWrap(true);
    block->setColor(color);
    return block;
}

} // namespace

// Which parts exist is decided once, from the charge as it was handed over; nothing here updates
// the tile when the charge changes on the server. The button and layout pointers stay null for the
// parts left out, and the container is held by reference, so it must outlive the tile.
ChargeTile::ChargeTile(QrCharge charge, QString currency, std::function<void()> onChanged,
                       state::Container& container, QWidget* parent)
    : QWidget(parent), _charge(std::move(charge)), _currency(std::move(currency)),
      _onChanged(std::move(onChanged)), _container(container) {
    setObjectName(QStringLiteral("chargeTile"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowGap);
    for (const auto& [label, value] : infoRows(_charge))
        column->addWidget(new InfoRow({.label = label, .value = value}));

    if (_charge.saleCode()) {
        auto* row = new QHBoxLayout;
        _sale = new AppButton(QStringLiteral("Venta ") + *_charge.saleCode(),
                              AppButton::Variant::link, AppButton::Size::small);
        _sale->setObjectName(QStringLiteral("chargeSale"));
        // A charge may carry a sale code without a sale id. The button then still names the sale
        // but cannot be pressed, and the handler tests the id again before reading it.
        _sale->setEnabled(_charge.saleId().has_value());
        connect(_sale, &QPushButton::clicked, this, [this] {
            if (_charge.saleId())
                async::detach(sale_detail_screen::showSaleSheet(this, *_charge.saleId()),
                              "the sale of a QR charge");
        });
        row->addWidget(_sale);
        row->addStretch(1);
        column->addLayout(row);
    }
    // The reason and the note depend on their own fields and not on needsReview(), so a charge
    // that has both shows why it was left without a sale and how that was resolved.
    if (_charge.reviewReason())
        column->addWidget(
            note(QStringLiteral("Por qué quedó sin venta: ") + *_charge.reviewReason(),
                 theme::ColorRole::warning));
    if (_charge.reviewNote())
        column->addWidget(note(QStringLiteral("Resuelto por ") +
                                   _charge.reviewedBy().value_or(QStringLiteral("—")) +
                                   QStringLiteral(": ") + *_charge.reviewNote(),
                               theme::ColorRole::mutedForeground));
    if (_charge.lastError() && _charge.status() == u"FAILED")
        column->addWidget(note(*_charge.lastError(), theme::ColorRole::mutedForeground));

    // Both buttons and their layout are made together or not at all. resizeEvent relies on this:
    // once it has found _actions it uses both buttons without testing them.
    if (_charge.needsReview()) {
        _actions = new QBoxLayout(QBoxLayout::LeftToRight);
        QBoxLayout* actions = _actions;
        actions->setSpacing(rowGap);
        _register = new AppButton(QStringLiteral("Registrar la venta"));
        _register->setObjectName(QStringLiteral("chargeRegister"));
        connect(_register, &QPushButton::clicked, this,
                [this] { async::detach(_registerSale(), "registering a QR charge's sale"); });
        _review = new AppButton(QStringLiteral("Anotar qué se hizo"), AppButton::Variant::outline);
        _review->setObjectName(QStringLiteral("chargeReview"));
        connect(_review, &QPushButton::clicked, this,
                [this] { async::detach(_reviewCharge(), "noting what was done with a payment"); });
        // Side by side where both fit, one over the other on a narrow window (resizeEvent).
        for (AppButton* button : {_register, _review}) {
            // Ignored drops the buttons' size hints from the layout's width demands, so the row
            // does not force the card to stay wide enough for both. With equal stretch they share
            // the width evenly while side by side.
            button->setSizePolicy(QSizePolicy::Ignored, button->sizePolicy().verticalPolicy());
            actions->addWidget(button, 1);
        }
        column->addSpacing(rowGap);
        column->addLayout(actions);
    }

    const BadgeLook badge = badgeOf(_charge);
    auto* badgeWidget = new Badge(badge.text, badge.variant);
    badgeWidget->setObjectName(QStringLiteral("chargeBadge"));
    auto* card = new SectionCard({.title = money::formatMoney(_charge.amount(), _currency),
                                  .subtitle = whenWhereWho(_charge),
                                  .trailing = badgeWidget,
                                  .child = content});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}

// The test uses the buttons' own size hints, which the Ignored policy does not change. With hints
// of 170 and 150 and a gap of 8 the row needs 328: at 328 the buttons stand side by side, at 327
// they are stacked.
void ChargeTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!_actions)
        return;
    const int needed = _register->sizeHint().width() + _review->sizeHint().width() + rowGap;
    const QRect room = _actions->contentsRect();
    // The layout has no valid rectangle until it has been laid out, so the first pass falls back
    // on the tile's whole width.
    const int available = room.isValid() ? room.width() : width();
    const auto direction = needed <= available ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (_actions->direction() != direction)
        _actions->setDirection(direction);
}

// The flag stops a handler that is already on its way, and the disabled buttons show the wait. The
// null tests allow for a charge that has no resolutions to offer.
void ChargeTile::_setBusy(bool busy) {
    _busy = busy;
    if (_register)
        _register->setEnabled(!busy);
    if (_review)
        _review->setEnabled(!busy);
}

// The busy flag is set before the first suspension, so a second press finds it and leaves. A
// failure frees the buttons for another try; a success leaves the reload to _onChanged.
QCoro::Task<void> ChargeTile::_registerSale() {
    if (_busy)
        co_return;
    // The tile can be destroyed while the request is out. After the wait no member may be touched
    // until this pointer has been tested, and the same holds after each wait in _reviewCharge.
    QPointer<ChargeTile> self(this);
    _setBusy(true);
    _register->setBusy(true);
    QCoro::Task<Result<json::Value>> posting = session::guardedPost(
        _container, QStringLiteral("/qr-charges/%1/register-sale").arg(_charge.id()));
    const Result<json::Value> answer = co_await std::move(posting);
    if (!self)
        co_return;
    _register->setBusy(false);
    _setBusy(false);
    if (!answer.ok) {
        Notify::error(QStringLiteral("No se pudo registrar la venta"), answer.error);
        co_return;
    }
    Notify::success(QStringLiteral("Venta registrada"),
                    QStringLiteral("El pago ya tiene su venta."));
    // Kept as the last step because the callback may lead to the card being closed; nothing after
    // it uses the tile.
    if (_onChanged)
        _onChanged();
}

// Waits twice: for the dialog, then for the post. Every exit after the buttons are locked must
// unlock them, unless the tile itself is gone. A note that is too short ends the attempt with an
// error, so the user has to press the button again to retype it.
QCoro::Task<void> ChargeTile::_reviewCharge() {
    if (_busy)
        co_return;
    QPointer<ChargeTile> self(this);
    ConfirmDialog::Options options;
    options.title = QStringLiteral("¿Qué se hizo con este pago?");
    options.text = money::formatMoney(_charge.amount(), _currency) + separator +
                   _charge.payerName().value_or(QStringLiteral("pagador sin nombre"));
    options.confirmLabel = QStringLiteral("Guardar");
    options.destructive = false;
    options.field = ConfirmDialog::Field{
        .label = std::nullopt,
        .placeholder = QStringLiteral("Ej: se le devolvió la plata por transferencia."),
        .hint = std::nullopt,
        .initialText = {}};
    // While the dialog is open the card takes no other resolution either.
    _setBusy(true);
    QCoro::Task<ConfirmDialog::Answer> asking = confirm_dialog::ask(this, options);
    const ConfirmDialog::Answer answer = co_await std::move(asking);
    if (!self)
        co_return;
    if (!answer.confirmed) {
        _setBusy(false);
        co_return;
    }
    const std::optional<QString> text = reviewNote(answer.text);
    if (!text) {
        _setBusy(false);
        Notify::error(QStringLiteral("Escribe qué se hizo con este pago."));
        co_return;
    }
    json::Value body = json::Value::object();
    // toStdString() gives UTF-8, so accents in the note survive the way into the JSON.
    body["note"] = text->toStdString();
    QCoro::Task<Result<json::Value>> posting = session::guardedPost(
        _container, QStringLiteral("/qr-charges/%1/review").arg(_charge.id()), std::move(body));
    const Result<json::Value> saved = co_await std::move(posting);
    if (!self)
        co_return;
    _setBusy(false);
    if (!saved.ok) {
        Notify::error(QStringLiteral("No se pudo guardar"), saved.error);
        co_return;
    }
    Notify::success(QStringLiteral("Quedó anotado"));
    if (_onChanged)
        _onChanged();
}

QCoro::Task<void> showCharge(QWidget* context, QrCharge charge, QString currency,
                             std::function<void()> onChanged, state::Container& container) {
    // The factory owns its charge and currency and copies them into each tile, so it can be called
    // more than once. The container is captured by reference and must live until the sheet has
    // closed.
    const record_sheet::MakeCard make = [charge = std::move(charge), currency = std::move(currency),
                                         &container](std::function<void()> changed) -> QWidget* {
        return new ChargeTile(charge, currency, std::move(changed), container);
    };
    QCoro::Task<void> showing =
        record_sheet::show(context, QStringLiteral("Cobro QR"), make, std::move(onChanged));
    co_await std::move(showing);
}

} // namespace detail

} // namespace qr_charges_screen

namespace {

// Ties the path to a factory while the program's static objects are set up. The screen is made
// with its default arguments: the root container and no parent.
const navigation::ScreenRegistration registration{paths::qrCharges(),
                                                  [] { return new QrChargesScreen; }};

} // namespace

using namespace qr_charges_screen;

// The view must be read before the list is built, since the key and the item texts use it. The
// header is built inside the list's own initialiser, while _list is still null, which is the state
// _restart tests for.
QrChargesScreen::QrChargesScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), _container(container) {
    setObjectName(QStringLiteral("QrChargesScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _view = _container.read(viewProvider);
    _list = new PaginatedList<QrCharge>({
        .fetchPage =
            [this](int page) {
                const QPointer<QrChargesScreen> self(this);
                // After the frame that shows the page, so the strip does not move it meanwhile.
                auto onPending = [self](qint64 count) {
                    QTimer::singleShot(0, self, [self, count] {
                        if (self)
                            self->_setPendingReview(count);
                    });
                };
                // The filter is read when a page is asked for, not when the list is built, so
                // after a restart the list's requests carry the new choice.
                return fetchPage(_container.read(session::apiClientProvider), _filter, page,
                                 onPending);
            },
        .itemPresenter = [this](const QrCharge& charge) { return look(charge, _view.currency); },
        .onActivate =
            [this](const QrCharge& charge) {
                const QPointer<QrChargesScreen> self(this);
                // The card runs detached and can report after the screen is gone, hence the
                // guarded pointer. The counter has to go up before the restart, or the key would
                // come out unchanged.
                auto changed = [self] {
                    if (self) {
                        ++self->_reloadCount;
                        self->_restart();
                    }
                };
                async::detach(detail::showCharge(this, charge, _view.currency, changed, _container),
                              "a QR charge's card");
            },
        .header = _buildHeader(),
        .emptyText = emptyText(_filter),
        .key = _key(),
        .form = ItemForm::tiles,
    });
    _list->setObjectName(QStringLiteral("qrChargesList"));
    column->addWidget(_list);
    state::watch(_container, this, viewProvider, [this](const View& view) { _show(view); });
}

// Holds what makes the loaded rows out of date: the filter, the company, the currency and a
// counter. The counter covers reloads where nothing else differs: after a sync under the same
// filter only the last element moves, say from 0 to 1. Anything new that changes the rows or their
// text belongs in here too.
QVariant QrChargesScreen::_key() const {
    return QVariantList{_filter.status.value_or(QString()), _filter.reviewOnly,
                        _view.organizationId.value_or(0), _view.currency, _reloadCount};
}

QWidget* QrChargesScreen::_buildHeader() {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("qrChargesHeader"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, headerGap);
    column->setSpacing(rowGap);

    // An empty layout that keeps the place above the sync button. _setPendingReview puts the strip
    // in it later, so the strip appears at the top without the header being rebuilt.
    _stripSlot = new QVBoxLayout;
    _stripSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(_stripSlot);

    auto* syncRow = new QHBoxLayout;
    _syncButton =
        new AppButton(QStringLiteral("Sincronizar con el banco"), AppButton::Variant::outline,
                      AppButton::Size::regular, icons::refreshCw);
    _syncButton->setObjectName(QStringLiteral("qrChargesSync"));
    connect(_syncButton, &QPushButton::clicked, this,
            [this] { async::detach(_sync(), "synchronising QR charges with the bank"); });
    syncRow->addWidget(_syncButton);
    syncRow->addStretch(1);
    column->addLayout(syncRow);

    _chips = new ChoiceChips<Filter>(chips(), _filter,
                                     [this](const Filter& filter) { _choose(filter); });
    _chips->setObjectName(QStringLiteral("qrChargesFilter"));
    column->addWidget(_chips);
    return header;
}

// A notification that repeats the view already held does not restart the list, so loaded pages are
// kept.
void QrChargesScreen::_show(const View& view) {
    if (view == _view)
        return;
    _view = view;
    _restart();
}

void QrChargesScreen::_choose(const Filter& filter) {
    _filter = filter;
    _restart();
}

// The single way to apply a changed filter, view or counter; callers update those members first.
// The chips are set again because the filter may have come from the strip and not from a chip.
void QrChargesScreen::_restart() {
    if (!_list)
        return; // still being built: the list starts with the filter as it is
    _chips->setValue(_filter);
    _list->setEmptyText(emptyText(_filter));
    _list->setKey(_key());
}

// Runs after each first page. An equal count keeps the strip as it stands; going from 3 to 2
// replaces it with one that has the new title, and going to 0 removes it.
void QrChargesScreen::_setPendingReview(qint64 count) {
    if (count == _pendingReview)
        return;
    _pendingReview = count;
    if (_strip) {
        // Deletion waits for the event loop, so a strip that is still handling an event is not
        // destroyed under it. The pointer is cleared at once, so nothing here reaches the old
        // strip again.
        _strip->deleteLater();
        _strip = nullptr;
    }
    if (count <= 0)
        return;
    _strip = new AlertStrip(
        {.icon = icons::triangleAlert,
         .title = pendingTitle(count),
         .message = QStringLiteral("El banco confirmó, pero la venta no se registró. Hay que "
                                   "resolverlos."),
         .color = theme::ThemeColor(theme::ColorRole::warning),
         .actionLabel = QStringLiteral("Ver"),
         .onAction = [this] {
             _filter.reviewOnly = true;
             _restart();
         }});
    _strip->setObjectName(QStringLiteral("qrChargesPending"));
    _stripSlot->addWidget(_strip);
}

// One synchronisation at a time: the flag goes up before the wait and comes down on success and
// failure alike. A failure leaves the list and its key as they were.
QCoro::Task<void> QrChargesScreen::_sync() {
    if (_syncing)
        co_return;
    QPointer<QrChargesScreen> self(this);
    _syncing = true;
    _syncButton->setBusy(true);
    QCoro::Task<Result<json::Value>> posting =
        session::guardedPost(_container, QStringLiteral("/qr-charges/sync"));
    const Result<json::Value> answer = co_await std::move(posting);
    if (!self)
        co_return;
    _syncing = false;
    _syncButton->setBusy(false);
    if (!answer.ok) {
        Notify::error(QStringLiteral("No se pudo sincronizar"), answer.error);
        co_return;
    }
    // The data is read only after the test of ok above, which has already sent a failed answer
    // away.
    const Toast toast = syncToast(*answer.data);
    Notify::success(toast.title, toast.description);
    // Counts up even when the bank settled nothing, so each successful synchronisation gives the
    // list a new key.
    ++_reloadCount;
    _restart();
}
