#pragma once

class Store;

// The shop's long list of regular customers, made up at start-up, the same on every run, so
// that the debt collection has far more debtors than one page or one summary holds.
namespace made_up_customers {

constexpr int count = 600;
// Far above the rows of the data files and of those a client adds, which take the next free id.
constexpr long long firstId = 1001;

// Adds the customers to the first RETAIL company, marked "made_up" so that the made-up history
// gives them their own credit sales (sales_history.cpp). Call before anything holds pointers to
// the store's rows.
void addTo(Store& store);

} // namespace made_up_customers
