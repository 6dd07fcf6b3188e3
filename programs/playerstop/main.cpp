#include "app/ipc/IpcQueue.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>
#include <utility>

namespace {

struct ProcessNumber {
    std::string_view text; ///< As given, without what comes after it.
    std::optional<int> id; ///< None when no process can have the number.
};

/// The number at the start of the argument; 0 when there is none.
ProcessNumber readProcessNumber(const char* argument) {
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(argument, &end, 10);
    std::string_view text(argument, end);
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    const bool fits = errno != ERANGE && std::in_range<int>(number);
    return {text, fits ? std::optional(static_cast<int>(number)) : std::nullopt};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cout << "missing PID\n";
        return EXIT_FAILURE;
    }
    try {
        const ProcessNumber process = readProcessNumber(argv[1]);
        if (!process.id) {
            throw app::IpcQueue::Unreachable(process.text);
        }
        app::IpcQueue(*process.id).sendStop();
    } catch (const app::IpcQueue::Unreachable& error) {
        std::cout << error.what() << '\n'; // No failure: a player that is gone has stopped.
    } catch (const std::exception& error) {
        std::cout << error.what() << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
