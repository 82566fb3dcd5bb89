#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// The desktop's print system, reached synchronously: callers run it on a thread of their own,
// since a spooler may take seconds to answer or never answer at all.
namespace spooler {

struct Printer {
    QString name;
    bool isDefault = false;

    bool operator==(const Printer&) const = default;
};

enum class Outcome {
    sent,
    // The printer could not be opened: it is not installed, or the print system is not there.
    notFound,
    // The printer's driver takes no raw data.
    rawRefused,
    // The print system would not start the job.
    refused,
    // The bytes did not all reach the job.
    shortWrite,
};

class Backend {
public:
    virtual ~Backend() = default;
    // The installed printers in the print system's order; empty when it cannot list them.
    virtual std::vector<Printer> list() = 0;
    // The bytes as one raw job named `jobName`, untouched by any driver.
    virtual Outcome send(const QString& printer, const QByteArray& bytes,
                         const QString& jobName) = 0;
};

// The print system of the platform this was built for.
std::shared_ptr<Backend> makeSystemBackend();

// The backend in use, safe to call from any thread; the platform's own until replaced.
std::shared_ptr<Backend> backend();
// Replaces it for every later call (a call already running keeps the one it took); null brings
// back the platform's own.
void setBackend(std::shared_ptr<Backend> replacement);

} // namespace spooler
