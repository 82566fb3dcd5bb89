#pragma once

#include "platform/spooler/spooler.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace support {

// Takes the place of the desktop's print system while it lives, then gives back the real one.
// Sends and listings run on SystemPrinter's own threads, so every member is thread-safe.
//
//   support::FakeSpooler spooler;
//   spooler.setPrinters({{"Cocina", true}, {"Barra", false}});
//   spooler.setOutcome(spooler::Outcome::rawRefused);   // every later send answers this
//   spooler.holdSends();                                 // sends wait inside the spooler...
//   QVERIFY(QTest::qWaitFor([&] { return spooler.heldSends() == 1; }));
//   spooler.releaseSends();                              // ...until released
//   spooler.jobs();                                      // every send answered, in order
class FakeSpooler {
public:
    struct Job {
        QString printer;
        QString jobName;
        QByteArray bytes;
        spooler::Outcome outcome = spooler::Outcome::sent;

        bool operator==(const Job&) const = default;
    };

    FakeSpooler();
    ~FakeSpooler();
    FakeSpooler(const FakeSpooler&) = delete;
    FakeSpooler& operator=(const FakeSpooler&) = delete;

    // What a listing answers, in this order; none at first.
    void setPrinters(std::vector<spooler::Printer> printers);
    // What every later send answers; `sent` at first.
    void setOutcome(spooler::Outcome outcome);
    // Listings and sends throw a plain std::runtime_error instead of answering.
    void setThrows(bool throws);

    // Later sends wait inside the spooler, as a busy one does, until released.
    void holdSends();
    // Lets every waiting send and every later one through.
    void releaseSends();
    // How many sends are waiting now.
    int heldSends() const;

    // Every send that answered so far (one that threw is not here), with its answer.
    QList<Job> jobs() const;

    struct Shared;

private:
    std::shared_ptr<Shared> _shared;
};

// A listing as names with "*" after the default one, so a table row reads it at a glance.
template <class Printers> QStringList markedNames(const Printers& printers) {
    QStringList names;
    for (const auto& printer : printers)
        names << printer.name + (printer.isDefault ? QStringLiteral("*") : QString());
    return names;
}

// The printers those names stand for.
std::vector<spooler::Printer> printersMarked(const QStringList& names);

} // namespace support
