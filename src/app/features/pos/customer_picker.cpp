#include "features/pos/customer_picker.h"

namespace customer_picker {

QCoro::Task<std::optional<CustomerOption>> pickCustomer(QWidget*, std::vector<CustomerOption>) {
    co_return std::nullopt;
}

} // namespace customer_picker
