#include "features/shell/gate/service_suspended.h"

#include "core/app_config.h"
#include "core/dates.h"
#include "features/shell/gate/message_actions.h"
#include "platform/async/detach.h"
#include "style/icons.h"
#include "widgets/basics/open_link.h"

#include <QPointer>
#include <QPushButton>

namespace service_suspended {

namespace {

QString digitsOf(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}

QString withoutBlanks(const QString& text) {
    QString kept;
    for (const QChar c : text) {
        if (!c.isSpace())
            kept += c;
    }
    return kept;
}

} // namespace

QString message(const std::optional<QString>& note, const std::optional<QString>& companyName,
                const std::optional<QString>& pausedAt) {
    const QString trimmed = note.value_or(QString()).trimmed();
    QString text = trimmed.isEmpty() ? QStringLiteral("Comunícate con nosotros para reactivarlo y "
                                                      "seguir operando con normalidad.")
                                     : trimmed;
    if (companyName) {
        text += QStringLiteral("\n\n") + *companyName;
        if (pausedAt)
            text += QStringLiteral(" · pausado el ") + dates::formatDate(*pausedAt);
    }
    return text;
}

QString greeting(const std::optional<QString>& companyName) {
    QString text = QStringLiteral("Hola, necesito ayuda con mi servicio de Tendal");
    if (companyName)
        text += QStringLiteral(" (") + *companyName + QLatin1Char(')');
    return text + QLatin1Char('.');
}

QUrl chatLink(const std::optional<QString>& companyName) {
    QString base = AppConfig::chatUrl();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // A URI component: besides the unreserved characters, ! * ' ( ) stay as they are.
    const QByteArray text = greeting(companyName).toUtf8().toPercentEncoding("!*'()");
    return QUrl(base + QLatin1Char('/') + digitsOf(AppConfig::supportPhone()) +
                    QStringLiteral("?text=") + QString::fromLatin1(text),
                QUrl::StrictMode);
}

QUrl phoneLink() {
    return QUrl(QStringLiteral("tel:") + withoutBlanks(AppConfig::supportPhone()));
}

} // namespace service_suspended

namespace {

// Named, not a lambda: a coroutine does not keep a lambda's captures.
void open(QWidget* context, QUrl link) {
    // Finishes by itself; a failure shows its own notice.
    async::detach(open_link::openLink(context, std::move(link)), "opening a link");
}

MessageScreen::Options options(const std::optional<QString>& companyName) {
    MessageScreen::Options result;
    result.eyebrow = QStringLiteral("Servicio pausado");
    result.footnote =
        QStringLiteral("Tus datos están intactos. Al reactivar, todo vuelve como lo dejaste.");
    result.iconColor = theme::ThemeColor(theme::ColorRole::warning);
    result.tileColor = theme::ThemeColor(theme::ColorRole::warning, 0.12);

    auto* chat = message_actions::primary(QStringLiteral("Escribir por WhatsApp"),
                                          QStringLiteral("suspendedChat"), icons::messageCircle);
    QObject::connect(chat, &QPushButton::clicked, chat,
                     [chat, link = service_suspended::chatLink(companyName)] { open(chat, link); });
    auto* phone = message_actions::outline(AppConfig::supportPhone(),
                                           QStringLiteral("suspendedPhone"), icons::phone);
    QObject::connect(phone, &QPushButton::clicked, phone,
                     [phone] { open(phone, service_suspended::phoneLink()); });
    result.actions = QList<QWidget*>{chat, phone};
    return result;
}

} // namespace

ServiceSuspended::ServiceSuspended(std::optional<QString> note, std::optional<QString> companyName,
                                   std::optional<QString> pausedAt, QWidget* parent)
    : MessageScreen(icons::circlePause, QStringLiteral("Tu servicio está pausado"),
                    service_suspended::message(note, companyName, pausedAt), options(companyName),
                    parent) {
    setObjectName(QStringLiteral("serviceSuspended"));
}
