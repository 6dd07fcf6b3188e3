#pragma once

#include "documentModel/objects/Event.h"

namespace compiler {

/// The place that a template voice has reached in its pattern.
class DegreeEventServer {
public:
    /// The part of the latest event that a chord change cut off. It lengthens the next event of the same bar.
    com::Ticks carry = 0;

    explicit DegreeEventServer(const documentModel::Events& pattern) : pattern_(&pattern) {}

    void rewind() { current_ = 0; }
    std::size_t index() const { return current_; }
    bool isAtEnd() const { return current_ == pattern_->size(); }
    /// Whether at most the closing bar line is left, with which every pattern ends.
    bool hasPlayedAll() const { return current_ + 1 >= pattern_->size(); }
    const documentModel::Event& next() { return (*pattern_)[current_++]; }

private:
    const documentModel::Events* pattern_;
    std::size_t current_ = 0;
};

} // namespace compiler
