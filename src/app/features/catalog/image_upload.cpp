/*
 * Takes one picture from the user's disk to the server and returns the key it was stored under.
 * pickAndUploadImage leads: it waits for a path, announces the start, then shrinks and sends the
 * file inside result::guard and reads the key from the reply. The shrinking runs on a worker and
 * yields either the picked file or a re-encoded copy in a temporary folder, which lives as long as
 * the FileToSend that holds it. The picker is one process-wide slot, replaced through setPicker().
 */
#include "features/catalog/image_upload.h"

#include "core/json/json.h"
#include "platform/async/on_worker.h"
#include "platform/picture_loader.h"
#include "services/api/api_client.h"
#include "services/api/guard.h"
#include "services/session/session_providers.h"
#include "widgets/layers/notify.h"

#include <QBuffer>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPointer>
#include <QTemporaryDir>

#include <stdexcept>

namespace image_field {

namespace {

// The decoders' own limit (four bytes a pixel): a picture that declares more would be refused
// part-way anyway, so it is never started.
qint64 mostPixels() {
    // Widened to 64 bits before multiplying, since 2048 MB in bytes no longer fits an int. A limit
    // of 256 MB, for instance, allows 67,108,864 pixels.
    return qint64(picture_loader::NetworkLoader::Options{}.allocationLimitMb) * 1024 * 1024 / 4;
}

QCoro::Task<std::optional<QString>> fromFileDialog(QWidget* context, PictureSource source) {
    // The exception surfaces where the task is awaited, and pickAndUploadImage turns it into the
    // camera notice.
    if (source == PictureSource::camera)
        throw std::runtime_error("this computer has no camera");
    // The dialog belongs to the window and is destroyed with it, possibly during the wait; hence
    // the guarded pointer and the checks after it.
    QPointer<QFileDialog> dialog = new QFileDialog(context ? context->window() : nullptr);
    dialog->setWindowTitle(pickImageLabel());
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setMimeTypeFilters({QStringLiteral("image/jpeg"), QStringLiteral("image/png"),
                                QStringLiteral("image/webp"), QStringLiteral("image/gif"),
                                QStringLiteral("image/bmp")});
    dialog->setDirectory(QDir::homePath());
    // Not exec(): the event loop goes on while the dialog is up.
    dialog->open();
    const int outcome = co_await qCoro(dialog.data(), &QDialog::finished);
    std::optional<QString> picked;
    if (dialog && outcome == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        picked = dialog->selectedFiles().constFirst();
    // Deferred, because the coroutine may be resumed from within the dialog's own signal.
    if (dialog)
        dialog->deleteLater();
    co_return picked;
}

Picker& pickerSlot() {
    static Picker picker;
    return picker;
}

QCoro::Task<std::optional<QString>> pick(QWidget* context, PictureSource source) {
    // A copy, so that swapping the picker during the wait does not destroy the callable whose
    // coroutine is still running.
    const Picker picker = pickerSlot();
    if (picker) {
        QCoro::Task<std::optional<QString>> picked = picker(context, source);
        co_return co_await std::move(picked);
    }
    QCoro::Task<std::optional<QString>> picked = fromFileDialog(context, source);
    co_return co_await std::move(picked);
}

// Shrinks, then uploads; the private copy goes when this frame ends.
QCoro::Task<json::Value> upload(std::shared_ptr<ApiClient> api, QString path, QString picked) {
    // `path` is the route on the server, `picked` the file on disk. All parameters are taken by
    // value, as a coroutine may outlive its caller's variables.
    QCoro::Task<detail::FileToSend> shrinking = detail::shrinkOnDesktop(picked);
    // Must stay alive until the upload has ended: it holds the temporary folder, and dropping it
    // earlier would delete the file being sent.
    const detail::FileToSend file = co_await std::move(shrinking);
    QCoro::Task<json::Value> sent = api->upload(path, file.name, file.path);
    co_return co_await std::move(sent);
}

detail::FileToSend prepare(const QString& picked) {
    const QFileInfo info(picked);
    std::optional<detail::Shrunk> shrunk = detail::shrink(picked);
    // The null folder marks the user's own file, which is sent from where it is and never deleted.
    if (!shrunk)
        return {info.fileName(), picked, nullptr};
    // QTemporaryDir replaces the X's with random characters, so uploads running side by side get
    // separate folders.
    auto folder =
        std::make_shared<QTemporaryDir>(QDir(QDir::tempPath()).filePath("tendal-foto-XXXXXX"));
    if (!folder->isValid())
        throw std::runtime_error("no private folder for the picture");
    // Only the user reads a picture that is on its way.
    QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString name = detail::renamed(info.fileName(), shrunk->extension);
    const QString path = QDir::toNativeSeparators(QDir(folder->path()).filePath(name));
    QFile file(path);
    // A short write or a failed flush, as on a full disk, stops here so that no cut-off picture is
    // sent. Throwing also releases `folder`, which removes the partial copy.
    if (!file.open(QIODevice::WriteOnly) || file.write(shrunk->bytes) != shrunk->bytes.size() ||
        !file.flush())
        throw std::runtime_error("the shrunk picture cannot be written");
    file.close();
    return {name, path, std::move(folder)};
}

} // namespace

QString segment(ImageFolder folder) {
    switch (folder) {
    case ImageFolder::products:
        return QStringLiteral("productos");
    case ImageFolder::company:
        return QStringLiteral("empresa");
    case ImageFolder::avatars:
        return QStringLiteral("avatares");
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new folder lacks its case.
    return QStringLiteral("productos");
}

QString pickImageLabel() {
    return QStringLiteral("Elegir un archivo");
}

// Returning the previous picker lets a caller put it back afterwards.
Picker setPicker(Picker picker) {
    return std::exchange(pickerSlot(), std::move(picker));
}

QCoro::Task<std::optional<UploadedImage>>
pickAndUploadImage(QWidget* context, state::Container& container, ImageFolder folder,
                   PictureSource source, std::function<void()> onUploadStart) {
    // Set before the first wait and checked after each one; `context` itself is not used again
    // once the picker has returned.
    const QPointer<QWidget> screen = context;
    std::optional<QString> picked;
    try {
        QCoro::Task<std::optional<QString>> picking = pick(context, source);
        picked = co_await std::move(picking);
    } catch (...) {
        if (screen)
            Notify::error(source == PictureSource::camera
                              ? QStringLiteral("No se pudo abrir la cámara")
                              : QStringLiteral("No se pudo abrir el archivo"));
        co_return std::nullopt;
    }
    // A cancel or a closed screen ends without a notice, and before `onUploadStart`, so the caller
    // never enters its busy state.
    if (!picked || !screen)
        co_return std::nullopt;
    if (onUploadStart)
        onUploadStart();

    const std::shared_ptr<ApiClient> api = container.read(session::apiClientProvider);
    const QString path = QStringLiteral("/uploads/") + segment(folder);
    // Captures by value, so the call does not depend on this function's locals.
    auto call = [api, path, file = *picked] { return upload(api, path, file); };
    const Result<json::Value> answer = co_await result::guard(std::move(call));
    // Once the screen is gone the result is dropped, even if the server has stored the picture.
    if (!screen)
        co_return std::nullopt;
    if (!answer.ok) {
        Notify::error(QStringLiteral("No se pudo subir la imagen"), answer.error);
        co_return std::nullopt;
    }
    const json::Value body = json::asJson(answer.data.value_or(json::Value()));
    // The key is what forms save, so a reply without one counts as a failure. A missing url does
    // not: it is passed on as none.
    const QString key = json::asString(json::at(body, "key")).value_or(QString());
    if (key.isEmpty()) {
        Notify::error(QStringLiteral("El servidor no devolvió la imagen"));
        co_return std::nullopt;
    }
    co_return UploadedImage{key, json::asString(json::at(body, "url"))};
}

namespace detail {

std::optional<Shrunk> shrink(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the picture cannot be read");
    // The whole file is held in memory: the reader decodes from it, and its length decides below
    // whether the picture is light enough.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error("the picture cannot be read");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the file while reading. The copy is written from these
    // pixels, so without it a photo taken sideways would end up lying on its side.
    reader.setAutoTransform(true);
    // Read before decoding, so the pixel check below can refuse a huge picture before memory is
    // set aside for it.
    const QSize declared = reader.size();
    // Not a picture the codec can measure: the server decides.
    if (!reader.canRead() || !declared.isValid())
        return std::nullopt;
    // Multiplied in 64 bits: 50,000 by 50,000 would overflow an int and could slip under the
    // limit.
    if (qint64(declared.width()) * declared.height() > mostPixels())
        throw std::runtime_error("the picture is larger than a decoder may hold");
    QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error("the picture breaks off part-way");
    // Size and weight are judged apart. A 1600x1200 picture of 1,000,000 bytes goes untouched, one
    // of 2,000,000 bytes is re-encoded at the same size, and 3200x2400 is scaled to 1600x1200
    // whatever its weight.
    const bool tooLarge = image.width() > largestSide || image.height() > largestSide;
    if (!tooLarge && bytes.size() <= heaviestUntouched)
        return std::nullopt;
    // Guarded because scaled() also enlarges: a heavy 800x600 picture would grow to 1600x1200.
    if (tooLarge)
        image =
            image.scaled(largestSide, largestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Shrunk shrunk;
    QBuffer out(&shrunk.bytes);
    out.open(QIODevice::WriteOnly);
    // JPEG has no transparency, so an image with an alpha channel is written as PNG, even if all
    // its pixels are opaque.
    const bool png = image.hasAlphaChannel();
    QImageWriter writer(&out, png ? "png" : "jpg");
    if (!png)
        writer.setQuality(85);
    if (!writer.write(image))
        throw std::runtime_error("the picture cannot be encoded");
    shrunk.extension = png ? QStringLiteral("png") : QStringLiteral("jpg");
    return shrunk;
}

QString renamed(const QString& name, const QString& extension) {
    // Only the last dot counts, and not one at the start: "a.b.png" becomes "a.b.jpg", "foto"
    // becomes "foto.jpg" and ".foto" becomes ".foto.jpg".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    return stem + QLatin1Char('.') + extension;
}

// Decoding and encoding a large picture takes long enough to freeze the window on the interface
// thread. The path is copied into the job, which shares nothing with the caller.
QCoro::Task<FileToSend> shrinkOnDesktop(QString path) {
    auto work = [path] { return prepare(path); };
    QCoro::Task<FileToSend> prepared = async::onWorker(std::move(work));
    co_return co_await std::move(prepared);
}

} // namespace detail

} // namespace image_field
