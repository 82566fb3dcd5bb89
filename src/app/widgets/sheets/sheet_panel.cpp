#include "widgets/sheets/sheet_panel.h"

#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/glass/glass_close_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int headerTop = 22;
constexpr int headerSide = 60; // keeps the title clear of the close button
constexpr int bodySide = 20;
constexpr int bodyBottom = 24;
constexpr int headerGap = 18;
constexpr int descriptionGap = 6;
constexpr int closeSize = 36;
constexpr int closeInset = 14;

QLayout* inset(QWidget* widget, int side) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(side, 0, side, 0);
    row->addWidget(widget);
    return row;
}

// The layer sizes the sheet by its layout, and a scroll area's own hint is its content's first
// size hint, kept: a body whose height follows its width (wrapped texts) would come out short
// and scroll for nothing.
class BodyScroll : public QScrollArea {
public:
    BodyScroll() {
        QSizePolicy policy = sizePolicy();
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return widget() && widget()->hasHeightForWidth(); }
    int heightForWidth(int width) const override {
        return hasHeightForWidth() ? widget()->heightForWidth(width) : -1;
    }
    // The content's hint as it is now, not as it was when it was set.
    QSize sizeHint() const override {
        QSize hint = QScrollArea::sizeHint();
        if (widget())
            hint.setHeight(widget()->sizeHint().height() + 2 * frameWidth());
        return hint;
    }
};

} // namespace

SheetPanel::SheetPanel(const QString& title, const QString& description, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("sheetPanel"));
    const theme::AppTheme& t = theme::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, headerTop, 0, 0);
    column->setSpacing(0);

    _title = new TextBlock(title);
    _title->setObjectName(QStringLiteral("sheetTitle"));
    _title->setFont(t.dialog.title);
    _title->setLineHeight(t.dialog.titleLineHeight);
    _title->setColor(theme::ColorRole::foreground);
    _title->setAlignment(Qt::AlignHCenter);
    column->addLayout(inset(_title, headerSide));

    if (!description.isEmpty()) {
        column->addSpacing(descriptionGap);
        _description = new TextBlock(description);
        _description->setObjectName(QStringLiteral("sheetDescription"));
        _description->setTextStyle(typography::bodySmall);
        _description->setColor(theme::ColorRole::mutedForeground);
        _description->setAlignment(Qt::AlignHCenter);
        column->addLayout(inset(_description, bodySide));
    }
    column->addSpacing(headerGap);

    _bodyWidget = new QWidget;
    _bodyWidget->setObjectName(QStringLiteral("sheetBody"));
    _body = new QVBoxLayout(_bodyWidget);
    _body->setContentsMargins(bodySide, 0, bodySide, bodyBottom);
    _body->setSpacing(12);

    _scroll = new BodyScroll;
    _scroll->setObjectName(QStringLiteral("sheetScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setFocusPolicy(Qt::NoFocus);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidget(_bodyWidget);
    _scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    _scroll->viewport()->setAutoFillBackground(false);
    _bodyWidget->setAutoFillBackground(false);
    column->addWidget(_scroll, 1);
    // The scroll area keeps its first hint: a body that grows must tell the layer itself.
    _bodyWidget->installEventFilter(this);

    _close = new GlassCloseButton(closeSize, this);
    _close->raise();
}

int SheetPanel::heightForWidth(int width) const {
    const QMargins outer = layout()->contentsMargins();
    int height = outer.top() + outer.bottom() + headerGap;
    height += _title->heightForWidth(width - 2 * headerSide);
    if (_description)
        height += descriptionGap + _description->heightForWidth(width - 2 * bodySide);
    const int bodyHeight = _bodyWidget->hasHeightForWidth() ? _bodyWidget->heightForWidth(width)
                                                            : _bodyWidget->sizeHint().height();
    return height + bodyHeight;
}

QSize SheetPanel::sizeHint() const {
    const int width = QWidget::sizeHint().width();
    return QSize(width, heightForWidth(width));
}

bool SheetPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _bodyWidget && event->type() == QEvent::LayoutRequest) {
        // The layouts above keep the scroll area's height for a width until it says otherwise.
        _scroll->updateGeometry();
        updateGeometry();
    }
    return QWidget::eventFilter(watched, event);
}

void SheetPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _close->setGeometry(QRect(QPoint(closeInset, closeInset), _close->sizeHint()));
    _close->raise();
}
