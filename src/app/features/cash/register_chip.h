#pragma once

#include "models/cash.h"
#include "widgets/basics/tap_surface.h"

#include <functional>

class Badge;
class TextBlock;

namespace cash_screen::detail {

// One register of the row above the shift: its name and state, its branch and what its drawer
// should hold.
class RegisterChip : public TapSurface {
    Q_OBJECT
public:
    RegisterChip(const CashRegisterState& cashRegister, bool selected, const QString& currency,
                 std::function<void()> onTap, QWidget* parent = nullptr);

    bool isSelected() const { return _selected; }
    qint64 registerId() const { return _id; }
    QString stateText() const;
    QString drawerText() const;

    static constexpr int width = 170;
    static constexpr int height = 92;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 _id;
    bool _selected;
    Badge* _state;
    TextBlock* _drawer;
};

} // namespace cash_screen::detail
