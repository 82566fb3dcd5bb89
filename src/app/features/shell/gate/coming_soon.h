#pragma once

#include "navigation/nav_item.h"
#include "widgets/feedback/message_screen.h"

// The page of a catalogue entry that has no screen yet.
class ComingSoon : public MessageScreen {
    Q_OBJECT
public:
    explicit ComingSoon(const NavItem& item, QWidget* parent = nullptr);

    const NavItem& item() const { return _item; }

private:
    NavItem _item;
};
