#pragma once

#include "widgets/layers/notice.h"

#include <QString>

#include <optional>

class NotifyHost;

// The outcome of an action as a centred modal notice that stays until the user closes it.
// Callable from any code: it reaches the one NotifyHost of the program. Without a host the
// notice is dropped. A title or description past 300 characters is cut after a word, with "…".
class Notify {
public:
    static void success(const QString& title, std::optional<QString> description = std::nullopt);
    static void error(const QString& title, std::optional<QString> description = std::nullopt,
                      std::optional<NoticeAction> action = std::nullopt);
    static void info(const QString& title, std::optional<QString> description = std::nullopt);
    // True while the host's queue holds a notice.
    static bool isShowing();

private:
    friend class NotifyHost;
    static void _show(Notice notice);
    static NotifyHost* _host();
    static void _setHost(NotifyHost* host);
};
