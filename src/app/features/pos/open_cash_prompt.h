#pragma once

#include "platform/state/state.h"

#include <QString>
#include <QWidget>

#include <optional>

class AppButton;
class TextBlock;

// What the sale terminal shows in place of its catalog while the chosen register has no shift
// open: a card that leads to the cash page, where the shift is opened.
class OpenCashPrompt : public QWidget {
    Q_OBJECT
public:
    explicit OpenCashPrompt(std::optional<QString> registerName,
                            state::Container& container = state::root(), QWidget* parent = nullptr);

    void setRegisterName(const std::optional<QString>& name);

    TextBlock* title() const { return _title; }
    AppButton* openButton() const { return _open; }

private:
    TextBlock* _title = nullptr;
    AppButton* _open = nullptr;
};
