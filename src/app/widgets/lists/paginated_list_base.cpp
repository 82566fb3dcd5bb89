/*
 * Loads a list page by page into a model and keeps one end row below the items that tells the
 * state: loading, empty, failed or done. Every load, whether from the constructor, scrolling, a
 * retry, a refresh or a new key, goes through _load, which lets one run at a time and hands the
 * result to _finish. _finish updates the model and the page counters, then _render picks the end
 * row from them. A generation number, raised by setKey, marks answers to an older query so they
 * are dropped. After each answer a timer checks whether the items fill the viewport and, if not,
 * asks for another page.
 */
#include "widgets/lists/paginated_list_base.h"

#include "platform/async/detach.h"
#include "services/api/api_error.h"
#include "style/theme/theme.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/error_view.h"
#include "widgets/feedback/loading_view.h"
#include "widgets/lists/refresh_indicator.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int indicatorTop = 4;

// Hiding takes it off the screen at once, while the object lives on until the event loop deletes
// it.
void dropLater(QWidget* widget) {
    // Later, not now: the widget may be the very button whose click got us here.
    widget->hide();
    widget->deleteLater();
}

QWidget* pageErrorRow(const QString& message, std::function<void()> onRetry) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("pageErrorRow"));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(0);
    auto* text = new TextBlock(message);
    text->setObjectName(QStringLiteral("pageErrorText"));
    text->setFont(theme::current().text.p);
    text->setColor(theme::ColorRole::mutedForeground);
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text);
    column->addSpacing(8);
    auto* retry = new QPushButton(QStringLiteral("Reintentar"));
    retry->setObjectName(QStringLiteral("pageRetryButton"));
    retry->setProperty("variant", QStringLiteral("outline"));
    retry->setCursor(Qt::PointingHandCursor);
    // The button is also the context of the connection, so the callback goes away with it.
    QObject::connect(retry, &QPushButton::clicked, retry, std::move(onRetry));
    column->addWidget(retry, 0, Qt::AlignHCenter);
    return row;
}

} // namespace

PaginatedListBase::PaginatedListBase(ErasedFetch fetch, ErasedPresenter present,
                                     ErasedActivate activate, Common common, QWidget* parent)
    : QScrollArea(parent), _fetch(std::move(fetch)), _present(std::move(present)),
      _activate(std::move(activate)), _emptyText(std::move(common.emptyText)),
      _emptyIcon(common.emptyIcon), _key(std::move(common.key)) {
    setObjectName(QStringLiteral("paginatedList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    // The page's own background shows through.
    viewport()->setAutoFillBackground(false);

    _content = new QWidget;
    _content->setObjectName(QStringLiteral("paginatedListContent"));
    _content->setAutoFillBackground(false);
    _column = new QVBoxLayout(_content);
    _column->setContentsMargins(16, 12, 16, 32);
    _column->setSpacing(0);
    if (common.header) {
        _header = common.header;
        _column->addWidget(_header);
    }
    _model = new ItemModel(this);
    _view = new ItemView(_model, common.form, this);
    _column->addWidget(_view);
    // The row is checked against the model before it is used to index the entries, which would
    // otherwise be read out of range.
    connect(_view, &ItemView::itemActivated, this, [this](const QModelIndex& index) {
        if (_activate && index.isValid() && index.row() < _model->rowCount())
            _activate(_model->entries()[size_t(index.row())].item);
    });
    // The end row goes in before this.
    _column->addStretch(1);
    setWidget(_content);
    viewport()->installEventFilter(this);

    // A child of the scroll area and not of the content, so it stays in place while the items
    // scroll.
    _indicator = new RefreshIndicator(this);
    _indicator->hide();

    _fillCheck = new QTimer(this);
    _fillCheck->setSingleShot(true);
    // Several starts within one event collapse into a single check, run once control is back in
    // the event loop.
    _fillCheck->setInterval(0);
    connect(_fillCheck, &QTimer::timeout, this, &PaginatedListBase::_fillIfShort);

    _refresh = new QAction(QStringLiteral("Actualizar"), this);
    _refresh->setObjectName(QStringLiteral("refreshAction"));
    _refresh->setShortcuts(RefreshIndicator::keys());
    _refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(_refresh, &QAction::triggered, this, &PaginatedListBase::_refreshFromAction);
    addAction(_refresh);

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PaginatedListBase::_onScroll);

    // Must come last: the task runs at once up to its first suspension, and _render already needs
    // the column, the view and the model.
    async::detach(_load(true), "loading the first page"); // ends by itself
}

QCoro::Task<void> PaginatedListBase::reload() {
    return _load(true);
}

void PaginatedListBase::setKey(const QVariant& key) {
    if (key == _key)
        return;
    _key = key;
    // Makes _load discard the answer still on its way. That load then never reaches _finish, so
    // _loading is cleared here; left true, it would turn the new load away.
    ++_generation;
    _loading = false;
    _error = nullptr;
    _clearRows();
    _page = 0;
    _pageCount = 1;
    _canFill = false;
    // A refresh begun under the old key sees another generation when it ends and leaves the
    // indicator alone, so it is hidden here.
    _indicator->hide();
    async::detach(_load(true), "loading the first page");
    verticalScrollBar()->setValue(0);
}

void PaginatedListBase::setEmptyText(const QString& text) {
    _emptyText = text;
    // _render keeps an end row whose kind has not changed, so a visible empty message is changed
    // in place.
    if (_endKind == EndRow::empty)
        if (auto* empty = qobject_cast<EmptyState*>(_endWidget.data()))
            empty->messageBlock()->setText(text);
}

// Runs the presenter again on the items already held, for when what it depends on has changed;
// nothing is fetched.
void PaginatedListBase::restyle() {
    if (!_present)
        return;
    const std::vector<ItemModel::Entry>& entries = _model->entries();
    for (size_t row = 0; row < entries.size(); ++row)
        _model->restyle(int(row), _present(entries[row].item));
}

int PaginatedListBase::itemCount() const {
    return _model->rowCount();
}

const std::vector<ItemModel::Entry>& PaginatedListBase::erasedItems() const {
    return _model->entries();
}

// isHidden rather than isVisible: an indicator shown inside a list that is itself hidden still
// counts.
bool PaginatedListBase::isRefreshing() const {
    return !_indicator->isHidden();
}

QCoro::Task<void> PaginatedListBase::_load(bool reset) {
    // While a load runs, a second call ends at once without waiting for it, reloads included.
    // Without reset, page 3 of 3 ends it too; a reset ignores the page count.
    if (_loading || (!reset && _page >= _pageCount))
        co_return;
    _loading = true;
    // The items stay during a reset; they are replaced only when an answer comes, so a failed
    // reload keeps them.
    if (reset)
        _error = nullptr;
    _render();

    const qint64 requested = reset ? 1 : _page + 1;
    const quint64 generation = _generation;
    QPointer<PaginatedListBase> self(this);
    // A copy: the list may be gone when the answer comes.
    ErasedFetch fetch = _fetch;
    std::optional<ErasedPage> answer;
    std::exception_ptr failure;
    try {
        // A missing loader takes the same way as a failed request and ends in an error row.
        if (!fetch)
            throw std::bad_function_call();
        answer.emplace(co_await fetch(int(requested)));
    } catch (...) {
        failure = std::current_exception();
    }
    // After the wait the list may be deleted or have a new key, so no member may be touched before
    // this check. A request sent in generation 4 is dropped, answer or error, once setKey has made
    // it 5.
    if (!self || self->_generation != generation)
        co_return;
    self->_finish(reset, answer ? &*answer : nullptr, failure);
}

void PaginatedListBase::_finish(bool reset, ErasedPage* answer, std::exception_ptr failure) {
    if (answer) {
        std::vector<ItemModel::Entry> entries;
        entries.reserve(answer->items.size());
        for (std::any& item : answer->items) {
            // The look must be made before the item is moved into its entry; afterwards the
            // presenter would get a moved-from value.
            ItemLook look = _present ? _present(item) : ItemLook{};
            entries.push_back({std::move(item), std::move(look)});
        }
        if (reset)
            _model->replace(std::move(entries));
        else
            _model->append(std::move(entries));
        _view->settle();
        const qint64 before = _page;
        // A next page must move forward to allow more filling. If page 3 is asked for and the
        // server answers page 2 again, this is false and _fillIfShort stops instead of asking
        // without end.
        _canFill = reset || answer->page > before;
        _page = answer->page;
        _pageCount = answer->pageCount;
        _error = nullptr;
    } else {
        // _page is unchanged, so a retry asks for the same page.
        _error = failure;
    }
    // Cleared before _render, which would otherwise show the loading row again.
    _loading = false;
    _render();
    if (answer)
        _fillCheck->start();
}

void PaginatedListBase::_clearRows() {
    _model->replace({});
    _view->settle();
}

// Picks the end row and replaces the widget only when the state calls for it. With items present,
// loading goes before an error: a retry of a failed page, whose _error is still set, shows the
// loading row.
void PaginatedListBase::_render() {
    EndRow kind = EndRow::end;
    const bool none = _model->rowCount() == 0;
    if (_error && none)
        kind = EndRow::firstPageError;
    else if (!_loading && !_error && none)
        kind = EndRow::empty;
    else if (_loading)
        kind = EndRow::loading;
    else if (_error)
        kind = EndRow::pageError;

    const bool showsError = kind == EndRow::firstPageError || kind == EndRow::pageError;
    // The same kind with another exception is rebuilt too, since its message may differ.
    if (!_endWidget || kind != _endKind || (showsError && _shownError != _error)) {
        if (_endWidget) {
            _column->removeWidget(_endWidget);
            dropLater(_endWidget);
        }
        _endKind = kind;
        _shownError = showsError ? _error : nullptr;
        _endWidget = _buildEndRow(kind);
        _column->insertWidget(_column->indexOf(_view) + 1, _endWidget);
        _endWidget->show();
    }
    // A first page that is loading or failed takes the rest of the viewport, centred there.
    const bool fills = none && (kind == EndRow::loading || kind == EndRow::firstPageError);
    _column->setStretchFactor(_endWidget, fills ? 1 : 0);
    // The last entry is the stretch added in the constructor. The two factors are opposites, so
    // the free height goes either to the end row or to the space below it.
    _column->setStretch(_column->count() - 1, fills ? 0 : 1);
}

// Retrying a failed first page reloads from page 1; retrying a later one loads just the page after
// _page and keeps the items. The callbacks hold a QPointer and do nothing once the list is gone.
QWidget* PaginatedListBase::_buildEndRow(EndRow kind) {
    QPointer<PaginatedListBase> self(this);
    switch (kind) {
    case EndRow::firstPageError:
        return new ErrorView(_error, [self] {
            if (self) {
                async::detach(self->reload(), "reloading the list");
            }
        });
    case EndRow::empty:
        return new EmptyState({_emptyText, _emptyIcon});
    case EndRow::loading:
        return new LoadingView;
    case EndRow::pageError:
        return pageErrorRow(api_error::errorMessage(_error), [self] {
            if (self) {
                async::detach(self->_load(), "loading a page again");
            }
        });
    case EndRow::end:
        break;
    }
    auto* end = new QWidget;
    end->setObjectName(QStringLiteral("listEnd"));
    end->setFixedHeight(rowGap);
    return end;
}

void PaginatedListBase::_onScroll(int value) {
    // The signal comes many times near the bottom; _load turns away the calls made while a page is
    // loading or after the last one.
    if (value > verticalScrollBar()->maximum() - loadMoreDistance) {
        async::detach(_load(), "loading the next page");
    }
}

// Items that do not fill the viewport cannot be scrolled, so _onScroll would never ask for more.
// Each answer starts this check again: in a viewport 900 high, content of 600 loads a page, and at
// 1200 it stops.
void PaginatedListBase::_fillIfShort() {
    if (!_canFill || _loading || _error || _page >= _pageCount || !isVisible())
        return;
    const int width = viewport()->width();
    // Wrapped text gets taller as it gets narrower, so the height is taken for the viewport's real
    // width.
    const int needed = _column->hasHeightForWidth() ? _column->totalHeightForWidth(width)
                                                    : _column->totalSizeHint().height();
    if (needed > viewport()->height())
        return;
    async::detach(_load(), "loading the next page");
}

void PaginatedListBase::_refreshFromAction() {
    // A load on the way (a pull while one runs) is left alone and no indicator shows.
    if (_loading)
        return;
    async::detach(_refreshAndSettle(this), "refreshing the list");
}

QCoro::Task<void> PaginatedListBase::_refreshAndSettle(QPointer<PaginatedListBase> list) {
    const quint64 generation = list->_generation;
    list->_placeIndicator();
    list->_indicator->show();
    list->_indicator->raise();
    co_await list->reload();
    // The list may be gone by now, or setKey may have hidden the indicator already, in which case
    // a newer refresh may be showing it.
    if (list && list->_generation == generation)
        list->_indicator->hide();
}

void PaginatedListBase::_placeIndicator() {
    const QRect area = viewport()->geometry();
    const QSize size = _indicator->size();
    // QRect::center rounds down for even widths, hence the + 1: 400 wide with an indicator of 40
    // gives 199 - 20 + 1 = 180, leaving 180 on both sides.
    _indicator->move(area.center().x() - size.width() / 2 + 1, area.top() + indicatorTop);
}

bool PaginatedListBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        _placeIndicator();
        // A taller window, or a list answered while hidden, may have room for more rows.
        _fillCheck->start();
    }
    // The event is passed on, so the scroll area still does its own work with it.
    return QScrollArea::eventFilter(watched, event);
}
