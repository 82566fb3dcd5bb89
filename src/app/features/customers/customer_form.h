#pragma once

#include "models/customers.h"

#include <QCoroTask>

#include <optional>

class QWidget;

namespace customer_form {

// The customer form as a sheet, creating one when `customer` is none; the saved customer, or none
// when it was closed without saving.
QCoro::Task<std::optional<Customer>> showCustomerForm(QWidget* context,
                                                      std::optional<Customer> customer = {});

} // namespace customer_form
