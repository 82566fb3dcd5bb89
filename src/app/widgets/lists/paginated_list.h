#pragma once

#include "models/paginated.h"
#include "widgets/lists/paginated_list_base.h"

#include <QCoroTask>

#include <any>
#include <functional>
#include <utility>
#include <vector>

// A server list that comes in numbered pages, with items of type T. The screen gives the page
// loader (it sends the page number and its own "limit"), the presenter that says what an item
// shows (no widget per item: the list paints them) and what activating one does; the list owns
// the header it is given. A screen that changes its query calls setKey with everything the
// query is made of, so the list starts over from page 1:
//
//     auto* list = new PaginatedList<Sale>({
//         .fetchPage = [this](int page) { return fetchSales(_api, _query, page); },
//         .itemPresenter = [this](const Sale& sale) { return saleLook(sale, _currency); },
//         .onActivate = [this](const Sale& sale) { openSale(sale.id); },
//         .header = header,
//         .emptyText = QStringLiteral("Todavía no registraste ninguna venta."),
//         .key = QVariantList{_search, _status, organizationId},
//     });
//
// The presenter runs once per item as its page arrives, and its look is kept with the item.
// With `.form = ItemForm::cards` the items are product cards in a grid.
//
// The loader runs after the list was built and may outlive it: give it what it needs by value
// (a named coroutine taking its arguments by value, never a capturing lambda coroutine).
template <class T> class PaginatedList : public PaginatedListBase {
public:
    using FetchPage = std::function<QCoro::Task<Paginated<T>>(int page)>;
    using ItemPresenter = std::function<ItemLook(const T& item)>;
    using OnActivate = std::function<void(const T& item)>;

    struct Options {
        FetchPage fetchPage;
        ItemPresenter itemPresenter;
        OnActivate onActivate{};   // Enter, Return or a click on an item
        QWidget* header = nullptr; // the first row; it scrolls with the items
        QString emptyText{};
        char32_t emptyIcon = EmptyState::defaultIcon;
        QVariant key{};
        ItemForm form = ItemForm::rows;
    };

    explicit PaginatedList(Options options, QWidget* parent = nullptr)
        : PaginatedListBase(eraseFetch(std::move(options.fetchPage)),
                            erase(std::move(options.itemPresenter)),
                            erase(std::move(options.onActivate)),
                            {options.header, std::move(options.emptyText), options.emptyIcon,
                             std::move(options.key), options.form},
                            parent) {}

    // The items loaded so far, page after page in the server's order.
    std::vector<T> items() const {
        std::vector<T> result;
        result.reserve(erasedItems().size());
        for (const ItemModel::Entry& entry : erasedItems())
            result.push_back(std::any_cast<const T&>(entry.item));
        return result;
    }

private:
    static QCoro::Task<ErasedPage> fetchErased(FetchPage fetch, int page) {
        Paginated<T> answer = co_await fetch(page);
        ErasedPage erased;
        erased.page = answer.page;
        erased.pageCount = answer.pageCount;
        erased.items.reserve(answer.data.size());
        for (T& item : answer.data)
            erased.items.emplace_back(std::move(item));
        co_return erased;
    }

    static ErasedFetch eraseFetch(FetchPage fetch) {
        if (!fetch)
            return {};
        return [fetch = std::move(fetch)](int page) { return fetchErased(fetch, page); };
    }

    // A callback on T as one on the erased item.
    template <class R>
    static std::function<R(const std::any&)> erase(std::function<R(const T&)> f) {
        if (!f)
            return {};
        return [f = std::move(f)](const std::any& item) -> R {
            return f(std::any_cast<const T&>(item));
        };
    }
};
