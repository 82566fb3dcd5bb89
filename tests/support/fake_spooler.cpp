#include "support/fake_spooler.h"

#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace support {

struct FakeSpooler::Shared {
    mutable std::mutex lock;
    std::condition_variable released;
    std::vector<spooler::Printer> printers;
    spooler::Outcome outcome = spooler::Outcome::sent;
    bool throws = false;
    bool holding = false;
    int held = 0;
    QList<Job> jobs;
};

namespace {

// Holds the state by a shared pointer: a send still running on its thread outlives the fake.
class Backend final : public spooler::Backend {
public:
    explicit Backend(std::shared_ptr<FakeSpooler::Shared> shared) : _shared(std::move(shared)) {}

    std::vector<spooler::Printer> list() override {
        const std::lock_guard guard(_shared->lock);
        if (_shared->throws)
            throw std::runtime_error("fake spooler: listing failed");
        return _shared->printers;
    }

    spooler::Outcome send(const QString& printer, const QByteArray& bytes,
                          const QString& jobName) override {
        std::unique_lock guard(_shared->lock);
        ++_shared->held;
        _shared->released.wait(guard, [&] { return !_shared->holding; });
        --_shared->held;
        if (_shared->throws)
            throw std::runtime_error("fake spooler: send failed");
        _shared->jobs.append({printer, jobName, bytes, _shared->outcome});
        return _shared->outcome;
    }

private:
    std::shared_ptr<FakeSpooler::Shared> _shared;
};

} // namespace

FakeSpooler::FakeSpooler() : _shared(std::make_shared<Shared>()) {
    spooler::setBackend(std::make_shared<Backend>(_shared));
}

FakeSpooler::~FakeSpooler() {
    releaseSends();
    spooler::setBackend(nullptr);
}

void FakeSpooler::setPrinters(std::vector<spooler::Printer> printers) {
    const std::lock_guard guard(_shared->lock);
    _shared->printers = std::move(printers);
}

void FakeSpooler::setOutcome(spooler::Outcome outcome) {
    const std::lock_guard guard(_shared->lock);
    _shared->outcome = outcome;
}

void FakeSpooler::setThrows(bool throws) {
    const std::lock_guard guard(_shared->lock);
    _shared->throws = throws;
}

void FakeSpooler::holdSends() {
    const std::lock_guard guard(_shared->lock);
    _shared->holding = true;
}

void FakeSpooler::releaseSends() {
    {
        const std::lock_guard guard(_shared->lock);
        _shared->holding = false;
    }
    _shared->released.notify_all();
}

int FakeSpooler::heldSends() const {
    const std::lock_guard guard(_shared->lock);
    return _shared->held;
}

QList<FakeSpooler::Job> FakeSpooler::jobs() const {
    const std::lock_guard guard(_shared->lock);
    return _shared->jobs;
}

std::vector<spooler::Printer> printersMarked(const QStringList& names) {
    std::vector<spooler::Printer> printers;
    for (QString name : names) {
        const bool isDefault = name.endsWith(u'*');
        if (isDefault)
            name.chop(1);
        printers.push_back({name, isDefault});
    }
    return printers;
}

} // namespace support
