#pragma once

#include <QCoroTask>
#include <QUrl>

#include <functional>

class QWidget;

namespace open_link {

// Asks the platform to open the link outside the program (as a rule in the web browser). When
// that fails and the calling control still exists, shows the error notice "No se pudo abrir"
// with the link. Never fails towards its caller.
QCoro::Task<void> openLink(QWidget* context, QUrl uri);

// What asks the platform; tests put their own. An empty function restores the platform's.
using Opener = std::function<bool(const QUrl&)>;
void setOpener(Opener opener);

} // namespace open_link
