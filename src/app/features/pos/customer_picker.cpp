/*
 * Asks for a customer in a sheet and hands the choice back to the coroutine that awaits it. Typed
 * text reaches searchFor, which takes a ticket from CustomerSearch and starts _fetch; the answer
 * returns through finish, and _render shows the resulting list. Choosing a row or saving a new
 * customer closes the sheet with that value. The requests run detached from the sheet, which may
 * close while they wait, so they hold it by QPointer and test it after each wait.
 */
#include "features/pos/customer_picker.h"

#include "core/json/json.h"
#include "features/customers/customer_form.h"
#include "platform/async/detach.h"
#include "services/api/api_client.h"
#include "services/api/guard.h"
#include "services/session/session_providers.h"
#include "style/icons.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/search_field.h"
#include "widgets/layers/layer.h"
#include "widgets/lists/item_model.h"
#include "widgets/sheets/app_sheet.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace customer_picker {

namespace {

constexpr qreal heightShare = 0.7;
constexpr int headerSide = 20;
constexpr int headerGap = 10;
constexpr int emptyTop = 32;

// Both arguments are taken by value: a coroutine keeps its own copies while suspended, where
// references could outlive what they refer to.
QCoro::Task<json::Value> fetchOptions(std::shared_ptr<ApiClient> api, QString text) {
    json::Value query = json::Value::object();
    query["search"] = text.toStdString();
    co_return co_await api->get(QStringLiteral("/customers/select-data"), std::move(query));
}

// The counter label wins over a hint; an option with neither gets no subtitle.
ItemLook lookOf(const CustomerOption& option) {
    ItemLook look{.title = option.name()};
    if (option.isWalkIn())
        look.subtitle = QStringLiteral("Cliente de mostrador");
    else if (option.hint())
        look.subtitle = *option.hint();
    look.chevron = false;
    return look;
}

} // namespace

QCoro::Task<std::optional<CustomerOption>> pickCustomer(QWidget* context,
                                                        std::vector<CustomerOption> options) {
    QWidget* window = context ? context->window() : nullptr;
    // A window 800 high gives a sheet of 560; without a context the height is fixed.
    const int height = window ? int(window->height() * heightShare) : 480;
    // Captures copies, so the builder does not lean on this function's locals.
    const app_sheet::Builder builder = [options, height] {
        return new detail::CustomerPicker(options, height);
    };
    QCoro::Task<std::optional<CustomerOption>> shown =
        app_sheet::showAppSheet<CustomerOption>(context, builder);
    co_return co_await std::move(shown);
}

namespace detail {

// Matches anywhere in the text: "ana" keeps both "Ana" and "Mariana". A missing hint counts as
// empty, which only an empty search matches.
std::vector<CustomerOption> filterOptions(const std::vector<CustomerOption>& options,
                                          const QString& text) {
    const QString needle = text.toLower();
    std::vector<CustomerOption> kept;
    for (const CustomerOption& option : options) {
        if (option.name().toLower().contains(needle) ||
            option.hint().value_or(QString()).toLower().contains(needle))
            kept.push_back(option);
    }
    return kept;
}

// _options copies _given, which is declared first and so already filled; the parameter has been
// moved from by then.
CustomerSearch::CustomerSearch(std::vector<CustomerOption> given)
    : _given(std::move(given)), _options(_given) {}

std::optional<int> CustomerSearch::begin(const QString& text) {
    // Raised even for an empty text, so an answer still under way cannot overwrite the restored
    // list. Typing "a" and then clearing it makes tickets 1 and 2, and the answer bearing 1 is
    // dropped.
    const int ticket = ++_counter;
    _text = text;
    if (text.isEmpty()) {
        _options = _given;
        _loading = false;
        return std::nullopt;
    }
    // _options is left alone, so the former list stays on show until the answer comes.
    _loading = true;
    return ticket;
}

bool CustomerSearch::finish(int ticket, const Result<json::Value>& answer) {
    // The loading flag stays up too, as it now belongs to the later search.
    if (ticket != _counter)
        return false;
    _loading = false;
    // The server's list replaces the given options outright, even when it is empty. An answer
    // marked ok but without data takes the local path like a failure.
    if (answer.ok && answer.data) {
        _options.clear();
        for (const json::Value& element : json::asJsonList(*answer.data))
            _options.push_back(CustomerOption::fromJson(element));
    } else {
        // Offline or refused: what the sale set-up loaded still lets the seller find someone.
        _options = filterOptions(_given, _text);
    }
    return true;
}

CustomerPicker::CustomerPicker(std::vector<CustomerOption> options, int height,
                               state::Container& container, QWidget* parent)
    : SearchListSheet({.title = QStringLiteral("Cliente"),
                       .placeholder = QStringLiteral("Nombre, documento o celular"),
                       .autofocus = true,
                       .emptyText = QStringLiteral("Ningún cliente coincide."),
                       .name = QStringLiteral("customer"),
                       .headerMargins = {headerSide, 0, headerSide, headerGap},
                       .gap = headerGap,
                       .emptyMargins = {0, emptyTop, 0, 0}},
                      height, parent),
      _container(container), _search(std::move(options)) {
    setObjectName(QStringLiteral("customerPicker"));
    _new = new AppButton(QStringLiteral("Nuevo"), AppButton::Variant::outline,
                         AppButton::Size::regular, icons::plus);
    _new->setObjectName(QStringLiteral("customerNew"));
    connect(_new, &QPushButton::clicked, this, [this] {
        // Ends by itself; it checks that the sheet is still there before closing it.
        async::detach(_createNew(this), "creating a customer from the picker");
    });
    headerRow()->addWidget(_new, 0, Qt::AlignVCenter);
    setFocusProxy(field()->box());
    // Shows the given options at once, with no request.
    _render();
}

void CustomerPicker::activate(int row) {
    const std::vector<CustomerOption>& shown = _search.options();
    // As a size_t, a row of -1 becomes a huge number, so this one test also rejects negative rows.
    if (size_t(row) < shown.size())
        layers::Layer::finishFrom(this, shown[size_t(row)]);
}

void CustomerPicker::searchFor(const QString& text) {
    const std::optional<int> ticket = _search.begin(text);
    // Drawn before the request goes out: this raises the progress line, or for an empty text
    // brings back the given options.
    _render();
    if (!ticket)
        return;
    // Ends by itself; an answer for a closed sheet or an older search is dropped.
    async::detach(_fetch(this, _container.read(session::apiClientProvider), *ticket, text),
                  "searching customers");
}

// Static, so that nothing in it relies on a living this; the api is shared, so it lasts as long as
// the request.
QCoro::Task<void> CustomerPicker::_fetch(QPointer<CustomerPicker> picker,
                                         std::shared_ptr<ApiClient> api, int ticket, QString text) {
    auto call = [api, text] { return fetchOptions(api, text); };
    const Result<json::Value> answer = co_await result::guard(std::move(call));
    // The pointer is tested first, and a stale answer causes no redraw.
    if (picker && picker->_search.finish(ticket, answer))
        picker->_render();
}

QCoro::Task<void> CustomerPicker::_createNew(QPointer<CustomerPicker> picker) {
    QCoro::Task<std::optional<Customer>> form = customer_form::showCustomerForm(picker);
    const std::optional<Customer> saved = co_await std::move(form);
    // Leaving the form without saving keeps the picker open for another choice.
    if (!saved || !picker)
        co_return;
    // The new customer is chosen at once, as if its row had been activated.
    layers::Layer::finishFrom(
        picker, CustomerOption(saved->id(), saved->name(), saved->hint(), saved->isWalkIn()));
}

void CustomerPicker::_render() {
    // Stands ahead of the early return, so the progress line follows the search even when the list
    // is unchanged.
    setSearching(_search.loading());
    // Only a new list resets the rows, so the current row survives the start of a search.
    if (_rendered && *_rendered == _search.options())
        return;
    // Empty until the first call, which therefore sets the rows even when there are no options,
    // and so shows the empty text.
    _rendered = _search.options();
    std::vector<ItemModel::Entry> entries;
    for (const CustomerOption& option : *_rendered)
        entries.push_back({option, lookOf(option)});
    const bool empty = entries.empty();
    setRows(std::move(entries));
    setEmptyShown(empty);
}

} // namespace detail

} // namespace customer_picker
