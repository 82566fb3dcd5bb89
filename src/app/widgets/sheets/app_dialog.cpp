#include "widgets/sheets/app_dialog.h"

#include "widgets/layers/overlay_stack.h"
#include "widgets/sheets/adaptive_modals.h"

#include <QWidget>

namespace app_dialog {

namespace detail {

layers::DialogLayer* openDialog(QWidget* context, const Builder& builder) {
    if (!context || !builder)
        return nullptr;
    const QSizeF window = context->window()->size();
    const ModalRules rules =
        AdaptiveModals::rulesOf(context).value_or(AdaptiveModals::rulesFor(window));
    auto* layer = new layers::DialogLayer(builder(), rules.dialogMaxWidth);
    layers::OverlayStack::of(context)->push(layer);
    return layer;
}

} // namespace detail

} // namespace app_dialog
