/*
 * Replaces the Bluetooth central and the wait function with scripted ones for as long as a
 * FakeBleCentral lives. Calls made through ble reach the inner Central, which notes each in the
 * timeline and then answers or throws as the setters arranged. Pauses either end at once or are
 * held against a clock that moves only when the test calls advance. The fake and the installed
 * hooks share one Central, so what the code under test does shows up in the getters.
 */
#include "support/fake_ble_central.h"

#include "platform/bluetooth/completion.h"

#include <algorithm>
#include <stdexcept>

namespace support {

namespace {

std::runtime_error scripted(const char* what) {
    return std::runtime_error(std::string("scripted failure: ") + what);
}

// The throw happens inside a coroutine, so the task keeps the exception and the caller meets it on
// awaiting, not on calling. The co_return is never reached, but it is what makes this function a
// coroutine.
QCoro::Task<void> failLater(const char* what) {
    throw scripted(what);
    co_return;
}

// The pointer is taken by value so that the coroutine's frame keeps the completion alive after it
// has left `held`.
QCoro::Task<void> awaitPause(std::shared_ptr<ble::Completion> pause) {
    co_await pause->ended();
}

QCoro::Task<void> done() {
    co_return;
}

struct HeldPause {
    std::chrono::milliseconds due;
    std::shared_ptr<ble::Completion> end;
};

} // namespace

class FakeBleCentral::Central final : public ble::Central {
public:
    QCoro::Task<void> requestPermissions() override {
        note(QStringLiteral("permissions"));
        if (permissionFails)
            throw scripted("permissions");
        co_return;
    }

    QCoro::Task<ble::AdapterState> adapterState() override {
        note(QStringLiteral("state"));
        // States are used up one a call until the last, which then repeats: A, B answers A, B, B.
        // With none set the adapter is powered on.
        const ble::AdapterState state =
            states.empty() ? ble::AdapterState::poweredOn : states.front();
        if (states.size() > 1)
            states.erase(states.begin());
        co_return state;
    }

    QCoro::Task<void> connect(QString deviceId, std::chrono::milliseconds timeout) override {
        note(QStringLiteral("connect %1 %2").arg(deviceId).arg(timeout.count()));
        // Counts down, so a value of 2 fails the next two attempts and lets the third through.
        if (connectFailures > 0) {
            --connectFailures;
            throw scripted("connect");
        }
        co_return;
    }

    QCoro::Task<std::vector<ble::Service>> discoverServices(QString) override {
        note(QStringLiteral("services"));
        // Copied: co_return moves from an lvalue, and every discovery finds the same.
        std::vector<ble::Service> found = services;
        co_return found;
    }

    QCoro::Task<int> requestMtu(QString, int mtu) override {
        note(QStringLiteral("mtu %1").arg(mtu));
        if (!answeredMtu)
            throw scripted("mtu");
        co_return *answeredMtu;
    }

    QCoro::Task<void> write(QString, QString, QString, QByteArray value,
                            bool withResponse) override {
        note(QStringLiteral("write %1 %2")
                 .arg(value.size())
                 .arg(withResponse ? QStringLiteral("with response")
                                   : QStringLiteral("without response")));
        // Writes are numbered from 1 over the fake's whole life, so 0 fails none. A failed write
        // is counted and noted, but its bytes are not kept.
        if (++writes == failingWrite)
            throw scripted("write");
        bytes += value;
        co_return;
    }

    QCoro::Task<void> disconnect(QString) override {
        note(QStringLiteral("disconnect"));
        if (disconnectFails)
            throw scripted("disconnect");
        co_return;
    }

    void setScanHandler(ble::ScanHandler replacement) override { handler = std::move(replacement); }

    QCoro::Task<void> startScan() override { return scanCall("scan start", startFailure, true); }

    QCoro::Task<void> stopScan() override { return scanCall("scan stop", stopFailure, false); }

    QCoro::Task<void> pause(std::chrono::milliseconds duration) {
        note(QStringLiteral("pause %1").arg(duration.count()));
        if (pauses == Pauses::instant)
            return done();
        auto end = std::make_shared<ble::Completion>();
        // Due times are points on the fake's clock, not durations, so pauses begun at different
        // moments can be compared.
        held.push_back({now + duration, end});
        return awaitPause(std::move(end));
    }

    // Ends the earliest pause due by `until`; false when there is none.
    bool endNextHeld(std::chrono::milliseconds until) {
        // Stable: pauses due together end in the order they began.
        const auto next = std::min_element(
            held.begin(), held.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
        if (next == held.end() || next->due > until)
            return false;
        // The clock stops at each due time, so a pause begun by the code resumed here counts from
        // that moment. In advance(100), a pause of 30 followed by one of 50 is due at 80 and can
        // end in the same call.
        now = next->due;
        const std::shared_ptr<ble::Completion> end = next->end;
        // Removed before complete() runs, since resumed code may begin another pause, and growing
        // `held` would make the iterator invalid.
        held.erase(next);
        end->complete();
        return true;
    }

    // Not a coroutine, so that a failure thrown at once leaves the call itself.
    QCoro::Task<void> scanCall(const char* what, Failure failure, bool scanningAfter) {
        note(QString::fromLatin1(what));
        if (failure == Failure::atOnce)
            throw scripted(what);
        if (failure == Failure::later)
            return failLater(what);
        // Reached only on success: a failed stop leaves the scan running, and a failed start
        // changes nothing.
        scanning = scanningAfter;
        return done();
    }

    void note(QString line) { timeline.push_back(std::move(line)); }

    Pauses pauses = Pauses::instant;
    std::chrono::milliseconds now{0};
    std::vector<HeldPause> held;

    std::vector<ble::AdapterState> states;
    bool permissionFails = false;
    int connectFailures = 0;
    std::vector<ble::Service> services;
    std::optional<int> answeredMtu = 247;
    int failingWrite = 0;
    int writes = 0;
    bool disconnectFails = false;
    Failure startFailure = Failure::none;
    Failure stopFailure = Failure::none;

    QStringList timeline;
    QByteArray bytes;
    bool scanning = false;
    ble::ScanHandler handler;
};

FakeBleCentral::FakeBleCentral(Pauses pauses) : _central(std::make_shared<Central>()) {
    _central->pauses = pauses;
    ble::setCentral(_central);
    // The lambda holds its own reference to the Central, so the wait does not depend on the
    // FakeBleCentral object's address.
    ble::setWait([central = _central](std::chrono::milliseconds duration) {
        return central->pause(duration);
    });
}

FakeBleCentral::~FakeBleCentral() {
    // Switched first, so that code resumed by the loop gets instant pauses and cannot add new held
    // ones. The hooks are taken away only after every held pause has ended.
    _central->pauses = Pauses::instant;
    while (_central->endNextHeld(std::chrono::milliseconds::max()))
        ;
    ble::setWait({});
    ble::setCentral({});
}

void FakeBleCentral::setAdapterStates(std::vector<ble::AdapterState> states) {
    _central->states = std::move(states);
}

void FakeBleCentral::setPermissionFails(bool fails) {
    _central->permissionFails = fails;
}

void FakeBleCentral::setConnectFailures(int count) {
    _central->connectFailures = count;
}

void FakeBleCentral::setServices(std::vector<ble::Service> services) {
    _central->services = std::move(services);
}

void FakeBleCentral::setMtu(std::optional<int> mtu) {
    _central->answeredMtu = mtu;
}

void FakeBleCentral::setFailingWrite(int number) {
    _central->failingWrite = number;
}

void FakeBleCentral::setDisconnectFails(bool fails) {
    _central->disconnectFails = fails;
}

void FakeBleCentral::setStartScanFailure(Failure failure) {
    _central->startFailure = failure;
}

void FakeBleCentral::setStopScanFailure(Failure failure) {
    _central->stopFailure = failure;
}

QStringList FakeBleCentral::timeline() const {
    return _central->timeline;
}

void FakeBleCentral::clearTimeline() {
    _central->timeline.clear();
}

QByteArray FakeBleCentral::written() const {
    return _central->bytes;
}

bool FakeBleCentral::scanning() const {
    return _central->scanning;
}

bool FakeBleCentral::hasScanHandler() const {
    return static_cast<bool>(_central->handler);
}

void FakeBleCentral::advertise(const ble::Advertisement& advertisement) {
    // Called through a copy, because the handler may replace or clear itself while it runs.
    if (const ble::ScanHandler handler = _central->handler)
        handler(advertisement);
}

void FakeBleCentral::advance(std::chrono::milliseconds duration) {
    // Worked out before the loop, as endNextHeld moves `now`. Pauses due exactly at this time end
    // too.
    const std::chrono::milliseconds until = _central->now + duration;
    while (_central->endNextHeld(until))
        ;
    // Covers the time left after the last pause, or the whole duration when none was due.
    _central->now = until;
}

int FakeBleCentral::heldPauses() const {
    return static_cast<int>(_central->held.size());
}

} // namespace support
