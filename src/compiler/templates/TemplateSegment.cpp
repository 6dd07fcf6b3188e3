/*
 * Cuts a chord track into stretches in one pass and works out which templates play in each. A
 * clock follows the events, and each new stretch copies its time, tempo and signature. A fill or
 * tempo change derives its set of templates from the stretch before. Once the pass is over,
 * stretches without events are removed, and a backward pass marks where each fill has to be
 * finished.
 */
#include "compiler/templates/TemplateSegment.h"

#include "compiler/ChordTrackClock.h"
#include "compiler/Limits.h"
#include "compiler/commands/StructureCommands.h"

#include <boost/range/adaptor/reversed.hpp>

#include <unordered_set>

namespace compiler {
namespace {

using com::Ticks;
using namespace documentModel;
using ActiveTemplates = std::vector<ActiveTemplate>;

// There is at least one stretch from construction until `takeSegments`, which the calls to
// `back()` rely on.
class SegmentCollector {
public:
    explicit SegmentCollector(const ASheetEventRenderer& renderer)
        : definitions_(renderer.getContext().getDefinitionsServer()), clock_(renderer) {
        // Bypasses `getTemplate`, so a default template without tracks is no error here.
        beginSegment({{&definitions_.getSheetTemplate(IDefinitionsServer::getDefaultSheetTemplateName())}});
    }

    std::vector<TemplateSegment> takeSegments() { return std::move(segments_); }

    void add(const Event& event) {
        if (event.isCommand("template")) {
            changeTemplates(event);
        } else if (event.isCommand("fill")) {
            beginFill(*readCommand<Fill>(event), event);
        } else if (event.isCommand("tempo")) {
            changeTempo(event);
        } else {
            // Points into the chord track, which therefore has to outlive the stretches.
            segments_.back().events.push_back(&event);
            clock_.pass(event);
        }
    }

private:
    void beginSegment(ActiveTemplates templates) {
        // Adds up over the whole chord track, so that many commands with many templates each run
        // into the limit too.
        checkEventCount(templateCount_ += templates.size());
        const VoiceMetaData& now = clock_.now();
        segments_.push_back({std::move(templates),
                             {},
                             now.position,
                             now.barPosition,
                             now.tempoFactor,
                             now.signatureNumerator,
                             now.signatureDenominator});
    }

    const SheetTemplate* getTemplate(const std::string& name) const {
        const SheetTemplate& found = definitions_.getSheetTemplate(name);
        // An unknown name is recognised by a template without tracks, so one that is defined but
        // has none is reported in the same way.
        if (found.tracks.empty()) {
            throw Exception("sheetTemplate not found: " + name);
        }
        return &found;
    }

    /// A fill that began at this very position belongs to the new stretch as well.
    bool isFreshFill(const ActiveTemplate& active) const {
        return active.isFill() && com::isSameTime(segments_.back().position, clock_.now().position);
    }

    void changeTemplates(const Event& command) {
        ActiveTemplates templates;
        for (const Argument& name : command.metaArgs()) {
            templates.push_back({getTemplate(name.value)});
        }
        // Looping templates are not carried over, and neither is a silence that a fill had laid on
        // them.
        std::ranges::copy_if(segments_.back().templates, std::back_inserter(templates),
                             [this](const ActiveTemplate& active) { return isFreshFill(active); });
        beginSegment(std::move(templates));
    }

    void beginFill(Fill& command, const Event& event) {
        const SheetTemplate* fill = getTemplate(command.getTemplate());
        ActiveTemplates templates = {{.sheetTemplate = fill, .fillNumber = ++fillCount_, .fillCommand = &event}};
        // Taken by value: the new silence must not reach back into the stretch that ends here.
        for (ActiveTemplate active : segments_.back().templates) {
            if (active.sheetTemplate->name == command.getReplace()) {
                // With a fill of 192 ticks at position 384, the replaced template is silent until
                // 576. The length is that of the fill's longest track.
                active.position = clock_.now().position + getMaxTrackLength(fill->tracks);
            }
            // An older fill ends where a new one begins. Two fills at the same position play
            // together.
            if (!active.isFill() || isFreshFill(active)) {
                templates.push_back(active);
            }
        }
        beginSegment(std::move(templates));
    }

    /// Everything goes on where it is. The tempo renumbers the positions, and with them the end of each silence.
    void changeTempo(const Event& command) {
        // Goes to the stretch that it ends, where the walk looks for it as the last event.
        segments_.back().events.push_back(&command);
        const Ticks before = clock_.now().position;
        clock_.pass(command);
        ActiveTemplates templates = segments_.back().templates;
        for (ActiveTemplate& active : templates) {
            // Keeps the distance: if the current position goes from 960 to 480, a silence up to
            // 1152 now ends at 672, still 192 ticks ahead. The default of -1 is shifted as well
            // and still lies before the current position.
            active.position += clock_.now().position - before;
        }
        beginSegment(std::move(templates));
    }

    IDefinitionsServer& definitions_;
    ChordTrackClock clock_;
    std::vector<TemplateSegment> segments_;
    int fillCount_ = 0;
    std::size_t templateCount_ = 0;
};

// Goes backwards, so that `playedLater` holds the fills of the later stretches. Looping templates
// share the number 0 and get a flag too, but a walk looks at it only for fills.
void findLastChancesOfFills(std::vector<TemplateSegment>& segments) {
    std::unordered_set<int> playedLater;
    for (TemplateSegment& segment : boost::adaptors::reverse(segments)) {
        const bool takesTime = std::ranges::any_of(segment.events, &Event::takesTime);
        for (ActiveTemplate& active : segment.templates) {
            active.isLastChance = !playedLater.contains(active.fillNumber);
            // A stretch without time can't carry a fill any further. If a fill's last stretch
            // holds only commands, the one before it is its last chance as well.
            if (takesTime) {
                playedLater.insert(active.fillNumber);
            }
        }
    }
}

} // namespace

std::vector<TemplateSegment> collectTemplateSegments(const Track& chordTrack, const ASheetEventRenderer& renderer) {
    SegmentCollector collector(renderer);
    for (const Event& event : chordTrack.voices.front().events) {
        blaming(event, [&] { collector.add(event); });
    }
    auto segments = collector.takeSegments();
    // Has to precede the search for last chances. It also ensures that each stretch has a last
    // event, which `TemplateWalk::play` reads without a check.
    std::erase_if(segments, [](const TemplateSegment& segment) { return segment.events.empty(); });
    findLastChancesOfFills(segments);
    return segments;
}

} // namespace compiler
