#pragma once

// What the small JACK clients of the tests share: they wait for the server, say when they listen, and end at SIGTERM.

#include <jack/jack.h>

namespace test {

/// Opens a client of this name, waiting a minute for the server to come up; null if it does not. SIGTERM is held
/// back from here on, in every thread that JACK starts, for `listenUntilStopped` to wait for.
jack_client_t* openClient(const char* name);

/// Activates the client, prints "ready", and waits for SIGTERM; then closes the client and gives JACK's status.
int listenUntilStopped(jack_client_t* client);

} // namespace test
