/*
 * A plain text edit whose size hint follows its document's height. A change in the document's size
 * calls updateGeometry, the layout asks for sizeHint again, and that clamps the text's height
 * between minimumHeight and maximumGrowHeight. Beyond the upper bound the vertical scroll bar
 * takes over.
 */
#include "widgets/inputs/text_area.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextDocument>
#include <QtMath>

#include <algorithm>

namespace {

constexpr int defaultMaxLines = 8;

} // namespace

TextArea::TextArea() : TextArea(Options{}) {}

TextArea::TextArea(Options options, QWidget* parent) : QTextEdit(parent), _options(options) {
    setObjectName(QStringLiteral("textArea"));
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setPlaceholderText(_options.placeholder);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setInputMethodHints(Qt::ImhMultiLine);
    // Fixed makes the layout use the hint as the exact height, so the hint alone decides how tall
    // the box is.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Growing or shrinking text asks the layout for another height.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
    if (_options.onChanged) {
        connect(this, &QTextEdit::textChanged, this, [this] { _options.onChanged(toPlainText()); });
    }
}

int TextArea::linesHeight(int lines) const {
    // The document margin counts twice, above and below the text. Three lines at a spacing of 17.5
    // with a margin of 4 give 60.5, rounded up to 61 so the last line isn't cut.
    return qCeil(lines * QFontMetricsF(font()).lineSpacing() + 2 * document()->documentMargin());
}

int TextArea::frameHeight() const {
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom();
}

int TextArea::minimumHeight() const {
    const int lines = linesHeight(std::max(1, _options.minLines)) + frameHeight();
    return std::max(lines, _options.minHeight.value_or(0));
}

int TextArea::maximumGrowHeight() const {
    const int most = _options.maxHeight.value_or(linesHeight(defaultMaxLines) + frameHeight());
    // The least height wins over a smaller maxHeight: a minimum of 200 with a maxHeight of 120
    // gives 200. std::clamp in sizeHint needs its bounds in this order.
    return std::max(most, minimumHeight());
}

QSize TextArea::sizeHint() const {
    const int text = qCeil(document()->size().height()) + frameHeight();
    return QSize(QTextEdit::sizeHint().width(),
                 std::clamp(text, minimumHeight(), maximumGrowHeight()));
}

QSize TextArea::minimumSizeHint() const {
    return QSize(QTextEdit::minimumSizeHint().width(), minimumHeight());
}
