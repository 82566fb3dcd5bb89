#pragma once

class SalesBook;
class SampleServer;
class Store;
class Tokens;

// Each area registers its own endpoints.
void addAuthRoutes(SampleServer& server, const Store& store, Tokens& tokens);
void addMeRoutes(SampleServer& server, Store& store);
void addPosRoutes(SampleServer& server, const Store& store, SalesBook& sales);
void addSalesRoutes(SampleServer& server, SalesBook& sales);
void addSearchRoutes(SampleServer& server, const Store& store, const SalesBook& sales);
