/*
 * Sends the free functions to whatever current() picks: the replacement given to setCurrent(), or
 * else the one system clipboard.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace clipboard {

namespace {

std::shared_ptr<Clipboard>& replacement() {
    static std::shared_ptr<Clipboard> current;
    return current;
}

} // namespace

void SystemClipboard::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

QString SystemClipboard::text() const {
    return QGuiApplication::clipboard()->text();
}

// Chosen anew on each call. A reference to a replacement may dangle once setCurrent() drops it, so
// don't keep it.
Clipboard& current() {
    static SystemClipboard system;
    return replacement() ? *replacement() : system;
}

void setCurrent(std::shared_ptr<Clipboard> clipboard) {
    replacement() = std::move(clipboard);
}

void setText(const QString& text) {
    current().setText(text);
}

QString text() {
    return current().text();
}

} // namespace clipboard
