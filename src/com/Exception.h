#pragma once

#include <boost/exception/exception.hpp>

#include <exception>
#include <string>

namespace com {

/// The error of the whole system. Its message is for the user, who has never seen our source: it names what is wrong
/// in the user's words. Callers further up may attach Boost error information to it as it passes.
class Exception : public virtual std::exception, public boost::exception {
public:
    explicit Exception(std::string message);

    const char* what() const noexcept override { return message_.c_str(); }

    /// The text shown to the user.
    virtual std::string toString() const;

private:
    std::string message_;
};

/// Out of line, which keeps a function that checks every event small enough to be inlined itself.
template <class Error>
[[noreturn, gnu::noinline, gnu::cold]] void raise(const char* message) {
    throw Error(message);
}

template <class Error = Exception>
void require(bool condition, const char* message) {
    if (!condition) {
        raise<Error>(message);
    }
}

} // namespace com
