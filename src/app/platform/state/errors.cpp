/*
 * Gives each state exception the fixed message that what() returns.
 */
#include "platform/state/errors.h"

namespace state {

UnimplementedError::UnimplementedError() : std::logic_error("Se fija en main()") {}

Superseded::Superseded() : std::runtime_error("the provider was rebuilt or disposed") {}

} // namespace state
