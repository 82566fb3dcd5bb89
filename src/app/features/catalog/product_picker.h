#pragma once

#include "core/json/json_value.h"
#include "models/product_option.h"
#include "platform/state/container.h"
#include "services/api/result.h"
#include "widgets/sheets/search_list_sheet.h"

#include <QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class ApiClient;
class QWidget;

namespace product_picker {

// The "Producto" sheet over the server's searchable list; none when it is dismissed.
// `onlyTracked` lists only products whose stock is tracked.
QCoro::Task<std::optional<ProductOption>> pickProduct(QWidget* context, bool onlyTracked = false);

namespace detail {

// What the searches and their answers have made of the list, kept apart from widgets.
class ProductSearch {
public:
    const std::vector<ProductOption>& items() const { return _items; }
    bool loading() const { return _loading; }
    int counter() const { return _counter; }

    // Starts a search: the ticket its answer must bring back.
    int begin();
    // The answer to the search of `ticket`; false, changing nothing, when a later one began.
    // A failure empties the list.
    bool finish(int ticket, const Result<json::Value>& answer);

private:
    std::vector<ProductOption> _items;
    bool _loading = true;
    int _counter = 0;
};

class ProductPicker : public SearchListSheet {
    Q_OBJECT
public:
    ProductPicker(bool onlyTracked, int height, state::Container& container = state::root(),
                  QWidget* parent = nullptr);

    const ProductSearch& search() const { return _search; }

protected:
    void searchFor(const QString& text) override;
    void activate(int row) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _render();
    static QCoro::Task<void> _fetch(QPointer<ProductPicker> picker, std::shared_ptr<ApiClient> api,
                                    int ticket, QString text, bool onlyTracked);

    state::Container& _container;
    bool _onlyTracked;
    bool _focusHandedOver = false;
    ProductSearch _search;
    std::optional<std::vector<ProductOption>> _rendered;
};

} // namespace detail

} // namespace product_picker
