#include "compiler/templates/DegreeEventServer.h"

namespace compiler {
namespace {

using namespace documentModel;

/// A group that sounds at all: one without a duration, or whose members take no time, renders nothing.
bool isSoundingGroup(const Event& event) {
    return event.type == Event::Group && event.duration != 0 && totalDuration(event.eventGroup()) != 0;
}

/// Scales the members as the sheet event renderer does when it renders the group.
void appendMembers(const Event& group, Events& members) {
    const com::Ticks writtenLength = totalDuration(group.eventGroup());
    for (Event member : group.eventGroup()) {
        member.duration /= writtenLength / group.duration;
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
