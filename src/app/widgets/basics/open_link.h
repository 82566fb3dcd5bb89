#pragma once

#include "platform/url_opener.h"

#include <QCoroTask>
#include <QUrl>

class QWidget;

namespace open_link {

// Asks the platform to open the link outside the program (as a rule in the web browser); only
// the schemes url_opener allows leave. When that fails and the calling control still exists, shows
// the error notice "No se pudo abrir" with the link. Never fails towards its caller.
QCoro::Task<void> openLink(QWidget* context, QUrl uri);

// The URL opener's platform function, shared with url_opener::setOpener.
using Opener = url_opener::Opener;
void setOpener(Opener opener);

} // namespace open_link
