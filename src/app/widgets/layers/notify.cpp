/*
 * Turns the static calls into Notice values, shortens their texts and hands them to the registered
 * host. The only state is one pointer to that host, which the host sets and clears itself.
 */
#include "widgets/layers/notify.h"

#include "widgets/layers/notify_host.h"

#include <QPointer>

#include <utility>

namespace {

// As a QPointer it becomes null when the host is destroyed, so _host() never returns a dangling
// pointer.
QPointer<NotifyHost>& hostSlot() {
    static QPointer<NotifyHost> host;
    return host;
}

// A server's message can be of any length; a notice shows its start, cut after a whole word
// where one ends late enough, and marked with an ellipsis.
QString shortened(const QString& text) {
    constexpr qsizetype most = 300;
    if (text.size() <= most)
        return text;
    qsizetype end = most - 1; // room for the ellipsis
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), end);
    // With the last blank at 290 the text keeps 290 characters; with it at 100 too much would be
    // lost, so 299 are kept. That hard cut steps back by one if it would split a surrogate pair.
    if (blank > most / 2)
        end = blank;
    else if (text[end - 1].isHighSurrogate())
        --end;
    return text.left(end).trimmed() + QStringLiteral("…");
}

Notice shortened(Notice notice) {
    notice.title = shortened(notice.title);
    if (notice.description)
        notice.description = shortened(*notice.description);
    return notice;
}

} // namespace

void Notify::success(const QString& title, std::optional<QString> description) {
    _show(Notice{NoticeKind::success, title, std::move(description), std::nullopt});
}

void Notify::error(const QString& title, std::optional<QString> description,
                   std::optional<NoticeAction> action) {
    _show(Notice{NoticeKind::error, title, std::move(description), std::move(action)});
}

void Notify::info(const QString& title, std::optional<QString> description) {
    _show(Notice{NoticeKind::info, title, std::move(description), std::nullopt});
}

bool Notify::isShowing() {
    const NotifyHost* host = _host();
    return host && host->hasNotice();
}

// Texts are cut before they are queued, so the host compares the shortened forms when it looks for
// duplicates.
void Notify::_show(Notice notice) {
    if (NotifyHost* host = _host())
        host->_add(shortened(std::move(notice)));
}

NotifyHost* Notify::_host() {
    return hostSlot().data();
}

void Notify::_setHost(NotifyHost* host) {
    hostSlot() = host;
}
