#pragma once

#include "widgets/basics/pressable.h"

// The small round cross at the end of a text box that empties it: an 18-pixel circle with
// 6 pixels around it that also take the tap.
class ClearFieldButton : public Pressable {
    Q_OBJECT
public:
    explicit ClearFieldButton(std::function<void()> onPressed, QWidget* parent = nullptr);

    static constexpr int circle = 18;
    static constexpr int padding = 6;
};
