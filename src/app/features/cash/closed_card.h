#pragma once

#include "models/cash.h"

#include <QWidget>

#include <functional>

class AppButton;
class TextBlock;

namespace cash_screen::detail {

// A register without a shift: what to do to start selling at it.
class ClosedCard : public QWidget {
    Q_OBJECT
public:
    ClosedCard(const CashRegisterState& cashRegister, bool showName, std::function<void()> onOpen,
               QWidget* parent = nullptr);

    qint64 registerId() const { return _id; }
    TextBlock* title() const { return _title; }
    AppButton* openButton() const { return _open; }

private:
    qint64 _id;
    TextBlock* _title;
    AppButton* _open;
};

} // namespace cash_screen::detail
