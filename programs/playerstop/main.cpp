#include "app/ipc/IpcQueue.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cout << "missing PID\n";
        return EXIT_FAILURE;
    }
    try {
        app::IpcQueue(static_cast<int>(std::strtol(argv[1], nullptr, 10))).sendStop();
    } catch (const app::IpcQueue::Unreachable& error) {
        std::cout << error.what() << '\n'; // No failure: a player that is gone has stopped.
    } catch (const std::exception& error) {
        std::cout << error.what() << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
