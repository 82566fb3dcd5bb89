/*
 * Shows the shift of one register and runs the bookings made on it. Watches on the view settings
 * and on the register list both lead to render(), which picks the register, follows its shift and
 * draws header, chips and body; a third watch, on the followed shift, redraws just the body.
 * Booking dialogs report back through awaitBooking(), which reloads after a success. When a
 * booking got no answer it sets _unsure, which keeps the booking buttons off until confirm() hears
 * from the server.
 */
#include "features/cash/current_shift.h"

#include "features/cash/advance_dialog.h"
#include "features/cash/close_dialog.h"
#include "features/cash/closed_card.h"
#include "features/cash/movement_dialog.h"
#include "features/cash/open_dialog.h"
#include "features/cash/open_shift.h"
#include "features/cash/register_chip.h"
#include "features/cash/registers_sheet.h"
#include "navigation/app_router.h"
#include "navigation/paths.h"
#include "platform/async/detach.h"
#include "services/api/api_client.h"
#include "services/api/guard.h"
#include "services/session/session_providers.h"
#include "style/icons.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/alert_strip.h"
#include "widgets/feedback/async_view.h"
#include "widgets/feedback/empty_state.h"
#include "widgets/inputs/app_button.h"
#include "widgets/layers/notify.h"
#include "widgets/lists/readable_list_view.h"
#include "widgets/lists/refresh_indicator.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace cash_screen::detail {

namespace {

constexpr int gap = 12;
constexpr int chipGap = 8;
constexpr int indicatorTop = 4;

// The client is taken by value, so the coroutine's frame shares ownership of it until the request
// ends, even if the container lets go of it meanwhile.
QCoro::Task<json::Value> askRegisters(std::shared_ptr<ApiClient> api) {
    co_return co_await api->get(QStringLiteral("/cash/registers"));
}

} // namespace

CurrentShift::CurrentShift(std::optional<qint64> picked, std::function<void(qint64)> onPick,
                           state::Container& container, QWidget* parent)
    : QWidget(parent), _container(container), _picked(picked), _onPick(std::move(onPick)) {
    setObjectName(QStringLiteral("currentShift"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _async = new AsyncView<std::vector<CashRegisterState>>(
        [this] { return makePage(); },
        [this](QWidget*, const std::vector<CashRegisterState>& registers) {
            setRegisters(registers);
        });
    layout->addWidget(_async);
    _indicator = new RefreshIndicator(this);
    _indicator->hide();

    state::watch(container, this, shiftViewProvider, [this](const ShiftView& view) {
        // An equal view changes nothing on screen, so it stops here and spares the chips from
        // being rebuilt.
        if (view == _view)
            return;
        _view = view;
        // The button belongs to the page that makePage() builds, so it is null while the async
        // view has no page yet. makePage() then reads the stored _view instead.
        if (_administer)
            _administer->setVisible(view.canAdminister);
        render();
    });
    _async->watch(container, cashRegistersProvider);
}

// Lays out the fixed frame of the page: strip, header row, chip row and a slot for the body. Strip
// and chips start hidden and the header empty, because render() fills them once the registers are
// known.
QWidget* CurrentShift::makePage() {
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(gap);

    _unanswered = new AlertStrip(
        {.icon = icons::cloudOff,
         .title = unansweredTitle(),
         .message = unansweredNote(),
         .color = theme::ThemeColor(theme::ColorRole::warning),
         .actionLabel = QStringLiteral("Volver a cargar"),
         .onAction = [this] { async::detach(confirm(false), "reading the shift again"); }});
    _unanswered->setObjectName(QStringLiteral("unansweredStrip"));
    _unanswered->hide();
    rows->addWidget(_unanswered);

    _header = TextBlock::styled({}, typography::cardTitle, theme::ColorRole::foreground);
    _header->setObjectName(QStringLiteral("shiftHeader"));
    auto* headerRow = new QHBoxLayout;
    headerRow->setSpacing(gap);
    headerRow->addWidget(_header, 1);
    _administer = new AppButton(QStringLiteral("Cajas"), AppButton::Variant::outline,
                                AppButton::Size::small, icons::settings);
    _administer->setObjectName(QStringLiteral("registersButton"));
    // The view may have arrived before this page was made, so the button starts from the stored
    // value; later changes come through the watch in the constructor.
    _administer->setVisible(_view.canAdminister);
    connect(_administer, &QPushButton::clicked, this,
            [this] { async::detach(administer(), "the registers sheet"); });
    headerRow->addWidget(_administer, 0, Qt::AlignVCenter);
    rows->addLayout(headerRow);

    _chips = new QScrollArea;
    _chips->setObjectName(QStringLiteral("registerChips"));
    _chips->setFrameShape(QFrame::NoFrame);
    _chips->setWidgetResizable(true);
    _chips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _chips->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _chips->setFixedHeight(RegisterChip::height + 12);
    _chips->viewport()->setAutoFillBackground(false);
    _chips->hide();
    rows->addWidget(_chips);

    auto* body = new QWidget;
    // An empty slot that renderBody() fills with one of three widgets. The stretch below it takes
    // the spare height and keeps the content at the top.
    _body = new QVBoxLayout(body);
    _body->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(body);
    rows->addStretch(1);
    return new ReadableListView({column}, QMarginsF(16, 12, 16, 32));
}

void CurrentShift::setRegisters(const std::vector<CashRegisterState>& registers) {
    _registers = registers;
    render();
}

// Draws the page from _registers, _picked, _view and _unsure. It can be called at any time:
// without a list or a page it does nothing, and the next call catches up.
void CurrentShift::render() {
    if (!_registers || !_header)
        return;
    // This comes first because the header, the chips, the followed shift and the body all read
    // _shown.
    _shown = pickRegister(*_registers, _picked, _view.deviceRegister);
    _header->setText(headerLine(*_registers, _shown));
    renderChips();
    // Goes before renderBody(), so that an answer loaded for another shift is already dropped when
    // the body is drawn. A closed register, or none at all, stops the following.
    followShift(_shown && _shown->session() ? std::optional(_shown->session()->id())
                                            : std::nullopt);
    renderBody();
    _unanswered->setVisible(_unsure);
}

// Makes the whole row anew on each call, so names, selection and currency need no separate update.
// With one register or none there is nothing to choose and the row is just hidden.
void CurrentShift::renderChips() {
    const bool several = _registers->size() >= 2;
    _chips->setVisible(several);
    if (!several)
        return;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("registerChipBox"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(chipGap);
    for (const CashRegisterState& cashRegister : *_registers) {
        // The click handler keeps the id, not the reference, since a later answer replaces the
        // list that the reference points into.
        const qint64 id = cashRegister.id();
        row->addWidget(new RegisterChip(cashRegister, _shown && _shown->id() == id, _view.currency,
                                        [this, id] {
                                            _picked = id;
                                            if (_onPick)
                                                _onPick(id);
                                            render();
                                        }));
    }
    row->addStretch(1);
    // Read before the swap, because setWidget() puts the scroll bar back to 0 and a row scrolled
    // to 120 would jump to its start.
    const int scrolled = _chips->horizontalScrollBar()->value();
    _chips->setWidget(box); // the old row goes with it
    _chips->horizontalScrollBar()->setValue(scrolled);
}

// Draws the empty note, the closed card or the open shift. A widget that still fits is kept and
// updated, so a reload does not tear down what the user is looking at.
void CurrentShift::renderBody() {
    const auto replace = [this](QWidget* next) {
        if (_bodyWidget) {
            // The old widget may be the one whose button led here, so its deletion waits for the
            // event loop. Hiding it at once takes it out of the layout, so the two never show
            // together.
            _bodyWidget->hide();
            _bodyWidget->deleteLater();
        }
        _bodyWidget = next;
        _body->addWidget(next);
    };
    if (!_shown) {
        if (!emptyState()) {
            auto* empty =
                new EmptyState({.message = QStringLiteral("Esta empresa todavía no tiene cajas.")});
            empty->setObjectName(QStringLiteral("noRegisters"));
            replace(empty);
        }
        return;
    }
    const CashRegisterState chosen = *_shown;
    if (!chosen.session()) {
        ClosedCard* closed = closedCard();
        const bool showName = _registers->size() >= 2;
        // A card is bound to its register and its title. The card of register 3 survives a reload,
        // but picking register 5, or a second register being added, calls for a new one.
        if (!closed || closed->registerId() != chosen.id() ||
            closed->property("showName").toBool() != showName) {
            // The handler holds its own copy of the register, so a click opens the one this card
            // was made for, whatever _shown has become.
            closed = new ClosedCard(chosen, showName, [this, chosen] { openShift(chosen); });
            closed->setProperty("showName", showName);
            replace(closed);
        }
        // Set on each pass, also for a kept card, because _unsure can change while the card stays.
        closed->openButton()->setEnabled(!_unsure);
        return;
    }
    OpenShift* open = openShift();
    // Unlike the closed card, this widget is not bound to one shift: present() gives it new
    // figures and its handlers look up _shown when clicked. Going from one open register to
    // another therefore reuses it.
    if (!open) {
        open = new OpenShift(
            {.movement = [this](const QString& type) { movement(type); },
             .advance = [this] { advance(); },
             .close = [this] { close(); },
             .report =
                 [this] {
                     if (_shown && _shown->session())
                         navigation::push(paths::cashReport(_shown->session()->id()), _container);
                 }});
        replace(open);
    }
    // The shift's own answer while it is that shift's; until then the list's copy.
    const CashSession& shift =
        _loaded && _loaded->id() == chosen.session()->id() ? *_loaded : *chosen.session();
    open->present(shift, _view.currency, _view.canAdvance);
    open->setBookingEnabled(!_unsure);
}

QCoro::Task<void> CurrentShift::administer() {
    // After the wait the code uses this local reference and no member, so it still works if the
    // widget was destroyed while the sheet was open.
    state::Container& container = _container;
    QCoro::Task<void> shown = registers_sheet::showRegistersSheet(this, container);
    co_await std::move(shown);
    // The sheet may have made, renamed or removed registers.
    container.invalidate(cashRegistersProvider);
}

// Null until the page exists and again once it is gone, like the three accessors below.
TextBlock* CurrentShift::header() const {
    return _header;
}

AppButton* CurrentShift::registersButton() const {
    return _administer;
}

QScrollArea* CurrentShift::chipRow() const {
    return _chips;
}

AlertStrip* CurrentShift::unansweredStrip() const {
    return _unanswered;
}

// Tells what the body is by its type, so no separate state has to be kept in step. It is null
// while an open shift or the empty note is shown.
ClosedCard* CurrentShift::closedCard() const {
    return qobject_cast<ClosedCard*>(_bodyWidget.data());
}

OpenShift* CurrentShift::openShift() const {
    return qobject_cast<OpenShift*>(_bodyWidget.data());
}

QWidget* CurrentShift::emptyState() const {
    return qobject_cast<EmptyState*>(_bodyWidget.data());
}

// Switches the watch to another shift. The same id returns early and keeps both the watch and the
// loaded answer, so repeated renders do not start it again.
void CurrentShift::followShift(std::optional<qint64> id) {
    if (id == _followed)
        return;
    // The new id is stored and the old answer cleared before the new watch starts, because its
    // callback compares against both.
    _followed = id;
    _loaded.reset();
    // Deleting the handle ends the previous watch; on the first call it is null, which delete
    // accepts.
    delete _shiftWatch.data();
    if (!id)
        return;
    _shiftWatch = state::watch(_container, this, cashSessionProvider(*id),
                               [this, id](const state::AsyncValue<CashSession>& value) {
                                   // A failure keeps the list's copy on screen.
                                   if (!value.hasValue() || _followed != id)
                                       return;
                                   if (_loaded == *value.value())
                                       return;
                                   _loaded = *value.value();
                                   // The body alone depends on _loaded. Header and chips come from
                                   // the list, so a full render() is not needed.
                                   renderBody();
                               });
}

QCoro::Task<void> CurrentShift::refresh() {
    QPointer<CurrentShift> self(this);
    // Counts overlapping reloads. With two running the count is 2; the first to end leaves 1 and
    // the indicator stays, the second brings it to 0 and hides it.
    ++_refreshes;
    // The indicator sits in no layout, so it is centred by hand: 400 wide with a 40 wide indicator
    // gives x = 180. raise() keeps it above the page.
    _indicator->move((width() - _indicator->width()) / 2, indicatorTop);
    _indicator->show();
    _indicator->raise();
    const std::optional<qint64> shift = _followed;
    // The namespace is spelled out because the member refresh() would otherwise hide the free
    // function.
    QCoro::Task<void> reloading = cash_screen::refresh(_container, shift);
    co_await std::move(reloading);
    if (self && --self->_refreshes == 0)
        self->_indicator->hide();
}

bool CurrentShift::isRefreshing() const {
    // Qt also answers false here while a parent is hidden, so this tells what can be seen rather
    // than what _refreshes counts.
    return _indicator->isVisible();
}

void CurrentShift::book(QCoro::Task<std::optional<Booking>> dialog) {
    async::detach(awaitBooking(std::move(dialog)),
                  "a booking on the cash shift"); // the dialog guards its request
}

// Waits for the dialog and acts on its result. No result or a cancel changes nothing, an
// unanswered booking blocks further ones until confirm() succeeds, and what remains is a success
// that reloads.
QCoro::Task<void> CurrentShift::awaitBooking(QCoro::Task<std::optional<Booking>> dialog) {
    QPointer<CurrentShift> self(this);
    const std::optional<Booking> booking = co_await std::move(dialog);
    if (!self || !booking || *booking == Booking::cancelled)
        co_return;
    if (*booking == Booking::unanswered) {
        // Set and drawn before asking, so the strip shows and the booking buttons are off while
        // the question is under way. Otherwise the same booking could be entered twice.
        self->_unsure = true;
        self->render();
        QCoro::Task<void> confirming = self->confirm(true);
        co_await std::move(confirming);
        co_return;
    }
    QCoro::Task<void> reloading = self->refresh();
    co_await std::move(reloading);
}

QCoro::Task<void> CurrentShift::confirm(bool quiet) {
    // One question at a time: pressing the strip's button while another is pending returns at
    // once.
    if (_confirming)
        co_return;
    QPointer<CurrentShift> self(this);
    _confirming = true;
    const auto call = [api = _container.read(session::apiClientProvider)] {
        // Which registers come back is not read here; it only matters that the call succeeded. The
        // data on screen is renewed by refresh() below.
        return askRegisters(api);
    };
    QCoro::Task<Result<json::Value>> asking = result::guard(call);
    const Result<json::Value> answer = co_await std::move(asking);
    if (!self)
        co_return;
    // Cleared before the result is examined, so a failure leaves the strip's button usable. In
    // that case _unsure stays true and booking remains off.
    _confirming = false;
    if (!answer.ok) {
        if (!quiet)
            Notify::error(QStringLiteral("Todavía no se puede leer el turno"), answer.error);
        co_return;
    }
    // The server answers again, so what it says now is what happened.
    _unsure = false;
    render();
    QCoro::Task<void> reloading = refresh();
    co_await std::move(reloading);
}

void CurrentShift::openShift(const CashRegisterState& cashRegister) {
    book(showOpenDialog(this, _container, cashRegister, _view.currency));
}

void CurrentShift::movement(const QString& type) {
    // The open shift widget calls this later, from a click, so _shown is checked again rather than
    // assumed.
    if (!_shown)
        return;
    book(showMovementDialog(this, _container, type, _shown->id(), _view.currency));
}

void CurrentShift::advance() {
    if (!_shown)
        return;
    // Does not go through book(), because this dialog answers with an optional bool instead of a
    // Booking.
    async::detach(advanceAndReload(_shown->id()), "a worker advance from the drawer");
}

QCoro::Task<void> CurrentShift::advanceAndReload(qint64 registerId) {
    QPointer<CurrentShift> self(this);
    QCoro::Task<std::optional<bool>> shown = advance_dialog::showAdvanceDialog(
        this, _container, {.registerId = registerId, .fromDrawerOnly = true});
    const std::optional<bool> booked = co_await std::move(shown);
    // The comparison is true for false and for an empty optional alike, so just a confirmed
    // advance causes a reload.
    if (!self || booked != true)
        co_return;
    QCoro::Task<void> reloading = self->refresh();
    co_await std::move(reloading);
}

void CurrentShift::close() {
    if (!_shown || !_shown->session())
        return;
    // The same choice as in renderBody(), so the dialog gets the copy of the shift that the page
    // shows: the loaded one if its id matches, else the one in the list.
    const CashSession& shift =
        _loaded && _loaded->id() == _shown->session()->id() ? *_loaded : *_shown->session();
    book(showCloseDialog(this, _container, shift, _shown->id(), _view.currency));
}

} // namespace cash_screen::detail
