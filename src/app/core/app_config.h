#pragma once

#include <QString>

#include <functional>
#include <optional>

// The program's settings. Each is read from its environment variable, else from the
// preference store (once it is open), else it takes its default.
struct AppConfig {
    // The REST server's base URL: TENDAL_API_URL or preference "api_url".
    static QString apiUrl();
    // The maker's web site, base of the legal pages and the store and menu links:
    // TENDAL_WEB_URL or preference "web_url".
    static QString webUrl();
    // The operator's support phone number as it is shown, in international form ("+591 7…"):
    // TENDAL_SUPPORT_PHONE or preference "support_phone".
    static QString supportPhone();
    // Scheme and host of the chat service's click-to-chat links: TENDAL_CHAT_URL or
    // preference "chat_url".
    static QString chatUrl();

    using PreferenceReader = std::function<std::optional<QString>(const QString& key)>;
    // The preference store plugs itself in here when it opens; an empty reader unplugs it.
    static void setPreferenceReader(PreferenceReader reader);

    static const QString defaultApiUrl;
    static const QString defaultWebUrl;
    static const QString defaultSupportPhone;
    static const QString defaultChatUrl;
};
