#pragma once

#include "compiler/ICompilerVisitor.h"

#include <functional>
#include <memory>
#include <set>
#include <tuple>

namespace app {

/// A place in the user's documents, and the time during which it sounds.
struct EventInfo {
    int beginPosition = -1;
    int endPosition = -1;
    documentModel::SourceId sourceId = documentModel::unknownSource;
    double beginTime = -1; ///< In quarters, like the end.
    double endTime = -1;

    // The place alone tells two records apart: documents used together can have events at the same offset.
    bool operator<(const EventInfo& other) const {
        return std::tie(beginPosition, sourceId) < std::tie(other.beginPosition, other.sourceId);
    }
    bool operator==(const EventInfo& other) const {
        return beginPosition == other.beginPosition && sourceId == other.sourceId;
    }
};

using EventInfos = std::set<EventInfo>;

/// Records which notes, rests and chords of the text sound when, so that an editor can follow the music. Time is cut
/// into segments during each of which the same ones sound.
class TimelineVisitor : public compiler::DefaultCompilerVisitor {
public:
    TimelineVisitor();
    ~TimelineVisitor() override;

    void beginCompile() override;
    void visitSheetEvent(compiler::IContext& context, const documentModel::Event& event) override;

    /// In ascending order. The begin is in quarters.
    void forEachSegment(const std::function<void(double begin, const EventInfos&)>& visit) const;
    /// The same pointer throughout one segment; null where nothing sounds.
    const EventInfos* findSegment(com::Ticks position) const;

private:
    struct Timeline;
    std::unique_ptr<Timeline> timeline_;
};

} // namespace app
