#pragma once

#include <functional>
#include <ostream>

namespace com {

enum LogLevel : int { LevelDebug, LevelInfo, LevelWarning, LevelError };

/// Writes a line when its level is at least the logger's.
class ILogger {
public:
    /// Writes the text of a line, without prefix and line end. Called only when the line is really written.
    using WriteFunction = std::function<void(std::ostream&)>;

    virtual ~ILogger() = default;

    virtual void debug(const WriteFunction& message) = 0;
    virtual void info(const WriteFunction& message) = 0;
    virtual void warning(const WriteFunction& message) = 0;
    virtual void error(const WriteFunction& message) = 0;

    virtual int getLogLevel() const = 0;
    virtual void setLogLevel(int level) = 0;
};

/// The message made of these values, one after the other. It refers to them, so pass it on at once:
/// `logger.info(logLine("wrote ", size, " bytes"))`.
template <class... Values>
ILogger::WriteFunction logLine(const Values&... values) {
    return [&](std::ostream& out) { (out << ... << values); };
}

} // namespace com
