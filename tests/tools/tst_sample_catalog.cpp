/*
 * Starts the sample server as a child process and checks its product catalog over HTTP. The set-up
 * signs in two users and reads the owner's whole product list into one vector, in counter order.
 * Most tests then compare fresh answers against that vector or pick a product from it, so they
 * depend on the set-up having filled it and leave it unchanged. One test starts a second server to
 * compare two runs, and the last reads the cashier's menu through the client's model classes
 * instead of raw JSON.
 */
#include "core/json/json_value.h"
#include "models/paginated.h"
#include "models/product.h"
#include "platform/picture_loader.h"
#include "support/await_task.h"
#include "support/json_text.h"
#include "support/plain_text.h"
#include "support/raw_request.h"
#include "support/sample_server_process.h"
#include "support/test_main.h"

#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

using support::dump;
using support::text;

using Reply = support::RawReply;

// The demo shop's catalog: the data files' products and the made-up ones.
constexpr int retailProducts = 5026;
// Products with this id or a higher one count as made up; lower ids belong to the data files.
// Barcode check digits and the sample picks in madeUpWhere rest on this border.
constexpr qint64 firstMadeUpId = 1001;

// True for thirteen digits whose last one is the right check digit. The first twelve are weighted
// 1, 3, 1, 3 and so on, and the last must bring the sum up to a multiple of ten. For 1234567890128
// the sum is 92, so the check digit is 8.
bool validEan13(const std::string& code) {
    if (code.size() != 13 || !std::all_of(code.begin(), code.end(), ::isdigit))
        return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (code[size_t(i)] - '0') * (i % 2 ? 3 : 1);
    // The outer remainder covers a sum that is already a multiple of ten: 10 - 0 gives 10, which
    // has to become the digit 0.
    return (10 - sum % 10) % 10 == code[12] - '0';
}

// A decimal text in thousandths, so stock compares exactly.
qint64 thousandths(const std::string& value) {
    const QString text = QString::fromStdString(value);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? text : text.left(dot);
    // Padding before the cut gives the fraction its place value: "5" turns into "500", and "25"
    // into "250". Without it, 2.5 would read as 2005.
    const QString part = dot < 0 ? QString() : (text.mid(dot + 1) + QStringLiteral("000")).left(3);
    const qint64 units = whole.toLongLong() * 1000;
    // The sign is taken from the text, since a whole part of "-0" converts to plain 0. So "-0.25"
    // gives 0 - 250 = -250, and "-1.5" gives -1000 - 500 = -1500.
    return text.startsWith(QLatin1Char('-')) ? units - part.toLongLong()
                                             : units + part.toLongLong();
}

} // namespace

// The sample server's large catalog and its menu, as the sale terminal reads them.
class TestSampleCatalog : public QObject {
    Q_OBJECT
    QProcess process;
    // Set once the server has reported where it listens; the port is not known beforehand. Paths
    // are appended directly, so they begin with a slash.
    QString baseUrl;
    std::unique_ptr<QNetworkAccessManager> manager;
    // Holds the access token from the sign-in, not a user name; the same goes for the cashier's
    // below.
    std::string owner;                   // RETAIL
    std::string cashier;                 // GASTRONOMY
    // Filled in initTestCase in pos_position order, which lets a test match entry 100 + i with row
    // i of a second page of 100. madeUpWhere hands out pointers into it, so growing it later could
    // leave them dangling.
    std::vector<json::Value> everything; // every RETAIL product, with the stock of warehouse 1

    // An empty token sends no Authorization header at all, which is how the picture test asks
    // anonymously. An empty base means the main server; the second server's address is passed
    // explicitly.
    QCoro::Task<Reply> get(QString path, std::string token, QString base = {}) {
        support::RawHeaders headers;
        if (!token.empty())
            headers.append({"Authorization", "Bearer " + QByteArray::fromStdString(token)});
        return support::sendRaw(manager.get(), QStringLiteral("GET"),
                                QUrl((base.isEmpty() ? baseUrl : base) + path), nullptr,
                                std::move(headers));
    }

    // The password is derived from the name: "dueno" signs in with "dueno123". No reply or a
    // status other than 200 gives an empty token, so callers check for that before using it.
    std::string signIn(const std::string& username, const QString& base = {}) {
        auto reply = support::awaitOrFail(
            support::sendRaw(manager.get(), QStringLiteral("POST"),
                             QUrl((base.isEmpty() ? baseUrl : base) + "/auth/login"),
                             {{"username", username}, {"password", username + "123"}}, {}),
            __FILE__, __LINE__);
        return reply && reply->status == 200 ? text(reply->body, "access_token") : std::string();
    }

    // The text of an answer with `base` cut out of its addresses, since each server has its port.
    QString portless(const json::Value& value, const QString& base) {
        // Without this, two equal catalogs would compare as different wherever an answer holds an
        // absolute address, such as a picture's.
        return dump(value).replace(base, QStringLiteral("<server>"));
    }

    // The first made-up product, in the counter's order, that is `wanted`; null for none.
    const json::Value* madeUpWhere(const std::function<bool(const json::Value&)>& wanted) {
        // The vector is in counter order, so the first match is the same product on each call with
        // the same condition. The pointer refers to the vector's own element, not to a copy.
        for (const json::Value& p : everything)
            if (p["id"].get<qint64>() >= firstMadeUpId && wanted(p))
                return &p;
        return nullptr;
    }

private slots:
    void initTestCase() {
        baseUrl = support::startSampleServer(process, QStringLiteral(SAMPLE_SERVER_PATH),
                                             {"--port", "0"});
        QVERIFY2(!baseUrl.isEmpty(), "the sample server did not print its listening line");
        // Has to exist before the sign-ins below, which send their requests through it.
        manager = std::make_unique<QNetworkAccessManager>();
        owner = signIn("dueno");
        cashier = signIn("cajero");
        QVERIFY(!owner.empty() && !cashier.empty());
        // Pages count from 1. With 5026 products at 100 a page, this takes 51 requests, the last
        // one bringing 26 rows. A failed check here ends the set-up, and Qt Test then runs none of
        // the tests.
        for (int page = 1;; ++page) {
            AWAIT(reply, get("/products?limit=100&enabled=true&sidx=pos_position&warehouse_id=1&"
                             "page=" +
                                 QString::number(page),
                             owner));
            QCOMPARE(reply.status, 200);
            QCOMPARE(reply.body["total"].get<int>(), retailProducts);
            for (const auto& p : reply.body["data"])
                everything.push_back(p);
            // Tested after the rows are added, so the last page is kept too.
            if (page >= reply.body["pageCount"].get<int>())
                break;
        }
    }
    void cleanupTestCase() {
        manager.reset();
        support::stopSampleServer(process);
    }

    // Page by page, each product once, in the counter's order, every code and barcode its own.
    void thePagesHoldTheWholeCatalogOnce() {
        QCOMPARE(int(everything.size()), retailProducts);
        std::set<qint64> ids;
        std::set<std::string> codes;
        std::set<std::string> barcodes;
        // Starting at 0 with a strict comparison also requires the first position to be at least
        // 1, and rules out two products sharing a position.
        qint64 lastPosition = 0;
        int withBarcode = 0;
        for (const json::Value& p : everything) {
            const qint64 id = p["id"].get<qint64>();
            // The second member of insert's result is false when the value was already in the set,
            // so a repeated id fails here with that id as the message.
            QVERIFY2(ids.insert(id).second, qPrintable(dump(p["id"])));
            // Codes are compared in their plainText form, the one the search test types, so two
            // codes that differ just in what that form drops count as duplicates.
            QVERIFY2(codes.insert(support::plainText(text(p, "code")).toStdString()).second,
                     text(p, "code").c_str());
            QVERIFY(p["pos_position"].get<qint64>() > lastPosition);
            lastPosition = p["pos_position"].get<qint64>();
            const std::string barcode = text(p, "barcode");
            // Products may lack a barcode; leaving them out keeps several empty texts from
            // counting as duplicates.
            if (barcode.empty())
                continue;
            QVERIFY2(barcodes.insert(barcode).second, barcode.c_str());
            // The check digit is asked of made-up products alone. The data files' 7770001000017
            // has a weighted sum of 39, which calls for 1 rather than its final 7.
            if (id >= firstMadeUpId) {
                QVERIFY2(validEan13(barcode), barcode.c_str());
                ++withBarcode;
            }
        }
        // The data files' products lead, as the terminal's tests expect.
        QCOMPARE(text(everything.front(), "barcode"), std::string("7770001000017"));
        QVERIFY(withBarcode > 4000);
    }

    // Stock per warehouse: some sold out, some at or under their minimum, weighed goods by the
    // fraction of a kilo, and a warehouse that keeps none of a product counts 0.
    void stockIsKeptPerWarehouse() {
        int out = 0;
        int low = 0;
        int weighedFractions = 0;
        for (const json::Value& p : everything) {
            // Products whose stock is not tracked have no amount to judge and would distort the
            // counts.
            if (!p["tracks_stock"].get<bool>())
                continue;
            QVERIFY2(p["stock"].is_string(), qPrintable(dump(p)));
            const qint64 stock = thousandths(text(p, "stock"));
            // The comparisons add 0 or 1 to each counter. Sold out and low exclude each other: a
            // stock of 0 counts as out, and one exactly at its minimum as low.
            out += stock <= 0;
            low += stock > 0 && stock <= thousandths(text(p, "min_stock"));
            // A remainder after dividing by 1000 means a part of a unit: "2.35" is 2350
            // thousandths and leaves 350.
            weighedFractions += p["unit"]["allows_decimals"].get<bool>() && stock % 1000 != 0;
        }
        // These bounds are ranges instead of exact figures, so the catalog may shift a little
        // while still having enough sold-out and low products to show, without being mostly empty.
        QVERIFY2(out >= 20 && out < 500, qPrintable(QString::number(out)));
        QVERIFY2(low >= 100 && low < 1500, qPrintable(QString::number(low)));
        QVERIFY(weighedFractions > 0);

        // The same products in another warehouse answer their stock there.
        AWAIT(there, get("/products?limit=100&enabled=true&sidx=pos_position&warehouse_id=5&"
                         "page=2",
                         owner));
        int differ = 0;
        int none = 0;
        for (size_t i = 0; i < there.body["data"].size(); ++i) {
            const json::Value& p = there.body["data"][i];
            // Row i of page 2 is entry 100 + i of the full list, as both use the same order and
            // page size. Checking the ids first makes sure the stocks compared next belong to the
            // same product.
            QCOMPARE(dump(p["id"]), dump(everything[100 + i]["id"]));
            differ += text(p, "stock") != text(everything[100 + i], "stock");
            none += text(p, "stock") == "0";
        }
        QVERIFY(differ > 50);
        QVERIFY(none > 0);
        // A stock other than 0 is wanted here, since a lookup that ignored the warehouse and
        // answered 0 would otherwise match by chance.
        const json::Value* scanned = madeUpWhere([](const json::Value& p) {
            return !text(p, "barcode").empty() && text(p, "stock") != "0";
        });
        QVERIFY(scanned);
        AWAIT(found, get("/products/by-barcode/" +
                             QString::fromStdString(text(*scanned, "barcode")) + "?warehouse_id=1",
                         owner));
        QCOMPARE(found.status, 200);
        QCOMPARE(dump(found.body["id"]), dump((*scanned)["id"]));
        QCOMPARE(text(found.body, "stock"), text(*scanned, "stock"));
    }

    // A second start makes the same catalog: the same first page, the same product for a code.
    void theCatalogIsTheSameEveryRun() {
        QProcess again;
        const QString base =
            support::startSampleServer(again, QStringLiteral(SAMPLE_SERVER_PATH), {"--port", "0"});
        // A failed QVERIFY or QCOMPARE returns from the test at once; the guard stops the second
        // server on those paths as well.
        const auto stop = qScopeGuard([&] { support::stopSampleServer(again); });
        QVERIFY(!base.isEmpty());
        // The second server gets its own sign-in, and its token is sent just to that server.
        const std::string token = signIn("dueno", base);
        QVERIFY(!token.empty());
        const QString first = "/products?limit=100&enabled=true&sidx=pos_position&warehouse_id=1";
        AWAIT(mine, get(first, owner));
        AWAIT(theirs, get(first, token, base));
        QCOMPARE(portless(theirs.body, base), portless(mine.body, baseUrl));

        // The first page covers the start of the catalog and this product its far end, so a
        // difference that creeps in along the way shows up too. It is looked up by its code, which
        // the barcode address also accepts.
        const json::Value* last = &everything.back();
        const QString code = "/products/by-barcode/" + QString::fromStdString(text(*last, "code")) +
                             "?warehouse_id=3";
        AWAIT(one, get(code, owner));
        AWAIT(other, get(code, token, base));
        QCOMPARE(one.status, 200);
        QCOMPARE(portless(other.body, base), portless(one.body, baseUrl));
    }

    // A search finds by part of a name without its accents, by code in any case and by barcode,
    // in the counter's order; each hit holds the text somewhere.
    void aSearchFindsByNameAndCode_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("part of a name") << "name";
        QTest::newRow("a code in small letters") << "code";
        QTest::newRow("a barcode") << "barcode";
    }
    void aSearchFindsByNameAndCode() {
        QFETCH(QString, field);
        // Two words of a name that carry an accent, typed without it: "azucar morena".
        const auto twoWords = [](const json::Value& p) {
            // Lower case first, so that the comparison with plainText below finds an accent and
            // not merely a capital. "Azúcar Morena 1 kg" gives "azúcar morena".
            return QString::fromStdString(text(p, "name")).toLower().section(u' ', 0, 1);
        };
        // The product needs a barcode for the third row and an accent in its first two words for
        // the first row; one product then serves all three.
        const json::Value* wanted = madeUpWhere([&](const json::Value& p) {
            return !text(p, "barcode").empty() &&
                   support::plainText(twoWords(p).toStdString()) != twoWords(p);
        });
        QVERIFY(wanted);
        const QString needle =
            field == QLatin1String("name")
                ? support::plainText(twoWords(*wanted).toStdString())
                : support::plainText(text(*wanted, field.toLatin1().constData()));
        // The needle may hold a space, which has to travel as %20. After the encoding the text is
        // pure ASCII, so the Latin-1 conversion loses nothing.
        AWAIT(reply, get("/products?limit=100&enabled=true&warehouse_id=1&search=" +
                             QString::fromLatin1(QUrl::toPercentEncoding(needle)),
                         owner));
        QCOMPARE(reply.status, 200);
        bool found = false;
        qint64 lastPosition = 0;
        for (const auto& p : reply.body["data"]) {
            found = found || p["id"] == (*wanted)["id"];
            QVERIFY(p["pos_position"].get<qint64>() > lastPosition);
            lastPosition = p["pos_position"].get<qint64>();
            // Both sides are in plainText form before the search for the needle. The brand is
            // included because a hit may come from there and not from the name.
            const QStringList fields = {
                support::plainText(text(p, "name")), support::plainText(text(p, "code")),
                support::plainText(text(p, "barcode")), support::plainText(text(p, "brand"))};
            QVERIFY2(std::any_of(fields.begin(), fields.end(),
                                 [&](const QString& f) { return f.contains(needle); }),
                     qPrintable(dump(p["name"])));
        }
        // The answer holds at most the first 100 hits. When a common pair of words matches more,
        // the wanted product may lie on a later page, so its absence here is accepted.
        QVERIFY2(found || reply.body["total"].get<int>() > 100, qPrintable(needle));
        if (field != QLatin1String("name"))
            QCOMPARE(reply.body["total"].get<int>(), 1);
    }

    // Not a check: the figure is for whoever reads the log. Each request goes through HTTP, so
    // the answer's size weighs in too.
    void searchTimings_data() {
        QTest::addColumn<QString>("search");
        QTest::newRow("no match") << "zzzz";
        QTest::newRow("a word") << "arroz";
        QTest::newRow("most of the catalog") << "7773";
    }
    void searchTimings() {
        QFETCH(QString, search);
        QNetworkRequest request(
            QUrl(baseUrl + "/products?limit=30&enabled=true&warehouse_id=1&search=" + search));
        request.setRawHeader("Authorization", "Bearer " + QByteArray::fromStdString(owner));
        std::vector<double> took;
        for (int i = 0; i < 25; ++i) {
            QElapsedTimer clock;
            clock.start();
            // An event loop of its own: the test's waiting polls too coarsely to time this.
            QNetworkReply* reply = manager->get(request);
            QEventLoop loop;
            // Connecting after get() misses nothing: the reply finishes through the event loop,
            // which runs again in exec().
            connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
            took.push_back(double(clock.nsecsElapsed()) / 1e6);
            // The deletion waits for an event loop to run again, so the status can still be read
            // on the next line. Calling it before that check frees the reply even if the check
            // returns.
            reply->deleteLater();
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        }
        // With 25 sorted times, index 12 is the middle one: twelve lie on either side, so a slow
        // first request hardly moves the figure.
        std::sort(took.begin(), took.end());
        qInfo("search \"%s\" over %d products: median %.2f ms a request", qPrintable(search),
              retailProducts, took[took.size() / 2]);
    }

    // A picture's address is the server's own; it answers a PNG that the client's loader
    // decodes, the same bytes every time; a product without a picture has none there.
    void aPictureAddressAnswersAnImage() {
        const json::Value* shown =
            madeUpWhere([](const json::Value& p) { return p["image_url"].is_string(); });
        const json::Value* bare =
            madeUpWhere([](const json::Value& p) { return p["image_url"].is_null(); });
        // Both kinds must exist among the made-up products; the pointers are dereferenced below
        // without another check.
        QVERIFY(shown && bare);
        const QString url = QString::fromStdString(text(*shown, "image_url"));
        QVERIFY2(url.startsWith(baseUrl + "/pictures/products/"), qPrintable(url));

        // Without a token, as the client's loader asks.
        std::vector<QByteArray> answers;
        for (int i = 0; i < 2; ++i) {
            QNetworkReply* raw = manager->get(QNetworkRequest(QUrl(url)));
            // Tied to the loop body, so each reply is released at the end of its round and also
            // when a check inside returns early.
            const auto drop = qScopeGuard([raw] { raw->deleteLater(); });
            QTRY_VERIFY(raw->isFinished());
            QCOMPARE(raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            QCOMPARE(raw->header(QNetworkRequest::ContentTypeHeader).toString(),
                     QStringLiteral("image/png"));
            answers.push_back(raw->readAll());
        }
        QCOMPARE(answers[1], answers[0]);

        picture_loader::NetworkLoader loader;
        AWAIT(picture, loader.load(QUrl(url)));
        QVERIFY(picture.has_value());
        QCOMPARE(picture->size(), QSize(192, 192));
        // The two images may be decoded into different pixel formats; converting both to RGB32
        // compares the colours themselves.
        QCOMPARE(QImage::fromData(answers[0]).convertToFormat(QImage::Format_RGB32),
                 picture->convertToFormat(QImage::Format_RGB32));

        // The id is a JSON number, so its dump is bare digits and forms a file name such as
        // 1007.png.
        AWAIT(none, get("/pictures/products/" + dump((*bare)["id"]) + ".png", {}));
        QCOMPARE(none.status, 404);
    }

    // The restaurant's menu read by the client's own readers: sizes, options with their prices
    // and rules, and combos of products on the menu.
    void theMenuReadsAsTheClientReadsIt() {
        AWAIT(reply,
              get("/products?limit=100&enabled=true&sidx=pos_position&warehouse_id=4", cashier));
        QCOMPARE(reply.status, 200);
        const auto page = Paginated<Product>::fromJson(reply.body, Product::fromJson);
        // The combo check below looks for parts in this page alone, so a menu running onto a
        // second page could make a valid part look missing.
        QVERIFY(page.total <= 100); // the whole menu is one page
        std::map<QString, Product> byName;
        for (const Product& p : page.data)
            byName.emplace(p.name(), p);
        // Checked first because at() throws for a name the map lacks, which would hide which check
        // went wrong.
        QVERIFY(byName.count("Café") && byName.count("Milanesa de pollo") &&
                byName.count("Combo Desayuno"));

        const Product& coffee = byName.at("Café");
        QStringList sizes;
        for (const ProductVariant& v : coffee.variants())
            sizes << v.name() + " +" + v.priceDelta();
        QCOMPARE(sizes.join(", "), QStringLiteral("Pequeño +0.00, Mediano +3.00, Grande +5.00"));
        QCOMPARE(coffee.optionName().value_or(QString()), QStringLiteral("Tamaño"));
        // Guards the front() on the next line, which is undefined on an empty list.
        QVERIFY(coffee.hasModifiers());
        QCOMPARE(coffee.modifierGroups().front().rule(), QStringLiteral("Opcional, hasta 3"));

        const ProductModifierGroup& side = byName.at("Milanesa de pollo").modifierGroups().front();
        QCOMPARE(side.name(), QStringLiteral("Guarnición"));
        QCOMPARE(side.rule(), QStringLiteral("Elige de 1 a 2"));
        QCOMPARE(side.extraPrice(), QStringLiteral("6.00"));
        QCOMPARE(side.options().size(), size_t(4));

        int combos = 0;
        for (const Product& p : page.data) {
            if (p.kind() != QLatin1String("COMBO"))
                continue;
            ++combos;
            // Without this, a combo with no parts would pass, since the loop below would have
            // nothing to check.
            QVERIFY(!p.comboComponents().empty());
            for (const ComboComponent& part : p.comboComponents())
                QVERIFY2(std::any_of(page.data.begin(), page.data.end(),
                                     [&](const Product& q) { return q.id() == part.productId(); }),
                         qPrintable(p.name() + ": " + part.name()));
        }
        QCOMPARE(combos, 4);
        QStringList breakfast;
        // The parts are joined in the order the reader gives them, so this pins their order as
        // well as their quantities and names.
        for (const ComboComponent& part : byName.at("Combo Desayuno").comboComponents())
            breakfast << part.quantity() + " × " + part.name();
        QCOMPARE(breakfast.join(", "), QStringLiteral("1 × Café, 1 × Empanada de queso"));
    }
};

TENDAL_TEST_MAIN(TestSampleCatalog)
#include "tst_sample_catalog.moc"
