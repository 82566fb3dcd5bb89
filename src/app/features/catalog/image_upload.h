#pragma once

#include "platform/state/container.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTemporaryDir;
class QWidget;

// Pictures travel to the server as files of their own ("/uploads/<folder>"); forms then save the
// key they get back.
namespace image_field {

enum class ImageFolder { products, company, avatars };

// The folder's segment of the upload path: "productos", "empresa" or "avatares".
QString segment(ImageFolder folder);

enum class PictureSource { camera, files };

struct UploadedImage {
    QString key;
    std::optional<QString> url;
    bool operator==(const UploadedImage&) const = default;
};

// "Elegir un archivo".
QString pickImageLabel();

// Asks the user for one picture: its path, or none when cancelled; throws when the picker cannot
// open. The desktop's own is a file dialog, which hands the file back as it is.
using Picker =
    std::function<QCoro::Task<std::optional<QString>>(QWidget* context, PictureSource source)>;
// Swaps the picker and gives back the one before; an empty one restores the desktop's.
Picker setPicker(Picker picker);

// Picks a picture, shrinks it on the worker when it is too large and uploads it; none when nothing
// was uploaded (the failure is said in a notice) or `context` is gone meanwhile.
// `onUploadStart` is called once a picture was chosen.
QCoro::Task<std::optional<UploadedImage>>
pickAndUploadImage(QWidget* context, state::Container& container, ImageFolder folder,
                   PictureSource source, std::function<void()> onUploadStart = {});

namespace detail {

// The longest side a picture travels with, and the heaviest file sent untouched.
inline constexpr int largestSide = 1600;
inline constexpr qint64 heaviestUntouched = 1536000;

struct Shrunk {
    QByteArray bytes;
    QString extension; // "jpg" or "png"
};

// A smaller encoding of the picture at `path`, or none when the file goes as it is (small enough,
// or no picture the codec knows). Throws when the file cannot be read, the picture declares more
// pixels than the decoders may hold, or it breaks part-way. Safe on any thread.
std::optional<Shrunk> shrink(const QString& path);

// `name` without its extension, then "." and `extension`.
QString renamed(const QString& name, const QString& extension);

// What goes to the server: the picked file, or a shrunk copy in a private folder of its own that
// is removed with the last holder of `folder`.
struct FileToSend {
    QString name;
    QString path;
    std::shared_ptr<QTemporaryDir> folder;
};

// Shrinks on the worker and writes the copy there too.
QCoro::Task<FileToSend> shrinkOnDesktop(QString path);

} // namespace detail

} // namespace image_field
