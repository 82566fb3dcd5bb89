#pragma once

#include "models/paginated.h"
#include "widgets/lists/paginated_list_base.h"

#include <QCoroTask>

#include <any>
#include <functional>
#include <utility>
#include <vector>

// A server list that comes in numbered pages, with rows of type T. The screen gives the page
// loader (it sends the page number and its own "limit") and the row builder; the list owns the
// header it is given. A screen that changes its query calls setKey with everything the query
// is made of, so the list starts over from page 1:
//
//     auto* list = new PaginatedList<Sale>({
//         .fetchPage = [this](int page) { return fetchSales(_api, _query, page); },
//         .itemBuilder = [this](const Sale& sale) { return new SaleTile(sale, _currency); },
//         .header = header,
//         .emptyText = QStringLiteral("Todavía no registraste ninguna venta."),
//         .key = QVariantList{_search, _status, organizationId},
//     });
//
// The loader runs after the list was built and may outlive it: give it what it needs by value
// (a named coroutine taking its arguments by value, never a capturing lambda coroutine).
template <class T> class PaginatedList : public PaginatedListBase {
public:
    using FetchPage = std::function<QCoro::Task<Paginated<T>>(int page)>;
    using ItemBuilder = std::function<QWidget*(const T& item)>;

    struct Options {
        FetchPage fetchPage;
        ItemBuilder itemBuilder;
        QWidget* header = nullptr; // the first row; it scrolls with the items
        QString emptyText;
        char32_t emptyIcon = EmptyState::defaultIcon;
        QVariant key;
    };

    explicit PaginatedList(Options options, QWidget* parent = nullptr)
        : PaginatedListBase(eraseFetch(std::move(options.fetchPage)),
                            eraseBuilder(std::move(options.itemBuilder)),
                            {options.header, std::move(options.emptyText), options.emptyIcon,
                             std::move(options.key)},
                            parent) {}

    // The items loaded so far, page after page in the server's order.
    std::vector<T> items() const {
        std::vector<T> result;
        result.reserve(erasedItems().size());
        for (const std::any& item : erasedItems())
            result.push_back(std::any_cast<const T&>(item));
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

    static ErasedBuilder eraseBuilder(ItemBuilder build) {
        if (!build)
            return {};
        return [build = std::move(build)](const std::any& item) -> QWidget* {
            return build(std::any_cast<const T&>(item));
        };
    }
};
