#pragma once

#include "platform/state/state.h"
#include "style/theme/theme_mode.h"

#include <QWidget>

template <typename T> class Segmented;

// "Apariencia": light, dark or the system's theme, applied at once and stored.
class AppearanceSection : public QWidget {
    Q_OBJECT
public:
    explicit AppearanceSection(state::Container& container = state::root(),
                               QWidget* parent = nullptr);

    Segmented<ThemeMode>* segmented() const { return _segmented; }

private:
    Segmented<ThemeMode>* _segmented = nullptr;
};
