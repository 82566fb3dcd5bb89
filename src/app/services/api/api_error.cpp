/*
 * Chooses the text to show from the exception's type and, for an ApiException, from its offline
 * flag, body and status in that order. The exception_ptr form rethrows internally and passes what
 * it catches to the reference form. _serverMessage picks the text out of the body with the help of
 * _isInternalCode and _flatten.
 */
#include "services/api/api_error.h"

#include "core/json/json.h"
#include "platform/secure_store.h"
#include "services/api/api_exception.h"

#include <utility>
#include <vector>

namespace api_error {

namespace {

QString _sessionText() {
    return QStringLiteral("Tu sesión expiró. Vuelve a entrar.");
}

QString _genericText() {
    return QStringLiteral("No se pudo completar la operación. Intenta de nuevo.");
}

// The server's own words, when its body carries any that can be shown.
std::optional<QString> _serverMessage(const json::Value& body) {
    if (!body.is_object())
        return std::nullopt;
    const json::Value& message = json::at(body, "message");
    if (message.is_array() && !message.empty()) {
        return json::asStringList(message).join(QStringLiteral(". "));
    }
    if (message.is_string()) {
        const QString text = json::asString(message).value_or(QString());
        // An empty text or a machine code is passed over, so "errors" and then the status text get
        // their turn.
        if (!text.isEmpty() && !_isInternalCode(text))
            return text;
    }
    const json::Value& errors = json::at(body, "errors");
    if (errors.is_object()) {
        const QStringList texts = _flatten(errors);
        if (!texts.isEmpty())
            return texts.join(QStringLiteral(". "));
    }
    return std::nullopt;
}

QString _apiMessage(const ApiException& error) {
    if (error.offline)
        return QStringLiteral(
            "No hay conexión con el servidor. Revisa tu internet e intenta de nuevo.");
    // The server's words outrank the status: a 403 with a readable message shows that message, not
    // the permission text.
    if (error.data) {
        if (auto text = _serverMessage(*error.data))
            return *text;
    }
    // A missing status becomes 0 and so ends in the generic text.
    switch (error.statusCode.value_or(0)) {
    case 401:
        return _sessionText();
    case 403:
        return QStringLiteral("No tienes permiso para hacer esto.");
    case 429:
        return QStringLiteral("Demasiados intentos seguidos. Espera un minuto y vuelve a probar.");
    default:
        return _genericText();
    }
}

} // namespace

QString errorMessage(const std::exception& error) {
    // This type is an ApiException as well, so it is tested before the general one.
    if (dynamic_cast<const SessionExpiredException*>(&error))
        return _sessionText();
    // Tokens are never kept anywhere else, so the user must know it is the system's store.
    if (dynamic_cast<const SecureStoreError*>(&error))
        return QStringLiteral("Tu sesión no se pudo guardar: el almacenamiento seguro del sistema "
                              "no está disponible.");
    if (const auto* api = dynamic_cast<const ApiException*>(&error))
        return _apiMessage(*api);
    return _genericText();
}

QString errorMessage(const std::exception_ptr& error) {
    if (!error)
        return _genericText();
    // The object behind an exception_ptr can only be reached by rethrowing it.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return errorMessage(e);
    } catch (...) {
        // Reached by thrown objects that do not derive from std::exception, such as an int.
        return _genericText();
    }
}

QStringList _flatten(const json::Value& map) {
    QStringList texts;
    if (!map.is_object())
        return texts;
    // An explicit stack: a hostile body nested a million deep must not exhaust the call stack.
    using Iterator = json::Value::const_iterator;
    // Each entry holds the next position and the end of one open object, the innermost on top.
    // {"a":"x","b":{"c":"y"},"d":"z"} gives x, y, z.
    std::vector<std::pair<Iterator, Iterator>> stack;
    stack.emplace_back(map.cbegin(), map.cend());
    while (!stack.empty()) {
        auto& [current, end] = stack.back();
        if (current == end) {
            stack.pop_back();
            continue;
        }
        const json::Value& value = *current;
        // Must come before the push below, which may move the stack's storage and leave these
        // references dangling. It also makes the outer object resume after the nested one.
        ++current;
        if (value.is_string())
            texts.append(QString::fromStdString(value.get_ref<const std::string&>()));
        else if (value.is_object())
            stack.emplace_back(value.cbegin(), value.cend());
    }
    return texts;
}

// Requires lowercase letters, one dot, then capitals or underscores. "Listo." fails because the
// dot is last, and "a.b.C" because the part after the first dot holds a lowercase letter.
bool _isInternalCode(const QString& text) {
    const qsizetype dot = text.indexOf(u'.');
    // Covers both a missing dot (-1) and one at the very start (0).
    if (dot <= 0 || dot == text.size() - 1)
        return false;
    for (qsizetype i = 0; i < dot; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'a' || c > u'z')
            return false;
    }
    for (qsizetype i = dot + 1; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!((c >= u'A' && c <= u'Z') || c == u'_'))
            return false;
    }
    return true;
}

} // namespace api_error
