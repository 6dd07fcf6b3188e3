/*
 * Keeps the message that what() and toString() both hand out.
 */
#include "com/Exception.h"

#include <utility>

namespace com {

Exception::Exception(std::string message) : message_(std::move(message)) {}

std::string Exception::toString() const {
    return message_;
}

} // namespace com
