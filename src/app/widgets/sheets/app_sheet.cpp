/*
 * Opens sheets as layers over the page in two styles. Both functions read the window's size, fill
 * a Look for the wide or the narrow form, run the builder and push the new layer, which awaitLayer
 * in the header then waits on. openSheet takes its limits from the AdaptiveModals rules, while
 * openModalSheet uses layout constants and the caller's options.
 */
#include "widgets/sheets/app_sheet.h"

#include "style/layout.h"
#include "style/theme/shadows.h"
#include "style/theme/theme.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/sheets/adaptive_modals.h"

#include <QWidget>

namespace app_sheet {

namespace detail {

namespace {

layers::SheetLayer* push(QWidget* context, layers::SheetLayer* layer) {
    layers::OverlayStack::of(context)->push(layer);
    return layer;
}

} // namespace

layers::SheetLayer* openSheet(QWidget* context, const Builder& builder) {
    // A null layer makes awaitLayer complete with no value.
    if (!context || !builder)
        return nullptr;
    const QSizeF window = context->window()->size();
    // The page's size rules; the same rules for a caller outside the routed pages.
    const ModalRules rules =
        AdaptiveModals::rulesOf(context).value_or(AdaptiveModals::rulesFor(window));
    layers::SheetLayer::Look look;
    look.surface = layers::SheetLayer::Surface::sheet;
    look.radius = theme::current().sheet.topRadius;
    if (window.width() >= layout::sheetCardMinWidth) {
        look.form = layers::SheetLayer::Form::centred;
        look.shadow = rules.sheetShadow;
        look.radius = rules.sheetCornerRadius.value_or(look.radius);
        // The look takes its height limit as a share of the window, so the limit in pixels is
        // divided by the window's height: 720 in a window 900 high gives 0.8. The height test
        // keeps zero out of the division.
        if (rules.sheetConstraints && window.height() > 0) {
            look.maxWidth = rules.sheetConstraints->maxWidth;
            look.maxHeightFactor = rules.sheetConstraints->maxHeight / window.height();
        }
    }
    return push(context, new layers::SheetLayer(builder(), look));
}

layers::SheetLayer* openModalSheet(QWidget* context, const Builder& builder,
                                   const ModalSheetOptions& options) {
    if (!context || !builder)
        return nullptr;
    const QSizeF window = context->window()->size();
    layers::SheetLayer::Look look;
    look.surface = layers::SheetLayer::Surface::background;
    look.heightFactor = options.heightFactor;
    const bool wide = window.width() >= layout::sheetCardMinWidth;
    if (wide) {
        look.form = layers::SheetLayer::Form::centred;
        look.margin = 24;
        look.maxWidth = layout::sheetMaxWidth;
        look.shadow = theme::shadows::modal;
    } else {
        look.radius = options.shape.value_or(28);
        look.dragHandle = options.showDragHandle;
        // A caller's own factor may reach the top; without one the sheet keeps 10 % free.
        look.maxHeightFactor = options.heightFactor ? 1.0 : 0.9;
    }
    auto* layer = new layers::SheetLayer(builder(), look);
    // The button is attached before the push, so the layer is complete when the stack receives it.
    if (wide && options.closeButton)
        layer->setCornerButton(new GlassCloseButton(32));
    return push(context, layer);
}

} // namespace detail

} // namespace app_sheet
