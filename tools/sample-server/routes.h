/*
 * Declares the functions that register the sample server's endpoints, one function per area. Each
 * takes the server and, where its endpoints need them, references to the books they work on. A
 * const reference marks state those endpoints read but do not change through it.
 */
#pragma once

// References need no full type, so these declarations are enough here and a change to one of the
// classes does not recompile every includer.
class CashBook;
class ProductIndex;
class QrBank;
class Receivables;
class SalesBook;
class SampleServer;
class Store;
class Tokens;

// Each area registers its own endpoints.
void addAuthRoutes(SampleServer& server, const Store& store, Tokens& tokens);
void addCustomerRoutes(SampleServer& server, Store& store);
void addMeRoutes(SampleServer& server, Store& store);
void addCartRoutes(SampleServer& server);
void addCashRoutes(SampleServer& server, CashBook& cash);
void addOfflineQrRoutes(SampleServer& server, const Store& store);
void addPosOrderRoutes(SampleServer& server, Store& store, ProductIndex& products);
void addOnlineOrderRoutes(SampleServer& server, Store& store, SalesBook& sales);
void addProductSelectRoutes(SampleServer& server, const Store& store, const ProductIndex& products);
void addPosRoutes(SampleServer& server, const Store& store, const ProductIndex& products);
void addQrRoutes(SampleServer& server, QrBank& bank);
void addReceivableRoutes(SampleServer& server, Receivables& receivables);
void addSalesRoutes(SampleServer& server, SalesBook& sales);
void addSearchRoutes(SampleServer& server, const Store& store, const ProductIndex& products,
                     const SalesBook& sales);
void addUploadRoutes(SampleServer& server, Store& store);
void addWorkerRoutes(SampleServer& server, const Store& store);
