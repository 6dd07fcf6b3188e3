#pragma once

#include <boost/exception/exception.hpp>

#include <exception>
#include <string>

namespace com {

/// The place in our own source that raised an error. Used as a default argument, it names the caller.
struct ThrowSite {
    explicit constexpr ThrowSite(const char* throwingFile = __builtin_FILE(), int throwingLine = __builtin_LINE())
        : file(throwingFile), line(throwingLine) {}

    const char* file;
    int line;
};

/// For errors that concern a user's text alone.
inline constexpr ThrowSite noThrowSite("", -1);

/// The error of the whole system. Callers further up may attach Boost error information to it as it passes.
class Exception : public virtual std::exception, public boost::exception {
public:
    explicit Exception(std::string message, ThrowSite site = ThrowSite());

    const char* what() const noexcept override { return message_.c_str(); }

    /// The text shown to the user: "file(line): message".
    virtual std::string toString() const;

private:
    std::string message_;
    ThrowSite site_;
};

/// Out of line, which keeps a function that checks every event small enough to be inlined itself.
template <class Error>
[[noreturn, gnu::noinline, gnu::cold]] void raise(const char* message, ThrowSite site) {
    throw Error(message, site);
}

template <class Error = Exception>
void require(bool condition, const char* message, ThrowSite site = ThrowSite()) {
    if (!condition) {
        raise<Error>(message, site);
    }
}

} // namespace com
