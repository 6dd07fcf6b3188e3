#include "app/player/Funkfeuer.h"

#include <ctime>

namespace app {

void Funkfeuer::visit(com::Ticks position) {
    const double quarters = com::toQuarters(position);
    const EventInfos* segment = timeline_.findSegment(position);
    const bool isNews = segment != nullptr && segment != lastSegment_;
    if (isNews) {
        lastSegment_ = segment;
        logger_.debug(com::logLine("funkfeuer ", segment->size(), " events at ", quarters));
    }
    sender_.send(writeEventInfos(quarters, std::time(nullptr), isNews ? *segment : EventInfos()));
}

} // namespace app
