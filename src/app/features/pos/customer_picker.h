#pragma once

#include "core/json/json_value.h"
#include "models/catalog_options.h"
#include "platform/state/container.h"
#include "services/api/result.h"
#include "widgets/sheets/search_list_sheet.h"

#include <QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class AppButton;
class ApiClient;
class QWidget;

namespace customer_picker {

// Asks for the sale's customer among `options` and the server's, or a new one; none when closed.
QCoro::Task<std::optional<CustomerOption>> pickCustomer(QWidget* context,
                                                        std::vector<CustomerOption> options);

namespace detail {

// The options whose name or hint holds `text`, in any case; all of them for an empty text.
std::vector<CustomerOption> filterOptions(const std::vector<CustomerOption>& options,
                                          const QString& text);

// What the typed text and the server's answers have made of the list, kept apart from widgets.
class CustomerSearch {
public:
    explicit CustomerSearch(std::vector<CustomerOption> given);

    const std::vector<CustomerOption>& options() const { return _options; }
    bool loading() const { return _loading; }
    int counter() const { return _counter; }

    // Starts a search: the ticket its answer must bring back, or none when no request is needed
    // (an empty text shows the given options again).
    std::optional<int> begin(const QString& text);
    // The answer to the search of `ticket`; false, changing nothing, when a later one began.
    bool finish(int ticket, const Result<json::Value>& answer);

private:
    std::vector<CustomerOption> _given;
    std::vector<CustomerOption> _options;
    QString _text;
    bool _loading = false;
    int _counter = 0;
};

// The customer sheet: the search field with "Nuevo", the progress line and the list.
class CustomerPicker : public SearchListSheet {
    Q_OBJECT
public:
    CustomerPicker(std::vector<CustomerOption> options, int height,
                   state::Container& container = state::root(), QWidget* parent = nullptr);

    AppButton* newButton() const { return _new; }
    const CustomerSearch& search() const { return _search; }

protected:
    void searchFor(const QString& text) override;
    void activate(int row) override;

private:
    void _render();
    static QCoro::Task<void> _fetch(QPointer<CustomerPicker> picker, std::shared_ptr<ApiClient> api,
                                    int ticket, QString text);
    static QCoro::Task<void> _createNew(QPointer<CustomerPicker> picker);

    state::Container& _container;
    CustomerSearch _search;
    AppButton* _new = nullptr;
    std::optional<std::vector<CustomerOption>> _rendered;
};

} // namespace detail

} // namespace customer_picker
