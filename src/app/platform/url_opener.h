#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// The one way a URL leaves the program. Addresses come from server data (store links, phone
// numbers), so only web pages and phone calls are handed to the platform: "javascript:",
// "file:", "data:" and every other scheme could run code or expose local files.
namespace url_opener {

// http and https with a host, tel with a number.
bool isAllowed(const QUrl& url);

// Hands an allowed URL to the platform; false when refused, or when the platform failed or threw.
bool open(const QUrl& url);

// Opens an existing file with its default program, only when it lies inside one of `folders`
// once links are resolved; the only way a "file:" URL is opened.
bool openFileIn(const QString& path, const QStringList& folders);

// What asks the platform; tests put their own. An empty function restores the platform's.
using Opener = std::function<bool(const QUrl&)>;
void setOpener(Opener opener);

} // namespace url_opener
