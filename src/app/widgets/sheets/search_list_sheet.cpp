/*
 * Assembles a sheet of fixed height from a search field, a progress line, a list and a text for no
 * results, and leaves the searching to a subclass. Text goes out through searchFor, and the
 * subclass answers with setSearching, setRows and setEmptyShown; a chosen row comes back through
 * activate. Hiding the list does not show the empty text, so a search without results needs both
 * setRows and setEmptyShown.
 */
#include "widgets/sheets/search_list_sheet.h"

#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/thin_progress_bar.h"
#include "widgets/inputs/search_field.h"
#include "widgets/lists/item_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int sides = 20;
constexpr int listBottom = 12;

} // namespace

SearchListSheet::SearchListSheet(Options options, int height, QWidget* parent)
    : SheetPanel(options.title, {}, parent), _height(height) {
    setFixedHeight(height);

    // The field stays in sight above the scrolling list.
    auto* header = new QWidget;
    header->setObjectName(options.name + QStringLiteral("Header"));
    _headerRow = new QHBoxLayout(header);
    _headerRow->setContentsMargins(options.headerMargins);
    _headerRow->setSpacing(10);
    _field = new SearchField({.onChanged = [this](const QString& text) { searchFor(text); },
                              .placeholder = options.placeholder,
                              .initialText = QString(),
                              .autofocus = options.autofocus});
    _field->setObjectName(options.name + QStringLiteral("Search"));
    _headerRow->addWidget(_field, 1);

    // A slot of the bar's height, so the list does not jump when a search starts or ends.
    auto* progressSlot = new QWidget;
    progressSlot->setFixedHeight(ThinProgressBar::thickness);
    auto* progressLine = new QVBoxLayout(progressSlot);
    progressLine->setContentsMargins(0, 0, 0, 0);
    _progress = new ThinProgressBar;
    _progress->setObjectName(options.name + QStringLiteral("Progress"));
    _progress->hide();
    progressLine->addWidget(_progress);

    auto* column = static_cast<QVBoxLayout*>(layout());
    // The scrolling body is the last item of the layout at this point. Inserting from its index on
    // puts the header, the progress line and the gap above it, in that order.
    const int bodyAt = column->count() - 1;
    column->insertWidget(bodyAt, header);
    column->insertWidget(bodyAt + 1, progressSlot);
    column->insertSpacing(bodyAt + 2, options.gap);

    _model = new ItemModel(this);
    _view = new ItemView(_model, ItemForm::rows, findChild<QScrollArea*>(), this);
    _view->setObjectName(options.name + QStringLiteral("List"));
    body()->setSpacing(0);
    // Less room under the last row than a form's: a list that just fits shows no scroll bar.
    body()->setContentsMargins(sides, 0, sides, listBottom);
    body()->addWidget(_view);
    _emptyBox = new QWidget;
    auto* emptyColumn = new QVBoxLayout(_emptyBox);
    emptyColumn->setContentsMargins(options.emptyMargins);
    _empty = new TextBlock(options.emptyText);
    _empty->setObjectName(options.name + QStringLiteral("Empty"));
    _empty->setTextStyle(typography::body);
    _empty->setColor(theme::ColorRole::mutedForeground);
    _empty->setAlignment(Qt::AlignHCenter);
    emptyColumn->addWidget(_empty);
    _emptyBox->hide();
    body()->addWidget(_emptyBox);
    // Takes up the height left over, so a few rows or the empty text stay at the top.
    body()->addStretch(1);
    connect(_view, &ItemView::itemActivated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            activate(index.row());
    });

    _field->box()->installEventFilter(this);
}

// The same for every width, as longer lists scroll inside the sheet.
int SearchListSheet::heightForWidth(int) const {
    return _height;
}

QSize SearchListSheet::sizeHint() const {
    return {SheetPanel::sizeHint().width(), _height};
}

void SearchListSheet::setSearching(bool searching) {
    _progress->setVisible(searching);
}

void SearchListSheet::setRows(std::vector<ItemModel::Entry> entries) {
    // Read before the move below, after which the vector's content can no longer be relied on.
    const bool empty = entries.empty();
    _model->replace(std::move(entries));
    _view->settle();
    _view->setVisible(!empty);
}

void SearchListSheet::setEmptyShown(bool shown) {
    _emptyBox->setVisible(shown);
}

bool SearchListSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _field->box() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys can carry the keypad modifier, on macOS for example, so that one is let
        // through; with Shift or Ctrl held, Down stays with the field. With no rows the focus
        // stays there too.
        if (key->key() == Qt::Key_Down && !(key->modifiers() & ~Qt::KeypadModifier) &&
            _model->rowCount() > 0) {
            _view->setFocus(Qt::TabFocusReason);
            _view->setCurrentIndex(_model->index(0));
            // Consumed, so the field does not act on the same key press as well.
            return true;
        }
    }
    return SheetPanel::eventFilter(watched, event);
}
