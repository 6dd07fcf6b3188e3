#include "compiler/Compiler.h"

#include "compiler/ICompilerVisitor.h"
#include "compiler/Preprocessor.h"
#include "compiler/SheetEventRenderer.h"
#include "compiler/context/IContext.h"
#include "compiler/templates/SheetTemplateRenderer.h"
#include "diagnostics/Exception.h"

namespace compiler {
namespace {

using namespace documentModel;

/// Devices come first, so that every instrument finds its own. Among them the order is reversed: of two with one name
/// the one written first runs last and wins, which lets a sheet overrule the documents that it uses.
std::vector<DocumentConfig> inRunningOrder(std::vector<DocumentConfig> lines) {
    const auto isDevice = [](const DocumentConfig& line) { return line.name == "device"; };
    std::reverse(lines.begin(), std::stable_partition(lines.begin(), lines.end(), isDevice));
    return lines;
}

bool isTempo(const ConfigLine& line) {
    return line.name == "tempo";
}

/// Every voice measures its tempo against the master tempo, so a track's tempo line takes effect before any voice is
/// played, with those of the other tracks in the order written.
std::vector<ConfigLine> masterTempoLines(const std::vector<Track>& tracks) {
    std::vector<ConfigLine> lines;
    for (const Track& track : tracks) {
        if (getTrackKind(track) == TrackKind::Ordinary) {
            std::ranges::copy_if(track.trackConfigs, std::back_inserter(lines), isTempo);
        }
    }
    return lines;
}

std::vector<ConfigLine> withoutTempoLines(std::vector<ConfigLine> lines) {
    std::erase_if(lines, isTempo);
    return lines;
}

void rewind(VoiceMetaData& voice) {
    voice.position = voice.barPosition = 0;
    voice.tempoFactor = 1;
    voice.signatureNumerator = voice.signatureDenominator = 4;
}

/// The memory of a rendered track serves the MIDI events of the next.
void release(Track& track) {
    track.voices.clear();
}

} // namespace

Compiler::Compiler(ASheetEventRenderer& eventRenderer, ISheetTemplateRenderer& templateRenderer,
                   IPreprocessor& preprocessor, com::ILogger& logger)
    : context_(eventRenderer.getContext()), eventRenderer_(eventRenderer), templateRenderer_(templateRenderer),
      preprocessor_(preprocessor), logger_(logger) {}

void Compiler::compile(const DocumentPtr& document) {
    context_.getCompilerVisitor().beginCompile();
    blaming(document, [&] {
        eventRenderer_.renderConfigEvents(inRunningOrder(document->sheetDef.documentConfigs));
        eventRenderer_.renderConfigEvents(masterTempoLines(document->sheetDef.tracks));
        logger_.info(com::logLine("preprocess '", document->path, "'"));
        preprocessor_.preprocess(*document);
        renderChordTracks(document->sheetDef.tracks);
        renderSheetTracks(document->sheetDef.tracks);
    });
    context_.getCompilerVisitor().endCompile();
}

void Compiler::renderChordTracks(std::vector<Track>& tracks) {
    for (Track& track : tracks) {
        if (getTrackKind(track) == TrackKind::Accomp) {
            context_.setChordTrackTarget();
            rewind(context_.getCurrentVoiceMetaData());
            context_.getCompilerVisitor().visitChordTrack(context_);
            renderVoice(track.voices.front());
            templateRenderer_.render(track);
            release(track);
        }
    }
}

void Compiler::renderSheetTracks(std::vector<Track>& tracks) {
    for (Track& track : tracks) {
        if (getTrackKind(track) != TrackKind::Ordinary) {
            continue;
        }
        const int trackId = blaming(track, [&] { return context_.createTrack(); });
        context_.setTrack(trackId);
        eventRenderer_.renderConfigEvents(withoutTempoLines(track.trackConfigs));
        // An instrument that a voice changes to is that voice's: the next one starts again on the track's own.
        AInstrumentDef& ownInstrument = context_.getCurrentInstrumentDef();
        for (const Voice& voice : track.voices) {
            context_.setTarget(trackId, context_.createVoice());
            context_.setTrackInstrument(ownInstrument);
            renderVoice(voice);
        }
        release(track);
    }
}

void Compiler::renderVoice(const Voice& voice) {
    for (const Event& event : voice.events) {
        eventRenderer_.renderEvent(event);
    }
    context_.endVoice();
}

} // namespace compiler
