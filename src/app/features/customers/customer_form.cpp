#include "features/customers/customer_form.h"

namespace customer_form {

QCoro::Task<std::optional<Customer>> showCustomerForm(QWidget*, std::optional<Customer>) {
    co_return std::nullopt;
}

} // namespace customer_form
