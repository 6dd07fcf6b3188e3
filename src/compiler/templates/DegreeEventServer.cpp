#include "compiler/templates/DegreeEventServer.h"

namespace compiler {
namespace {

using namespace documentModel;

bool isSoundingGroup(const Event& event) {
    return event.type == Event::Group && compressionOf(event) != 0;
}

/// The members of a sounding group, each for its share of the group's duration, as the sheet event renderer plays them.
void appendMembers(const Event& group, Events& members) {
    const double compression = compressionOf(group);
    for (Event member : group.eventGroup()) {
        member.duration /= compression;
        if (isSoundingGroup(member)) {
            appendMembers(member, members);
        } else if (member.type != Event::Group) {
            members.push_back(std::move(member));
        }
    }
}

} // namespace

void DegreeEventServer::rewind() {
    current_ = 0;
    members_.clear();
    nextMember_ = 0;
}

const Event& DegreeEventServer::next() {
    ++servedCount_;
    if (!isInGroup()) {
        const Event& event = (*pattern_)[current_++];
        members_.clear();
        nextMember_ = 0;
        if (isSoundingGroup(event)) {
            appendMembers(event, members_);
        }
        if (members_.empty()) {
            return event;
        }
    }
    return members_[nextMember_++];
}

} // namespace compiler
