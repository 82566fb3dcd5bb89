/*
 * Generates the application's style sheet as text from the theme values. themeRules writes plain
 * rules for one theme, and styleSheet passes each theme's rules through qualified, which adds a
 * theme condition to every selector before the two halves are joined. The order of the rules
 * matters, since of two matching rules with equal weight the later one wins. Qt evaluates property
 * selectors when a widget is polished, so a widget whose theme, variant or size property changes
 * later has to be polished again.
 */
#include "style/theme/style_sheet.h"

#include "style/typography.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTextEdit>
#include <QtMath>

namespace theme {

namespace {

// Style sheets draw nothing sensible for a radius beyond half the height.
int clampedRadius(qreal radius, int height) {
    // The pill radius of 999 on a button 44 high becomes 22.
    return qRound(qMin(radius, height / 2.0));
}

// The same rules, each of its selectors naming the theme ("QScrollBar::handle" becomes
// "QScrollBar[theme=\"dark\"]::handle"), so that both themes' rules stand in the one sheet and a
// widget takes those of the theme it was told. Every selector gains the same weight, so the
// rules of one theme still outrank each other as before.
QString qualified(const QString& sheet, Brightness brightness) {
    const QString qualifier =
        QStringLiteral("[%1=\"%2\"]").arg(QLatin1String(themeProperty), themeName(brightness));
    QString out;
    qsizetype at = 0;
    // This is a plain scan, not a parser: it relies on every block being closed, on no nested
    // braces and on no comma inside a single selector. Text after the last block is dropped.
    for (qsizetype open = sheet.indexOf(QLatin1Char('{')); open >= 0;
         open = sheet.indexOf(QLatin1Char('{'), at)) {
        const qsizetype close = sheet.indexOf(QLatin1Char('}'), open);
        QStringList selectors;
        // Only the text before the brace is split, so commas inside a rule's body do no harm.
        for (const QString& selector : sheet.mid(at, open - at).split(QLatin1Char(','))) {
            const QString trimmed = selector.trimmed();
            // The condition goes right after the type name, ahead of any property, sub-control or
            // state. For the dark theme, QPushButton[variant="link"]:hover becomes
            // QPushButton[theme="dark"][variant="link"]:hover.
            qsizetype typeEnd = 0;
            while (typeEnd < trimmed.size() && trimmed[typeEnd].isLetterOrNumber())
                ++typeEnd;
            selectors << trimmed.left(typeEnd) + qualifier + trimmed.mid(typeEnd);
        }
        out += selectors.join(QStringLiteral(", ")) + QLatin1Char(' ') +
               sheet.mid(open, close - open + 1) + QLatin1Char('\n');
        at = close + 1;
    }
    return out;
}

QString buttonColors(const QString& selector, const ButtonColors& c) {
    const QColor disabledBackground = withOpacity(c.background, 0.5);
    const QColor disabledLabel = withOpacity(c.label, 0.5);
    // The three state rules weigh the same, so their order decides. A pressed button is usually
    // hovered too, and its colour shows only because that rule comes after the hover one.
    return QStringLiteral("%1 { background-color: %2; color: %3; }\n"
                          "%1:hover { background-color: %4; }\n"
                          "%1:pressed { background-color: %5; }\n"
                          "%1:disabled { background-color: %6; color: %7; }\n")
        .arg(selector, cssColor(c.background), cssColor(c.label), cssColor(c.hover),
             cssColor(c.pressed), cssColor(disabledBackground), cssColor(disabledLabel));
}

QString buttonSize(const QString& selector, const ButtonSize& size, qreal radius) {
    // Equal minimum and maximum fix the height. They apply to the content alone, which here is the
    // whole button, as there is no vertical padding and the base rule removes the border.
    QString rule = QStringLiteral("%1 { min-height: %2px; max-height: %2px; padding: 0px %3px; "
                                  "border-radius: %4px;")
                       .arg(selector)
                       .arg(size.height)
                       .arg(size.horizontalPadding)
                       .arg(clampedRadius(radius, size.height));
    // A width of 0 leaves the button free to follow its label; the icon size pins it to 44.
    if (size.width > 0)
        rule += QStringLiteral(" min-width: %1px; max-width: %1px;").arg(size.width);
    return rule + QStringLiteral(" }\n");
}

} // namespace

QString cssColor(const QColor& color) {
    // Alpha is written from 0 to 255 like the other channels, so half transparent is 128 and not
    // 0.5.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QString themeName(Brightness brightness) {
    return brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
}

bool takesSheetRules(const QWidget* widget) {
    // This list has to stay in step with the selectors in themeRules: a kind missing here would
    // not be told its theme, and its qualified rules would not match. The widget must not be null,
    // because the last test calls a method on it. Tooltips are matched by class name, as Qt keeps
    // their class private.
    return qobject_cast<const QPushButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QScrollBar*>(widget) ||
           widget->inherits("QTipLabel");
}

QString styleSheet(const AppTheme& light, const AppTheme& dark) {
    // A widget's theme property matches one half at most, so the order of the halves does not
    // matter. A widget without the property gets no rules from this sheet.
    return qualified(themeRules(light), Brightness::light) +
           qualified(themeRules(dark), Brightness::dark);
}

QString themeRules(const AppTheme& theme) {
    const ColorScheme& s = theme.scheme;
    const ButtonTheme& b = theme.button;
    const InputTheme& in = theme.input;
    // Widths are written in whole pixels, so a border of 1.5 is drawn as 2.
    const int border = qCeil(in.borderWidth);
    QString css;

    // pixelSize() is -1 for a font sized in points, so the label font has to be set in pixels.
    css += QStringLiteral("QPushButton { border: none; font-family: \"%1\"; font-size: %2px; "
                          "font-weight: 600; }\n")
               .arg(theme.fontFamily)
               .arg(b.label.pixelSize());
    // The unqualified rules come first and act as the default for primary. A variant's plain rule
    // weighs the same as QPushButton:hover and wins only by coming later.
    css += buttonColors(QStringLiteral("QPushButton"), b.primary);
    css += buttonColors(QStringLiteral("QPushButton[variant=\"destructive\"]"), b.destructive);
    css += buttonColors(QStringLiteral("QPushButton[variant=\"secondary\"]"), b.secondary);
    css += buttonColors(QStringLiteral("QPushButton[variant=\"outline\"]"), b.outline);
    css += buttonColors(QStringLiteral("QPushButton[variant=\"ghost\"]"), b.ghost);
    // Sizes set no colours and variants no dimensions, so the two properties combine freely.
    css += buttonSize(QStringLiteral("QPushButton"), b.regular, b.radius);
    css += buttonSize(QStringLiteral("QPushButton[buttonSize=\"small\"]"), b.small, b.radius);
    css += buttonSize(QStringLiteral("QPushButton[buttonSize=\"large\"]"), b.large, b.radius);
    css += buttonSize(QStringLiteral("QPushButton[buttonSize=\"icon\"]"), b.icon, b.radius);
    // Links come after the sizes so that their zero padding and minimum height win over any
    // buttonSize of equal weight.
    css += QStringLiteral("QPushButton[variant=\"link\"], QPushButton[variant=\"link\"]:hover, "
                          "QPushButton[variant=\"link\"]:pressed { background-color: transparent; "
                          "color: %1; padding: 0px; min-height: 0px; }\n"
                          "QPushButton[variant=\"link\"]:disabled { background-color: "
                          "transparent; color: %2; }\n")
               .arg(cssColor(b.linkLabel), cssColor(withOpacity(b.linkLabel, 0.5)));

    const QString inputs = QStringLiteral("QLineEdit, QTextEdit, QPlainTextEdit, "
                                          "QAbstractSpinBox, QComboBox");
    // The first arg call fills %1 to %3 in one go; each later call fills the lowest marker still
    // left, so the calls must keep this order.
    css += QStringLiteral("%1 { background-color: %2; color: %3; border: %4px solid %5; "
                          "border-radius: %6px; selection-background-color: %7; "
                          "selection-color: %3; }\n")
               .arg(inputs, cssColor(in.background), cssColor(s.foreground))
               .arg(border)
               .arg(cssColor(in.border))
               .arg(qRound(in.radius))
               .arg(cssColor(s.textSelection));
    // The border is taken out of the padding so that both together give the theme's distance: 12
    // becomes 10 plus 2, and 14 becomes 12 plus 2.
    css += QStringLiteral("QLineEdit, QAbstractSpinBox, QComboBox { padding: %1px %2px; }\n")
               .arg(in.padding.top() - border)
               .arg(in.padding.left() - border);
    // Focus changes the colour and not the width of the border, so the text does not shift.
    css += QStringLiteral("QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, "
                          "QAbstractSpinBox:focus, QComboBox:focus { border-color: %1; }\n")
               .arg(cssColor(in.focusedBorder));
    // Multi-line fields use the top padding on all four sides.
    css += QStringLiteral("QTextEdit, QPlainTextEdit { padding: %1px; }\n")
               .arg(in.padding.top() - border);

    // Thin handles on a clear track, without arrow buttons, in every scrolling area.
    css += QStringLiteral(
               "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px 2px 2px "
               "0px; }\n"
               "QScrollBar:horizontal { background: transparent; height: 10px; margin: 0px 2px "
               "2px 2px; }\n"
               "QScrollBar::handle { background: %1; border-radius: 3px; }\n"
               "QScrollBar::handle:vertical { min-height: 32px; }\n"
               "QScrollBar::handle:horizontal { min-width: 32px; }\n"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }\n"
               "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }\n")
               .arg(cssColor(withOpacity(s.mutedForeground, 0.4)));

    // The border is flattened over the popover colour, which makes it opaque in both schemes.
    css += QStringLiteral("QToolTip { background-color: %1; color: %2; border: 1px solid %3; "
                          "padding: 6px 10px; font-family: \"%4\"; font-size: %5px; }\n")
               .arg(cssColor(s.popover), cssColor(s.popoverForeground),
                    cssColor(composite(s.border, s.popover)), theme.fontFamily)
               .arg(typography::caption.size);
    return css;
}

} // namespace theme
