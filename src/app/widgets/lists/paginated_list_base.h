#pragma once

#include "widgets/feedback/empty_state.h"
#include "widgets/lists/item_model.h"
#include "widgets/lists/item_view.h"

#include <QCoroTask>
#include <QPointer>
#include <QScrollArea>
#include <QVariant>

#include <any>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QTimer;
class QVBoxLayout;
class RefreshIndicator;

// The item type free part of PaginatedList<T>: asks for numbered pages from 1, appends the
// next page when the user scrolls near the end, starts over on a new key and shows the end
// row of the list (first-page failure, empty, loading, failed later page, end). On the desktop
// the pull to refresh is the refresh action (F5 or Ctrl+R inside the list).
//
// The items are a model shown by an ItemView and painted by its delegate; the header and the
// end row are widgets above and below that view in one scrolling column.
class PaginatedListBase : public QScrollArea {
    Q_OBJECT
public:
    // One page with its items kept as the row type the template knows.
    struct ErasedPage {
        std::vector<std::any> items;
        qint64 page = 1;
        qint64 pageCount = 1;
    };
    using ErasedFetch = std::function<QCoro::Task<ErasedPage>(int page)>;
    using ErasedPresenter = std::function<ItemLook(const std::any& item)>;
    using ErasedActivate = std::function<void(const std::any& item)>;

    struct Common {
        QWidget* header = nullptr;
        QString emptyText;
        char32_t emptyIcon = EmptyState::defaultIcon;
        QVariant key;
        ItemForm form = ItemForm::rows;
    };

    enum class EndRow { end, firstPageError, empty, loading, pageError };
    Q_ENUM(EndRow)

    static constexpr int loadMoreDistance = 400;
    static constexpr int rowGap = 8;

    // Loads page 1 at once.
    PaginatedListBase(ErasedFetch fetch, ErasedPresenter present, ErasedActivate activate,
                      Common common, QWidget* parent = nullptr);

    // Page 1 again, keeping the items on screen until it answers; ends when that load ends
    // (at once when a load is already running).
    QCoro::Task<void> reload();
    // A key unlike the present one throws the list away and starts over from page 1; answers
    // still on the way for the old key are dropped.
    void setKey(const QVariant& key);
    QVariant key() const { return _key; }
    void setEmptyText(const QString& text);
    // Asks the presenter again for every item loaded, after something it reads changed; the
    // rows whose look changed repaint, the list keeps its place.
    void restyle();

    qint64 page() const { return _page; }
    qint64 pageCount() const { return _pageCount; }
    bool isLoading() const { return _loading; }
    std::exception_ptr error() const { return _error; }
    int itemCount() const;
    EndRow endRow() const { return _endKind; }
    QWidget* endRowWidget() const { return _endWidget; }
    QWidget* header() const { return _header; }
    // The items as the view shows them: a row's index, its rectangle, the current item.
    ItemView* view() const { return _view; }
    ItemModel* itemModel() const { return _model; }
    QAction* refreshAction() const { return _refresh; }
    bool isRefreshing() const;

protected:
    // The screen's items with their looks, in the server's order.
    const std::vector<ItemModel::Entry>& erasedItems() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<void> _load(bool reset = false);
    void _finish(bool reset, ErasedPage* answer, std::exception_ptr failure);
    void _clearRows();
    void _render();
    QWidget* _buildEndRow(EndRow kind);
    void _onScroll(int value);
    void _fillIfShort();
    void _refreshFromAction();
    static QCoro::Task<void> _refreshAndSettle(QPointer<PaginatedListBase> list);
    void _placeIndicator();

    ErasedFetch _fetch;
    ErasedPresenter _present;
    ErasedActivate _activate;
    QString _emptyText;
    char32_t _emptyIcon;
    QVariant _key;

    qint64 _page = 0;
    qint64 _pageCount = 1;
    bool _loading = false;
    std::exception_ptr _error;
    // Raised by a new key; a load that began under an older one drops its answer.
    quint64 _generation = 0;
    // Off after an answer that did not move past the last page read, so a server that keeps
    // answering the same page is not asked again and again.
    bool _canFill = false;

    QWidget* _content = nullptr;
    QVBoxLayout* _column = nullptr;
    QWidget* _header = nullptr;
    ItemModel* _model = nullptr;
    ItemView* _view = nullptr;
    QPointer<QWidget> _endWidget;
    EndRow _endKind = EndRow::end;
    std::exception_ptr _shownError;
    bool _endShown = false;
    QAction* _refresh = nullptr;
    RefreshIndicator* _indicator = nullptr;
    QTimer* _fillCheck = nullptr;
};
