/*
 * Connects the receivables requests to Receivables, which the handlers hold by reference and which
 * must therefore outlive their use. Path ids are turned into numbers here, and one that is no
 * number gets the 404 of an unknown record; the other rules are left to the methods called.
 */
#include "receivables.h"
#include "routes.h"
#include "server.h"

void addReceivableRoutes(SampleServer& server, Receivables& receivables) {
    server.add("GET", "/receivables/debtors",
               [&receivables](const Request& request, const Caller& caller) {
                   return receivables.debtors(caller, request.query);
               });
    server.add("GET", "/receivables/customers/{id}",
               [&receivables](const Request& request, const Caller& caller) {
                   // Text such as "abc", or a number too large for long long, leaves ok false.
                   bool ok = false;
                   const long long id = request.pathArgument.toLongLong(&ok);
                   return ok ? receivables.account(caller, id)
                             : failure(404, "Ese cliente no existe.");
               });
    server.add("POST", "/receivables/payments",
               [&receivables](const Request& request, const Caller& caller) {
                   // Separates a body that could not be read from one that was read but lacks
                   // fields, which pay() answers itself.
                   if (!request.bodyIsJson)
                       return failure(400, "Los datos del cobro no se pudieron leer.");
                   return receivables.pay(caller, request.body);
               });
    server.add("DELETE", "/receivables/payments/{id}",
               [&receivables](const Request& request, const Caller& caller) {
                   bool ok = false;
                   const long long id = request.pathArgument.toLongLong(&ok);
                   return ok ? receivables.cancel(caller, id) : failure(404, "El cobro no existe.");
               });
}
