#include "com/Exception.h"

#include <utility>

namespace com {

Exception::Exception(std::string message, ThrowSite site) : message_(std::move(message)), site_(site) {}

std::string Exception::toString() const {
    return std::string(site_.file) + "(" + std::to_string(site_.line) + "): " + message_;
}

} // namespace com
