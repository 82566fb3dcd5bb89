#pragma once

#include <QString>

#include <functional>
#include <optional>

enum class NoticeKind { success, error, info };

// A button on an error notice besides "Cerrar"; pressing it closes the notice first.
struct NoticeAction {
    QString label;
    std::function<void()> callback;
};

// One queued notice.
struct Notice {
    NoticeKind kind = NoticeKind::info;
    QString title;
    std::optional<QString> description;
    std::optional<NoticeAction> action;

    // Equal title and description; the kind and the action do not count.
    bool same(const Notice& other) const {
        return title == other.title && description == other.description;
    }
};
