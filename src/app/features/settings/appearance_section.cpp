/*
 * Binds a three-way segmented control to the theme mode provider. A pick goes to the provider's
 * notifier in a detached task, and the watch carries the provider's mode back into the control, so
 * a mode set elsewhere shows here too.
 */
#include "features/settings/appearance_section.h"

#include "platform/async/detach.h"
#include "style/icons.h"
#include "widgets/inputs/segmented.h"
#include "widgets/lists/list_section.h"

#include <QVBoxLayout>

namespace {

// A preference file that cannot be written only loses the choice for the next start.
QCoro::Task<void> storeMode(QCoro::Task<void> storing) {
    try {
        // The parameter is taken by value, so the task lives in this coroutine's frame after the
        // handler that started it has returned.
        co_await std::move(storing);
    } catch (...) {
    }
}

} // namespace

AppearanceSection::AppearanceSection(state::Container& container, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("appearanceSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    const QList<ChoiceOption<ThemeMode>> options{
        {icons::sun, QStringLiteral("Claro"), ThemeMode::light},
        {icons::moon, QStringLiteral("Oscuro"), ThemeMode::dark},
        {icons::monitor, QStringLiteral("Sistema"), ThemeMode::system},
    };
    _segmented =
        new Segmented<ThemeMode>(options, std::nullopt, [&container](const ThemeMode& mode) {
            async::detach(storeMode(container.notifier(theme::themeModeProvider).set(mode)),
                          "storing the theme mode");
        });
    _segmented->setObjectName(QStringLiteral("themeModeSegmented"));
    auto* padded = new QWidget;
    auto* box = new QVBoxLayout(padded);
    box->setContentsMargins(10, 10, 10, 10);
    box->addWidget(_segmented);
    column->addWidget(
        new ListSection({.children = {padded}, .header = QStringLiteral("Apariencia")}));

    // Comes after the control is built, since the callback uses _segmented without a null check.
    state::watch(container, this, theme::themeModeProvider,
                 [this](ThemeMode mode) { _segmented->setValue(mode); });
}
