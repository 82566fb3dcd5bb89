/*
 * Builds a scrolling page with a single column, centred vertically by a stretch at each end and
 * horizontally by side margins that an event filter adjusts when the page is resized. The action
 * buttons sit in a private wrapping layout, where one routine both measures and places the rows.
 * The height for a given width is worked out with the same margin formula as in the event filter,
 * so the two have to change together.
 */
#include "widgets/feedback/message_screen.h"

#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/text_block.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int maxColumnWidth = 440;
constexpr int sideMargin = 24;
constexpr int tileSize = 56;
constexpr int iconSize = 26;
constexpr int gap = 8;

// Lays its items out in rows that wrap, each row centred.
class CenteredFlowLayout : public QLayout {
public:
    explicit CenteredFlowLayout(QWidget* parent) : QLayout(parent) {
        setContentsMargins(0, 0, 0, 0);
    }
    ~CenteredFlowLayout() override {
        // QLayout leaves its items to the subclass to delete. The widgets behind them belong to
        // their parent widget and are not deleted here.
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem* item) override { _items << item; }
    int count() const override { return int(_items.size()); }
    // An index out of range gives null, which is how callers that walk a layout notice its end.
    QLayoutItem* itemAt(int index) const override { return _items.value(index); }
    QLayoutItem* takeAt(int index) override {
        return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    // The preferred size is one unwrapped row: items 100 and 80 wide give 100 + 8 + 80 = 188.
    QSize sizeHint() const override {
        int width = 0;
        int height = 0;
        for (QLayoutItem* item : _items) {
            width += item->sizeHint().width() + (width ? gap : 0);
            height = std::max(height, item->sizeHint().height());
        }
        return QSize(width, height);
    }
    // Since rows wrap, the layout can shrink to the widest single item.
    QSize minimumSize() const override {
        QSize size;
        for (QLayoutItem* item : _items)
            size = size.expandedTo(item->minimumSize());
        return size;
    }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        place(rect, true);
    }

private:
    // Fills rows greedily and returns the height they take; without apply nothing is moved. Items
    // 150, 150 and 100 wide in a width of 320: the first two need 308, the third would make it 416
    // and so starts a second row.
    int place(const QRect& rect, bool apply) const {
        int y = rect.y();
        qsizetype start = 0;
        while (start < _items.size()) {
            int rowWidth = 0;
            int rowHeight = 0;
            qsizetype end = start;
            while (end < _items.size()) {
                const QSize hint = _items[end]->sizeHint();
                const int next = rowWidth + (end > start ? gap : 0) + hint.width();
                // The first item of a row is accepted even when it is too wide. Without that, end
                // would stay at start and the outer loop would not finish.
                if (end > start && next > rect.width())
                    break;
                rowWidth = next;
                rowHeight = std::max(rowHeight, hint.height());
                ++end;
            }
            if (apply) {
                // A row wider than the space starts at the left edge instead of at a negative
                // offset.
                int x = rect.x() + std::max(0, (rect.width() - rowWidth) / 2);
                for (qsizetype i = start; i < end; ++i) {
                    const QSize hint = _items[i]->sizeHint();
                    // Only the width is cut down to the space; expandedTo keeps the bound at least
                    // as high as the hint, so a low rect does not squash the item.
                    _items[i]->setGeometry(
                        QRect(QPoint(x, y + (rowHeight - hint.height()) / 2),
                              hint.boundedTo(rect.size().expandedTo(QSize(0, hint.height())))));
                    x += hint.width() + gap;
                }
            }
            y += rowHeight + gap;
            start = end;
        }
        // Takes off the gap added after the last row; with no items the result would be -8, hence
        // the floor of 0.
        return std::max(0, y - rect.y() - gap);
    }

    QList<QLayoutItem*> _items;
};

TextBlock* centredText(const QString& text, const QString& name, const QFont& font,
                       theme::ColorRole color) {
    auto* block = new TextBlock(text);
    block->setObjectName(name);
    block->setFont(font);
    block->setColor(color);
    block->setAlignment(Qt::AlignHCenter);
    return block;
}

} // namespace

MessageScreen::MessageScreen(char32_t icon, const QString& title, const QString& message,
                             Options options, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("messageScreen"));
    const theme::AppTheme& t = theme::current();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The page takes on the viewport's width, so its text wraps and no sideways scrolling is
    // needed.
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    _page = new QWidget;
    auto* column = new QVBoxLayout(_page);
    column->setContentsMargins(sideMargin, 40, sideMargin, 40);
    column->setSpacing(0);
    column->addStretch(1);
    scroll->setWidget(_page);
    // Taken by the scroll area, which turns it on: the message lies on whatever holds it.
    _page->setAutoFillBackground(false);
    // The page can be narrower than the screen while a vertical scroll bar shows, so its own
    // resizes are watched rather than the screen's.
    _page->installEventFilter(this);

    auto* tile = new IconGlyph(
        icon, iconSize, options.iconColor.value_or(theme::ColorRole::mutedForeground), tileSize);
    tile->setObjectName(QStringLiteral("messageIcon"));
    // The scheme's muted colour: the fill role carries the same values and follows the theme.
    tile->setBackground(options.tileColor.value_or(theme::ColorRole::fill), 16);
    column->addWidget(tile, 0, Qt::AlignHCenter);

    if (options.eyebrow) {
        column->addSpacing(20);
        column->addWidget(centredText(options.eyebrow->toUpper(), QStringLiteral("messageEyebrow"),
                                      typography::eyebrow.font(),
                                      theme::ColorRole::mutedForeground));
        column->addSpacing(8);
    } else {
        column->addSpacing(20);
    }
    column->addWidget(centredText(title, QStringLiteral("messageTitle"), t.text.h3,
                                  theme::ColorRole::foreground));
    column->addSpacing(12);
    auto* text = centredText(message, QStringLiteral("messageText"), typography::message.font(),
                             theme::ColorRole::mutedForeground);
    text->setLineHeight(typography::message.lineHeight);
    column->addWidget(text);

    if (!options.actions.isEmpty()) {
        column->addSpacing(24);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("messageActions"));
        // The inherited addWidget makes the row the parent of each button and passes the wrapped
        // item to addItem.
        auto* flow = new CenteredFlowLayout(row);
        for (QWidget* action : std::as_const(options.actions))
            flow->addWidget(action);
        column->addWidget(row);
    }
    if (options.footnote) {
        column->addSpacing(32);
        column->addWidget(centredText(*options.footnote, QStringLiteral("messageFootnote"),
                                      typography::note.font(), theme::ColorRole::mutedForeground));
    }
    column->addStretch(1);
}

// Answers from the page's column, because the scroll area in between does not pass on the height
// its content needs. A width of 600 gives sides of 80 and a column of 440; a width of 400 gives
// sides of 24 and a column of 352.
int MessageScreen::heightForWidth(int width) const {
    if (!_sizedToContent)
        return QWidget::heightForWidth(width);
    // The column the page would have at that width, with its side margins.
    const int side = std::max(sideMargin, (width - maxColumnWidth) / 2);
    const QMargins margins = _page->layout()->contentsMargins();
    const int inner = std::max(0, width - 2 * side);
    int height = margins.top() + margins.bottom();
    QLayout* column = _page->layout();
    // Fixed spacings and stretches are items too and count with their size hints. The column's
    // spacing is 0; any other value would be missing from this sum.
    for (int i = 0; i < column->count(); ++i) {
        QLayoutItem* item = column->itemAt(i);
        height +=
            item->hasHeightForWidth() ? item->heightForWidth(inner) : item->sizeHint().height();
    }
    return height;
}

bool MessageScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _page && event->type() == QEvent::Resize) {
        // Side margins grow so the column stays at most 440 wide and centred.
        const int side = std::max(sideMargin, (_page->width() - maxColumnWidth) / 2);
        const QMargins margins = _page->layout()->contentsMargins();
        // Written only on a change, since new margins invalidate the layout and can lead to
        // another resize.
        if (margins.left() != side)
            _page->layout()->setContentsMargins(side, margins.top(), side, margins.bottom());
    }
    return QWidget::eventFilter(watched, event);
}
