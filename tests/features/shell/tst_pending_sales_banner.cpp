/*
 * Checks the strip that tells of sales waiting to be uploaded: its text and place in the frame,
 * what starts an upload pass, the notices after a pass and the sheet listing the queue. The local
 * World ties a signed-in AccountWorld to a network source and a queue file that the cases can
 * switch while it runs. Cases usually fill the queue first, then show the banner alone or inside
 * the whole frame, then change the network, timer or server answer. Results are read from the
 * queue's state, the number of requests to /sales and the notices on screen. The last case saves
 * screenshots.
 */
#include "features/shell/frame/app_shell.h"
#include "features/shell/pending_sales_banner.h"
#include "platform/async/detach.h"
#include "platform/connectivity.h"
#include "platform/router/location.h"
#include "services/offline/sales_queue.h"
#include "services/session/organization_controller.h"
#include "services/session/session_data_providers.h"
#include "style/icons.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/await_task.h"
#include "support/gallery.h"
#include "support/test_main.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/inputs/app_button.h"
#include "widgets/layers/notify_host.h"

#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using connectivity::Reachability;
using fixtures::AccountWorld;
using support::Answer;
using support::RecordedRequest;

namespace {

// These are compared word for word with what the banner shows, so a change of its wording has to
// be made here as well.
const QString uploadedText = QStringLiteral("Ya están registradas con su comprobante.");
const QString rejectedText = QStringLiteral("Quedan guardadas. Revisalas antes de cerrar la caja.");
const QString failureTitle = QStringLiteral("No se pudieron subir las ventas");

// A sale given an error also gets 1 in the field before it, so that it looks like one that was
// already tried and refused; without an error that field is 0.
PendingSale sale(const QString& key, const QString& chargedAt, const QString& total = "10.00",
                 std::optional<QString> lastError = std::nullopt) {
    json::Value payload = json::Value::object();
    // The key goes into the payload too, because the body of the request is where keyOf() finds
    // out which sale the server is being asked about.
    payload["idempotency_key"] = key.toStdString();
    payload["items"] = json::Value::array();
    return PendingSale(key, 1, payload, total, chargedAt, lastError ? 1 : 0, lastError);
}

// A body without the key gives an empty string, which matches none of the sales made here.
QString keyOf(const RecordedRequest& request) {
    return QString::fromStdString(request.body.value("idempotency_key", std::string()));
}

// Sales as "count" of them, the first "stuck" of them refused once already.
QList<PendingSale> salesOf(int count, int stuck = 0) {
    // The keys are k0, k1 and so on, the same on every call, and the days follow the index: k0 is
    // charged on 2026-03-01, k1 on 2026-03-02. The day has a fixed leading zero, so count must
    // stay below 10.
    QList<PendingSale> sales;
    for (int i = 0; i < count; ++i)
        sales << sale(QStringLiteral("k%1").arg(i),
                      QStringLiteral("2026-03-0%1T14:30:00Z").arg(i + 1), "10.00",
                      i < stuck ? std::optional<QString>(QStringLiteral("Stock insuficiente"))
                                : std::nullopt);
    return sales;
}

// A signed-in world whose queue file lies in a folder of its own and whose network the test
// switches; the banner (or the whole frame) is its page.
struct World {
    // Companies listed in unreachable are those whose context cannot be loaded. Sales are not
    // added here, so a case can decide whether they wait before or after the banner is shown.
    explicit World(bool online, QString currency = QStringLiteral("BOB"),
                   QSize window = QSize(1280, 800), QList<qint64> unreachable = {}) {
        source = std::make_shared<connectivity::ManualSource>(online ? Reachability::Online
                                                                     : Reachability::Disconnected);
        file = std::make_shared<QString>(folder.filePath("ventas-pendientes.json"));
        AccountWorld::Setup setup;
        setup.connectivity = source;
        setup.currency = std::move(currency);
        setup.window = window;
        setup.unreachable = std::move(unreachable);
        // The closure shares the string and reads it anew on each call. Assigning to *file
        // therefore redirects the queue in a running world, which is how a case makes its writes
        // fail and later work again.
        setup.queueFile = [locate = file] { return *locate; };
        // The queue is asked for only if the world has started. started turns true once the queue
        // has also read its file, so cases check it before anything else.
        started = world.start(setup) && QTest::qWaitFor([this] { return queueState().loaded; });
        // By default a sale is accepted. A case that needs another answer registers its own for
        // the same route, which then takes over.
        world.server.on("POST", "/sales", Answer::json(201, {{"id", 1}}));
    }

    SalesQueue& queue() { return world.container().notifier(sales_queue::salesQueueProvider); }
    SalesQueueState queueState() { return world.container().read(sales_queue::salesQueueProvider); }

    // Adds the sales one after the other, waiting for each, and stops at the first that fails. An
    // empty list succeeds without touching the queue.
    bool add(const QList<PendingSale>& sales) {
        for (const PendingSale& pending : sales)
            if (!support::awaitOrFail(queue().add(pending), __FILE__, __LINE__))
                return false;
        return true;
    }

    // The banner alone, without a shell around it, for cases that do not depend on layout or on
    // the frame's state.
    PendingSalesBanner* showBanner() {
        banner = new PendingSalesBanner(world.container(), world.page());
        world.setPage(banner);
        return banner;
    }

    // The banner inside the real shell, at a fixed location and with an empty widget as the page.
    // The shell reaches its frame a little later, so callers wait for Showing::frame before they
    // ask for the banner.
    AppShell* showFrame() {
        auto* shell = new AppShell(new QWidget, world.container());
        router::RouterState state;
        state.location = router::Location::parse(QStringLiteral("/dashboard/clientes"));
        shell->showLocation(state);
        world.setPage(shell);
        return shell;
    }

    // A queue file below a plain file, so its folder can never be made.
    QString unwritable(const QString& name) {
        // The plain file is created on the first call for a name and reused after that. Each name
        // gives its own path, for instance bloqueo/ventas-pendientes.json in the folder, so two
        // names give two failures with different texts.
        QFile plain(folder.filePath(name));
        if (!plain.exists() && plain.open(QIODevice::WriteOnly))
            plain.close();
        return plain.fileName() + "/ventas-pendientes.json";
    }

    // Looked up on each call and possibly null, which toast() and takeToasts() treat as no notice.
    NotifyHost* host() { return world.window().findChild<NotifyHost*>(); }
    // The notice on screen as "title | description", empty when none.
    QString toast() {
        const Notice* notice = host() ? host()->current() : nullptr;
        return notice ? notice->title + " | " + notice->description.value_or(QString()) : QString();
    }
    // Every notice in the order shown, each closed to let the next one in.
    QStringList takeToasts() {
        QStringList shown;
        while (host() && host()->hasNotice()) {
            // queued() includes the notice on screen. The loop waits for it to fall after the
            // click, since reading again too early would record the same notice twice.
            const qsizetype left = host()->queued();
            shown << toast();
            QPushButton* close = world.window().findChild<QPushButton*>("noticeClose");
            if (!close)
                close = world.window().findChild<QPushButton*>("noticeAccept");
            // A notice with neither button could not be closed, so the loop ends here instead of
            // reading it forever.
            if (!close)
                break;
            QTest::mouseClick(close, Qt::LeftButton);
            if (!QTest::qWaitFor([&] { return host()->queued() < left; }))
                break;
        }
        return shown;
    }

    // Members are destroyed in reverse order: the world goes before the network source, the shared
    // path and the folder, so the queue file's folder is still there while the world shuts down.
    QTemporaryDir folder;
    std::shared_ptr<QString> file;
    std::shared_ptr<connectivity::ManualSource> source;
    AccountWorld world;
    PendingSalesBanner* banner = nullptr;
    bool started = false;
};

} // namespace

class TestPendingSalesBanner : public QObject {
    Q_OBJECT

private slots:
    // The theme belongs to the whole program and gallery() ends on dark rows, so the light one is
    // put back once at the end.
    void cleanupTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }
    // A sheet left open went with its world; what waited on it resumes from the event loop.
    void cleanup() { QCoreApplication::processEvents(); }

    void theStripSaysWhatWaits_data() {
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("stuck");
        QTest::addColumn<QString>("text");
        // The colour role travels through the table as an int and is cast back for the comparison.
        QTest::addColumn<int>("tone");
        const int warning = int(theme::ColorRole::warning);
        const int destructive = int(theme::ColorRole::destructive);
        const int primary = int(theme::ColorRole::primary);
        QTest::addRow("offline, nothing queued")
            << false << 0 << 0
            << "Sin conexión. Podés seguir cobrando: las ventas se guardan y se suben solas."
            << warning;
        QTest::addRow("offline, one sale")
            << false << 1 << 0
            << "Sin conexión. 1 venta esperando subir. Se suben solas cuando vuelva el internet."
            << warning;
        // Being offline decides the tone: a refused sale turns the strip destructive when online,
        // as the last row shows, but here it stays a warning and is told in the text alone.
        QTest::addRow("offline, a problem still warns")
            << false << 2 << 1
            << "Sin conexión. 2 ventas esperando subir · 1 con problemas. Se suben solas cuando "
               "vuelva el internet."
            << warning;
        QTest::addRow("online, one sale") << true << 1 << 0 << "1 venta esperando subir" << primary;
        QTest::addRow("online, three, one rejected")
            << true << 3 << 1 << "3 ventas esperando subir · 1 con problemas" << destructive;
    }
    void theStripSaysWhatWaits() {
        QFETCH(bool, online);
        QFETCH(int, count);
        QFETCH(int, stuck);
        QFETCH(QString, text);
        QFETCH(int, tone);
        World world(online);
        QVERIFY(world.started);
        QVERIFY(world.add(salesOf(count, stuck)));
        PendingSalesBanner* banner = world.showBanner();

        // From here on nothing else is waited for: text, icon and interaction must already agree
        // once the strip is visible.
        QTRY_VERIFY(banner->isVisible());
        QCOMPARE(banner->text(), text);
        const auto* icon = banner->findChild<IconGlyph*>("pendingSalesIcon");
        QCOMPARE(icon->color(), theme::ThemeColor(theme::ColorRole(tone)));
        // The glyph follows the network alone, while the colour above also depends on refused
        // sales.
        QCOMPARE(icon->glyph(), online ? icons::cloudUpload : icons::wifiOff);
        // Only a queue with sales has a list to open.
        QCOMPARE(banner->showsChevron(), count > 0);
        QCOMPARE(banner->isInteractive(), count > 0);
        QCOMPARE(banner->focusPolicy() != Qt::NoFocus, count > 0);
        // The sales wait but no pass runs, even when online, because showing the banner does not
        // start one.
        QVERIFY(!banner->showsSpinner());
    }

    // Online with an empty queue the strip takes no room, and comes back when a sale waits.
    void onlineAndEmptyTakesNoRoom() {
        World world(true);
        QVERIFY(world.started);
        AppShell* shell = world.showFrame();
        QTRY_COMPARE(shell->showing(), AppShell::Showing::frame);
        PendingSalesBanner* banner = shell->pendingSalesBanner();
        QVERIFY(banner);
        // isHidden() means the banner itself was hidden; a plain check for not visible would also
        // hold if just its window were not shown.
        QVERIFY(banner->isHidden());
        auto* slot = shell->findChild<QWidget*>("pendingSalesSlot");
        // The height is checked on the slot around the banner, since that is what would leave a
        // gap between header and page.
        QTRY_COMPARE(slot->height(), 0);

        QVERIFY(world.add(salesOf(1)));
        QTRY_VERIFY(banner->isVisible());
        QTRY_VERIFY(slot->height() > 0);
    }

    // Between the header and the page in both layouts, and only once the frame shows them.
    void theFramePlacesItUnderTheHeader_data() {
        QTest::addColumn<QSize>("window");
        QTest::addRow("wide") << QSize(1280, 800);
        QTest::addRow("narrow") << QSize(390, 844);
    }
    void theFramePlacesItUnderTheHeader() {
        QFETCH(QSize, window);
        // Offline, so the sale stays queued and the banner stays visible. Company 2 is out of
        // reach from the start but matters only at the end, when the session switches to it.
        World world(false, "BOB", window, {2});
        QVERIFY(world.started);
        QVERIFY(world.add(salesOf(1)));
        AppShell* shell = world.showFrame();
        QTRY_COMPARE(shell->showing(), AppShell::Showing::frame);
        PendingSalesBanner* banner = shell->pendingSalesBanner();
        QVERIFY(banner);
        QTRY_VERIFY(banner->isVisible());
        auto* header = shell->findChild<QWidget*>("shellHeader");
        auto* body = shell->findChild<QWidget*>("shellBody");
        // Header, banner and body may have different parents, so their positions are compared in
        // the shell's coordinates.
        const auto top = [shell](QWidget* widget) { return widget->mapTo(shell, QPoint()).y(); };
        QTRY_COMPARE(top(banner), top(header) + header->height());
        // Together with the line above, this leaves neither a gap nor an overlap: the banner
        // starts where the header ends, and the body starts where the banner ends.
        QCOMPARE(top(body), top(banner) + banner->height());

        // Tab comes to it right after the header's last control, since a sale waits.
        QVERIFY(QTest::qWaitForWindowActive(&world.world.window()));
        auto* account = shell->findChild<QWidget*>("accountButton");
        account->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(account->hasFocus());
        QTest::keyClick(account, Qt::Key_Tab);
        QTRY_VERIFY(banner->hasFocus());

        // A company whose context cannot load: the frame leaves its layout, and the banner
        // with its timer goes.
        QPointer<PendingSalesBanner> gone = banner;
        // The switch is left to run by itself, as this case watches the shell's state and not the
        // result of the task.
        async::detach(world.world.container().notifier(session::organizationProvider).switchTo(2),
                      "switching to a company out of reach");
        QTRY_COMPARE(shell->showing(), AppShell::Showing::error);
        QVERIFY(!shell->pendingSalesBanner());
        QTRY_VERIFY(!gone);
    }

    // Enter, Return and Space on the focused strip open the list of waiting sales.
    void theKeysOpenTheSheet_data() {
        QTest::addColumn<int>("key");
        QTest::addRow("Return") << int(Qt::Key_Return);
        QTest::addRow("Enter") << int(Qt::Key_Enter);
        QTest::addRow("Space") << int(Qt::Key_Space);
    }
    void theKeysOpenTheSheet() {
        QFETCH(int, key);
        World world(false);
        QVERIFY(world.started);
        QVERIFY(world.add(salesOf(1)));
        PendingSalesBanner* banner = world.showBanner();
        QVERIFY(QTest::qWaitForWindowActive(&world.world.window()));
        // The strip accepts focus because a sale waits; with an empty queue its focus policy is
        // Qt::NoFocus and the keys could not reach it.
        banner->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(banner->hasFocus());
        QTest::keyClick(banner, Qt::Key(key));
        QTRY_VERIFY(world.world.window().findChild<detail::QueueSheet*>());
        QTRY_VERIFY(world.world.layerOpen());
    }

    void theNetworkComingBackUploads_data() {
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::addColumn<bool>("uploads");
        // The change is what counts, not the state: online pushed onto online is no return of the
        // network and must send nothing.
        QTest::addRow("false to true") << false << true << true;
        QTest::addRow("true to true") << true << true << false;
        QTest::addRow("true to false") << true << false << false;
    }
    void theNetworkComingBackUploads() {
        QFETCH(bool, before);
        QFETCH(bool, after);
        QFETCH(bool, uploads);
        World world(before);
        QVERIFY(world.started);
        QVERIFY(world.add(salesOf(1)));
        world.showBanner();
        // Showing the banner uploads nothing by itself.
        QVERIFY(!world.queueState().uploading);

        // push() tells the banner before it returns, so the state can be compared right after it
        // without waiting.
        world.source->push(after ? Reachability::Online : Reachability::Disconnected);
        // A pass starts at once, inside the change, or not at all.
        QCOMPARE(world.queueState().uploading, uploads);
        if (uploads)
            QTRY_COMPARE(world.queueState().count(), 0);
        // One sale, so one request for the whole pass. In the other rows the zero confirms that
        // nothing went out behind the flag.
        QCOMPARE(world.world.server.count("POST", "/sales"), uploads ? 1 : 0);
    }

    // Coming back to the front after the program was not; the desktop's window system tells
    // of it, so the test tells the banner as the application would.
    void comingBackToTheFrontUploads_data() {
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<bool>("uploads");
        const int active = Qt::ApplicationActive, inactive = Qt::ApplicationInactive;
        const int hidden = Qt::ApplicationHidden;
        QTest::addRow("inactive, active") << QList<int>{inactive, active} << true;
        QTest::addRow("hidden, active") << QList<int>{hidden, active} << true;
        // The application already counts as active when the banner is shown, so active without a
        // step away before it is no coming back.
        QTest::addRow("active again") << QList<int>{active} << false;
        QTest::addRow("going away") << QList<int>{inactive} << false;
    }
    void comingBackToTheFrontUploads() {
        QFETCH(QList<int>, states);
        QFETCH(bool, uploads);
        World world(true);
        QVERIFY(world.started);
        QVERIFY(world.add(salesOf(1)));
        PendingSalesBanner* banner = world.showBanner();
        QVERIFY(QTest::qWaitForWindowActive(&world.world.window()));
        // The made-up states start from this one. If the program were not really active, the first
        // active state sent below would itself be a return.
        QCOMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
        // The slot is called by name through the meta-object, so renaming it makes invokeMethod()
        // return false and fails here, not at compile time. Banner and case share a thread, so the
        // call has finished before the next state is sent.
        for (int state : states)
            QVERIFY(QMetaObject::invokeMethod(
                banner, "_onApplicationState",
                Q_ARG(Qt::ApplicationState, Qt::ApplicationState(state))));
        QCOMPARE(world.queueState().uploading, uploads);
        if (uploads)
            QTRY_COMPARE(world.queueState().count(), 0);
        QCOMPARE(world.world.server.count("POST", "/sales"), uploads ? 1 : 0);
    }

    // The queue file read at start-up is a trigger of its own.
    void theQueueBeingReadUploads() {
        World world(true);
        QVERIFY(world.started);
        QVERIFY(world.add(salesOf(2)));
        // The queue starts again over its file, as after a restart, with the banner up.
        world.world.container().invalidate(sales_queue::salesQueueProvider);
        // Reading the provider has built a new queue that has not yet read its file. The banner
        // must be made within this gap, or the end of loading would have passed before it could
        // react.
        QVERIFY(!world.queueState().loaded);
        world.showBanner();
        // Nothing can go out while the queue is unread, although the network is there; the two
        // requests come once loading ends, one for each sale.
        QCOMPARE(world.world.server.count("POST", "/sales"), 0);
        QTRY_COMPARE(world.world.server.count("POST", "/sales"), 2);
        QTRY_COMPARE(world.queueState().count(), 0);
    }

    // Success first, then the rejections; the tenant context is fetched again after sales went.
    void aPassSaysHowItWent_data() {
        QTest::addColumn<int>("accepted");
        QTest::addColumn<int>("rejected");
        QTest::addColumn<bool>("serverAway");
        QTest::addColumn<QStringList>("toasts");
        QTest::addRow("one taken, one refused")
            << 1 << 1 << false
            << QStringList{"1 venta subida | " + uploadedText,
                           "1 venta no se pudo registrar | " + rejectedText};
        QTest::addRow("two taken")
            << 2 << 0 << false << QStringList{"2 ventas subidas | " + uploadedText};
        QTest::addRow("three refused")
            << 0 << 3 << false << QStringList{"3 ventas no se pudo registrar | " + rejectedText};
        // Two sales the server never answers.
        QTest::addRow("no answer: nothing said") << 0 << 2 << true << QStringList{};
    }
    void aPassSaysHowItWent() {
        QFETCH(int, accepted);
        QFETCH(int, rejected);
        QFETCH(bool, serverAway);
        QFETCH(QStringList, toasts);
        // Starts offline so that the sales, the server's answers and the listener are all in place
        // before the first pass, which going online then starts.
        World world(false);
        QVERIFY(world.started);
        QList<PendingSale> sales = salesOf(accepted + rejected);
        QVERIFY(world.add(sales));
        world.world.server.on("POST", "/sales", [accepted, serverAway](const RecordedRequest& r) {
            if (serverAway)
                return Answer::dropped();
            // The index is the number in the key. With one accepted, k0 gives 0 < 1 and is taken,
            // while k1 gives 1 and is refused.
            const int index = keyOf(r).mid(1).toInt();
            return index < accepted ? Answer::json(201, {{"id", 1}})
                                    : Answer::json(422, {{"message", "Stock insuficiente"}});
        });
        world.showBanner();
        // Watched, as the frame watches it, so that an invalidation fetches it again.
        const state::Subscription context = world.world.container().listen(
            session::tenantContextProvider, [](const state::AsyncValue<TenantContext>&) {});
        // The first fetch has to be over before the count is noted, or it would be mistaken for
        // the one that a pass causes.
        QTRY_COMPARE(world.world.contextBuilds, 1);
        const int builds = world.world.contextBuilds;

        world.source->push(Reachability::Online);
        // Going online starts the pass inside push(), so this waits for its end and cannot slip
        // through before it has begun.
        QTRY_VERIFY(!world.queueState().uploading);
        QTRY_COMPARE(world.host()->queued(), qsizetype(toasts.size()));
        QCOMPARE(world.takeToasts(), toasts);
        // Refused sales stay, and so does every sale when the server did not answer.
        QCOMPARE(world.queueState().count(), qsizetype(rejected));
        // A single accepted sale is enough for one more fetch of the context; a pass in which none
        // was taken leaves it alone.
        if (accepted > 0)
            QTRY_COMPARE(world.world.contextBuilds, builds + 1);
        else
            QCOMPARE(world.world.contextBuilds, builds);
    }

    // A pass that throws (the queue file cannot be written) never escapes the timer: it is said
    // once per distinct text, not on every tick, and again after a pass that went through.
    void aFailingPassIsSaidOncePerError() {
        World world(true);
        QVERIFY(world.started);
        QVERIFY(world.add(salesOf(1)));
        PendingSalesBanner* banner = world.showBanner();
        auto* timer = banner->findChild<QTimer*>();
        QVERIFY(timer);
        // The real period is checked once here; after that start(20) replaces it so that ticks
        // come quickly.
        QCOMPARE(timer->interval(), PendingSalesBanner::periodMs);
        // A copy of the good path, kept for the step that makes the file writable again.
        const QString path = *world.file;
        const auto posts = [&world] { return world.world.server.count("POST", "/sales"); };
        // Passes are counted by requests, which works because one sale waits and so each pass
        // sends one request.
        const auto ticks = [&](int passes) {
            const int from = posts();
            return QTest::qWaitFor([&] { return posts() >= from + passes; });
        };
        // A pass in flight would write its answer to the file it finds at the end.
        const auto betweenPasses = [&](const std::function<void()>& change) {
            timer->stop();
            const bool idle = QTest::qWaitFor([&] { return !world.queueState().uploading; });
            change();
            // The timer starts again even if the wait for idle ran out; the returned flag then
            // fails the caller's QVERIFY.
            timer->start(20);
            return idle;
        };

        QVERIFY(betweenPasses([&] { *world.file = world.unwritable("bloqueo"); }));
        QTRY_VERIFY(world.host()->hasNotice());
        const QString first = world.toast();
        QVERIFY(first.startsWith(failureTitle + " | "));
        // The separator " | " is 3 characters, so a longer text means that the notice also has a
        // description.
        QVERIFY(first.size() > failureTitle.size() + 3);
        QCOMPARE(world.takeToasts(), QStringList{first});

        // The same failure on the next ticks says nothing more.
        QVERIFY(ticks(3));
        QVERIFY(!world.host()->hasNotice());

        // Another failure is said.
        QVERIFY(betweenPasses([&] { *world.file = world.unwritable("otro-bloqueo"); }));
        QTRY_VERIFY(world.host()->hasNotice());
        const QString second = world.toast();
        QVERIFY(second.startsWith(failureTitle + " | "));
        // The other blocked path gives another text, and it is the text that decides whether a
        // failure counts as new.
        QVERIFY(second != first);
        QCOMPARE(world.takeToasts(), QStringList{second});
        QVERIFY(ticks(2));
        QVERIFY(!world.host()->hasNotice());

        // A pass that ends without a failure (no answer, the sale waits) forgets it.
        QVERIFY(betweenPasses([&] {
            *world.file = path;
            // No answer keeps the sale in the queue, so the ticks still have something to send.
            // Had it been accepted with a writable file, the queue would be empty and the wait
            // below would run out.
            world.world.server.on("POST", "/sales", Answer::dropped());
        }));
        QVERIFY(ticks(2));
        QVERIFY(!world.host()->hasNotice());
        QVERIFY(betweenPasses([&] {
            world.world.server.on("POST", "/sales", Answer::json(201, {{"id", 1}}));
            *world.file = world.unwritable("otro-bloqueo");
        }));
        QTRY_VERIFY(world.host()->hasNotice());
        // Exactly the text told before the pass that went through, so it appears again because it
        // was forgotten and not because it is new.
        QCOMPARE(world.toast(), second);
        timer->stop();
    }

    // A sale the server keeps refusing comes back on every tick: the ticks tell of it once, a
    // newly refused sale is told, and a pass the seller asks for tells again.
    void aRefusedSaleIsToldOnceAcrossTicks() {
        World world(true);
        QVERIFY(world.started);
        world.world.server.on("POST", "/sales",
                              Answer::json(422, {{"message", "Stock insuficiente"}}));
        QVERIFY(world.add(salesOf(1)));
        PendingSalesBanner* banner = world.showBanner();
        auto* timer = banner->findChild<QTimer*>();
        QVERIFY(timer);
        const auto posts = [&world] { return world.world.server.count("POST", "/sales"); };
        // Used while one sale waits, when one request stands for one pass; with two sales in the
        // queue a pass would send two.
        const auto ticks = [&](int passes) {
            const int from = posts();
            return QTest::qWaitFor([&] { return posts() >= from + passes; });
        };
        timer->start(20);
        QTRY_VERIFY(world.host()->hasNotice());
        QCOMPARE(world.takeToasts(), QStringList{"1 venta no se pudo registrar | " + rejectedText});
        QVERIFY(ticks(3));
        // The last request counted may still be in flight, so the pass has to end before the
        // absence of a notice proves anything.
        QTRY_VERIFY(!world.queueState().uploading);
        QVERIFY(!world.host()->hasNotice());

        timer->stop();
        QTRY_VERIFY(!world.queueState().uploading);
        // salesOf(2) gives k0 again and k1. Just k1 is added, as k0 is already waiting; the timer
        // is stopped meanwhile so that the next pass meets both.
        QList<PendingSale> another = salesOf(2);
        QVERIFY(world.add({another.last()}));
        timer->start(20);
        QTRY_VERIFY(world.host()->hasNotice());
        // The new refusal sets off the notice, but the number covers all sales refused in that
        // pass: k0 and k1, hence 2.
        QCOMPARE(world.takeToasts(),
                 QStringList{"2 ventas no se pudo registrar | " + rejectedText});

        timer->stop();
        QTRY_VERIFY(!world.queueState().uploading);
        // Called directly, as when the seller asks. Both refusals have been told already, so a
        // notice here shows that the silence applies to the ticks alone.
        QVERIFY(support::awaitOrFail(banner->upload(), __FILE__, __LINE__));
        QTRY_VERIFY(world.host()->hasNotice());
        QCOMPARE(world.takeToasts(),
                 QStringList{"2 ventas no se pudo registrar | " + rejectedText});
    }

    // One card per sale in queue order, in the company's currency; a refused one says why.
    void theSheetListsTheQueue_data() {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QStringList>("totals");
        QTest::addRow("bolivianos") << "BOB" << QStringList{"Bs 1.250,50", "Bs 10,00"};
        QTest::addRow("dollars") << "USD" << QStringList{"USD 1.250,50", "USD 10,00"};
    }
    void theSheetListsTheQueue() {
        QFETCH(QString, currency);
        QFETCH(QStringList, totals);
        World world(false, currency);
        QVERIFY(world.started);
        // Added in reverse: b is charged a day after a, yet a must be the first card, as the queue
        // goes by the time of charging and not by the order of adding. The totals in the table
        // follow the cards, 1250.5 before 10.
        QVERIFY(world.add({sale("b", "2026-03-02T18:05:00Z", "10", QStringLiteral("Sin stock")),
                           sale("a", "2026-03-01T14:30:00Z", "1250.5")}));
        PendingSalesBanner* banner = world.showBanner();
        QTRY_VERIFY(banner->isVisible());
        QTest::mouseClick(banner, Qt::LeftButton);
        detail::QueueSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = world.world.window().findChild<detail::QueueSheet*>()));

        QTRY_COMPARE(sheet->cards()->cards().size(), qsizetype(2));
        const auto cards = sheet->cards()->cards();
        // 14:30 UTC shown four hours earlier, in Bolivian time.
        QCOMPARE(cards[0].time, QStringLiteral("01/03/2026, 10:30 a. m."));
        QCOMPARE(cards[0].total, totals[0]);
        QCOMPARE(cards[0].error, std::nullopt);
        QCOMPARE(cards[1].total, totals[1]);
        QCOMPARE(cards[1].error, std::optional<QString>("Sin stock"));

        // "Subir ahora" waits for the pass; the cards go as their sales are taken.
        world.world.server.on("POST", "/sales", [](const RecordedRequest& request) {
            Answer answer = Answer::json(201, {{"id", 1}});
            // The delay for b keeps the moment with one card left long enough to be seen; with
            // both answered at once the count could go from 2 to 0 between two looks.
            answer.delayMs = keyOf(request) == "a" ? 0 : 300;
            return answer;
        });
        AppButton* button = sheet->uploadButton();
        QCOMPARE(button->text(), QStringLiteral("Subir ahora"));
        // The network source still says disconnected, but a pass asked for by hand goes out all
        // the same.
        QTest::mouseClick(button, Qt::LeftButton);
        // The label and the disabled state change within the click itself, so a second click
        // cannot start another pass in between.
        QCOMPARE(button->text(), QStringLiteral("Subiendo…"));
        QVERIFY(!button->isEnabled());
        QTRY_COMPARE(sheet->cards()->cards().size(), qsizetype(1));
        QTRY_COMPARE(sheet->cards()->cards().size(), qsizetype(0));
        QTRY_COMPARE(button->text(), QStringLiteral("Subir ahora"));
        QVERIFY(button->isEnabled());
    }

    void gallery_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        // Two themes, two widths and five forms make 20 rows, with names such as sheet_dark_390
        // that reappear in the file names.
        for (bool dark : {false, true})
            for (int width : {390, 1280})
                for (const char* form :
                     {"offline_empty", "offline_sales", "online_problem", "uploading", "sheet"})
                    QTest::addRow("%s_%s_%d", form, dark ? "dark" : "light", width)
                        << form << dark << width;
    }
    void gallery() {
        QFETCH(QString, form);
        QFETCH(bool, dark);
        QFETCH(int, width);
        theme::applyTheme(
            theme::appTheme(dark ? theme::Brightness::dark : theme::Brightness::light));
        // The other three forms are offline, which is also why their sales are not uploaded while
        // the picture is prepared.
        const bool online = form == "online_problem" || form == "uploading";
        World world(online, "BOB", QSize(width, width < 600 ? 844 : 800));
        QVERIFY(world.started);
        // The long reason on the last sale lets the picture show how a card wraps it at both
        // widths.
        if (form == "offline_sales" || form == "sheet")
            QVERIFY(world.add({sale("a", "2026-03-01T14:30:00Z", "1250.5"),
                               sale("b", "2026-03-01T15:10:00Z", "48"),
                               sale("c", "2026-03-02T09:45:00Z", "320",
                                    QStringLiteral("El producto \"Salteña de pollo\" no tiene "
                                                   "stock suficiente en la sucursal Centro."))}));
        if (form == "online_problem" || form == "uploading")
            QVERIFY(world.add(
                {sale("a", "2026-03-01T14:30:00Z", "1250.5"),
                 sale("b", "2026-03-01T15:10:00Z", "48"),
                 sale("c", "2026-03-02T09:45:00Z", "320", QStringLiteral("Stock insuficiente"))}));
        AppShell* shell = world.showFrame();
        QTRY_COMPARE(shell->showing(), AppShell::Showing::frame);
        PendingSalesBanner* banner = shell->pendingSalesBanner();
        QTRY_VERIFY(banner && banner->isVisible());
        if (form == "uploading") {
            // The server never answers, so the pass stays open and the spinner remains for the
            // picture. That is also why the upload is detached: waiting for it would not end.
            world.world.server.on("POST", "/sales", Answer::hanging());
            async::detach(banner->upload(), "a pass that waits for the screenshot");
            QTRY_VERIFY(banner->showsSpinner());
        }
        if (form == "sheet") {
            QTest::mouseClick(banner, Qt::LeftButton);
            QTRY_VERIFY(world.world.layerOpen());
        }
        QTest::qWait(form == "sheet" ? 400 : 50); // the sheet's entrance, pending layouts
        QCoreApplication::processEvents();
        QPixmap shot = world.world.window().grab();
        // For the strip just the top 180 rows of the window matter; the sheet is kept whole.
        if (form != "sheet")
            shot = shot.copy(0, 0, width, 180);
        // The three strings fill %1 to %3 together with the %4 left for the width, as in
        // pending_sales_sheet_dark_390.png. The picture is not compared with another one; the case
        // fails here only if it cannot be saved.
        QVERIFY(shot.save(QStringLiteral("%1/pending_sales_%2_%3_%4.png")
                              .arg(support::galleryFolder(), form, dark ? "dark" : "light")
                              .arg(width)));
    }
};

TENDAL_TEST_MAIN(TestPendingSalesBanner)
#include "tst_pending_sales_banner.moc"
