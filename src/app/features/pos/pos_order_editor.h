#pragma once

#include "platform/state/state.h"
#include "services/pos/pos_data.h"
#include "widgets/inputs/choice_chips.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class AppButton;
class ArrangeableProductGrid;
class TextBlock;

namespace pos_order_editor::detail {

// Moves the dragged product to the target's place among the products of the category (all for
// none), leaving every other product where it was; false when either is not among them or both
// are the same.
bool reorder(std::vector<Product>& products, const std::optional<QString>& category,
             qint64 draggedId, qint64 targetId);

} // namespace pos_order_editor::detail

// The counter's grid put in order by dragging its cards, one category at a time or all at
// once, and saved for every device and the web. It edits a copy of the loaded catalog, which
// stays untouched until a save succeeds.
class PosOrderEditor : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    PosOrderEditor(PosCatalog catalog, QString currency, Action onCancel, Action onSaved,
                   state::Container& container = state::root(), QWidget* parent = nullptr);

    // The edited order of every loaded product.
    const std::vector<Product>& products() const { return _products; }
    const std::optional<QString>& category() const { return _category; }
    bool saving() const { return _saving; }
    bool changed() const { return _changed; }
    bool online() const { return _online; }

    ArrangeableProductGrid* grid() const { return _grid; }
    // Null when the products have fewer than two categories.
    ChoiceChips<QString>* chips() const { return _chips; }
    AppButton* cancelButton() const { return _cancel; }
    AppButton* saveButton() const { return _saveButton; }
    TextBlock* offlineLine() const { return _offline; }
    TextBlock* partialNote() const { return _partial; }

private:
    std::vector<Product> _visible() const;
    void _reorder(qint64 fromId, qint64 toId);
    QCoro::Task<void> _save();
    void _render();

    state::Container& _container;
    QString _currency;
    Action _onCancel;
    Action _onSaved;
    std::vector<Product> _products;
    std::optional<QString> _category;
    bool _saving = false;
    bool _changed = false;
    bool _online = true;

    ChoiceChips<QString>* _chips = nullptr;
    ArrangeableProductGrid* _grid = nullptr;
    TextBlock* _partial = nullptr;
    TextBlock* _offline = nullptr;
    AppButton* _cancel = nullptr;
    AppButton* _saveButton = nullptr;
};
