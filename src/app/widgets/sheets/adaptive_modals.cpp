/*
 * Works out the limits of dialogs and sheets from a window's size. rulesOf climbs from a widget to
 * the nearest AdaptiveModals, whose rules() passes its window's size to rulesFor. No result is
 * stored, so each call reflects the size at that moment.
 */
#include "widgets/sheets/adaptive_modals.h"

#include "style/theme/shadows.h"

#include <QVBoxLayout>

namespace {

constexpr qreal cardSheetRadius = 28;

} // namespace

AdaptiveModals::AdaptiveModals(QWidget* child, QWidget* parent) : QWidget(parent), _child(child) {
    setObjectName(QStringLiteral("adaptiveModals"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
}

ModalRules AdaptiveModals::rules() const {
    return rulesFor(window()->size());
}

ModalRules AdaptiveModals::rulesFor(QSizeF window) {
    ModalRules rules;
    rules.dialogMaxWidth = layout::dialogMaxWidth(window.width());
    // The three sheet values are set together or not at all; sheetsAreCards tests just one of
    // them.
    if (window.width() >= layout::sheetCardMinWidth) {
        rules.sheetConstraints = layout::sheetConstraints(window);
        rules.sheetCornerRadius = cardSheetRadius;
        rules.sheetShadow = theme::shadows::modal;
    }
    return rules;
}

std::optional<ModalRules> AdaptiveModals::rulesOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* scope = qobject_cast<const AdaptiveModals*>(w))
            return scope->rules();
    }
    return std::nullopt;
}
