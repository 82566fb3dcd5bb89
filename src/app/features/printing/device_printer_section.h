#pragma once

#include "platform/state/state.h"

#include <QWidget>

#include <functional>

class ListRow;

// This computer's kitchen-ticket printer: the chosen printer's name, or "Ninguna".
class DevicePrinterSection : public QWidget {
    Q_OBJECT
public:
    // beforeOpen runs on a tap, before the printer settings open (the user sheet closes itself).
    explicit DevicePrinterSection(std::function<void()> beforeOpen = {},
                                  state::Container& container = state::root(),
                                  QWidget* parent = nullptr);

    ListRow* row() const { return _row; }

private:
    void open();

    std::function<void()> _beforeOpen;
    state::Container& _container;
    ListRow* _row = nullptr;
};
