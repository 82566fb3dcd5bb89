/*
 * Opens dialogs as layers over a page and makes two of their usual parts, the title and the row of
 * actions. openDialog takes the width limit from the rules around the context, builds the content,
 * wraps it in a layer and pushes that on the context's overlay stack. awaitDialog in the header
 * then waits on the returned layer.
 */
#include "widgets/sheets/app_dialog.h"

#include "style/theme/theme.h"
#include "widgets/basics/text_block.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/sheets/adaptive_modals.h"

#include <QHBoxLayout>
#include <QWidget>

namespace app_dialog {

namespace detail {

layers::DialogLayer* openDialog(QWidget* context, const Builder& builder) {
    // A null layer makes awaitDialog complete with no value.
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

TextBlock* titleBlock(const QString& text) {
    const theme::AppTheme& t = theme::current();
    auto* title = new TextBlock(text);
    title->setFont(t.dialog.title);
    title->setLineHeight(t.dialog.titleLineHeight);
    title->setColor(theme::ColorRole::foreground);
    title->setAlignment(Qt::AlignHCenter);
    return title;
}

QHBoxLayout* actionRow(QWidget* dismiss, QWidget* action) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(dismiss, 1);
    row->addWidget(action, 1);
    return row;
}

} // namespace app_dialog
