#pragma once

#include <QString>

#include <optional>

// Where the files the user takes away (reports, QR pictures) are written.
namespace downloads {

// The platform's downloads folder, created when missing; the documents folder when the platform
// has none or it cannot be created; none when neither can be had. Safe off the UI thread.
std::optional<QString> folder();

// Opens a file of the downloads or documents folder with its default program; anything else is
// refused. False when refused or the platform could not open it.
bool openFile(const QString& path);

} // namespace downloads
