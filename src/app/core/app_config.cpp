/*
 * Resolves each setting at every call, so a changed environment or a newly plugged reader takes
 * effect at the next read.
 */
#include "core/app_config.h"

namespace {

AppConfig::PreferenceReader& preferenceReader() {
    static AppConfig::PreferenceReader reader;
    return reader;
}

QString setting(const char* variable, const char* preferenceKey, const QString& fallback) {
    const QString fromEnvironment = qEnvironmentVariable(variable).trimmed();
    // A variable holding only spaces is trimmed to nothing and counts as unset.
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // Empty until the preference store is open; calling an empty std::function would throw, hence
    // the test.
    if (const auto& reader = preferenceReader()) {
        if (const auto stored = reader(QString::fromLatin1(preferenceKey));
            stored && !stored->trimmed().isEmpty())
            return stored->trimmed();
    }
    return fallback;
}

} // namespace

const QString AppConfig::defaultApiUrl = QStringLiteral("https://api.tendal.bo");
const QString AppConfig::defaultWebUrl = QStringLiteral("https://tendal.bo");
const QString AppConfig::defaultSupportPhone = QStringLiteral("+591 70000000");
const QString AppConfig::defaultChatUrl = QStringLiteral("https://wa.me");

QString AppConfig::apiUrl() {
    return setting("TENDAL_API_URL", "api_url", defaultApiUrl);
}

QString AppConfig::webUrl() {
    return setting("TENDAL_WEB_URL", "web_url", defaultWebUrl);
}

QString AppConfig::supportPhone() {
    return setting("TENDAL_SUPPORT_PHONE", "support_phone", defaultSupportPhone);
}

QString AppConfig::chatUrl() {
    return setting("TENDAL_CHAT_URL", "chat_url", defaultChatUrl);
}

void AppConfig::setPreferenceReader(PreferenceReader reader) {
    // The reader is kept for later calls, so whatever it captures lives until it is replaced.
    preferenceReader() = std::move(reader);
}
