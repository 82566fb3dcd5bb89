/*
 * Checks how a picked picture reaches the server: the helpers draw, encode, pad or tag pictures in
 * memory, and fileWith() writes them where a fake picker can return them. Some tests call
 * image_field::detail directly to see what shrinking makes of a file; others run the whole pick,
 * shrink and post path against a scripted server and take the multipart body apart again. The
 * picker installed in initTestCase() reads `picked` and `pickerFails` when called, so a test sets
 * them before it starts an upload. init() builds a new world and clears that state before each
 * test row.
 */
#include "features/catalog/image_field.h"
#include "features/catalog/image_upload.h"
#include "platform/picture_loader.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/await_task.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/picture_files.h"
#include "support/test_main.h"
#include "widgets/inputs/app_button.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <array>
#include <stdexcept>

using image_field::ImageField;
using image_field::ImageFolder;
using image_field::PictureSource;
using image_field::UploadedImage;
using support::Answer;

// Lets an Answer be a data column that QFETCH can read back. The macro has to stand at global
// scope, so it comes before the unnamed namespace.
Q_DECLARE_METATYPE(support::Answer)

namespace {

// A photo-like picture: a gradient with a few shapes, so an encoder has something to do.
QImage photo(QSize size, QImage::Format format = QImage::Format_RGB32) {
    // A new QImage holds uninitialised memory, so it is filled first. The opaque gradient then
    // covers every pixel: an ARGB32 photo has an alpha channel but no see-through pixel, and the
    // PNG row "with transparency" rests on the channel alone.
    QImage image(size, format);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(30, 90, 160));
    gradient.setColorAt(1, QColor(230, 180, 60));
    painter.fillRect(QRect(QPoint(0, 0), size), gradient);
    painter.setBrush(QColor(200, 40, 40));
    painter.drawEllipse(
        QRect(size.width() / 8, size.height() / 8, size.width() / 3, size.height() / 3));
    return image;
}

// Encodes in memory, so tests can pad or tag the bytes before writing a file. A failed save is not
// reported here; it would show as empty or unreadable bytes in the test that uses them.
QByteArray encoded(const QImage& image, const char* format, int quality = 90) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// The bytes padded with zeros after the picture's end to `size`: the decoder stops at the end.
QByteArray paddedTo(QByteArray bytes, qsizetype size) {
    // Only ever lengthens: bytes already at or over `size` come back unchanged, so a row gets its
    // exact weight only if the encoded picture is lighter than that.
    if (bytes.size() < size)
        bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

// A JPEG with an orientation tag (6: turn a quarter clockwise to stand upright).
QByteArray withOrientation(const QByteArray& jpeg, quint8 orientation) {
    // The lengths are passed because the literals contain zero bytes, at which a plain C string
    // would end. They must match the literals: 19 bytes, the orientation and 6 more make 26.
    const QByteArray tiff = QByteArray("MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 19) +
                            char(orientation) + QByteArray("\0\0\0\0\0\0", 6);
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    // A JPEG segment's length counts its own two bytes but not the marker: 6 + 26 bytes of content
    // give 34, written high byte first as 0x00 0x22.
    const qsizetype length = exif.size() + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(exif);
    // The segment goes right behind the two-byte start marker, and the rest of the picture follows
    // untouched.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// The first quantisation table of a JPEG, in the file's order.
QList<int> lumaTable(const QByteArray& jpeg) {
    // Behind the two marker bytes come two of length and one that describes the table, so the 64
    // values start at offset 5. This holds for tables with one byte per value. Without a marker
    // the list stays empty and the comparison with a full table fails.
    const qsizetype at = jpeg.indexOf("\xFF\xDB");
    QList<int> table;
    if (at < 0)
        return table;
    for (int i = 0; i < 64; ++i)
        table << quint8(jpeg[at + 5 + i]);
    return table;
}

// The standard luminance table scaled for `quality`, in zig-zag order, as encoders write it.
QList<int> standardLumaTable(int quality) {
    static constexpr std::array<int, 64> zigzag{
        16, 11, 12,  14,  12,  10, 16, 14,  13,  14,  18,  17,  16, 19,  24,  40,
        26, 24, 22,  22,  24,  49, 35, 37,  29,  40,  58,  51,  61, 60,  57,  51,
        56, 55, 64,  72,  92,  78, 64, 68,  87,  69,  55,  56,  80, 109, 81,  87,
        95, 98, 103, 104, 103, 62, 77, 113, 121, 112, 100, 120, 92, 101, 103, 99};
    const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    QList<int> table;
    for (const int value : zigzag)
        table << std::clamp((value * scale + 50) / 100, 1, 255);
    return table;
}

struct Posted {
    QString fileName;
    QByteArray bytes;
};

// The form's field "file" as the server received it.
std::optional<Posted> fileField(const support::RecordedRequest& request) {
    const QByteArray type = request.header("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0)
        return std::nullopt;
    // In the body each boundary is preceded by two dashes, while the header gives it without them
    // and possibly in quotes, which are dropped here.
    const QByteArray boundary = "--" + type.mid(at + 9).replace("\"", "");
    const QByteArray& body = request.rawBody;
    const qsizetype field = body.indexOf("name=\"file\"");
    const qsizetype data = body.indexOf("\r\n\r\n", field);
    // The search includes the line break before the boundary, because that break belongs to the
    // delimiter and not to the file. Line breaks inside the picture's own bytes do no harm.
    const qsizetype end = body.indexOf("\r\n" + boundary, data);
    // One check covers the three searches: a miss gives -1, and it has to be caught before the
    // positions are used to cut the body.
    if (field < 0 || data < 0 || end < 0)
        return std::nullopt;
    const QByteArray headers = body.mid(field, data - field);
    const qsizetype nameAt = headers.indexOf("filename=\"") + 10;
    // Skips the four bytes of the blank line that ends the headers and takes the same four off the
    // length, so the bytes can be compared exactly with the picked file.
    return Posted{QString::fromUtf8(headers.mid(nameAt, headers.indexOf('"', nameAt) - nameAt)),
                  body.mid(data + 4, end - data - 4)};
}

// The co_return makes this a coroutine, so the exception is kept in the task and comes out where
// the task is awaited, as with a picker that fails while running. The path is taken by value
// because the coroutine must own it.
QCoro::Task<std::optional<QString>> answerWith(std::optional<QString> path, bool fails) {
    if (fails)
        throw std::runtime_error("the picker cannot open");
    co_return path;
}

// Decodes the bytes; unreadable ones give an empty size, which matches no expected one.
QSize sizeOf(const QByteArray& bytes) {
    return QImage::fromData(bytes).size();
}

// Goes by the content, not by a file name, so a wrong extension cannot hide a wrong encoder. The
// bytes are a copy because QBuffer needs an array it may modify.
QByteArray formatOf(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

// Reads only the transformation the file asks for; nothing is turned here.
QImageIOHandler::Transformations transformationOf(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).transformation();
}

} // namespace

// Each test ends its upload inside the test function, apart from gallery(), which leaves one
// hanging for cleanup() to drop with the world.
class TestImageUpload : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    // Created with the object, before initTestCase() redirects TMPDIR, so picked files lie outside
    // the directory that shrinkFolders() lists.
    QTemporaryDir files;
    std::unique_ptr<fixtures::AccountWorld> world;
    // What the fake picker answers: a path, or none for a user who cancels.
    std::optional<QString> picked;
    bool pickerFails = false;
    int picks = 0;
    // Folders of shrunk pictures seen while the upload arrived, with their permissions.
    QList<QFile::Permissions> foldersDuringUpload;

    // Returns the full path, or an empty one if the file could not be written whole. The file is
    // closed on return, so its bytes are on disk before anyone reads them. A name used twice
    // overwrites the earlier file.
    QString fileWith(const QString& name, const QByteArray& bytes) {
        QFile file(files.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return file.fileName();
    }
    // Lists bare names, not paths, of the folders present right now. It relies on TMPDIR pointing
    // at `temp`; otherwise folders of other runs would be counted.
    QStringList shrinkFolders() const {
        return QDir(QDir::tempPath())
            .entryList({"tendal-foto*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // Looks at the disk from inside the server's handler, because the folder is expected to exist
    // only while the request is on its way. The list is cleared first, so it describes the last
    // upload alone.
    void answerUploads(Answer answer) {
        world->server.on(
            "POST", "/uploads/productos", [this, answer](const support::RecordedRequest&) {
                foldersDuringUpload.clear();
                for (const QString& folder : shrinkFolders())
                    foldersDuringUpload << QFileInfo(QDir::temp().filePath(folder)).permissions();
                return answer;
            });
    }
    // With `started` null the start callback stays empty, which pickAndUploadImage() has to
    // accept. Otherwise the counter is raised through the pointer and must outlive the task.
    QCoro::Task<std::optional<UploadedImage>> upload(int* started = nullptr) {
        std::function<void()> onStart;
        if (started)
            onStart = [started] { ++*started; };
        return image_field::pickAndUploadImage(world->page(), world->container(),
                                               ImageFolder::products, PictureSource::files,
                                               onStart);
    }
    // None either when nothing was posted or when the body holds no readable file field. After
    // several posts the last one counts.
    std::optional<Posted> posted() const {
        const auto sent = world->server.requestsTo("POST", "/uploads/productos");
        return sent.isEmpty() ? std::nullopt : fileField(sent.constLast());
    }

private slots:
    void initTestCase() {
        QVERIFY(temp.isValid() && files.isValid());
        // Shrunk copies land here, apart from every other run's.
        qputenv("TMPDIR", temp.path().toUtf8());
        // The picker is set for the whole process and captures this object, so cleanupTestCase()
        // has to take it out again. It reads the members at call time, which lets each test choose
        // its answer without setting a new picker.
        image_field::setPicker([this](QWidget*, PictureSource) {
            ++picks;
            return answerWith(picked, pickerFails);
        });
    }
    void cleanupTestCase() { image_field::setPicker({}); }
    void init() {
        world = fixtures::worldOnEmptyPage({390, 844});
        QVERIFY(world);
        picked.reset();
        pickerFails = false;
        picks = 0;
        foldersDuringUpload.clear();
    }
    // The world goes first, so the picture source and the theme are put back when the test's page
    // is no longer there to react.
    void cleanup() {
        world.reset();
        picture_loader::setCurrent(nullptr);
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    void folderSegments() {
        QCOMPARE(image_field::segment(ImageFolder::products), QStringLiteral("productos"));
        QCOMPARE(image_field::segment(ImageFolder::company), QStringLiteral("empresa"));
        QCOMPARE(image_field::segment(ImageFolder::avatars), QStringLiteral("avatares"));
    }

    // Only the last extension is replaced, and a dot at the very start does not begin one: ".foto"
    // gains an extension instead of losing its whole name.
    void renaming_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("renamed");
        QTest::newRow("an extension") << "foto.png"
                                      << "foto.jpg";
        QTest::newRow("two dots") << "mi.foto.png"
                                  << "mi.foto.jpg";
        QTest::newRow("none") << "foto"
                              << "foto.jpg";
        QTest::newRow("only a leading dot") << ".foto"
                                            << ".foto.jpg";
    }
    void renaming() {
        QFETCH(QString, name);
        QTEST(image_field::detail::renamed(name, "jpg"), "renamed");
    }

    // What the worker makes of a picked file: none sends it untouched.
    void shrinking_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("sentAsItIs");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("extension");
        // The longer side comes down to 1600 and the other follows in proportion: 4000 × 3000 is
        // scaled by 0.4 to 1600 × 1200, and 1200 × 3200 is halved to 600 × 1600.
        QTest::newRow("a large photo")
            << encoded(photo({4000, 3000}), "JPG") << false << QSize(1600, 1200) << "jpg";
        QTest::newRow("a tall one")
            << encoded(photo({1200, 3200}), "JPG") << false << QSize(600, 1600) << "jpg";
        // This row and the next use the same picture and differ only in weight: 900000 bytes pass
        // untouched, 1536001 are encoded anew at the same 1600 × 1600.
        QTest::newRow("small enough and light")
            << paddedTo(encoded(photo({1600, 1600}), "JPG"), 900000) << true << QSize() << "";
        QTest::newRow("small enough but heavy")
            << paddedTo(encoded(photo({1600, 1600}), "JPG"), 1536001) << false << QSize(1600, 1600)
            << "jpg";
        QTest::newRow("a large PNG with transparency")
            << encoded(photo({2400, 1200}, QImage::Format_ARGB32), "PNG") << false
            << QSize(1600, 800) << "png";
        QTest::newRow("a large PNG without")
            << encoded(photo({2400, 1200}), "PNG") << false << QSize(1600, 800) << "jpg";
        // Heavy but unreadable: the result is none, so it is sent as it is, unlike the missing
        // file further down, which throws.
        QTest::newRow("no picture") << QByteArray(2000000, 'x') << true << QSize() << "";
    }
    void shrinking() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, sentAsItIs);
        // The file has no extension, so its kind must be found from the content. Where none is
        // returned the test stops early, and the row's size and extension are mere fillers.
        const std::optional<image_field::detail::Shrunk> shrunk =
            image_field::detail::shrink(fileWith("picked", bytes));
        QCOMPARE(!shrunk, sentAsItIs);
        if (!shrunk)
            return;
        QTEST(sizeOf(shrunk->bytes), "size");
        QTEST(shrunk->extension, "extension");
        QCOMPARE(formatOf(shrunk->bytes),
                 shrunk->extension == u"png" ? QByteArray("png") : QByteArray("jpeg"));
    }

    // Re-encoded, a tagged photo stands upright without its tag; sent as it is, it keeps it.
    void theOrientationTag() {
        const QByteArray tagged = withOrientation(encoded(photo({3200, 2000}), "JPG"), 6);
        // Proves the hand-made tag is readable before anything is concluded from it.
        QCOMPARE(transformationOf(tagged), QImageIOHandler::TransformationRotate90);
        const auto shrunk = image_field::detail::shrink(fileWith("tagged.jpg", tagged));
        QVERIFY(shrunk);
        // Upright, 3200 × 2000 is 2000 × 3200, and shrinking halves that to 1000 × 1600. A quarter
        // turn left out would give 1600 × 1000; a tag left in would make viewers turn the picture
        // twice, which the next check rules out.
        QCOMPARE(sizeOf(shrunk->bytes), QSize(1000, 1600));
        QCOMPARE(transformationOf(shrunk->bytes), QImageIOHandler::TransformationNone);

        const QByteArray small = withOrientation(encoded(photo({800, 600}), "JPG"), 6);
        QVERIFY(!image_field::detail::shrink(fileWith("small.jpg", small)));
    }

    // Refused before decoding; a file that is gone is no picture to send either.
    void aPictureThatCannotBeShrunkThrows_data() {
        QTest::addColumn<QString>("path");
        // Decoded at four bytes a pixel this picture would take 10 GB, so it has to be refused by
        // its declared size.
        QTest::newRow("declares 50000 × 50000")
            << fileWith("bomb.png", support::pngDecodeBomb(50000));
        QTest::newRow("missing") << files.filePath("nowhere.jpg");
    }
    void aPictureThatCannotBeShrunkThrows() {
        QFETCH(QString, path);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, image_field::detail::shrink(path));
    }

    void aLargePhotoTravelsShrunk() {
        answerUploads(Answer::json(201, support::parse("{'key': 'productos/1-mesa.jpg', "
                                                       "'url': 'http://127.0.0.1/archivos/1'}")));
        // Saved at quality 95 so that the table check below can tell the encoders apart: the first
        // value is 2 at 95 and 5 at the expected 85.
        picked = fileWith("mesa.jpeg", encoded(photo({4000, 3000}), "JPG", 95));
        int started = 0;
        const auto uploaded = support::awaitOrFail(upload(&started), __FILE__, __LINE__);
        // Two layers of optional: the outer one is empty if the task did not finish, the inner one
        // if it finished without an uploaded picture.
        QVERIFY(uploaded && *uploaded);
        QCOMPARE(**uploaded,
                 (UploadedImage{"productos/1-mesa.jpg", "http://127.0.0.1/archivos/1"}));
        QCOMPARE(started, 1);
        const std::optional<Posted> sent = posted();
        QVERIFY(sent);
        QCOMPARE(sent->fileName, QStringLiteral("mesa.jpg"));
        QCOMPARE(sizeOf(sent->bytes), QSize(1600, 1200));
        QCOMPARE(lumaTable(sent->bytes), standardLumaTable(85));
        // A private folder while it travels, gone once it arrived.
        QCOMPARE(foldersDuringUpload.size(), 1);
        // Masks out the owner's rights: whatever remains would let the group or others into the
        // folder.
        QCOMPARE(foldersDuringUpload[0] & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                           QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        QVERIFY2(shrinkFolders().isEmpty(), qPrintable(shrinkFolders().join(", ")));
        QVERIFY(world->toast().isEmpty());
    }

    void aLightPictureTravelsAsItIs() {
        answerUploads(Answer::json(201, support::parse("{'key': 'productos/2-logo.jpg'}")));
        const QByteArray original = paddedTo(encoded(photo({1600, 1600}), "JPG"), 900000);
        picked = fileWith("logo.jpg", original);
        const auto uploaded = support::awaitOrFail(upload(), __FILE__, __LINE__);
        QVERIFY(uploaded && *uploaded);
        // The answer holds no url, and the upload still succeeds; only a missing key makes it
        // fail, as a row of nothingUploaded_data() shows.
        QCOMPARE((*uploaded)->url, std::nullopt);
        QCOMPARE(posted()->fileName, QStringLiteral("logo.jpg"));
        // Compares the padding too, so any re-encoding on the way would show. The empty folder
        // list then says that no shrunk copy was made for it.
        QCOMPARE(posted()->bytes, original);
        QVERIFY(foldersDuringUpload.isEmpty());
    }

    // Each way to end without an upload, with what the user is told.
    void nothingUploaded_data() {
        QTest::addColumn<QByteArray>("file"); // empty: the user cancels
        QTest::addColumn<bool>("failing");    // the picker cannot open
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("started");
        // The number of requests expected; -1 leaves it unchecked, as for the dropped connection.
        QTest::addColumn<int>("posts");
        const QByteArray small = encoded(photo({400, 300}), "JPG");
        const Answer fine = Answer::json(201, support::parse("{'key': 'k'}"));
        QTest::newRow("cancelled") << QByteArray() << false << fine << "" << false << 0;
        QTest::newRow("the picker fails")
            << QByteArray() << true << fine << "No se pudo abrir el archivo" << false << 0;
        QTest::newRow("an answer without key")
            << small << false << Answer::json(201, support::parse("{'url': 'http://x/1'}"))
            << "El servidor no devolvió la imagen" << true << 1;
        QTest::newRow("a server error")
            << small << false << Answer::json(500, support::parse("{'message': 'Disco lleno'}"))
            << "No se pudo subir la imagen" << true << 1;
        QTest::newRow("no connection")
            << small << false << Answer::dropped() << "No se pudo subir la imagen" << true << -1;
        // The start is reported although nothing is posted: the callback comes after the pick but
        // before shrinking, so whoever shows a busy state must also end it when shrinking fails.
        QTest::newRow("a decode bomb") << support::pngDecodeBomb(50000) << false << fine
                                       << "No se pudo subir la imagen" << true << 0;
    }
    void nothingUploaded() {
        QFETCH(QByteArray, file);
        QFETCH(Answer, answer);
        QFETCH(int, posts);
        QFETCH(bool, failing);
        pickerFails = failing;
        answerUploads(answer);
        if (!file.isEmpty())
            picked = fileWith("picked.png", file);
        int started = 0;
        const auto uploaded = support::awaitOrFail(upload(&started), __FILE__, __LINE__, 20000);
        QVERIFY(uploaded && !*uploaded);
        QTEST(world->toast(), "toast");
        // Compared with exactly one, so a start reported twice fails the rows that expect one.
        QTEST(started == 1, "started");
        if (posts >= 0)
            QCOMPARE(world->server.count("POST", "/uploads/productos"), posts);
        QVERIFY(shrinkFolders().isEmpty());
    }

    // The failure is the same as in "the picker fails"; only the source differs, and it alone
    // decides the wording. No upload answer is set because none should be asked for.
    void theCameraSaysSo() {
        pickerFails = true;
        const auto uploaded = support::awaitOrFail(
            image_field::pickAndUploadImage(world->page(), world->container(), ImageFolder::avatars,
                                            PictureSource::camera),
            __FILE__, __LINE__);
        QVERIFY(uploaded && !*uploaded);
        QCOMPARE(world->toast(), QStringLiteral("No se pudo abrir la cámara"));
    }

    // The field is busy while the picture travels, shows what came back and tells its owner.
    void theFieldUploadsAndRemoves() {
        auto source = std::make_shared<picture_loader::FixedSource>();
        // Serves the very address the upload will return, so the preview has a picture to show
        // when the field switches to it.
        source->set(QUrl("http://127.0.0.1/archivos/3-foto.jpg"), photo({160, 90}));
        picture_loader::setCurrent(source);
        QList<std::pair<QString, std::optional<QString>>> changes;
        auto* field = new ImageField(
            ImageFolder::products, std::nullopt,
            [&changes](const QString& key, const std::optional<QString>& url) {
                changes.append({key, url});
            },
            16.0 / 9, "Foto", world->container());
        world->setPage(field);
        QVERIFY(field->preview()->showsPlaceholder());
        QVERIFY(!field->removeButton()->isVisible());
        QCOMPARE(field->pickButton()->text(), QStringLiteral("Elegir un archivo"));

        bool busyWhileSent = false;
        world->server.on("POST", "/uploads/productos", [&](const support::RecordedRequest&) {
            // The state is noted here and checked later: QVERIFY returns without a value, which a
            // handler that must return an Answer cannot do.
            busyWhileSent = field->isUploading() && !field->pickButton()->isEnabled() &&
                            field->preview()->isBusy();
            return Answer::json(201,
                                support::parse("{'key': 'productos/3-foto.jpg', "
                                               "'url': 'http://127.0.0.1/archivos/3-foto.jpg'}"));
        });
        picked = fileWith("foto.jpg", encoded(photo({800, 450}), "JPG"));
        field->pickButton()->setFocus(Qt::TabFocusReason);
        // Uses the keyboard, which proves the button can be reached and pressed without a mouse;
        // the remove button is clicked below.
        QTest::keyClick(field->pickButton(), Qt::Key_Space);
        QTRY_COMPARE(changes.size(), 1);
        QVERIFY(busyWhileSent);
        QCOMPARE(changes[0].first, QStringLiteral("productos/3-foto.jpg"));
        QCOMPARE(field->url(), std::optional<QString>("http://127.0.0.1/archivos/3-foto.jpg"));
        QVERIFY(!field->isUploading() && field->pickButton()->isEnabled());
        QVERIFY(field->removeButton()->isVisible());
        QVERIFY(!field->preview()->showsPlaceholder());

        QTest::mouseClick(field->removeButton(), Qt::LeftButton);
        // Checked without waiting: removing is done at once, with no request, and reports an empty
        // key and no url.
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes[1], (std::pair<QString, std::optional<QString>>{QString(), std::nullopt}));
        QVERIFY(field->preview()->showsPlaceholder());
        QVERIFY(!field->removeButton()->isVisible());
    }

    // A picture the field cannot upload leaves it idle and as it was.
    void aRefusedPictureLeavesTheFieldIdle() {
        // The change callback is empty here, so the field also has to work without an owner
        // listening.
        auto* field =
            new ImageField(ImageFolder::products, QStringLiteral("http://127.0.0.1/a.jpg"), {}, 1,
                           "Logo", world->container());
        world->setPage(field);
        picked = fileWith("bomba.png", support::pngDecodeBomb(50000));
        QTest::mouseClick(field->pickButton(), Qt::LeftButton);
        QTRY_COMPARE(world->toast(), QStringLiteral("No se pudo subir la imagen"));
        // Waited for separately, since the notice may appear a moment before the field leaves its
        // busy state.
        QTRY_VERIFY(!field->isUploading());
        QVERIFY(field->pickButton()->isEnabled());
        QCOMPARE(field->url(), std::optional<QString>("http://127.0.0.1/a.jpg"));
        QCOMPARE(world->server.count("POST", "/uploads/productos"), 0);
    }

    void gallery_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (const bool dark : {false, true})
            for (const int width : {390, 1280})
                QTest::addRow("%s-%d", dark ? "dark" : "light", width) << dark << width;
    }
    void gallery() {
        QFETCH(bool, dark);
        QFETCH(int, width);
        theme::applyTheme(
            theme::appTheme(dark ? theme::Brightness::dark : theme::Brightness::light));
        // Replaces the world from init(), so the page is built under the chosen theme and at the
        // row's width.
        world = fixtures::worldOnEmptyPage({width, width < 600 ? 844 : 800});
        QVERIFY(world);
        auto source = std::make_shared<picture_loader::FixedSource>();
        source->set(QUrl("http://127.0.0.1/archivos/1-portada.jpg"), photo({960, 320}));
        picture_loader::setCurrent(source);
        // Never answering keeps the third field busy for as long as the shot needs.
        world->server.on("POST", "/uploads/productos", Answer::hanging());
        // The three looks: no picture, a picture, a picture on its way.
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(20, 20, 20, 20);
        page->setMaximumWidth(400);
        column->addWidget(new ImageField(ImageFolder::products, std::nullopt, {}, 16.0 / 9, "Foto",
                                         world->container()));
        column->addWidget(new ImageField(ImageFolder::company,
                                         QStringLiteral("http://127.0.0.1/archivos/1-portada.jpg"),
                                         {}, 3, "Portada", world->container()));
        auto* busy =
            new ImageField(ImageFolder::products, std::nullopt, {}, 3, "Logo", world->container());
        column->addWidget(busy);
        column->addStretch(1);
        world->setPage(page);
        picked = fileWith("logo.jpg", encoded(photo({400, 300}), "JPG"));
        QTest::mouseClick(busy->pickButton(), Qt::LeftButton);
        QTRY_VERIFY(busy->isUploading());
        // Being busy is known before it is painted, so the window gets some time to draw it.
        QTest::qWait(200);
        const QString name = QStringLiteral("image_field-%1-%2.png")
                                 .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                 .arg(width);
        QVERIFY(support::saveShot(world->window(), name));
    }
};

TENDAL_TEST_MAIN(TestImageUpload)
#include "tst_image_upload.moc"
