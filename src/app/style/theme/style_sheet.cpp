#include "style/theme/style_sheet.h"

#include "style/typography.h"

#include <QStringList>
#include <QtMath>

namespace theme {

namespace {

// Style sheets draw nothing sensible for a radius beyond half the height.
int clampedRadius(qreal radius, int height) {
    return qRound(qMin(radius, height / 2.0));
}

QString buttonColors(const QString& selector, const ButtonColors& c) {
    const QColor disabledBackground = withOpacity(c.background, 0.5);
    const QColor disabledLabel = withOpacity(c.label, 0.5);
    return QStringLiteral("%1 { background-color: %2; color: %3; }\n"
                          "%1:hover { background-color: %4; }\n"
                          "%1:pressed { background-color: %5; }\n"
                          "%1:disabled { background-color: %6; color: %7; }\n")
        .arg(selector, cssColor(c.background), cssColor(c.label), cssColor(c.hover),
             cssColor(c.pressed), cssColor(disabledBackground), cssColor(disabledLabel));
}

QString buttonSize(const QString& selector, const ButtonSize& size, qreal radius) {
    QString rule = QStringLiteral("%1 { min-height: %2px; max-height: %2px; padding: 0px %3px; "
                                  "border-radius: %4px;")
                       .arg(selector)
                       .arg(size.height)
                       .arg(size.horizontalPadding)
                       .arg(clampedRadius(radius, size.height));
    if (size.width > 0)
        rule += QStringLiteral(" min-width: %1px; max-width: %1px;").arg(size.width);
    return rule + QStringLiteral(" }\n");
}

} // namespace

QString cssColor(const QColor& color) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QString styleSheet(const AppTheme& theme) {
    const ColorScheme& s = theme.scheme;
    const ButtonTheme& b = theme.button;
    const InputTheme& in = theme.input;
    const int border = qCeil(in.borderWidth);
    QString css;

    css += QStringLiteral("QPushButton { border: none; font-family: \"%1\"; font-size: %2px; "
                          "font-weight: 600; }\n")
               .arg(theme.fontFamily)
               .arg(b.label.pixelSize());
    css += buttonColors(QStringLiteral("QPushButton"), b.primary);
    css += buttonColors(QStringLiteral("QPushButton[variant=\"destructive\"]"), b.destructive);
    css += buttonColors(QStringLiteral("QPushButton[variant=\"secondary\"]"), b.secondary);
    css += buttonColors(QStringLiteral("QPushButton[variant=\"outline\"]"), b.outline);
    css += buttonColors(QStringLiteral("QPushButton[variant=\"ghost\"]"), b.ghost);
    css += buttonSize(QStringLiteral("QPushButton"), b.regular, b.radius);
    css += buttonSize(QStringLiteral("QPushButton[buttonSize=\"small\"]"), b.small, b.radius);
    css += buttonSize(QStringLiteral("QPushButton[buttonSize=\"large\"]"), b.large, b.radius);
    css += buttonSize(QStringLiteral("QPushButton[buttonSize=\"icon\"]"), b.icon, b.radius);
    css += QStringLiteral("QPushButton[variant=\"link\"], QPushButton[variant=\"link\"]:hover, "
                          "QPushButton[variant=\"link\"]:pressed { background-color: transparent; "
                          "color: %1; padding: 0px; min-height: 0px; }\n"
                          "QPushButton[variant=\"link\"]:disabled { background-color: "
                          "transparent; color: %2; }\n")
               .arg(cssColor(b.linkLabel), cssColor(withOpacity(b.linkLabel, 0.5)));

    const QString inputs = QStringLiteral("QLineEdit, QTextEdit, QPlainTextEdit, "
                                          "QAbstractSpinBox, QComboBox");
    css += QStringLiteral("%1 { background-color: %2; color: %3; border: %4px solid %5; "
                          "border-radius: %6px; selection-background-color: %7; "
                          "selection-color: %3; }\n")
               .arg(inputs, cssColor(in.background), cssColor(s.foreground))
               .arg(border)
               .arg(cssColor(in.border))
               .arg(qRound(in.radius))
               .arg(cssColor(s.textSelection));
    css += QStringLiteral("QLineEdit, QAbstractSpinBox, QComboBox { padding: %1px %2px; }\n")
               .arg(in.padding.top() - border)
               .arg(in.padding.left() - border);
    css += QStringLiteral("QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, "
                          "QAbstractSpinBox:focus, QComboBox:focus { border-color: %1; }\n")
               .arg(cssColor(in.focusedBorder));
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

    css += QStringLiteral("QToolTip { background-color: %1; color: %2; border: 1px solid %3; "
                          "padding: 6px 10px; font-family: \"%4\"; font-size: %5px; }\n")
               .arg(cssColor(s.popover), cssColor(s.popoverForeground),
                    cssColor(composite(s.border, s.popover)), theme.fontFamily)
               .arg(typography::caption.size);
    return css;
}

} // namespace theme
