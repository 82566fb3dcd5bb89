/*
 * Tests how pictures are fetched, decoded, cached and refused, with a local server handing out
 * bytes made on the spot. The helpers build images with known pixels and encode them; a case
 * scripts them under a path, loads the address and looks at the picture and at the number of
 * fetches. That number is what tells a cache hit or a shared download from a repeated request. The
 * last case leaves the network out and goes through the process-wide source, which cleanup resets.
 */
#include "platform/picture_loader.h"
#include "support/await_task.h"
#include "support/fake_server.h"
#include "support/picture_files.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QtTest>

#include <memory>

using picture_loader::NetworkLoader;
using support::Answer;
using support::FakeServer;

namespace {

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

// One colour compresses to very little, so the file is small while the decoded picture is not: a
// side of 1024 gives 1024 × 1024 × 4 bytes, or 4 MiB.
QImage solid(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::green);
    return image;
}

// The JPEG with an EXIF block that says "turn 90° clockwise to show".
QByteArray turnedJpeg(const QImage& image) {
    const QByteArray jpeg = encoded(image, "jpeg");
    const QByteArray tiff = QByteArray::fromHex("4d4d002a00000008"         // big-endian, IFD at 8
                                                "0001"                     // one entry
                                                "011200030000000100060000" // orientation 6
                                                "00000000");
    // The length is given because the marker ends in two zero bytes, and a plain C string would be
    // cut at the first.
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment = QByteArray::fromHex("ffe1");
    // The segment's length is big-endian and counts its own two bytes: a payload of 6 + 26 = 32
    // bytes is written as 34, that is 00 22.
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xff));
    // The block goes straight after the two-byte start-of-image marker, before the segments the
    // encoder wrote.
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

// A 3 × 2 picture whose top-left pixel is red.
QImage sample() {
    // The sides differ so that a quarter turn shows in the size, and the single red pixel shows
    // that the content was decoded.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    return image;
}

// Pixels that compress badly, so the file is large.
QImage noise(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    // A fixed seed gives the same pixels, and so the same file, on each run.
    quint32 state = 12345;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Unsigned arithmetic wraps at 32 bits, which this generator relies on.
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, state | 0xff000000u);
        }
    return image;
}

// The bytes go out as they are, with any status, so a case can send a good picture along with an
// error code.
Answer picture(const QByteArray& bytes, int status = 200) {
    Answer answer;
    answer.status = status;
    answer.rawBody = bytes;
    return answer;
}

} // namespace

class TestPictureLoader : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeServer> server;

    QUrl at(const QString& path) const { return server->baseUrl().resolved(QUrl(path)); }
    int fetches(const QString& path) const { return server->count(QStringLiteral("GET"), path); }

private slots:
    void init() {
        server = std::make_unique<FakeServer>();
        QVERIFY(server->start());
    }
    void cleanup() {
        // The source in place is shared by the whole process; a case must not leave its own for
        // the next.
        picture_loader::setCurrent(nullptr);
        server.reset();
    }

    void decodesWithAPlainRequest() {
        server->on("GET", "/fotos/a.png", picture(encoded(sample(), "png")));
        NetworkLoader loader;
        AWAIT(image, loader.load(at("/fotos/a.png")));
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(3, 2));
        QCOMPARE(image->pixel(0, 0), qRgb(255, 0, 0));
        const support::RecordedRequest request = server->requests().first();
        QVERIFY(request.header("authorization").isEmpty());
        QVERIFY(request.header("x-organization-id").isEmpty());
    }

    void followsTheOrientationTag() {
        server->on("GET", "/fotos/girada.jpg", picture(turnedJpeg(sample())));
        NetworkLoader loader;
        AWAIT(image, loader.load(at("/fotos/girada.jpg")));
        QVERIFY(image);
        // The stored picture is 3 × 2; turned by a quarter it must come out as 2 × 3.
        QCOMPARE(image->size(), QSize(2, 3));
    }

    void aSecondCallIsServedFromTheCache() {
        server->on("GET", "/fotos/a.png", picture(encoded(sample(), "png")));
        NetworkLoader loader;
        AWAIT(first, loader.load(at("/fotos/a.png")));
        AWAIT(second, loader.load(at("/fotos/a.png")));
        QVERIFY(first && second);
        QCOMPARE(*second, *first);
        QCOMPARE(fetches("/fotos/a.png"), 1);
    }

    void concurrentCallersShareOneDownload() {
        Answer slow = picture(encoded(sample(), "png"));
        // The delay keeps the first download under way while the other two callers ask for the
        // same address.
        slow.delayMs = 50;
        server->on("GET", "/fotos/a.png", slow);
        NetworkLoader loader;
        // All three loads are started before any is awaited. Awaiting each in turn would only test
        // the cache again.
        auto first = loader.load(at("/fotos/a.png"));
        auto second = loader.load(at("/fotos/a.png"));
        auto third = loader.load(at("/fotos/a.png"));
        AWAIT(a, std::move(first));
        AWAIT(b, std::move(second));
        AWAIT(c, std::move(third));
        for (const std::optional<QImage>* image : {&a, &b, &c}) {
            QVERIFY(*image);
            QCOMPARE((*image)->size(), QSize(3, 2));
        }
        QCOMPARE(fetches("/fotos/a.png"), 1);
    }

    void theLeastRecentlyUsedPictureLeavesTheCache() {
        const QImage square = noise(16); // 1 KiB of pixels
        for (const char* path : {"/a.png", "/b.png", "/c.png"})
            server->on("GET", QString::fromLatin1(path), picture(encoded(square, "png")));
        NetworkLoader::Options options;
        // Room for exactly two decoded pictures: 16 × 16 × 4 = 1024 bytes each, 2048 in all.
        options.cacheBytes = 2 * square.sizeInBytes();
        NetworkLoader loader(options);
        // a and b are fetched and fill the cache, the second a makes b the oldest, c pushes b out,
        // a is still there, and the last b is fetched again.
        for (const char* path : {"/a.png", "/b.png", "/a.png", "/c.png", "/a.png", "/b.png"}) {
            AWAIT(image, loader.load(at(QString::fromLatin1(path))));
            QVERIFY(image);
        }
        // a stayed in use; b was the oldest when c came and had to be fetched again.
        QCOMPARE(fetches("/a.png"), 1);
        QCOMPARE(fetches("/b.png"), 2);
        QCOMPARE(fetches("/c.png"), 1);
    }

    void aFailureIsNotRemembered() {
        // The 503 is used up by the first load. Had the failure been cached, the second load would
        // never reach the good answer.
        server->once("GET", "/fotos/a.png", picture({}, 503));
        server->on("GET", "/fotos/a.png", picture(encoded(sample(), "png")));
        NetworkLoader loader;
        AWAIT(failed, loader.load(at("/fotos/a.png")));
        QVERIFY(!failed);
        AWAIT(loaded, loader.load(at("/fotos/a.png")));
        QVERIFY(loaded);
    }

    void whatIsNotAPictureGivesNone_data() {
        QTest::addColumn<QString>("address"); // a path on the server, or a whole URL
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // Whether the server should see a request at all: a bad scheme is turned away before the
        // network, bad content only after it arrived.
        QTest::addColumn<bool>("requested");
        const QByteArray png = encoded(sample(), "png");
        QTest::newRow("not an image") << "/x" << QByteArray("{\"error\":\"no\"}") << 200 << true;
        QTest::newRow("empty body") << "/x" << QByteArray() << 200 << true;
        QTest::newRow("server error") << "/x" << png << 500 << true;
        QTest::newRow("not found") << "/x" << png << 404 << true;
        // 96 × 96 pixels are 27,648 bytes of colour that hardly shrink, above the 16 KiB cap,
        // while the decoded picture stays far below the allocation limit.
        QTest::newRow("longer than the cap") << "/x" << encoded(noise(96), "png") << 200 << true;
        // A short file of 4 MB of pixels.
        QTest::newRow("over the allocation limit")
            << "/x" << encoded(solid(1024), "png") << 200 << true;
        // 50,000 × 50,000 pixels would need 10,000,000,000 bytes at four bytes each.
        QTest::newRow("decode bomb") << "/x" << support::pngDecodeBomb(50000) << 200 << true;
        // From here on the server has a good picture ready, so a missing image can only come from
        // the address being refused.
        QTest::newRow("ftp") << "ftp://127.0.0.1/x" << png << 200 << false;
        QTest::newRow("file") << "file:///etc/hostname" << png << 200 << false;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << png << 200 << false;
        QTest::newRow("empty") << "" << png << 200 << false;
    }
    void whatIsNotAPictureGivesNone() {
        QFETCH(QString, address);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, requested);
        server->on("GET", "/x", picture(body, status));
        NetworkLoader::Options options;
        // The two limits guard different steps: this one the bytes received, the next the memory
        // for decoded pixels. A row has to pass one to show the other at work.
        options.maxDownloadBytes = 16 * 1024;
        options.allocationLimitMb = 2;
        NetworkLoader loader(options);
        // Only paths are resolved against the server; the other addresses, the empty one included,
        // are used as they stand.
        const QUrl url = address.startsWith('/') ? at(address) : QUrl(address);
        AWAIT(image, loader.load(url));
        QVERIFY(!image);
        QCOMPARE(fetches("/x"), requested ? 1 : 0);
    }

    void theBombHasAWellFormedHeader() {
        // So only the allocation limit can be what turns it away.
        QByteArray bytes = support::pngDecodeBomb(50000);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // QImageReader takes the size from the header without decoding the pixels, so this asks
        // for no huge image.
        QCOMPARE(QImageReader(&buffer).size(), QSize(50000, 50000));
    }

    void callersReachTheSourceInPlace() {
        auto fixed = std::make_shared<picture_loader::FixedSource>();
        const QUrl known(QStringLiteral("https://cdn.tendal.bo/a.png"));
        fixed->set(known, sample());
        picture_loader::setCurrent(fixed);
        AWAIT(image, picture_loader::load(known));
        AWAIT(missing, picture_loader::load(QUrl(QStringLiteral("https://cdn.tendal.bo/b.png"))));
        QCOMPARE(image, std::optional<QImage>(sample()));
        QVERIFY(!missing);
        // The source notes the address it has no picture for as well, so both calls are seen to
        // have reached it.
        QCOMPARE(fixed->requested.size(), 2);
    }
};

TENDAL_TEST_MAIN(TestPictureLoader)
#include "tst_picture_loader.moc"
