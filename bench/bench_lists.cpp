// Long lists on screen, offscreen in a 1280×800 window: 5,000 painted rows and 5,000 product
// cards shown and first painted, one appended page of 50, one scroll step; and the same with
// one widget per row (a ListRow on a card in a scrolling column, as the list was built before).
#include "widget_bench.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/paginated_list.h"
#include "widgets/lists/section_card.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const QSize windowSize(1280, 800);
// Rows in each page after the first; the append benchmarks also use it to check or produce what
// one step adds.
constexpr int pageSize = 50;
constexpr int wheelStep = 100; // pixels, more than one wheel notch moves

struct Sale {
    QString number;
    QString customer;
    QString total;
};

// Made on the first call and then shared, so the texts are not built again for later lists. There
// are 20,000 entries; callers that may run past the end wrap the index.
const std::vector<Sale>& sales() {
    static const std::vector<Sale> all = [] {
        std::vector<Sale> out;
        for (int i = 0; i < 20000; ++i)
            out.push_back({QStringLiteral("Venta #%1").arg(10000 + i),
                           QStringLiteral("Cliente %1 · 12/03 14:%2").arg(i % 97).arg(i % 60),
                           QStringLiteral("Bs %1,50").arg(10 + i % 400)});
        return out;
    }();
    return all;
}

// Page 1 holds `first` sales, every later page 50; there is always a next page.
QCoro::Task<Paginated<Sale>> salesPage(int page, int first) {
    // With 5,000 first sales, page 2 starts at 5,000 and page 3 at 5,050, so pages neither overlap
    // nor leave gaps.
    const int from = page == 1 ? 0 : first + (page - 2) * pageSize;
    const int count = page == 1 ? first : pageSize;
    Paginated<Sale> result;
    // The index wraps because a long append run outgrows the list: after 5,000 first sales, 300
    // more pages use up all 20,000.
    for (int i = from; i < from + count; ++i)
        result.data.push_back(sales()[size_t(i) % sales().size()]);
    result.page = page;
    result.pageCount = 1000000;
    // Nothing in here suspends, so the page is ready as soon as the call returns and no network or
    // timer wait enters the measurement.
    co_return result;
}

ItemLook saleLook(const Sale& sale) {
    return {.title = sale.number, .subtitle = sale.customer, .value = sale.total};
}

using List = PaginatedList<Sale>;

// The layout makes the content a child of the window, so the returned pointer owns both. Without
// margins the content gets the full 1280×800.
std::unique_ptr<QWidget> windowWith(QWidget* content) {
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    window->resize(windowSize);
    return window;
}

// Shown, laid out and painted once.
void showAndPaint(QWidget* window) {
    window->show();
    QCoreApplication::processEvents();
    window->repaint();
}

// The list has no parent yet; windowWith() gives it an owner.
List* listOf(int first, ItemForm form) {
    return new List({.fetchPage = [first](int page) { return salesPage(page, first); },
                     .itemPresenter = saleLook,
                     .form = form});
}

// A row as the widget list had it: a ListRow on a card.
QWidget* widgetRow(const Sale& sale) {
    return new SectionCard({.child = new ListRow({.title = sale.number,
                                                  .subtitle = sale.customer,
                                                  .value = sale.total,
                                                  .onTap = [] {}}),
                            .padding = QMargins()});
}

// The list as it was: one widget per row in a scrolling column, a gap after each.
QScrollArea* widgetRows(int count, QVBoxLayout** rowsOut = nullptr) {
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 32);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    column->addLayout(rows);
    column->addStretch(1);
    for (int i = 0; i < count; ++i) {
        rows->addWidget(widgetRow(sales()[size_t(i)]));
        // The layout's own spacing is 0 and the gap is added by hand, because layout spacing falls
        // only between items and would leave none after the last row.
        rows->addSpacing(PaginatedListBase::rowGap);
    }
    area->setWidget(content);
    // Lets a caller add rows later; the layout still belongs to the content widget and must not be
    // deleted.
    if (rowsOut)
        *rowsOut = rows;
    return area;
}

// The whole count arrives as the first page. Building the window and the list is timed along with
// the painting.
void firstPaint(benchmark::State& state, ItemForm form) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        auto window = windowWith(listOf(count, form));
        showAndPaint(window.get());
        state.PauseTiming();
        window.reset();
        // Events left over from the closed window are handled while the timer is paused, so they
        // do not slow the next round's showAndPaint().
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void rowsFirstPaint(benchmark::State& state) {
    firstPaint(state, ItemForm::rows);
}

void cardsFirstPaint(benchmark::State& state) {
    firstPaint(state, ItemForm::cards);
}

void widgetRowsFirstPaint(benchmark::State& state) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        auto window = windowWith(widgetRows(count));
        showAndPaint(window.get());
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Scrolled to the end of 5,000 items: the next page is asked for, appended and painted.
void appendPage(benchmark::State& state, ItemForm form) {
    List* list = listOf(5000, form);
    auto window = windowWith(list);
    showAndPaint(window.get());
    QScrollBar* bar = list->verticalScrollBar();
    for (auto _ : state) {
        const int before = list->itemCount();
        // The maximum is read again on each pass, since an appended page moves the end further
        // down.
        bar->setValue(bar->maximum());
        // Gives queued loading work its turn before the repaint, so the new rows are part of what
        // is painted.
        QCoreApplication::processEvents();
        window->repaint();
        // Exactly one page per step: none, or two at once, would make the time mean something
        // else.
        if (list->itemCount() != before + pageSize) {
            state.SkipWithError("no page was appended");
            break;
        }
    }
}

void rowsAppendPage(benchmark::State& state) {
    appendPage(state, ItemForm::rows);
}

void cardsAppendPage(benchmark::State& state) {
    appendPage(state, ItemForm::cards);
}

// Adds the 50 rows by hand, as this column has no paging of its own. The index carries on across
// iterations from 5,000, so each step adds the sales that follow.
void widgetRowsAppendPage(benchmark::State& state) {
    QVBoxLayout* rows = nullptr;
    QScrollArea* area = widgetRows(5000, &rows);
    auto window = windowWith(area);
    showAndPaint(window.get());
    int next = 5000;
    for (auto _ : state) {
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        for (int i = 0; i < pageSize; ++i, ++next) {
            QWidget* row = widgetRow(sales()[size_t(next) % sales().size()]);
            rows->addWidget(row);
            rows->addSpacing(PaginatedListBase::rowGap);
            // The parent is already visible, so its own show() will not reveal a child added now.
            row->show();
        }
        QCoreApplication::processEvents();
        window->repaint();
    }
}

// One wheel step down a shown list of 5,000, painted; back to the top before the end.
void scrollStepOf(benchmark::State& state, QAbstractScrollArea* area, QWidget* window) {
    QScrollBar* bar = area->verticalScrollBar();
    // Stops two load distances short of the end, to keep loading out of the scroll time. The limit
    // is read once, which holds as long as the list does not grow.
    const int limit = bar->maximum() - 2 * PaginatedListBase::loadMoreDistance;
    for (auto _ : state) {
        // Jumps to the top when the next step would pass the limit. With a limit of 1,050, the
        // value goes from 900 to 1,000, and then to 0, because 1,100 is too far.
        bar->setValue(bar->value() + wheelStep > limit ? 0 : bar->value() + wheelStep);
        window->repaint();
    }
}

void scrollStep(benchmark::State& state, ItemForm form) {
    List* list = listOf(5000, form);
    auto window = windowWith(list);
    showAndPaint(window.get());
    scrollStepOf(state, list, window.get());
}

void rowsScrollStep(benchmark::State& state) {
    scrollStep(state, ItemForm::rows);
}

void cardsScrollStep(benchmark::State& state) {
    scrollStep(state, ItemForm::cards);
}

// Uses the same stepping as the painted lists, so the results can be set side by side.
void widgetRowsScrollStep(benchmark::State& state) {
    QScrollArea* area = widgetRows(5000);
    auto window = windowWith(area);
    showAndPaint(window.get());
    scrollStepOf(state, area, window.get());
}

} // namespace

// The three sizes match those of widgetRowsFirstPaint, and show whether the time depends on the
// number of rows.
BENCHMARK(rowsFirstPaint)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(cardsFirstPaint)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(rowsAppendPage)->Unit(benchmark::kMillisecond);
BENCHMARK(cardsAppendPage)->Unit(benchmark::kMillisecond);
BENCHMARK(rowsScrollStep)->Unit(benchmark::kMillisecond);
BENCHMARK(cardsScrollStep)->Unit(benchmark::kMillisecond);
// Few, fixed iterations, because each one builds up to 5,000 row widgets; otherwise the library
// would choose the number itself.
BENCHMARK(widgetRowsFirstPaint)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// The fixed count also bounds the growth: ten steps take the column from 5,000 to 5,500 rows.
BENCHMARK(widgetRowsAppendPage)->Unit(benchmark::kMillisecond)->Iterations(10);
// Twenty steps move at most 2,000 pixels down.
BENCHMARK(widgetRowsScrollStep)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
