#pragma once

#include "widgets/feedback/message_screen.h"

#include <QString>
#include <QUrl>

#include <optional>

// What the paused-service page says and links to, apart from the page.
namespace service_suspended {

// The note (trimmed) or the default text; then, with a company name, an empty line and the
// name with the day the service was paused.
QString message(const std::optional<QString>& note, const std::optional<QString>& companyName,
                const std::optional<QString>& pausedAt);
QString greeting(const std::optional<QString>& companyName);
// The click-to-chat link to the support number with the greeting in "text".
QUrl chatLink(const std::optional<QString>& companyName);
// The support number as a phone call.
QUrl phoneLink();

} // namespace service_suspended

// Stands in place of every page while the company's service is paused.
class ServiceSuspended : public MessageScreen {
    Q_OBJECT
public:
    ServiceSuspended(std::optional<QString> note, std::optional<QString> companyName,
                     std::optional<QString> pausedAt, QWidget* parent = nullptr);
};
