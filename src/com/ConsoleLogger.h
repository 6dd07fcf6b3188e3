#pragma once

#include "com/ILogger.h"

namespace com {

/// Logs to standard error, since standard output belongs to the programs' results.
class ConsoleLogger : public virtual ILogger {
public:
    void debug(const WriteFunction& message) override;
    void info(const WriteFunction& message) override;
    void warning(const WriteFunction& message) override;
    void error(const WriteFunction& message) override;

    int getLogLevel() const override { return logLevel_; }
    void setLogLevel(int level) override { logLevel_ = level; }

private:
    void write(LogLevel level, const char* prefix, const WriteFunction& message, std::ostream& stream) const;

    int logLevel_ = LevelWarning;
};

} // namespace com
