#include "com/Ostinova.h"

namespace com {

// In a file of its own, since it is compiled anew for every commit.
std::string Ostinova::version() {
    return OSTINOVA_VERSION;
}

} // namespace com
