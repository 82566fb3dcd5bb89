#pragma once

#include "models/catalog_options.h"

#include <QCoroTask>

#include <optional>
#include <vector>

class QWidget;

namespace customer_picker {

// Asks for the sale's customer among `options` and the server's, or a new one; none when closed.
QCoro::Task<std::optional<CustomerOption>> pickCustomer(QWidget* context,
                                                        std::vector<CustomerOption> options);

} // namespace customer_picker
