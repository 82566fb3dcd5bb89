/*
 * Builds a search box that reports its text after a quiet spell. Typing and the clear button both
 * go through _changed, which restarts a single-shot timer; its timeout, or Enter by way of
 * _submit, ends in _deliver, which reads the text as it is at that moment. The glyph and the clear
 * button are children of the line edit outside any layout, so text margins keep room for them and
 * placeChildren positions them by hand.
 */
#include "widgets/inputs/search_field.h"

#include "style/icons.h"
#include "style/theme/style_sheet.h"
#include "style/theme/theme.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/inputs/clear_field_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QtMath>

namespace {

constexpr int glyphSize = 16;
constexpr int sidePadding = 14;
constexpr int glyphGap = 8;

} // namespace

SearchField::SearchField(Options options, QWidget* parent)
    : QWidget(parent), _options(std::move(options)) {
    setObjectName(QStringLiteral("searchField"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    _controller = new QLineEdit(_options.initialText);
    _controller->setObjectName(QStringLiteral("searchBox"));
    _controller->setPlaceholderText(_options.placeholder);
    _controller->setAccessibleName(_options.placeholder);
    _controller->setFixedHeight(height);
    _controller->setInputMethodHints(Qt::ImhNoPredictiveText);
    row->addWidget(_controller);

    _glyph =
        new IconGlyph(icons::search, glyphSize, theme::ColorRole::mutedForeground, 0, _controller);
    _glyph->setObjectName(QStringLiteral("searchGlyph"));
    // QLineEdit::clear() emits textChanged but not textEdited, so the callback has to call
    // _changed itself, or emptying the box this way would go unreported.
    _clear = new ClearFieldButton(
        [this] {
            _controller->clear();
            _changed();
        },
        _controller);

    _pause = new QTimer(this);
    _pause->setObjectName(QStringLiteral("searchPause"));
    _pause->setSingleShot(true);
    _pause->setInterval(_options.pause);
    connect(_pause, &QTimer::timeout, this, &SearchField::_deliver);

    // Only the user's edits count as changes; text the caller sets is not handed back.
    connect(_controller, &QLineEdit::textEdited, this, &SearchField::_changed);
    connect(_controller, &QLineEdit::textChanged, this, &SearchField::updateClearButton);
    connect(_controller, &QLineEdit::returnPressed, this, &SearchField::_submit);
    connect(theme::notifier(), &theme::ThemeNotifier::changed, this, &SearchField::restyle);
    _controller->installEventFilter(this);

    setFocusProxy(_controller);
    restyle();
    updateClearButton();
}

bool SearchField::isPending() const {
    return _pause->isActive();
}

// Starting a running timer begins its interval anew: with the default 400 ms, keys at 0 and 300 ms
// give one delivery at 700 ms.
void SearchField::_changed() {
    _pause->start();
}

// The timer stops first, or the same edit would be delivered again when the pause ran out.
void SearchField::_submit() {
    _pause->stop();
    _deliver();
}

void SearchField::_deliver() {
    if (_options.onChanged)
        _options.onChanged(_controller->text().trimmed());
}

void SearchField::updateClearButton() {
    const bool any = !_controller->text().isEmpty();
    _clear->setVisible(any);
    // The text starts after the glyph, at 14 + 16 + 8 = 38. Text margins count from inside the
    // border, so its width comes off both sides: a 1 pixel border leaves 37.
    const int left = sidePadding + glyphSize + glyphGap;
    const int right = any ? _clear->width() + 4 : sidePadding;
    const int border = qCeil(theme::searchDecoration(theme::current().scheme).borderWidth);
    _controller->setTextMargins(left - border, 0, right - border, 0);
    placeChildren();
}

void SearchField::placeChildren() {
    const int h = _controller->height();
    _glyph->move(sidePadding, (h - _glyph->height()) / 2);
    // The cross sits where the padding ends; its own tap margin reaches into the padding.
    _clear->move(_controller->width() - _clear->width() - (sidePadding - ClearFieldButton::padding),
                 (h - _clear->height()) / 2);
}

void SearchField::restyle() {
    const theme::AppTheme& t = theme::current();
    const theme::SearchDecoration d = theme::searchDecoration(t.scheme);
    // Rounded up as in updateClearButton; the two have to agree for the text to keep its distance
    // from the glyph.
    const int border = qCeil(d.borderWidth);
    const QColor fill = d.fill.value_or(t.input.background);
    _controller->setStyleSheet(
        QStringLiteral("QLineEdit#searchBox { background-color: %1; color: %2; "
                       "border: %3px solid %4; border-radius: %5px; padding: 0px; }\n"
                       "QLineEdit#searchBox:focus { border-color: %6; }\n")
            .arg(theme::cssColor(fill), theme::cssColor(t.scheme.foreground))
            .arg(border)
            .arg(theme::cssColor(d.border))
            .arg(qRound(qMin(d.radius, height / 2.0)))
            .arg(theme::cssColor(d.focusedBorder)));
}

// The layout resizes the line edit, so its resize is watched here to move the glyph and the clear
// button along. The event is passed on, not consumed.
bool SearchField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _controller && event->type() == QEvent::Resize)
        placeChildren();
    return QWidget::eventFilter(watched, event);
}

void SearchField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!_shownOnce && _options.autofocus)
        _controller->setFocus(Qt::OtherFocusReason);
    // Set on the first show whatever the options say, so hiding and showing the field again does
    // not pull the focus back.
    _shownOnce = true;
}
