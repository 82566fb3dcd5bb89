#ifndef _WIN32

#include "platform/spooler/spooler.h"

#include <cups/cups.h>

#include <memory>

namespace spooler {

namespace {

// The default prompts on the terminal for a password; a counter has nobody there to answer.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;
}

// The client library keeps its settings per thread, and each call runs on a fresh one: this
// reads CUPS_SERVER and the client files anew every time.
void prepareThread() {
    cupsSetPasswordCB2(noPassword, nullptr);
}

// The printer of a destination, without its "/instance".
QString printerOf(const char* destination) {
    const QString name = QString::fromUtf8(destination);
    return name.left(name.indexOf(u'/'));
}

struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct InfoFree {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

class CupsBackend final : public Backend {
public:
    std::vector<Printer> list() override {
        prepareThread();
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        // A user's saved instance of the default printer takes the default mark from the
        // printer itself, so the mark is read from any destination and put on its printer.
        QString defaultName;
        for (int i = 0; i < count && defaultName.isEmpty(); ++i) {
            if (dests[i].is_default)
                defaultName = QString::fromUtf8(dests[i].name);
        }
        if (defaultName.isEmpty() && count > 0) {
            if (const char* fallback = cupsGetDefault2(CUPS_HTTP_DEFAULT))
                defaultName = printerOf(fallback);
        }
        std::vector<Printer> printers;
        for (int i = 0; i < count; ++i) {
            // An instance is a set of options over a printer already listed.
            if (dests[i].instance != nullptr)
                continue;
            const QString name = QString::fromUtf8(dests[i].name);
            printers.push_back({name, name == defaultName});
        }
        cupsFreeDests(count, dests);
        return printers;
    }

    Outcome send(const QString& printer, const QByteArray& bytes, const QString& jobName) override {
        prepareThread();
        const QByteArray name = printer.toUtf8();
        const QByteArray title = jobName.toUtf8();
        const std::unique_ptr<cups_dest_t, DestFree> dest(
            cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr));
        if (!dest)
            return Outcome::notFound;
        const std::unique_ptr<cups_dinfo_t, InfoFree> info(
            cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
        if (!info)
            return Outcome::notFound;

        int job = 0;
        if (cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest.get(), info.get(), &job, title.constData(), 0,
                              nullptr) > IPP_STATUS_OK_EVENTS_COMPLETE ||
            job <= 0)
            return Outcome::refused;
        if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get(), job, title.constData(),
                                  CUPS_FORMAT_RAW, 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
            cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), job);
            return Outcome::refused;
        }
        const bool written =
            cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(),
                                 static_cast<size_t>(bytes.size())) == HTTP_STATUS_CONTINUE;
        // Finishing reads the answer to the document, so it tells whether all of it arrived;
        // it runs after a failed write too, to end the request.
        const bool finished = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get()) <=
                              IPP_STATUS_OK_EVENTS_COMPLETE;
        if (written && finished)
            return Outcome::sent;
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), job);
        return Outcome::shortWrite;
    }
};

} // namespace

std::shared_ptr<Backend> makeSystemBackend() {
    return std::make_shared<CupsBackend>();
}

} // namespace spooler

#endif
