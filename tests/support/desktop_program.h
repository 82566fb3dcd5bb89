#pragma once

// The real program on a virtual display of the suite's own, driven as a user drives it: keys and
// clicks through xdotool, what is on screen read from the program's accessibility tree.
#include "core/json/json_value.h"
#include "core/money.h"
#include "support/raw_request.h"
#include "support/test_main.h"

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QList>
#include <QNetworkAccessManager>
#include <QPixmap>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdio>
#include <functional>
#include <optional>

namespace support::desktop {

inline constexpr int wideWidth = 1280;
inline constexpr int narrowWidth = 700;
inline constexpr int windowHeight = 800;

// A display of its own, started before the application connects to it.
bool startDisplay();
void stopDisplay();

// Runs a tool to its end and gives its output, trimmed.
QString run(const QString& program, const QStringList& arguments);
QString xdotool(const QStringList& arguments);

// The program runs under a keyring session; ending it ends the session too.
struct RunningProgram {
    // The built program and the script that gives it a keyring session.
    QString program;
    QString keyringScript;
    QProcess launcher;
    QString window;

    ~RunningProgram();
    // The program's own process, as the window names it; 0 when unknown.
    qint64 pid() const;
};

// The program signed out, on preferences of its own (under `data`) with that theme mode and a
// private keyring, against the server at `url`; its window in the corner, wide and focused.
// `before` goes ahead of the program on its command line.
void launch(RunningProgram& running, const QString& data, const QString& mode, const QString& url,
            const QStringList& before = {});
// What `before` holds for a program whose accessibility tree is read: the bus starts with it.
QStringList withAccessibility();

void resize(const QString& window, int width);
void click(const QString& window, const QPoint& point);
void typeAndPress(const QString& text, const QString& key);
QPixmap shot(const QString& window);
// <folder>/<name>.png, once the last repaint reached the display.
bool save(const QString& window, const QString& folder, const QString& name);

// The sample server's API as a signed-in user sees it, for what a test checks behind the
// program's back.
class SellerApi {
public:
    explicit SellerApi(QString url) : _url(std::move(url)) {}

    // The user's context, or none when the sign-in failed.
    std::optional<json::Value> signIn(const QString& username = QStringLiteral("vendedor"),
                                      const QString& password = QStringLiteral("vendedor123"));
    // With the user's token and company once signed in.
    std::optional<support::RawReply> ask(const QString& method, const QString& path,
                                         json::Value body = json::Value());

private:
    QString _url;
    QNetworkAccessManager _manager;
    QByteArray _token;
    QByteArray _company;
};

// A code to scan and what it costs.
struct Scan {
    QString code;
    money::Decimal price;
};

// `count` codes a reader could scan at the seller's counter of the sample server at
// `serverUrl`: barcodes of enabled products that ask for no choice and have stock in the
// warehouse the terminal sells from, a product again only while its stock lasts; codes of the
// catalog's last page too when it is longer than the terminal's first page.
QList<Scan> inStockScans(const QString& serverUrl, int count);

// What a sample server started with "--log" printed: one answered request a line.
class ServerWatch {
public:
    explicit ServerWatch(QProcess* process = nullptr) : _process(process) {}

    void watch(QProcess* process) {
        _process = process;
        _log.clear();
    }
    void clear() { _log.clear(); }
    bool saw(const QByteArray& line);
    // How many times the server answered with that line so far.
    int count(const QByteArray& line);
    const QByteArray& log() {
        saw(QByteArray());
        return _log;
    }

private:
    QProcess* _process;
    QByteArray _log;
};

// The program's accessibility tree, read over a bus of the suite's own: what a screen reader
// is told of the window (names, focus, places) is what the seller sees on it.
class AccessibleTree {
public:
    struct Node {
        QString service;
        QString path;
        bool valid() const { return !service.isEmpty(); }
    };

    ~AccessibleTree() {
        if (_bus.isConnected())
            QDBusConnection::disconnectFromBus(_bus.name());
    }

    // The bus the program's accessibility bus launcher tells the display of.
    bool connect() {
        const QString told =
            run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("AT_SPI_BUS")});
        const qsizetype quote = told.indexOf(QLatin1Char('"'));
        if (quote < 0)
            return false;
        const QString address = told.mid(quote + 1).chopped(1);
        _bus = QDBusConnection::connectToBus(address, address);
        return _bus.isConnected();
    }

    // The first node shown on screen whose name passes, searched from each application's root;
    // the items of lists are not gone through.
    // `also`, when given, picks among the nodes of that name (by role, by place).
    Node find(const std::function<bool(const QString&)>& named,
              const std::function<bool(const Node&)>& also = {}) {
        const QDBusMessage names = _bus.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames")));
        for (const QString& service : names.arguments().value(0).toStringList()) {
            if (!service.startsWith(QLatin1Char(':')) || service == _bus.baseService())
                continue;
            QList<Node> queue{{service, QStringLiteral("/org/a11y/atspi/accessible/root")}};
            for (int seen = 0; !queue.isEmpty() && seen < 4000; ++seen) {
                const Node node = queue.takeFirst();
                if (named(nameOf(node)) && has(node, showing) && (!also || also(node)))
                    return node;
                const QString role = roleOf(node);
                if (!role.contains(QLatin1String("list")) && !role.contains(QLatin1String("table")))
                    queue += childrenOf(node);
            }
        }
        return {};
    }
    Node findNamed(const QString& name) {
        return find([&](const QString& n) { return n == name; });
    }
    // The first item shown of any list whose name passes: what find leaves out.
    Node findItem(const std::function<bool(const QString&)>& named) {
        Node found;
        const auto inList = [&](const Node& node) {
            const QString role = roleOf(node);
            if (!role.contains(QLatin1String("list")) && !role.contains(QLatin1String("table")))
                return false;
            for (const Node& item : childrenOf(node))
                if (named(nameOf(item)) && has(item, showing)) {
                    found = item;
                    return true;
                }
            return false;
        };
        (void)find([](const QString&) { return true; }, inList);
        return found;
    }

    QString nameOf(const Node& node) {
        QDBusMessage get = QDBusMessage::createMethodCall(
            node.service, node.path, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << accessible() << QStringLiteral("Name");
        const QDBusMessage reply = _bus.call(get);
        return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
    }
    bool focused(const Node& node) { return has(node, focusedState); }
    QString roleOf(const Node& node) {
        return call(node, accessible(), QStringLiteral("GetRoleName"))
            .arguments()
            .value(0)
            .toString();
    }
    QString textOf(const Node& node) {
        return call(node, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1})
            .arguments()
            .value(0)
            .toString();
    }
    // Where it stands on the screen.
    QRect extentsOf(const Node& node) {
        const QDBusMessage reply = call(node, QStringLiteral("org.a11y.atspi.Component"),
                                        QStringLiteral("GetExtents"), {0u});
        const QDBusArgument box = reply.arguments().value(0).value<QDBusArgument>();
        int x = 0, y = 0, w = 0, h = 0;
        box.beginStructure();
        box >> x >> y >> w >> h;
        box.endStructure();
        return QRect(x, y, w, h);
    }

private:
    static constexpr int focusedState = 12;
    static constexpr int showing = 25;

    static QString accessible() { return QStringLiteral("org.a11y.atspi.Accessible"); }

    QDBusMessage call(const Node& node, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(node.service, node.path, interface, method);
        message.setArguments(arguments);
        return _bus.call(message, QDBus::Block, 5000);
    }
    bool has(const Node& node, int state) {
        const QDBusMessage reply = call(node, accessible(), QStringLiteral("GetState"));
        const QDBusArgument words = reply.arguments().value(0).value<QDBusArgument>();
        QList<uint> bits;
        words.beginArray();
        while (!words.atEnd()) {
            uint word = 0;
            words >> word;
            bits << word;
        }
        words.endArray();
        return bits.size() > state / 32 && (bits[state / 32] >> (state % 32)) & 1u;
    }
    QList<Node> childrenOf(const Node& node) {
        const QDBusMessage reply = call(node, accessible(), QStringLiteral("GetChildren"));
        QList<Node> children;
        if (reply.type() != QDBusMessage::ReplyMessage)
            return children;
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            Node child;
            QDBusObjectPath path;
            list.beginStructure();
            list >> child.service >> path;
            list.endStructure();
            child.path = path.path();
            children << child;
        }
        list.endArray();
        return children;
    }

    QDBusConnection _bus{QString()};
};

// main() of a suite on a display of its own.
template <class Suite> int runOnDisplay(int argc, char** argv) {
    if (!startDisplay()) {
        std::fputs("no virtual display could be started (is Xvfb installed?)\n", stderr);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status = 0;
    {
        QGuiApplication application(argc, argv);
        status = test_start::run<Suite>(argc, argv);
    }
    stopDisplay();
    return status;
}

} // namespace support::desktop
