/*
 * Starts a virtual display, runs the program on it and drives it by calling xdotool as a separate
 * process for each action. startDisplay sets DISPLAY, which the tools and the program inherit, so
 * it comes first and stopDisplay last. launch stores the window id in RunningProgram, and the
 * destructor needs that id, and a display still running, to find the process to end. Beside this,
 * SellerApi questions the server directly, inStockScans uses it to choose barcodes, and
 * ServerWatch searches the server's printed lines.
 */
#include "support/desktop_program.h"

#include "models/catalog_options.h"
#include "models/paginated.h"
#include "models/product.h"
#include "platform/prefs_store.h"
#include "support/await_task.h"
#include "support/raw_request.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QScreen>
#include <QTest>

#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace support::desktop {

namespace {

// Stays 0 until startDisplay spawns the server, which stopDisplay takes as nothing to end.
pid_t xvfb = 0;

} // namespace

// Xvfb picks a free display itself and tells its number once it takes connections: suites
// started side by side never share one.
bool startDisplay() {
    int told[2];
    if (pipe(told) != 0)
        return false;
    // The child inherits the pipe's write end under the same number: with told = {3, 4} the server
    // is started with "-displayfd 4".
    const QByteArray fd = QByteArray::number(told[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.constData(), "-screen", "0",
                          "1600x1000x24", "-nolisten",  "tcp",          nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, told[0]);
    const int spawned =
        posix_spawnp(&xvfb, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, a server that exits early makes read() return 0 and ends the
    // loop below at once, instead of leaving it to the time limit.
    close(told[1]);
    QByteArray number;
    if (spawned == 0) {
        pollfd wait{told[0], POLLIN, 0};
        char byte = 0;
        // The limit of 10 seconds holds for each byte, not for the whole number. An answer of
        // "99\n" is trimmed to "99" and gives DISPLAY ":99".
        while (!number.endsWith('\n') && poll(&wait, 1, 10000) > 0 && read(told[0], &byte, 1) == 1)
            number += byte;
    }
    close(told[0]);
    number = number.trimmed();
    if (spawned != 0 || number.isEmpty())
        return false;
    qputenv("DISPLAY", ":" + number);
    return true;
}

void stopDisplay() {
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        // Collects the ended child, so that no zombie process is left.
        waitpid(xvfb, nullptr, 0);
    }
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // The result is not looked at: a tool that cannot start gives an empty string, and one still
    // running after 20 seconds gives what it printed so far. Callers can tell failure only by the
    // output.
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString xdotool(const QStringList& arguments) {
    return run(QStringLiteral("xdotool"), arguments);
}

RunningProgram::~RunningProgram() {
    // The signal goes to the program itself, not to the script that launched it, which then has 10
    // seconds to end on its own. Without a known window nothing is signalled, and the launcher is
    // killed after that wait.
    if (const qint64 own = pid(); own > 0)
        kill(pid_t(own), SIGTERM);
    if (!launcher.waitForFinished(10000)) {
        launcher.kill();
        launcher.waitForFinished();
    }
}

qint64 RunningProgram::pid() const {
    if (window.isEmpty())
        return 0;
    // Output that is not a number converts to 0, the same answer as for no window.
    return xdotool({QStringLiteral("getwindowpid"), window}).toLongLong();
}

QStringList withAccessibility() {
    // The display tells of the bus the program starts: an old one's address goes first.
    run(QStringLiteral("xprop"),
        {QStringLiteral("-root"), QStringLiteral("-remove"), QStringLiteral("AT_SPI_BUS")});
    // The list ends with a shell script because launch puts the program's path right after it: sh
    // takes that path as $0, starts the bus launcher in the background and replaces itself with
    // the program. The leading assignment is read by the env command that launch places in front.
    return {QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"), QStringLiteral("sh"),
            QStringLiteral("-c"),
            QStringLiteral("/usr/libexec/at-spi-bus-launcher --launch-immediately & exec \"$0\"")};
}

void launch(RunningProgram& running, const QString& data, const QString& mode, const QString& url,
            const QStringList& before) {
    {
        // The program's own preference file, with the theme mode chosen before it starts.
        qputenv("XDG_DATA_HOME", data.toUtf8());
        // Qt builds an application's data folder from XDG_DATA_HOME and these two names, so all
        // three are set before defaultPath() is asked.
        QCoreApplication::setOrganizationName(QStringLiteral("Tendal"));
        QCoreApplication::setApplicationName(QStringLiteral("Tendal"));
        AWAIT(preferences, PreferencesStore::open(PreferencesStore::defaultPath()));
        AWAIT_VOID(preferences->setString(QStringLiteral("theme_mode"), mode));
    }

    QProcess& program = running.launcher;
    // Errors go straight to the suite's own stderr, which leaves stdout for the startup line
    // awaited below.
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList arguments = QStringList{running.keyringScript,
                                              QStringLiteral("--private"),
                                              QStringLiteral("env"),
                                              QStringLiteral("XDG_DATA_HOME=") + data,
                                              QStringLiteral("TENDAL_API_URL=") + url,
                                              QStringLiteral("TENDAL_STARTUP_PROBE=1")} +
                                  before + QStringList{running.program};
    program.start(QStringLiteral("sh"), arguments);
    QVERIFY(program.waitForStarted());
    // Collected over all reads, since "first-frame" may arrive split between two of them.
    QByteArray output;
    QVERIFY(QTest::qWaitFor(
        [&] {
            output += program.readAllStandardOutput();
            return output.contains("first-frame");
        },
        30000));

    // --sync waits for a matching window to exist, within the 20 seconds run() allows. Several
    // matches come one a line, and the first is kept.
    running.window = xdotool({QStringLiteral("search"), QStringLiteral("--sync"),
                              QStringLiteral("--name"), QStringLiteral("^Tendal$")})
                         .section(QLatin1Char('\n'), 0, 0);
    const QString window = running.window;
    QVERIFY2(!window.isEmpty(), "the program's window was not found");
    xdotool({QStringLiteral("windowmove"), window, QStringLiteral("0"), QStringLiteral("0")});
    resize(window, wideWidth);
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
}

void resize(const QString& window, int width) {
    xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), window, QString::number(width),
             QString::number(windowHeight)});
}

void click(const QString& window, const QPoint& point) {
    // With --window the point counts from the window's corner, not the screen's; button 1 is the
    // left one.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
             QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"),
             QStringLiteral("1")});
}

void typeAndPress(const QString& text, const QString& key) {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), text});
    xdotool({QStringLiteral("key"), key});
}

QPixmap shot(const QString& window) {
    return QGuiApplication::primaryScreen()->grabWindow(window.toULongLong());
}

bool save(const QString& window, const QString& folder, const QString& name) {
    QTest::qWait(600);
    return shot(window).save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

QList<Scan> inStockScans(const QString& serverUrl, int count) {
    SellerApi api(serverUrl);
    const std::optional<json::Value> context = api.signIn();
    if (!context)
        return {};
    const auto ask = [&](const QString& method,
                         const QString& path) -> std::optional<support::RawReply> {
        auto reply = api.ask(method, path);
        // Marks the running test as failed but does not stop it; the callers see no value and
        // return an empty list.
        if (reply && reply->status != 200)
            QTest::qFail(qPrintable(method + ' ' + path + ": " + QString::number(reply->status)),
                         __FILE__, __LINE__);
        return reply && reply->status == 200 ? reply : std::nullopt;
    };
    const qint64 branch = context->value("branchId", qint64(0));
    const auto warehouses =
        ask(QStringLiteral("GET"), QStringLiteral("/warehouses/select-data?only_selling=true"));
    if (!warehouses)
        return {};
    // The branch's own default warehouse, as the terminal chooses it for a seller bound to it.
    qint64 warehouse = 0;
    for (const json::Value& w : warehouses->body) {
        const WarehouseOption option = WarehouseOption::fromJson(w);
        // The branch's first warehouse stands in until its default one turns up: with 4 and then
        // 7, the default, the choice goes from 4 to 7. A default found first is not replaced by a
        // plain one after it.
        if (option.branchId() == branch && (option.isDefault() || !warehouse))
            warehouse = option.id();
    }
    // arg() fills the lowest marker left, so the warehouse takes %1 here and %2 stays open for the
    // page number.
    const QString page = QStringLiteral("/products?limit=100&enabled=true&sidx=pos_position"
                                        "&warehouse_id=%1&page=%2")
                             .arg(warehouse);
    const auto first = ask(QStringLiteral("GET"), page.arg(1));
    if (!first)
        return {};
    const auto firstPage = Paginated<Product>::fromJson(first->body, Product::fromJson);
    std::vector<Product> candidates;
    // Rounds up to the last page: 250 products give 349 / 100 = 3, and 200 give 299 / 100 = 2. Up
    // to 100 products the first page is also the last and is not asked for twice.
    if (firstPage.total > 100) {
        const auto last = ask(QStringLiteral("GET"), page.arg((firstPage.total + 99) / 100));
        if (!last)
            return {};
        candidates = Paginated<Product>::fromJson(last->body, Product::fromJson).data;
    }
    // The last page's products stay in front, so that even a small count reaches codes from beyond
    // the first page.
    candidates.insert(candidates.end(), firstPage.data.begin(), firstPage.data.end());
    std::erase_if(candidates, [](const Product& p) {
        return !p.barcode() || p.barcode()->isEmpty() || p.hasVariants() || p.hasModifiers();
    });
    // One unit a scan, while the stock lasts.
    std::vector<money::Decimal> left;
    // A product without stock tracking gets `count` units, enough never to run out here; a tracked
    // one with no stock value gets none.
    for (const Product& p : candidates)
        left.push_back(p.tracksStock() ? money::toDecimal(p.stock().value_or(QStringLiteral("0")))
                                       : money::Decimal::fromInt(count));
    QList<Scan> scans;
    const money::Decimal one = money::Decimal::fromInt(1);
    // Each round takes one unit of every product that has one left, and a round that adds nothing
    // ends the loop. With stocks of 1 and 3 and a count of 5, the rounds give A B, B, B: four
    // scans, so the list can be shorter than asked.
    for (bool added = true; added && scans.size() < count;) {
        added = false;
        for (size_t i = 0; i < candidates.size() && scans.size() < count; ++i) {
            if (left[i] < one)
                continue;
            left[i] = left[i] - one;
            scans.append({*candidates[i].barcode(), money::toDecimal(candidates[i].price())});
            added = true;
        }
    }
    return scans;
}

std::optional<support::RawReply> SellerApi::ask(const QString& method, const QString& path,
                                                json::Value body) {
    // Each header is sent only once its value is known: a first login carries neither, and the
    // context request after it only the token, as the company comes from its answer.
    support::RawHeaders headers;
    if (!_token.isEmpty())
        headers = {{"Authorization", "Bearer " + _token}};
    if (!_company.isEmpty())
        headers.append({"x-organization-id", _company});
    QCoro::Task<support::RawReply> sent =
        support::sendRaw(&_manager, method, QUrl(_url + path), std::move(body), headers);
    return support::awaitOrFail(std::move(sent), __FILE__, __LINE__);
}

std::optional<json::Value> SellerApi::signIn(const QString& username, const QString& password) {
    json::Value credentials = json::Value::object();
    credentials["username"] = username.toStdString();
    credentials["password"] = password.toStdString();
    const auto signedIn = ask(QStringLiteral("POST"), QStringLiteral("/auth/login"), credentials);
    if (!signedIn || signedIn->status != 200)
        return std::nullopt;
    _token = QByteArray::fromStdString(signedIn->body.value("access_token", std::string()));
    const auto context = ask(QStringLiteral("GET"), QStringLiteral("/me/context"));
    if (!context || context->status != 200)
        return std::nullopt;
    _company = QByteArray::number(context->body.value("organizationId", qint64(0)));
    return context->body;
}

bool ServerWatch::saw(const QByteArray& line) {
    if (_process)
        _log += _process->readAllStandardOutput();
    // Only the line's end is anchored, so a longer line that ends in the same text matches too.
    // count() compares whole lines.
    return _log.contains(line + '\n');
}

int ServerWatch::count(const QByteArray& line) {
    // Called for its side effect of taking in the output printed since the last look.
    saw(line);
    // The newline put in front lets the first line match as well. QByteArray counts overlapping
    // matches, so equal neighbours sharing a newline both count: "a\na\n" holds "a" twice.
    return int(('\n' + _log).count('\n' + line + '\n'));
}

} // namespace support::desktop
