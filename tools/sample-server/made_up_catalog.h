#pragma once

#include <string_view>

class Store;

// The large catalog of the demo shop: made up at start-up, the same on every run.
namespace made_up_catalog {

// Products made for the first RETAIL company, after those of the data files.
constexpr int productCount = 5000;

// Adds the products, with the categories they need, to the first RETAIL company of the store:
// ids, codes and positions after the company's own, barcodes of the shop's own range with their
// check digit, stock in every warehouse of the company and a picture of the server's own for
// some. Throws std::runtime_error when the data files already hold one of the made-up ids,
// codes or barcodes. Call before anything holds pointers to the store's rows.
void addTo(Store& store);

// The EAN-13 check digit of twelve digits.
int checkDigit(std::string_view twelveDigits);

} // namespace made_up_catalog
