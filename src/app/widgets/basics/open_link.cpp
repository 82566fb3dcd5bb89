#include "widgets/basics/open_link.h"

#include "platform/url_opener.h"
#include "widgets/layers/notify.h"

#include <QPointer>
#include <QWidget>

namespace open_link {

QCoro::Task<void> openLink(QWidget* context, QUrl uri) {
    QPointer<QWidget> caller = context;
    const bool opened = url_opener::open(uri);
    if (!opened && caller)
        Notify::error(QStringLiteral("No se pudo abrir"), uri.toString());
    co_return;
}

void setOpener(Opener replacement) {
    url_opener::setOpener(std::move(replacement));
}

} // namespace open_link
