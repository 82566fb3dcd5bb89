#pragma once

#include "models/product.h"
#include "services/pos/picked_modifier.h"
#include "widgets/basics/tap_surface.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class AppButton;
class QGridLayout;
class TextBlock;

// The options of a product's modifier groups: the seller picks within each group's rule and the
// running price shows; "Agregar" gives the charged picks of every group, closing gives none.
namespace modifier_picker {

QCoro::Task<std::optional<std::vector<PickedModifier>>>
pickModifiers(QWidget* context, QString currency, Product product,
              std::optional<ProductVariant> variant);

namespace detail {

// One option of a group: a tap (or Space) adds a unit, the minus takes one off. In the wide
// picker Enter is left to the picker, which adds the product.
class OptionRow : public TapSurface {
    Q_OBJECT
public:
    OptionRow(const ModifierOption& option, std::optional<QString> price, bool wide,
              std::function<void()> onAdd, std::function<void()> onRemove,
              QWidget* parent = nullptr);

    void setState(int quantity, bool full);
    const ModifierOption& option() const { return _option; }
    int quantity() const { return _quantity; }
    AppButton* plusButton() const { return _plus; }
    AppButton* minusButton() const { return _minus; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ModifierOption _option;
    bool _wide;
    int _quantity = 0;
    AppButton* _minus = nullptr;
    TextBlock* _count = nullptr;
    AppButton* _plus = nullptr;
};

class ModifierPicker : public QWidget {
    Q_OBJECT
public:
    ModifierPicker(Product product, std::optional<ProductVariant> variant, QString currency,
                   bool wide, QWidget* parent = nullptr);

    // The groups that have options, in the product's order.
    const std::vector<ProductModifierGroup>& groups() const { return _groups; }
    // The units picked in a group.
    int chosen(const ProductModifierGroup& group) const;
    void change(const ProductModifierGroup& group, const ModifierOption& option, int delta);
    // Every group's charged picks, in order.
    std::vector<PickedModifier> charged() const;
    // The groups still below their minimum.
    std::vector<ProductModifierGroup> missing() const;

    // All groups at full height, up to the picker's maximum; past it the groups scroll.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    QList<OptionRow*> rows() const { return _rows; }
    AppButton* addButton() const { return _add; }
    TextBlock* missingText() const { return _missing; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void _refresh();
    void _confirm();

    Product _product;
    std::optional<ProductVariant> _variant;
    QString _currency;
    bool _wide;
    std::vector<ProductModifierGroup> _groups;
    std::map<qint64, std::map<qint64, int>> _picks;

    QList<TextBlock*> _counters;
    QList<OptionRow*> _rows;
    TextBlock* _missing = nullptr;
    AppButton* _add = nullptr;
    QWidget* _close = nullptr;
};

} // namespace detail

} // namespace modifier_picker
