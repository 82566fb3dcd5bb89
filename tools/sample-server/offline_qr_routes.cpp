#include "qr_bank.h"
#include "routes.h"
#include "server.h"
#include "store.h"

#include <string>

namespace {

const QString folder = QStringLiteral("/demo/qr-sin-conexion/");

// The fixed QR a company prints for its counter: any banking app reads the account in it and
// the customer types the amount.
Reply offlineQr(const Store& store, const QString& name) {
    bool ok = false;
    const long long id = name.endsWith(QLatin1String(".png")) ? name.chopped(4).toLongLong(&ok) : 0;
    const Json* org = ok ? store.find("organizations", id) : nullptr;
    // Only where a company's data points, so a removed address stops answering too.
    if (!org || row::text(*org, "offline_qr_url") != (folder + name).toStdString())
        return failure(404, "No encontrado");
    return Reply::ofFile(qrPng("TENDAL-QR-FIJO|" + row::text(*org, "slug") + "|" +
                               row::text(*org, "currency", "BOB")),
                         "image/png");
}

} // namespace

// Open to all, as picture hosts are: the client fetches it without its token.
void addOfflineQrRoutes(SampleServer& server, const Store& store) {
    server.addPublic("GET", folder + QStringLiteral("{id}"), [&store](const Request& request) {
        return offlineQr(store, request.pathArgument);
    });
}
