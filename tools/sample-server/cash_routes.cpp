#include "routes.h"

#include "cash_book.h"
#include "server.h"

void addCashRoutes(SampleServer& server, CashBook& cash) {
    server.add("GET", "/cash/registers",
               [&cash](const Request&, const Caller& caller) { return cash.registers(caller); });
    server.add("GET", "/cash/{id}", [&cash](const Request& request, const Caller& caller) {
        return cash.shift(caller, request.pathArgument.toLongLong());
    });
    server.add("POST", "/cash/open", [&cash](const Request& request, const Caller& caller) {
        return cash.open(caller, request.body);
    });
    server.add("POST", "/cash/movements", [&cash](const Request& request, const Caller& caller) {
        return cash.move(caller, request.body);
    });
    server.add("POST", "/cash/close", [&cash](const Request& request, const Caller& caller) {
        return cash.close(caller, request.body);
    });
    server.add("POST", "/workers/{id}/advances",
               [&cash](const Request& request, const Caller& caller) {
                   return cash.advance(caller, request.pathArgument.toLongLong(), request.body);
               });
}
