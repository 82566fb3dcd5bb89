/*
 * Places a show/hide button inside a line edit and switches the text between masked and plain. The
 * constructor turns the options into one style sheet, creates the button, and only then calls
 * applyVisibility, which needs the button. Each click flips _visible and runs applyVisibility
 * again, so echo mode, keyboard hints and glyph change together while the text stays untouched.
 * The button is placed by hand on every resize.
 */
#include "widgets/inputs/password_input.h"

#include "style/fonts.h"
#include "style/icons.h"
#include "style/theme/style_sheet.h"
#include "style/theme/theme.h"

#include <QAbstractButton>
#include <QPainter>
#include <QtMath>

namespace {

constexpr int glyphSize = 16;
constexpr int buttonGap = 4;

// The borderless eye at the end of the box. It never takes the focus from the box.
class VisibilityButton : public QAbstractButton {
public:
    explicit VisibilityButton(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("passwordVisibility"));
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(PasswordInput::buttonSize, PasswordInput::buttonSize);
    }

    void setGlyph(char32_t glyph, const QString& name) {
        _glyph = glyph;
        setAccessibleName(name);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (!isEnabled())
            painter.setOpacity(0.5);
        painter.setFont(fonts::iconFont(glyphSize));
        painter.setPen(theme::current().scheme.mutedForeground);
        painter.drawText(QRectF(rect()), Qt::AlignCenter, fonts::iconText(_glyph));
    }

private:
    char32_t _glyph = icons::eye;
};

} // namespace

PasswordInput::PasswordInput() : PasswordInput(Options{}) {}

PasswordInput::PasswordInput(Options options, QWidget* parent)
    : QLineEdit(parent), _autofillHints(std::move(options.autofillHints)),
      _action(options.textInputAction) {
    setObjectName(QStringLiteral("passwordInput"));
    if (options.placeholder)
        setPlaceholderText(*options.placeholder);
    // The button created below is a child of this box, so it is disabled along with it.
    setEnabled(options.enabled);

    const theme::InputTheme input = options.decoration.value_or(theme::current().input);
    // The caller's padding wins over the decoration's, and a decoration wins over the theme.
    const QMargins padding = options.padding.value_or(input.padding);
    _rightPadding = padding.right();
    // The hidden text shows as "•"; a caller's padding or frame replaces the theme's.
    QString css = QStringLiteral("PasswordInput { lineedit-password-character: 8226;");
    // Style sheet padding starts inside the border, so the border is taken off: a padding of 10
    // with a border of 1 is written as 9, and never below 0. Without padding or decoration nothing
    // is written here, and the styling from outside stays in force.
    if (options.padding || options.decoration) {
        const int border = qCeil(input.borderWidth);
        css += QStringLiteral(" padding: %1px %2px %3px %4px;")
                   .arg(std::max(0, padding.top() - border))
                   .arg(std::max(0, padding.right() - border))
                   .arg(std::max(0, padding.bottom() - border))
                   .arg(std::max(0, padding.left() - border));
    }
    if (options.decoration) {
        css += QStringLiteral(" background-color: %1; border: %2px solid %3; border-radius: %4px;")
                   .arg(theme::cssColor(input.background))
                   .arg(qCeil(input.borderWidth))
                   .arg(theme::cssColor(input.border))
                   .arg(qRound(input.radius));
        // Closes the first rule and opens a second one for the focused state. The brace added in
        // setStyleSheet below closes whichever rule is open last.
        css += QStringLiteral(" } PasswordInput:focus { border-color: %1;")
                   .arg(theme::cssColor(input.focusedBorder));
    }
    setStyleSheet(css + QStringLiteral(" }"));

    // The typed text stops before the button.
    setTextMargins(0, 0, buttonSize + buttonGap, 0);
    _toggle = new VisibilityButton(this);
    connect(_toggle, &QAbstractButton::clicked, this, &PasswordInput::_toggleVisible);
    if (options.onSubmitted) {
        // text() returns the real characters in either echo mode, not the bullets.
        connect(this, &QLineEdit::returnPressed, this,
                [this, onSubmitted = std::move(options.onSubmitted)] { onSubmitted(text()); });
    }
    applyVisibility();
}

void PasswordInput::_toggleVisible() {
    _visible = !_visible;
    applyVisibility();
}

// The one place that turns _visible into what the user sees and what the keyboard is told.
// Changing _visible without calling it would leave the three out of step.
void PasswordInput::applyVisibility() {
    setEchoMode(_visible ? QLineEdit::Normal : QLineEdit::Password);
    // No suggestions or corrections ever; while hidden also nothing that remembers the text.
    Qt::InputMethodHints hints = Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    if (!_visible)
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData;
    setInputMethodHints(hints);
    // The cast holds because the constructor stores a VisibilityButton in _toggle. Glyph and name
    // tell what the next click does, not the present state.
    static_cast<VisibilityButton*>(_toggle)->setGlyph(
        _visible ? icons::eyeOff : icons::eye,
        _visible ? QStringLiteral("Ocultar contraseña") : QStringLiteral("Mostrar contraseña"));
}

void PasswordInput::placeButton() {
    // The button sits 8 pixels closer to the edge than the text padding, but at least 4 from it: a
    // padding of 20 gives 12, one of 10 gives 4. In a box 300 wide and 40 high, the latter puts it
    // at x = 268, y = 6.
    const int right = std::max(4, _rightPadding - 8);
    _toggle->move(width() - right - buttonSize, (height() - buttonSize) / 2);
}

void PasswordInput::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeButton();
}
