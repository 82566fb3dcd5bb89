/*
 * Opens the search in an overlay layer and runs it. Typing goes through `_search` to the state
 * object, which decides whether the server is asked, and `_fetch` brings the answer back to the
 * same state. Typing, answers and changed inputs all end in `_render`, which derives one plain
 * value from state and inputs and rebuilds the list only when it differs from the one last drawn.
 * Choosing a row leads to `_open`, which finishes the layer before it navigates.
 */
#include "features/shell/search/global_search.h"

#include "features/shell/frame/app_shell.h"
#include "features/shell/search/global_search_layer.h"
#include "navigation/app_router.h"
#include "platform/async/detach.h"
#include "platform/connectivity.h"
#include "services/api/api_client.h"
#include "services/api/guard.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"
#include "style/layout.h"
#include "style/theme/style_sheet.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/badge.h"
#include "widgets/basics/focus_order.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/layout_swap.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/thin_progress_bar.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/inputs/search_field.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/list_section.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace global_search {

QCoro::Task<void> showGlobalSearch(QWidget* context) {
    if (!context)
        co_return;
    // The whole window is measured, not `context`, which may fill only part of it.
    const bool wide = context->window()->width() >= layout::sheetCardMinWidth;
    auto* layer = new GlobalSearchLayer(wide);
    layers::OverlayStack::of(context)->push(layer);
    // Only the outcome is held across the wait: the layer goes away by itself.
    QCoro::Task<std::any> closed = layer->result();
    co_await std::move(closed);
}

const state::Provider<Inputs> inputsProvider{
    QStringLiteral("globalSearchInputs"), [](state::Ref& ref) {
        Inputs inputs;
        inputs.online = ref.watch(connectivity::onlineProvider);
        // While the provider holds no value this reads as no company, and `currency` keeps its
        // default.
        const std::optional<Company> company =
            ref.watch(session::currentCompanyProvider).valueOr(std::nullopt);
        if (company)
            inputs.currency = company->currency();
        inputs.context = ref.watch(session::tenantContextProvider).value();
        return inputs;
    }};

void install() {
    // The handler is a plain callback that cannot await, so the task is detached and runs on by
    // itself.
    app_shell::setSearchHandler(
        [](QWidget* frame) { async::detach(showGlobalSearch(frame), "the global search"); });
}

} // namespace global_search

namespace {

constexpr int sidePadding = 16;
constexpr int sectionGap = 16;
constexpr int panelBottom = 10;

// The constants are written as alpha, red, green, blue: 0xFFFF9F0A is opaque with red FF, green 9F
// and blue 0A. A type that matches none of the four names takes the last colour, so an unfamiliar
// group still gets a tile.
QColor tileColor(const QString& type) {
    if (type == u"product")
        return QColor::fromRgba(0xFFFF9F0A);
    if (type == u"customer")
        return QColor::fromRgba(0xFF0A84FF);
    if (type == u"sale")
        return QColor::fromRgba(0xFF30B155);
    if (type == u"member")
        return QColor::fromRgba(0xFF5E5CE6);
    return QColor::fromRgba(0xFFFF375F);
}

// An icon above a centred title and an optional smaller description.
QWidget* messageBlock(const global_search::Message& message) {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("searchMessage"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(sidePadding, 20, sidePadding, 24);
    column->setSpacing(0);
    auto* icon = new IconGlyph(message.icon, 22, theme::ColorRole::mutedForeground, 48);
    icon->setObjectName(QStringLiteral("searchMessageIcon"));
    icon->setBackground(theme::ColorRole::fill, 14);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(14);
    auto* title = new TextBlock(message.title);
    title->setObjectName(QStringLiteral("searchMessageTitle"));
    title->setTextStyle(typography::bodyLarge.weighted(QFont::DemiBold));
    title->setColor(theme::ColorRole::foreground);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    // The 6 pixel gap is added together with the text, so a message without a description has no
    // extra space under its title.
    if (!message.description.isEmpty()) {
        column->addSpacing(6);
        auto* text = new TextBlock(message.description);
        text->setObjectName(QStringLiteral("searchMessageText"));
        text->setTextStyle(typography::searchMessage);
        text->setColor(theme::ColorRole::mutedForeground);
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
    }
    return block;
}

// The badge and the amount at the end of a hit's row, in that order.
QWidget* hitTrailing(const global_search::HitRow& row) {
    // A hit with neither gives null instead of an empty box.
    if (!row.badge && !row.amount)
        return nullptr;
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    if (row.badge) {
        auto* badge = new Badge(*row.badge, Badge::Variant::secondary);
        badge->setObjectName(QStringLiteral("hitBadge"));
        line->addWidget(badge, 0, Qt::AlignVCenter);
    }
    if (row.amount) {
        auto* amount = new TextBlock(*row.amount);
        amount->setObjectName(QStringLiteral("hitAmount"));
        amount->setTextStyle(typography::label);
        amount->setColor(theme::ColorRole::foreground);
        amount->setWrap(false);
        amount->setTabular(true);
        line->addWidget(amount, 0, Qt::AlignVCenter);
    }
    return box;
}

} // namespace

// Builds the column from top to bottom: header, progress slot, divider, scrolling results.
// `naturalHeight` and `paintEvent` repeat these heights by hand, so a change of order, margin or
// spacing here has to be carried over to both.
GlobalSearch::GlobalSearch(bool wide, state::Container& container, QWidget* parent)
    : QWidget(parent), _container(container), _wide(wide) {
    setObjectName(QStringLiteral("globalSearch"));
    auto* column = new QVBoxLayout(this);
    // The wide panel's rounded bottom corners stay clear of the scrolling list.
    column->setContentsMargins(0, 0, 0, wide ? panelBottom : 0);
    column->setSpacing(0);

    _header = new QWidget;
    _header->setObjectName(QStringLiteral("globalSearchHeader"));
    auto* row = new QHBoxLayout(_header);
    row->setContentsMargins(wide ? sidePadding : 12, wide ? 14 : 12, sidePadding, 12);
    row->setSpacing(10);
    if (!wide) {
        auto* close = new GlassCloseButton(SearchField::height);
        close->setObjectName(QStringLiteral("globalSearchClose"));
        row->addWidget(close, 0, Qt::AlignVCenter);
    }
    _field = new SearchField({.onChanged = [this](const QString& text) { _search(text); },
                              .placeholder = QStringLiteral("Buscar producto, cliente, venta…"),
                              .initialText = QString(),
                              .autofocus = true});
    row->addWidget(_field, 1);
    column->addWidget(_header);
    // Down goes from the field to the first hit, Up from the first hit back to the field.
    focus_order::setArrowStop(_field->box());
    // Key presses arrive at the inner box and not at `SearchField`, so the filter for Down has to
    // sit there.
    _field->box()->installEventFilter(this);
    // The field holds the focus whenever the search does.
    setFocusProxy(_field);

    // A slot of the bar's height, so the list does not jump when a search starts or ends.
    auto* progressSlot = new QWidget;
    progressSlot->setFixedHeight(ThinProgressBar::thickness);
    auto* progressLine = new QVBoxLayout(progressSlot);
    progressLine->setContentsMargins(0, 0, 0, 0);
    _progress = new ThinProgressBar;
    _progress->hide();
    progressLine->addWidget(_progress);
    column->addWidget(progressSlot);
    column->addSpacing(1); // the divider, painted

    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("globalSearchList"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setFocusPolicy(Qt::NoFocus);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->viewport()->setAutoFillBackground(false);
    _results = new QWidget;
    _results->setObjectName(QStringLiteral("globalSearchResults"));
    _resultsColumn = new QVBoxLayout(_results);
    _resultsColumn->setContentsMargins(sidePadding, sectionGap, sidePadding, sidePadding);
    _resultsColumn->setSpacing(0);
    _scroll->setWidget(_results);
    // Set after setWidget, which turns it on: the panel's rounded surface shows through.
    _results->setAutoFillBackground(false);
    column->addWidget(_scroll, 1);

    _restyle();

    // `_ready` is still false at this point, so a call that comes while the watch is being set up
    // only stores the inputs. The first drawing is the explicit `_render` at the end; later
    // changes of the inputs redraw from here.
    state::watch(_container, this, global_search::inputsProvider,
                 [this](const global_search::Inputs& inputs) {
                     _inputs = inputs;
                     _render();
                 });
    _ready = true;
    _render();
}

// Adds up the column by hand, because the size hint of a scroll area is bounded and does not tell
// the full height of its content. The terms are the header, the progress slot, 1 for the divider,
// the results and the bottom margin, which is 10 in the wide panel and 0 on the full page.
int GlobalSearch::naturalHeight(int width) const {
    const auto heightOf = [width](const QWidget* widget) {
        const QLayout* layout = widget->layout();
        // Wrapped text gets taller as the width shrinks, which a plain size hint does not take
        // into account; the hint serves only where no layout depends on the width.
        if (layout && layout->hasHeightForWidth())
            return layout->totalHeightForWidth(width);
        return widget->sizeHint().height();
    };
    return heightOf(_header) + ThinProgressBar::thickness + 1 + heightOf(_results) +
           layout()->contentsMargins().bottom();
}

bool GlobalSearch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _field->box() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked out, so Down counts with or without it, while Down with Shift,
        // Ctrl or Alt goes on to the field.
        if (key->key() == Qt::Key_Down && !(key->modifiers() & ~Qt::KeypadModifier)) {
            focus_order::moveByArrow(_field->box(), true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GlobalSearch::_restyle() {
    // The application's thin handle, kept off the panel's rounded corners.
    _scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }\n"
                                          "QScrollBar:vertical { margin: 6px 3px 6px 0px; }\n"));
}

// The line falls in the 1 pixel the column leaves free under the progress slot. The column has no
// top margin and no spacing, so the header's height plus the slot's is exactly its top.
void GlobalSearch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int y = _header->height() + ThinProgressBar::thickness;
    painter.fillRect(QRect(0, y, width(), 1),
                     theme::ThemeColor(theme::ColorRole::separator).resolve());
}

bool GlobalSearch::_isClosing() const {
    const layers::Layer* layer = layers::Layer::of(this);
    return layer && layer->isClosing();
}

// `begin` takes in the text and gives a request number only when the server is to be asked. The
// drawing comes before that test, so the list follows the text even when no request is sent.
void GlobalSearch::_search(const QString& text) {
    const std::optional<int> request = _state.begin(text);
    _render();
    if (!request)
        return;
    async::detach(
        _fetch(this, _container.read(session::apiClientProvider), _state.query(), *request),
        "searching");
}

// Static, with its parameters taken by value: they live in the coroutine's frame, so the wait does
// not depend on the widget. `self` turns null once the widget is destroyed, and `api` keeps the
// client alive through shared ownership.
QCoro::Task<void> GlobalSearch::_fetch(QPointer<GlobalSearch> self, std::shared_ptr<ApiClient> api,
                                       QString query, int request) {
    json::Value parameters = json::Value::object();
    parameters["q"] = query.toStdString();
    auto call = [api, parameters] { return api->get(QStringLiteral("/search"), parameters); };
    const Result<json::Value> answer = co_await result::guard(std::move(call));
    // The widget has to be tested again after the wait. During the closing animation it still
    // exists, but its list is then left as it is.
    if (!self || self->_isClosing())
        co_return;
    // Success and failure both go to the state, together with the request's number; its return
    // value says whether to redraw.
    if (self->_state.finish(request, answer))
        self->_render();
}

// The order matters. `target` may belong to the tapped row, which can go away with the layer, so
// it is turned into `where` first. The page opens only when the layer reports that it was
// finished; otherwise the tap does nothing.
void GlobalSearch::_open(const QString& target) {
    const global_search::OpenTarget where = global_search::openTarget(target);
    // The container outlives this search, which its layer may take away as it finishes.
    state::Container& container = _container;
    if (!layers::Layer::finishFrom(this))
        return;
    if (where.push)
        navigation::push(where.location, container);
    else
        navigation::goTo(where.location, container);
}

void GlobalSearch::_clearResults() {
    layout_swap::clear(_resultsColumn);
}

void GlobalSearch::_render() {
    if (!_ready)
        return;
    global_search::Shown now = global_search::shownFor(_state, _inputs);
    // An equal value leaves rows, focus and scroll position untouched. Before the first drawing
    // `_shown` is empty and equals nothing, so that pass goes through.
    if (_shown == now)
        return;
    _shown = std::move(now);
    const global_search::Shown& shown = *_shown;
    _progress->setVisible(shown.loading);
    _clearResults();

    if (shown.message)
        _resultsColumn->addWidget(messageBlock(*shown.message));

    const QList<global_search::HitGroup> groups = global_search::groupHits(shown.hits);
    for (const global_search::HitGroup& group : groups) {
        ListSection::Options section;
        section.header = group.title;
        section.padding = QMargins(0, 0, 0, sectionGap);
        for (const json::Value& hit : group.hits) {
            const global_search::HitRow hitShown = global_search::hitRow(hit, shown.currency);
            // Copied into the tap handler, since `hitShown` ends with this pass of the loop and
            // the row is tapped later.
            const QString url = hitShown.url;
            auto* row = new ListRow({.title = hitShown.title,
                                     .icon = group.icon,
                                     .iconColor = tileColor(group.type),
                                     .subtitle = hitShown.subtitle.value_or(QString()),
                                     .trailing = hitTrailing(hitShown),
                                     .onTap = [this, url] { _open(url); },
                                     .showChevron = false});
            row->setObjectName(QStringLiteral("searchHit"));
            row->titleBlock()->setMaxLines(1);
            if (row->subtitleBlock())
                row->subtitleBlock()->setMaxLines(1);
            section.children << row;
        }
        auto* list = new ListSection(section);
        list->setObjectName(QStringLiteral("hitGroup"));
        _resultsColumn->addWidget(list);
    }

    const QList<global_search::ScreenMatch>& pages = shown.screens;
    if (!pages.isEmpty()) {
        ListSection::Options section;
        section.header = shown.query.size() >= global_search::minServerQuery
                             ? QStringLiteral("Ir a")
                             : QStringLiteral("Ir a una pantalla");
        // No gap below: this is the last section, and the column's own bottom margin follows it.
        section.padding = QMargins(0, 0, 0, 0);
        for (const global_search::ScreenMatch& page : pages) {
            const QString path = page.path;
            auto* row = new ListRow({.title = page.label,
                                     .icon = page.icon,
                                     .iconColor = theme::ColorRole::mutedForeground,
                                     .onTap = [this, path] { _open(path); }});
            row->setObjectName(QStringLiteral("screenMatch"));
            row->titleBlock()->setMaxLines(1);
            section.children << row;
        }
        auto* list = new ListSection(section);
        list->setObjectName(QStringLiteral("screenMatches"));
        _resultsColumn->addWidget(list);
    }
    // Takes up the spare height, so a short list stays at the top of the full page instead of
    // spreading out.
    _resultsColumn->addStretch(1);
    // The new rows may have changed the natural height, so the layouts above are told to ask for
    // sizes again.
    _results->updateGeometry();
    updateGeometry();
}
