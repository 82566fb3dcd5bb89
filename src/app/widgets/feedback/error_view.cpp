/*
 * Turns a stored exception into a filled-in message screen: the kind of error picks icon and
 * title, and the retry button travels to the base class in its options.
 */
#include "widgets/feedback/error_view.h"

#include "services/api/api_error.h"
#include "services/api/api_exception.h"
#include "style/icons.h"

#include <QPushButton>

namespace {

MessageScreen::Options retryAction(std::function<void()> onRetry) {
    MessageScreen::Options options;
    auto* retry = new QPushButton(QStringLiteral("Reintentar"));
    retry->setObjectName(QStringLiteral("retryButton"));
    retry->setCursor(Qt::PointingHandCursor);
    // The button is its own context object, so the callback is released along with it. An empty
    // callback leaves a button that does nothing.
    QObject::connect(retry, &QPushButton::clicked, retry, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });
    options.actions << retry;
    return options;
}

} // namespace

ErrorView::ErrorView(std::exception_ptr error, std::function<void()> onRetry, QWidget* parent)
    : MessageScreen(isOffline(error) ? icons::wifiOff : icons::circleAlert,
                    isOffline(error) ? QStringLiteral("Sin conexión")
                                     : QStringLiteral("No se pudo cargar"),
                    api_error::errorMessage(error), retryAction(std::move(onRetry)), parent) {
    setObjectName(QStringLiteral("errorView"));
}

bool ErrorView::isOffline(const std::exception_ptr& error) {
    if (!error)
        return false;
    // An exception_ptr reveals its type only by being rethrown. The expired session is caught
    // ahead of ApiException, so that handler never decides about it.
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
