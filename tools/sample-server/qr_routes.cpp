/*
 * Connects the QR charge requests to QrBank. Each handler passes on the caller with the path
 * argument, query or body its method needs and returns the reply unchanged, so checks and error
 * answers belong to the bank. The handlers hold the bank by reference, so it must outlive their
 * use by the server.
 */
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
    server.add("GET", "/qr-charges", [&bank](const Request& request, const Caller& caller) {
        return bank.page(caller, request.query);
    });
    // No POST route here has the form /qr-charges/{id}, so "sync" is not taken for an id.
    server.add("POST", "/qr-charges/sync",
               [&bank](const Request&, const Caller& caller) { return bank.sync(caller); });
    server.add("POST", "/qr-charges/{id}/register-sale",
               [&bank](const Request& request, const Caller& caller) {
                   return bank.registerSale(caller, request.pathArgument);
               });
    server.add("POST", "/qr-charges/{id}/review",
               [&bank](const Request& request, const Caller& caller) {
                   return bank.review(caller, request.pathArgument, request.body);
               });
    server.setBank([&bank](const Json& order) { return bank.play(order); });
}
