#include "widgets/feedback/error_view.h"

#include "services/api/api_error.h"
#include "services/api/api_exception.h"

#include <QPushButton>

namespace {

constexpr char32_t offlineIcon = 0xE1AF;
constexpr char32_t alertIcon = 0xE077;

MessageScreen::Options retryAction(std::function<void()> onRetry) {
    MessageScreen::Options options;
    auto* retry = new QPushButton(QStringLiteral("Reintentar"));
    retry->setObjectName(QStringLiteral("retryButton"));
    retry->setCursor(Qt::PointingHandCursor);
    QObject::connect(retry, &QPushButton::clicked, retry, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });
    options.actions << retry;
    return options;
}

} // namespace

ErrorView::ErrorView(std::exception_ptr error, std::function<void()> onRetry, QWidget* parent)
    : MessageScreen(isOffline(error) ? offlineIcon : alertIcon,
                    isOffline(error) ? QStringLiteral("Sin conexión")
                                     : QStringLiteral("No se pudo cargar"),
                    api_error::errorMessage(error), retryAction(std::move(onRetry)), parent) {
    setObjectName(QStringLiteral("errorView"));
}

bool ErrorView::isOffline(const std::exception_ptr& error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const SessionExpiredException&) {
        return false;
    } catch (const ApiException& api) {
        return api.offline;
    } catch (...) {
        return false;
    }
}
