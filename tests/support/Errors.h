#pragma once

#include <exception>
#include <string>

namespace test {

/// The message of the exception that the action throws.
template <class Action>
std::string errorOf(const Action& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(no error)";
}

} // namespace test
