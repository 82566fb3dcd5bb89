#pragma once

#include "core/json/json_value.h"
#include "models/catalog_options.h"
#include "platform/state/container.h"
#include "services/api/result.h"
#include "widgets/sheets/sheet_panel.h"

#include <QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class AppButton;
class ApiClient;
class ItemModel;
class ItemView;
class QWidget;
class SearchField;
class TextBlock;
class ThinProgressBar;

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
class CustomerPicker : public SheetPanel {
    Q_OBJECT
public:
    CustomerPicker(std::vector<CustomerOption> options, int height,
                   state::Container& container = state::root(), QWidget* parent = nullptr);

    SearchField* field() const { return _field; }
    AppButton* newButton() const { return _new; }
    ItemView* list() const { return _view; }
    TextBlock* emptyText() const { return _empty; }
    ThinProgressBar* progress() const { return _progress; }
    const CustomerSearch& search() const { return _search; }

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _searchFor(const QString& text);
    void _render();
    static QCoro::Task<void> _fetch(QPointer<CustomerPicker> picker, std::shared_ptr<ApiClient> api,
                                    int ticket, QString text);
    static QCoro::Task<void> _createNew(QPointer<CustomerPicker> picker);

    state::Container& _container;
    int _height;
    CustomerSearch _search;
    SearchField* _field = nullptr;
    AppButton* _new = nullptr;
    ThinProgressBar* _progress = nullptr;
    ItemModel* _model = nullptr;
    ItemView* _view = nullptr;
    QWidget* _emptyBox = nullptr;
    TextBlock* _empty = nullptr;
    std::optional<std::vector<CustomerOption>> _rendered;
};

} // namespace detail

} // namespace customer_picker
