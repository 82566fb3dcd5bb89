#pragma once

#include "widgets/layers/dialog_layer.h"
#include "widgets/sheets/app_sheet.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class QHBoxLayout;
class QWidget;
class TextBlock;

// Opens a dialog over the page as a layer of its window and completes with the value it closed
// with (layers::Layer::finishFrom), none when it was dismissed. Awaited like the sheets.
namespace app_dialog {

using Builder = std::function<QWidget*()>;

namespace detail {

layers::DialogLayer* openDialog(QWidget* context, const Builder& builder);

// Holds no pointer to the opener: it may go away while the dialog is open.
template <typename T> QCoro::Task<std::optional<T>> awaitDialog(layers::DialogLayer* layer) {
    if (!layer)
        co_return std::nullopt;
    QCoro::Task<std::any> closed = layer->result();
    const std::any value = co_await std::move(closed);
    co_return app_sheet::detail::take<T>(value);
}

} // namespace detail

// A dialog's centred title in the theme's dialog style.
TextBlock* titleBlock(const QString& text);
// A dialog's two actions side by side, of equal width: the dismissing one, then the other.
QHBoxLayout* actionRow(QWidget* dismiss, QWidget* action);

// The context (the opening control) is read only while the dialog opens.
template <typename T>
QCoro::Task<std::optional<T>> showAppDialog(QWidget* context, Builder builder) {
    return detail::awaitDialog<T>(detail::openDialog(context, builder));
}

} // namespace app_dialog
