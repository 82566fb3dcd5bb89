#include "widgets/layers/notify.h"

#include "widgets/layers/notify_host.h"

#include <QPointer>

#include <utility>

namespace {

QPointer<NotifyHost>& hostSlot() {
    static QPointer<NotifyHost> host;
    return host;
}

} // namespace

void Notify::success(const QString& title, std::optional<QString> description) {
    _show(Notice{NoticeKind::success, title, std::move(description), std::nullopt});
}

void Notify::error(const QString& title, std::optional<QString> description,
                   std::optional<NoticeAction> action) {
    _show(Notice{NoticeKind::error, title, std::move(description), std::move(action)});
}

void Notify::info(const QString& title, std::optional<QString> description) {
    _show(Notice{NoticeKind::info, title, std::move(description), std::nullopt});
}

bool Notify::isShowing() {
    const NotifyHost* host = _host();
    return host && host->hasNotice();
}

void Notify::_show(Notice notice) {
    if (NotifyHost* host = _host())
        host->_add(std::move(notice));
}

NotifyHost* Notify::_host() {
    return hostSlot().data();
}

void Notify::_setHost(NotifyHost* host) {
    hostSlot() = host;
}
