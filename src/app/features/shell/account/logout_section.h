#pragma once

#include "platform/state/state.h"

#include <QWidget>

class ListRow;

// "Cerrar sesión", without confirmation. In a sheet the sheet closes first.
class LogoutSection : public QWidget {
    Q_OBJECT
public:
    explicit LogoutSection(bool inSheet, state::Container& container = state::root(),
                           QWidget* parent = nullptr);

    ListRow* row() const { return _row; }

private:
    ListRow* _row = nullptr;
};
