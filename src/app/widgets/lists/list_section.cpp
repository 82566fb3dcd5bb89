/*
 * Sorts the given children into rows, stacks them on a card between an optional header and footer,
 * and tells each ListRow which of its ends are round. The card and its hairlines are painted by
 * one box behind the rows. That box asks separatorRects for the lines at every paint, so they
 * follow the rows' current geometry and visibility with no stored state.
 */
#include "widgets/lists/list_section.h"

#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/lists/list_row.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// A bare QWidget with nothing in it only holds space; it is no row.
bool isEmptyBox(const QWidget* widget) {
    // The class must be exactly QWidget: a subclass with Q_OBJECT has its own meta-object and is
    // kept even when it has no children.
    return !widget || (widget->metaObject() == &QWidget::staticMetaObject && !widget->layout() &&
                       widget->children().isEmpty());
}

// Adding the child to the layout makes the box its parent, so the two are deleted together.
QWidget* padded(QWidget* child, QMargins margins) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->addWidget(child);
    return box;
}

} // namespace

// Being the rows' parent, it paints before them: a pressed row's fill goes over the card and the
// lines.
class ListSection::RowsBox : public QWidget {
public:
    explicit RowsBox(ListSection* section) : _section(section) {
        setObjectName(QStringLiteral("listSectionRows"));
        setProperty("paintsSurface", true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const theme::AppTheme& t = theme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(t.card.background);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        painter.setBrush(theme::ThemeColor(theme::ColorRole::separator).resolve(t));
        for (const QRectF& line : _section->separatorRects())
            painter.drawRect(line);
    }

private:
    ListSection* _section;
};

ListSection::ListSection(Options options, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("listSection"));
    for (QWidget* child : options.children) {
        // The section owns what it is given, so a dropped box is deleted here; for a null the
        // delete does nothing.
        if (isEmptyBox(child)) {
            delete child;
            continue;
        }
        _rows << child;
        // One row with a glyph moves the lines of the whole section, so they all start at the same
        // place.
        if (auto* row = qobject_cast<ListRow*>(child); row && row->hasLeadingVisual())
            _separatorInset = 60;
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(options.padding);
    column->setSpacing(0);
    if (!options.header.isEmpty()) {
        _header = new TextBlock(options.header);
        _header->setTextStyle(typography::sectionHeader);
        _header->setColor(theme::ColorRole::mutedForeground);
        column->addWidget(padded(_header, QMargins(16, 0, 16, 7)));
    }

    _box = new RowsBox(this);
    auto* rows = new QVBoxLayout(_box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (qsizetype i = 0; i < _rows.size(); ++i) {
        rows->addWidget(_rows[i]);
        // A single row is both first and last and gets both ends round. Widgets of other classes
        // are left as they are.
        if (auto* row = qobject_cast<ListRow*>(_rows[i]))
            row->setRoundedEnds(i == 0, i == _rows.size() - 1);
    }
    column->addWidget(_box);

    if (!options.footer.isEmpty()) {
        _footer = new TextBlock(options.footer);
        _footer->setTextStyle(typography::sectionFooter);
        _footer->setColor(theme::ColorRole::mutedForeground);
        column->addWidget(padded(_footer, QMargins(16, 7, 16, 0)));
    }
}

QList<QRectF> ListSection::separatorRects() const {
    QList<QRectF> lines;
    bool first = true;
    for (const QWidget* row : _rows) {
        // isHidden is true only for a row hidden itself, so the result also holds before the
        // section is shown. The first row left gets no line above it.
        if (row->isHidden())
            continue;
        if (!first) {
            const qreal y = row->geometry().top();
            // The line is centred on the border between two rows: a row whose top is at 52 gets
            // one from 51.7 to 52.3.
            lines << QRectF(_separatorInset, y - separatorHeight / 2,
                            _box->width() - _separatorInset, separatorHeight);
        }
        first = false;
    }
    return lines;
}
