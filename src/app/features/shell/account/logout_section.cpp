/*
 * Offers signing out as one row. A tap closes the surrounding sheet if there is one, then detaches
 * signOut, which awaits the session notifier's logout.
 */
#include "features/shell/account/logout_section.h"

#include "platform/async/detach.h"
#include "services/session/session_controller.h"
#include "widgets/layers/layer.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/list_section.h"

#include <QVBoxLayout>

namespace {

// Takes the container rather than the section, since the section may be gone before logout
// completes; the container must outlive the task.
QCoro::Task<void> signOut(state::Container& container) {
    co_await container.notifier(session::sessionProvider).logout();
}

} // namespace

LogoutSection::LogoutSection(bool inSheet, state::Container& container, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("logoutSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _row = new ListRow({.title = QStringLiteral("Cerrar sesión"),
                        .onTap =
                            [this, inSheet, &container] {
                                // Closing comes first because it needs this widget, which signing
                                // out may remove.
                                if (inSheet)
                                    layers::Layer::finishFrom(this);
                                async::detach(signOut(container), "signing out");
                            },
                        .showChevron = false,
                        .destructive = true,
                        .centered = true});
    _row->setObjectName(QStringLiteral("logoutRow"));
    column->addWidget(new ListSection({.children = {_row}, .padding = QMargins()}));
}
