#include "entry/warm_up.h"

#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/inputs/app_button.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

namespace startup {

std::vector<std::function<void()>> warmUpSteps(ThemeMode mode) {
    std::vector<std::function<void()>> steps;
    steps.emplace_back([mode] { theme::applyTheme(theme::appTheme(theme::brightnessFor(mode))); });
    steps.emplace_back([] {
        QLineEdit field;
        field.ensurePolished();
        AppButton button(QStringLiteral("Entrar"), AppButton::Variant::primary,
                         AppButton::Size::large);
        button.ensurePolished();
    });
    // The faces of the sign-in's texts, the most used first. Glyphs drawn once stay in their
    // face's cache, which the window's painting shares.
    for (const typography::TextStyle& style :
         {typography::body, typography::button, typography::label, typography::bodySmall,
          typography::caption, typography::caption.weighted(QFont::DemiBold),
          typography::formHeading, typography::brandName, typography::screenHeading,
          typography::brandStatement}) {
        steps.emplace_back([font = style.font()] {
            QImage canvas(32, 32, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&canvas);
            painter.setFont(font);
            painter.drawText(0, 24, QStringLiteral("aeiosnrtlcdumpbgvyqhfzjñáéíóú.,0123456789"));
        });
    }
    // The brand's large words are filled as outlines: their face is opened, nothing is cached.
    steps.emplace_back(
        [] { QFontMetricsF(typography::brandWord.font()).horizontalAdvance(QStringLiteral("a")); });
    return steps;
}

} // namespace startup
