#pragma once

#include "widgets/layers/sheet_layer.h"

#include <QCoroTask>

#include <any>
#include <functional>
#include <optional>

class QWidget;

// Opens forms, pickers and detail panels over the page: from the bottom edge on a window
// narrower than 600 logical pixels, as a centred card or dialog from 600 on. The width is read
// once, when the sheet opens. The result is the value the sheet closed with
// (layers::Layer::finishFrom), none when it was dismissed.
namespace app_sheet {

// Makes the sheet's content when it opens, as a rule a SheetPanel.
using Builder = std::function<QWidget*()>;

struct ModalSheetOptions {
    // Wide windows: a round close button over the top right corner.
    bool closeButton = false;
    // The content's height as a share of the window (wide windows: at most 90 %).
    std::optional<qreal> heightFactor;
    // Narrow windows: the radius of the sheet's top corners.
    std::optional<qreal> shape;
    // Narrow windows: a small handle at the top of the sheet.
    bool showDragHandle = false;
};

namespace detail {

layers::SheetLayer* openSheet(QWidget* context, const Builder& builder);
layers::SheetLayer* openModalSheet(QWidget* context, const Builder& builder,
                                   const ModalSheetOptions& options);

template <typename T> std::optional<T> take(const std::any& value) {
    if constexpr (std::is_same_v<T, std::any>) {
        return value.has_value() ? std::optional<std::any>(value) : std::nullopt;
    } else {
        if (const T* typed = std::any_cast<T>(&value))
            return *typed;
        return std::nullopt;
    }
}

// Holds no pointer to the opener: it may go away while the sheet is open.
template <typename T> QCoro::Task<std::optional<T>> awaitLayer(layers::SheetLayer* layer) {
    if (!layer)
        co_return std::nullopt;
    QCoro::Task<std::any> closed = layer->result();
    const std::any value = co_await std::move(closed);
    co_return take<T>(value);
}

} // namespace detail

// The context (the opening control) is read only while the sheet opens.
template <typename T>
QCoro::Task<std::optional<T>> showAppSheet(QWidget* context, Builder builder) {
    return detail::awaitLayer<T>(detail::openSheet(context, builder));
}

template <typename T>
QCoro::Task<std::optional<T>> showAppModalSheet(QWidget* context, Builder builder,
                                                ModalSheetOptions options = {}) {
    return detail::awaitLayer<T>(detail::openModalSheet(context, builder, options));
}

} // namespace app_sheet
