#include "qr_bank.h"
#include "routes.h"
#include "server.h"

void addQrRoutes(SampleServer& server, QrBank& bank) {
    server.add("POST", "/qr-charges", [&bank](const Request& request, const Caller& caller) {
        return bank.create(request.body, caller);
    });
    server.add("GET", "/qr-charges/{id}", [&bank](const Request& request, const Caller& caller) {
        return bank.find(caller, request.pathArgument);
    });
    server.add("POST", "/qr-charges/{id}/cancel",
               [&bank](const Request& request, const Caller& caller) {
                   return bank.cancel(caller, request.pathArgument);
               });
    server.setBank([&bank](const Json& order) { return bank.play(order); });
}
