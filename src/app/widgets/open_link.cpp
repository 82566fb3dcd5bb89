/*
 * Hands a link to a replaceable opener, or to the desktop services while none is set, and turns a
 * false result or an exception into an error notice.
 */
#include "widgets/open_link.h"

#include "widgets/notify.h"

#include <QDesktopServices>
#include <QPointer>
#include <QWidget>

namespace open_link {

namespace {

Opener& opener() {
    static Opener current;
    return current;
}

bool platformOpen(const QUrl& uri) {
    return QDesktopServices::openUrl(uri);
}

} // namespace

QCoro::Task<void> openLink(QWidget* context, QUrl uri) {
    // Turns null if the control is deleted while the opener runs.
    QPointer<QWidget> caller = context;
    bool opened = false;
    try {
        opened = opener() ? opener()(uri) : platformOpen(uri);
    } catch (...) {
        opened = false;
    }
    if (!opened && caller)
        Notify::error(QStringLiteral("No se pudo abrir"), uri.toString());
    co_return;
}

void setOpener(Opener replacement) {
    opener() = std::move(replacement);
}

} // namespace open_link
