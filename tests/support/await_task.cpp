/*
 * Turns an escaped exception into text through async::messageOf.
 */
#include "await_task.h"

#include "platform/async/detach.h"

namespace support {

QString describeException(const std::exception_ptr& error) {
    return async::messageOf(error);
}

} // namespace support
