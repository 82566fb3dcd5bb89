#pragma once

#include "features/shell/search/global_search_state.h"
#include "platform/state/state.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class ApiClient;
class QScrollArea;
class QVBoxLayout;
class SearchField;
class ThinProgressBar;

namespace global_search {

// Opens the search over the window of `context` and completes when it closes. From 600 logical
// pixels of window width it is a panel near the top over the dimmed page; below that a full
// page. The form is chosen once, here.
QCoro::Task<void> showGlobalSearch(QWidget* context);

// Makes the frame's "Buscar" button and Ctrl+K open the search; the root view calls it once.
void install();

extern const state::Provider<Inputs> inputsProvider;

} // namespace global_search

// The search itself: the field, the progress line, the message, the server's hits by group and
// the matching pages. It lives in the search's layer and closes that layer to open a result.
class GlobalSearch : public QWidget {
    Q_OBJECT
public:
    explicit GlobalSearch(bool wide, state::Container& container = state::root(),
                          QWidget* parent = nullptr);

    bool isWide() const { return _wide; }
    const global_search::GlobalSearchState& searchState() const { return _state; }
    SearchField* field() const { return _field; }
    // The height the wide panel needs at this width to show everything without scrolling.
    int naturalHeight(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _search(const QString& text);
    void _open(const QString& target);
    void _render();
    void _clearResults();
    void _restyle();
    bool _isClosing() const;
    static QCoro::Task<void> _fetch(QPointer<GlobalSearch> self, std::shared_ptr<ApiClient> api,
                                    QString query, int request);

    state::Container& _container;
    bool _wide;
    bool _ready = false;
    global_search::GlobalSearchState _state;
    global_search::Inputs _inputs;
    std::optional<global_search::Shown> _shown;

    QWidget* _header = nullptr;
    SearchField* _field = nullptr;
    ThinProgressBar* _progress = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _results = nullptr;
    QVBoxLayout* _resultsColumn = nullptr;
};
