#pragma once

#include "documentModel/objects/Event.h"

namespace compiler {

/// The place that a template voice has reached in its pattern. A group comes member by member, each for its share of
/// the group's duration, so that a chord change cuts it where it would cut the same notes written without the group.
class DegreeEventServer {
public:
    /// The part of the latest event that a chord change cut off. It lengthens the next event of the same bar.
    com::Ticks carry = 0;

    explicit DegreeEventServer(const documentModel::Events& pattern) : pattern_(&pattern) {}

    void rewind();
    /// How many events it has served so far, which tells whether the pattern moves on.
    std::size_t servedCount() const { return servedCount_; }
    bool isAtEnd() const { return current_ == pattern_->size() && !isInGroup(); }
    /// Whether at most the closing bar line is left.
    bool hasPlayedAll() const {
        return isAtEnd() ||
               (current_ + 1 == pattern_->size() && pattern_->back().type == documentModel::Event::EOB && !isInGroup());
    }
    /// Valid until the next call.
    const documentModel::Event& next();

private:
    bool isInGroup() const { return nextMember_ < members_.size(); }

    const documentModel::Events* pattern_;
    std::size_t current_ = 0;
    documentModel::Events members_; ///< Of the latest group, as they sound, with the groups among them spelled out too.
    std::size_t nextMember_ = 0;
    std::size_t servedCount_ = 0;
};

} // namespace compiler
