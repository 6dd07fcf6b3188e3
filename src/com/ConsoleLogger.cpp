#include "com/ConsoleLogger.h"

#include <iostream>
#include <sstream>

namespace com {

void ConsoleLogger::debug(const WriteFunction& message) {
    write(LevelDebug, "[debug] ", message, std::clog);
}

void ConsoleLogger::info(const WriteFunction& message) {
    write(LevelInfo, "[info] ", message, std::clog);
}

void ConsoleLogger::warning(const WriteFunction& message) {
    write(LevelWarning, "[warning] ", message, std::clog);
}

void ConsoleLogger::error(const WriteFunction& message) {
    write(LevelError, "[error] ", message, std::cerr);
}

void ConsoleLogger::write(LogLevel level, const char* prefix, const WriteFunction& message,
                          std::ostream& stream) const {
    if (level < logLevel_) {
        return;
    }
    // Handed over in one piece, so that the lines of two threads do not run into each other.
    std::ostringstream line;
    line << prefix;
    message(line);
    line << '\n';
    stream << line.str() << std::flush;
}

} // namespace com
