/*
 * Connects the cash, register and worker advance paths to the methods of one CashBook. The
 * handlers only unpack the path id, query or body and pass the caller along, so permissions and
 * validation are left to the CashBook methods. They hold the book by reference, so it must outlive
 * the server's use of these handlers.
 */
#include "routes.h"

#include "cash_book.h"
#include "server.h"

void addCashRoutes(SampleServer& server, CashBook& cash) {
    server.add("GET", "/cash/registers",
               [&cash](const Request&, const Caller& caller) { return cash.registers(caller); });
    server.add("GET", "/cash/{id}", [&cash](const Request& request, const Caller& caller) {
        // A path id that isn't a number becomes 0 here, as toLongLong() gives on failure, and is
        // passed on like any other id.
        return cash.shift(caller, request.pathArgument.toLongLong());
    });
    server.add("GET", "/cash", [&cash](const Request& request, const Caller& caller) {
        return cash.history(caller, request.query);
    });
    server.add("GET", "/cash/{id}/report", [&cash](const Request& request, const Caller& caller) {
        return cash.report(caller, request.pathArgument.toLongLong());
    });
    server.add("GET", "/cash-registers",
               [&cash](const Request&, const Caller& caller) { return cash.registerList(caller); });
    server.add("POST", "/cash-registers", [&cash](const Request& request, const Caller& caller) {
        return cash.addRegister(caller, request.body);
    });
    // The id in these paths names a register, while under /cash it names a shift.
    server.add(
        "PATCH", "/cash-registers/{id}", [&cash](const Request& request, const Caller& caller) {
            return cash.renameRegister(caller, request.pathArgument.toLongLong(), request.body);
        });
    server.add("DELETE", "/cash-registers/{id}",
               [&cash](const Request& request, const Caller& caller) {
                   return cash.removeRegister(caller, request.pathArgument.toLongLong());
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
    // The path id is the worker's, not that of a shift or register.
    server.add("POST", "/workers/{id}/advances",
               [&cash](const Request& request, const Caller& caller) {
                   return cash.advance(caller, request.pathArgument.toLongLong(), request.body);
               });
}
