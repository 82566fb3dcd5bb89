// Charging by the company's fixed QR without internet: the dialog and what the checkout gets from
// it, the picture kept on the device (what a download may replace it with, and what leaves the
// old one in place), the provider that finds it, and the cart panel that offers the method.
#include "features/pos/cart_panel.h"
#include "features/pos/offline_qr_dialog.h"
#include "features/pos/qr_dialogs.h"
#include "services/pos/cart.h"
#include "services/session/organization_controller.h"
#include "services/session/session_data_providers.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/await_task.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/picture_files.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/inputs/app_button.h"
#include "widgets/layers/layer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtTest>

#include <memory>

using fixtures::AccountWorld;
using offline_qr_dialog::detail::OfflineQr;
using support::Answer;

namespace {

// The path the fake server answers on; served() puts the server's own address before it.
const QString picturePath = QStringLiteral("/qr/fijo.png");

QByteArray qrPng(const QString& text) {
    return support::qrCodePng(text, 8);
}

// Kept in a static, so repeated calls give the same bytes and files can be compared byte for byte.
// The text in the code differs from that of newPicture(), so a scan also tells the two apart.
QByteArray oldPicture() {
    static const QByteArray bytes = qrPng(QStringLiteral("BANCO-UNION|CUENTA-VIEJA"));
    return bytes;
}

QByteArray newPicture() {
    static const QByteArray bytes = qrPng(QStringLiteral("BANCO-UNION|CUENTA-NUEVA"));
    return bytes;
}

// The type says image/png whatever the body is. A page of HTML sent this way can be refused only
// by looking at its bytes.
Answer file(QByteArray bytes, int status = 200) {
    Answer answer;
    answer.status = status;
    answer.rawBody = std::move(bytes);
    answer.headers = {{"Content-Type", "image/png"}};
    return answer;
}

// A file that is missing or cannot be opened reads as empty, which equals neither picture.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the folder first, since a test may write a picture before anything else has made it.
// False when the file does not open or takes fewer bytes than given.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// "<absent>" stands for a missing dialog, a missing block and a hidden block alike. Visibility is
// asked relative to the root, so a block hidden inside the dialog counts as absent even though it
// exists.
QString textOf(const QWidget* root, const char* name) {
    const auto* block = root ? root->findChild<TextBlock*>(QLatin1String(name)) : nullptr;
    return block && block->isVisibleTo(root) ? block->text() : QStringLiteral("<absent>");
}

// Two flags, because "not confirmed" and "not answered yet" would look the same in one.
struct Outcome {
    bool done = false;
    bool confirmed = false;
};

// Both arguments are taken by value and so live in the coroutine itself: it can write its result
// even after open() has put a new Outcome in the member. The answer is stored before done is
// raised, because tests wait for done and then read confirmed.
QCoro::Task<void> keep(QCoro::Task<bool> task, std::shared_ptr<Outcome> out) {
    out->confirmed = co_await std::move(task);
    out->done = true;
}

enum class Leave { paid, cancel, closeButton, escape, outside };

} // namespace

// Both types are columns of data tables, and QVariant needs them declared at global scope.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(Leave)

class TestOfflineQr : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountWorld> world;
    // Reachability changes when a test pushes a state into this source; the real network has no
    // part in it.
    std::shared_ptr<connectivity::ManualSource> network;
    std::shared_ptr<Outcome> outcome;
    // Holds the task of the open dialog from open() until cleanup, or until the next open()
    // replaces it.
    std::optional<QCoro::Task<void>> running;
    // Keeps the auto-disposed provider alive for as long as a test looks at it.
    std::unique_ptr<QObject> watcher;
    // The last state the provider reported. It outlives the watcher, so a test that watches a
    // second time clears it first.
    state::AsyncValue<std::optional<QString>> seen;

    // With `serves`, company 1's offline QR address is the fake server's picture path.
    bool start(bool serves = false, QSize window = {1280, 800}, QList<qint64> unreachable = {}) {
        world = std::make_unique<AccountWorld>();
        network = std::make_shared<connectivity::ManualSource>();
        AccountWorld::Setup setup;
        setup.window = window;
        setup.connectivity = network;
        setup.companiesUnreachable = std::move(unreachable);
        setup.tenant.features = QStringLiteral("all");
        setup.companies = {fixtures::companyOf(1, QStringLiteral("Comercial Illimani")),
                           fixtures::companyOf(2, QStringLiteral("Salteñería El Prado"))};
        if (!world->start(setup))
            return false;
        // The address is that of the fake server, so it is filled in once the world runs. The
        // current company may have been read without it by then, and invalidating the provider
        // makes it load again.
        if (serves) {
            world->setup.offlineQrUrls[1] = served();
            world->container().invalidate(session::currentCompanyProvider);
        }
        world->setPage(new QWidget);
        return QTest::qWaitForWindowExposed(&world->window());
    }

    QString served() const { return world->server.baseUrl().toString() + picturePath; }

    void watchFile() {
        // Replacing the object ends the watch tied to the previous one, so at most one watch
        // writes to seen.
        watcher = std::make_unique<QObject>();
        state::watch(
            world->container(), watcher.get(), offline_qr_dialog::offlineQrFileProvider,
            [this](const state::AsyncValue<std::optional<QString>>& value) { seen = value; });
    }

    // Both conditions are needed: a state may carry a value while a newer one is still loading,
    // and one that has stopped loading may have no value.
    bool settled() const { return !seen.isLoading() && seen.hasValue(); }

    // Goes through the same set of dialogs the checkout calls, so what lands in outcome is what
    // the checkout would get.
    void open(const QString& total = QStringLiteral("1250.5")) {
        outcome = std::make_shared<Outcome>();
        running.emplace(keep(pos_screen::qrDialogs().confirmOffline(
                                 world->page(), QStringLiteral("BOB"), money::toDecimal(total)),
                             outcome));
    }

    OfflineQr* dialog() { return world->window().findChild<OfflineQr*>(); }

    // True means the task ended, not that a picture was stored: the refused downloads below return
    // true as well. Tests look at the file to learn what happened. It stores for company 1.
    bool cache(const QString& url) {
        return support::awaitOrFail(offline_qr_dialog::cacheOfflineQr(1, url), __FILE__, __LINE__);
    }

private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    // The pictures are files and outlive the world, so those of both companies are removed before
    // each test. A file that is not there is no problem, as the result of the removal is ignored.
    void init() {
        for (qint64 id : {1, 2})
            QFile::remove(offline_qr_dialog::detail::qrFile(id));
    }

    void cleanup() {
        // The order matters. The watch ends first, then open layers are closed, and one turn of
        // the loop lets the task awaiting a dialog finish before it is dropped and its world
        // destroyed. The world is null after a test that started none.
        watcher.reset();
        if (world)
            for (layers::Layer* layer : world->window().findChildren<layers::Layer*>())
                layer->finish();
        QCoreApplication::processEvents();
        running.reset();
        world.reset();
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    void thePictureLivesInTheApplicationsDataFolderPerCompany() {
        // The company's id is part of the name: company 7 gets qr_sin_conexion_7.img.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QCOMPARE(offline_qr_dialog::detail::qrFile(7), folder + "/qr_sin_conexion_7.img");
    }

    // Without a picture on the device the dialog says how to get one, and can still be confirmed.
    void theDialogWithoutAPicture() {
        QVERIFY(start());
        open();
        QTRY_VERIFY(dialog());
        // 1250.5 in BOB is written with a dot for thousands, a comma and two decimals.
        QCOMPARE(textOf(dialog(), "offlineQrTitle"), QStringLiteral("Cobrar Bs 1.250,50 con QR"));
        QCOMPARE(textOf(dialog(), "offlineQrText"),
                 QStringLiteral("Sin internet: el cliente escanea el QR del negocio y escribe el "
                                "monto exacto."));
        QCOMPARE(textOf(dialog(), "offlineQrMissing"),
                 QStringLiteral("Esta computadora no tiene guardado el QR. Súbelo en Mi empresa y "
                                "abre la app una vez con internet."));
        QCOMPARE(
            textOf(dialog(), "offlineQrHint"),
            QStringLiteral("Mira el pago en el celular del cliente antes de tocar «Ya pagó»."));
        QVERIFY(!dialog()->picture()->isVisibleTo(dialog()));
        QCOMPARE(dialog()->cancelButton()->text(), QStringLiteral("Cancelar"));
        QCOMPARE(dialog()->paidButton()->text(), QStringLiteral("Ya pagó"));
        // A missing picture does not block the sale: the customer may be scanning a printed code,
        // so the button stays enabled.
        QVERIFY(dialog()->paidButton()->isEnabled());
        dialog()->paidButton()->click();
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->confirmed);
    }

    // Only "Ya pagó" lets the checkout book the sale.
    void howTheDialogIsLeft_data() {
        QTest::addColumn<Leave>("leave");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("Ya pagó") << Leave::paid << true;
        QTest::newRow("Cancelar") << Leave::cancel << false;
        QTest::newRow("close button") << Leave::closeButton << false;
        QTest::newRow("Escape") << Leave::escape << false;
        QTest::newRow("a tap outside") << Leave::outside << false;
    }

    void howTheDialogIsLeft() {
        QFETCH(Leave, leave);
        QVERIFY(start());
        open();
        QTRY_VERIFY(dialog() && dialog()->isVisible());
        switch (leave) {
        case Leave::paid:
            QTest::keyClick(dialog()->paidButton(), Qt::Key_Space);
            break;
        case Leave::cancel:
            QTest::keyClick(dialog()->cancelButton(), Qt::Key_Space);
            break;
        case Leave::closeButton:
            QTest::mouseClick(dialog()->findChild<GlassCloseButton*>(), Qt::LeftButton);
            break;
        case Leave::escape:
            // Sent to the layer that carries the dialog, as is the click outside. The point 4,4 is
            // in the layer's corner, away from the dialog in the middle of a 1280 by 800 window.
            QTest::keyClick(layers::Layer::of(dialog()), Qt::Key_Escape);
            break;
        case Leave::outside:
            QTest::mouseClick(layers::Layer::of(dialog()), Qt::LeftButton, {}, QPoint(4, 4));
            break;
        }
        QTRY_VERIFY(outcome->done);
        QTEST(outcome->confirmed, "confirmed");
    }

    // Tab walks from the dialog through both buttons, so a keyboard alone can answer it.
    void bothButtonsAreReachedByTab() {
        QVERIFY(start());
        open();
        QTRY_VERIFY(dialog() && dialog()->hasFocus());
        QList<QWidget*> reached;
        // Four steps for two buttons, since other stops such as the close button may come between.
        // The order is left open; both just have to be among those reached.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget();
        }
        QVERIFY(reached.contains(dialog()->cancelButton()));
        QVERIFY(reached.contains(dialog()->paidButton()));
    }

    // The cached picture shows in place of the notice, and a picture that arrives while the
    // dialog is open replaces it.
    void theDialogShowsTheCachedPicture() {
        QVERIFY(start(true));
        // Answers are set before the dialog opens, so its first download already finds the
        // picture.
        world->server.on("GET", picturePath, file(newPicture()));
        open();
        QTRY_VERIFY(dialog() && dialog()->picture()->hasPicture());
        QVERIFY(dialog()->picture()->isVisibleTo(dialog()));
        QCOMPARE(textOf(dialog(), "offlineQrMissing"), QStringLiteral("<absent>"));
        // The file holds the very bytes the server sent; the picture is not encoded anew.
        QCOMPARE(contents(offline_qr_dialog::detail::qrFile(1)), newPicture());
    }

    void theDialogLooks_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void theDialogLooks() {
        QFETCH(bool, dark);
        theme::applyTheme(
            theme::appTheme(dark ? theme::Brightness::dark : theme::Brightness::light));
        QVERIFY(start(true, {900, 760}));
        world->server.on("GET", picturePath, file(newPicture()));
        open();
        QTRY_VERIFY(dialog() && dialog()->picture()->hasPicture());
        QTest::qWait(50);
        const QString tone = dark ? QStringLiteral("dark") : QStringLiteral("light");
        QVERIFY(support::saveShot(world->window(), "offline_qr_dialog_" + tone + ".png"));
        // Both sources are taken away, the file on the device and the answer of the server. With
        // either one left, the second opening would show the picture again and not the notice.
        QFile::remove(offline_qr_dialog::detail::qrFile(1));
        world->server.on("GET", picturePath, file({}, 404));
        layers::Layer::of(dialog())->finish();
        // The first dialog has to be finished before open() replaces its outcome and its task.
        QTRY_VERIFY(outcome->done);
        open();
        QTRY_VERIFY(dialog() && textOf(dialog(), "offlineQrMissing") != "<absent>");
        QTest::qWait(50);
        QVERIFY(support::saveShot(world->window(), "offline_qr_dialog_missing_" + tone + ".png"));
    }

    // Whatever goes wrong with a download, the picture the device had stays as it was.
    void aRefusedDownloadKeepsTheOldPicture_data() {
        // "served" is a marker and not an address, because the rows are built before the test
        // starts a world and there is no server to ask yet. The test swaps it for served().
        QTest::addColumn<QString>("address"); // "served": the fake server's picture path
        QTest::addColumn<Answer>("answer");
        // A default answer for the rows whose address is turned down before anything is sent.
        const Answer none;
        QTest::newRow("plain http off this machine") << "http://pagos.example.com/qr.png" << none;
        QTest::newRow("not http at all") << "file:///etc/passwd" << none;
        // The body is a good picture, so the status alone is the reason to refuse it.
        QTest::newRow("not found") << "served" << file(newPicture(), 404);
        QTest::newRow("not a picture")
            << "served" << file("<html><body>Mantenimiento</body></html>");
        QTest::newRow("empty") << "served" << file({});
        QByteArray huge = newPicture();
        // Zeros are added after a whole picture until the size is one over the limit: a picture of
        // 2000 bytes gets the limit plus 1 minus 2000. Everything before the padding is valid, so
        // the size is what refuses it.
        huge.append(QByteArray(offline_qr_dialog::detail::maxPictureBytes + 1 - huge.size(), '\0'));
        QTest::newRow("one byte over 5 MB, though a picture") << "served" << file(huge);
        QTest::newRow("claims more pixels than it is")
            << "served" << file(support::pngDecodeBomb(40000));
        QTest::newRow("connection dropped") << "served" << Answer::dropped();
    }

    void aRefusedDownloadKeepsTheOldPicture() {
        QFETCH(QString, address);
        QFETCH(Answer, answer);
        QVERIFY(start());
        const QString path = offline_qr_dialog::detail::qrFile(1);
        QVERIFY(writeFile(path, oldPicture()));
        world->server.on("GET", picturePath, answer);
        // A refusal is not an error for the caller: the task still ends normally.
        QVERIFY(cache(address == u"served" ? served() : address));
        QCOMPARE(contents(path), oldPicture());
        // These two addresses are refused on sight. Nothing reaches the fake server, while the
        // other rows are refused after the request.
        if (address != u"served")
            QCOMPARE(world->server.requests().size(), 0);
    }

    // Only a whole picture replaces the old one: written beside it and renamed over it, with
    // nothing left behind.
    void aGoodPictureReplacesTheOldOne() {
        QVERIFY(start());
        const QString path = offline_qr_dialog::detail::qrFile(1);
        QVERIFY(writeFile(path, oldPicture()));
        world->server.on("GET", picturePath, file(newPicture()));
        QVERIFY(cache(served()));
        QCOMPARE(contents(path), newPicture());
        // Hidden files are listed too, so a temporary file with a leading dot would be noticed as
        // well.
        const QStringList left = QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left.filter(QStringLiteral("qr_sin_conexion_1")),
                 QStringList{QStringLiteral("qr_sin_conexion_1.img")});
        // Reads the code back from the stored file, which shows that it can still be scanned and
        // is the new one.
        const std::optional<QString> code = support::readQrCode(QImage::fromData(contents(path)));
        QCOMPARE(code.value_or(QString()), QStringLiteral("BANCO-UNION|CUENTA-NUEVA"));
        // A plain GET: the picture's host sees neither the token nor the company.
        const support::RecordedRequest asked = world->server.requests().value(0);
        QVERIFY(asked.header("authorization").isEmpty());
        QVERIFY(asked.header("x-organization-id").isEmpty());
    }

    // The provider downloads each time it is first watched, answers the file once stored, and is
    // dropped when nothing watches it.
    void theProviderRefreshesAndIsDroppedWhenUnwatched() {
        QVERIFY(start(true));
        world->server.on("GET", picturePath, file(newPicture()));
        watchFile();
        QTRY_VERIFY(settled());
        QCOMPARE(seen.value()->value_or(QString()), offline_qr_dialog::detail::qrFile(1));
        QCOMPARE(world->server.count("GET", picturePath), 1);

        // Ending the watch and turning the loop once lets the provider be disposed. Clearing seen
        // keeps settled() from being true on the old value before the second watch has reported.
        watcher.reset();
        QCoreApplication::processEvents();
        seen = {};
        world->server.on("GET", picturePath, file({}, 404));
        watchFile();
        QTRY_VERIFY(settled());
        // A second request proves the provider was built again and did not answer from its earlier
        // state.
        QCOMPARE(world->server.count("GET", picturePath), 2);
        // The server lost it; the device still has the last one.
        QCOMPARE(seen.value()->value_or(QString()), offline_qr_dialog::detail::qrFile(1));
    }

    // Each company sees only its own picture; one without an address and without a file has none.
    void aCompanySwitchFindsThatCompanysPicture() {
        QVERIFY(start(true));
        world->server.on("GET", picturePath, file(newPicture()));
        watchFile();
        QTRY_VERIFY(settled() && seen.value()->has_value());
        // Company 2 has neither address nor file at this point, so the provider settles on an
        // empty value and the picture of company 1 is gone from view.
        AWAIT_VOID(world->container().notifier(session::organizationProvider).switchTo(2));
        QTRY_VERIFY(settled() && !seen.value()->has_value());
        QVERIFY(writeFile(offline_qr_dialog::detail::qrFile(2), oldPicture()));
        AWAIT_VOID(world->container().notifier(session::organizationProvider).switchTo(1));
        QTRY_VERIFY(settled() && seen.value()->has_value());
        AWAIT_VOID(world->container().notifier(session::organizationProvider).switchTo(2));
        // Compared with the path of company 2, because a plain check for a value would also accept
        // the path of company 1 left from before.
        QTRY_VERIFY(settled() &&
                    seen.value() == std::optional<QString>(offline_qr_dialog::detail::qrFile(2)));
        // One download for each time company 1 was the current one. Company 2 has no address, so
        // its two turns asked for nothing.
        QCOMPARE(world->server.count("GET", picturePath), 2);
    }

    // Offline with the company's data out of reach, the selected company's picture still serves.
    void aCompanyThatCannotLoadStillHasItsPicture() {
        // Written before the world starts, as the path depends on the company's id and not on a
        // loaded company.
        QVERIFY(writeFile(offline_qr_dialog::detail::qrFile(1), oldPicture()));
        // The last argument makes company 1 unreachable, so its id is known but its data, the
        // address of the picture included, is not.
        QVERIFY(start(false, {1280, 800}, {1}));
        watchFile();
        QTRY_VERIFY(settled());
        QCOMPARE(seen.value()->value_or(QString()), offline_qr_dialog::detail::qrFile(1));
    }

    // "QR sin conexión" is offered only offline, with the picture on the device and the module
    // on, and then last.
    void theCartPanelOffersItOnlyOfflineWithAPicture_data() {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("cached");
        QTest::addColumn<bool>("feature");
        QTest::addColumn<bool>("offered");
        // The one row with all three conditions met. Each of the others changes a single one, so a
        // row that fails points to the condition that is not respected.
        QTest::newRow("offline with the picture") << false << true << true << true;
        QTest::newRow("online with the picture") << true << true << true << false;
        QTest::newRow("offline without it") << false << false << true << false;
        QTest::newRow("offline, module off") << false << true << false << false;
    }

    void theCartPanelOffersItOnlyOfflineWithAPicture() {
        QFETCH(bool, online);
        QFETCH(bool, cached);
        QFETCH(bool, feature);
        QFETCH(bool, offered);
        // Written before the panel exists, so its first look at the device already finds the
        // picture.
        if (cached)
            QVERIFY(writeFile(offline_qr_dialog::detail::qrFile(1), oldPicture()));
        QVERIFY(start(false, {390, 844}));
        PosSetup setup;
        setup.hasOfflineQr = feature;
        // The panel needs something to call when charging; this one ends at once, and the test
        // never charges.
        const pos_screen::CartPanel::Charge charge = []() -> QCoro::Task<void> { co_return; };
        auto* panel = new pos_screen::CartPanel(setup, QStringLiteral("BOB"), charge, false,
                                                world->container());
        world->setPage(panel);
        world->container()
            .notifier(cart::cartProvider)
            .add(Product::fromJson(
                support::parse("{'id': 1, 'name': 'Café en grano', 'price': '45.00'}")));
        // The world starts online, so the online row pushes nothing. For the others the state has
        // to have reached the provider before the methods are read.
        if (!online) {
            network->push(connectivity::Reachability::Disconnected);
            QTRY_VERIFY(!world->container().read(connectivity::onlineProvider));
        }
        // The picture is looked up off the UI thread: give it the time to answer.
        QTRY_COMPARE(panel->methods().contains(QStringLiteral("QR_OFFLINE")), offered);
        // Where the method is not expected, the comparison above passes at once, before the lookup
        // has ended. After this pause the second one catches a method that turns up late.
        QTest::qWait(100);
        QCOMPARE(panel->methods().contains(QStringLiteral("QR_OFFLINE")), offered);
        if (offered) {
            QCOMPARE(panel->methods().last(), QStringLiteral("QR_OFFLINE"));
            QVERIFY(support::saveShot(world->window(), "offline_qr_cart_panel.png"));
        }
    }
};

TENDAL_TEST_MAIN(TestOfflineQr)
#include "tst_offline_qr.moc"
