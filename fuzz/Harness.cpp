/*
 * Runs one text through the whole compiler in this process and checks the MIDI bytes that come
 * out. compileAndCheck clears state left by earlier runs, picks a command line and takes the usual
 * collaborators from the wiring, with two of its own among them. TextParser builds the document
 * from a library that is read once, plus the text; CheckingWriter checks the music instead of
 * storing it. The outcome comes back through the writer's result, not through the program's return
 * value.
 */
#include "Harness.h"

#include "MidiFileCheck.h"
#include "app/Wiring.h"
#include "com/DeviceConfig.h"
#include "com/Ostinova.h"
#include "compiler/modification/BuiltInModifications.h"
#include "compiler/voicings/BuiltInVoicings.h"
#include "parser/ConductionSheetParser.h"
#include "parser/DefinitionParsers.h"
#include "parser/SheetParser.h"

namespace fuzz {
namespace {

using namespace documentModel;

constexpr SourceId someSource = 1;

/// Short, and with something for every selector, kind of chord and common drum to find.
constexpr const char* fixedSheet = R"(
    using "band.config";
    instrumentSection: both flute vibes;
    [ type: accomp; { /template: pop jazz/ C G7 | /fill: beatFill/ Am9 } ]
    [ instrument: both; { "last"@c8t d-> e~ e /cue: ending/ <c e>2.~ | /signature: 7 8/ \p c2.. } { x1 } ])";

void addChords(Document& document, const std::string& text) {
    for (const ChordDef& chord : parser::ChordDefParser::parse(text)) {
        document.addChordDef(chord);
    }
}

void addPitchmap(Document& document, const std::string& text) {
    for (const auto& [name, pitch] : parser::PitchmapParser::parse(text)) {
        // A name that is already there gets the new pitch, so a fuzzed text can redefine the
        // library's drums.
        document.pitchmapDefs[name] = pitch;
    }
}

void addConductions(Document& document, const std::string& text) {
    document.conductionSheets.push_back(parser::ConductionSheetParser::parse(text, someSource));
}

SheetDef parseSheet(const std::string& text) {
    return parser::SheetParser::parse(text, someSource);
}

// Appends only the configs and tracks. The using line is not carried over, so TextParser has to
// look at it in the parsed sheet itself.
void addSheet(Document& document, const SheetDef& sheet) {
    std::ranges::copy(sheet.documentConfigs, std::back_inserter(document.sheetDef.documentConfigs));
    std::ranges::copy(sheet.tracks, std::back_inserter(document.sheetDef.tracks));
}

Document readLibrary() {
    const auto read = [](const std::string& name) { return com::Ostinova::readResource(EXAMPLES "/library/" + name); };
    Document library;
    addChords(library, read("common.chords"));
    addPitchmap(library, read("drums.pitchmap"));
    addConductions(library, read("swing.conductions"));
    addSheet(library, parseSheet(read("band.config")));
    addSheet(library, parseSheet(read("styles.template")));
    return library;
}

/// Makes the document of the examples' library and the text, in place of reading files.
class TextParser : public parser::IDocumentParser {
public:
    TextParser(parser::IDocumentParser& real, DocumentKind kind, const std::string& text)
        : real_(real), kind_(kind), text_(text) {}

    DocumentPtr parse(const std::string&) override { return parseString(text_); }

    DocumentPtr parseString(const std::string& text) override {
        // Read on the first call and then kept for the life of the process, so later runs touch no
        // library file.
        static const Document library = readLibrary();
        // The real parser only supplies the object. The assignment below fills it with a copy of
        // the library, to which this run then adds.
        DocumentPtr document = real_.parseString("");
        *document = library;
        const SheetDef sheet = parseSheet(kind_ == DocumentKind::Sheet ? text : fixedSheet);
        // The fixed sheet has a using line, so only a fuzzed sheet can get here. It loses the
        // library's instruments and styles but keeps its chords, pitches and conductions.
        if (sheet.documentUsing.usings.empty()) {
            document->sheetDef = {}; // It defines its own instruments.
        }
        addSheet(*document, sheet);
        if (kind_ == DocumentKind::Conductions) {
            addConductions(*document, text);
        } else if (kind_ == DocumentKind::Chords) {
            // After this, X exists only if the text defines it. The library's other chords stay.
            document->chordDefs.erase("X");
            addChords(*document, text);
        } else if (kind_ == DocumentKind::Pitchmap) {
            addPitchmap(*document, text);
        }
        return document;
    }

private:
    parser::IDocumentParser& real_;
    DocumentKind kind_;
    const std::string& text_;
};

/// Anything but an error of our own kind is thrown on.
struct CheckingWriter : app::IDocumentWriter {
    explicit CheckingWriter(const com::midi::Midi& model) : midi(model) {}

    void write(const Document&) override { result.noteCount = checkMidiFile(midi.toBytes()); }
    void onCompilerError(const com::Exception& error) override { result.error = error.what(); }
    // A bare throw needs an exception that is being handled. onFailure provides it by calling
    // these from within its catch clauses; without one, the process would terminate.
    void onException(const std::exception&) override { throw; }
    void onUnknownError() override { throw; }

    // Bound before the compilation starts and read only in write, when the music is there.
    const com::midi::Midi& midi;
    Result result;
};

/// All of them collect the warnings, which keeps the fuzzer's output readable.
std::vector<const char*> commandLineFor(const std::string& text) {
    // A text of 8 bytes gets the JSON mode from 1 to 6.5, one of 9 bytes goes without meta, and
    // those of 10 or 11 are plainly validated. The choice hangs on the text alone, so a finding
    // can be repeated.
    switch (text.size() % 4) {
    case 0:
        return {"", "input", "--mode=json", "--begin=1", "--end=6.5"};
    case 1:
        return {"", "input", "--mode=validate", "--nometa"};
    default:
        return {"", "input", "--mode=validate"};
    }
}

} // namespace

Result compileAndCheck(DocumentKind kind, const std::string& text) {
    // Both outlive a call. Left as they are, they could let one text change the outcome of the
    // next.
    com::getDeviceConfigs().clear();
    com::Ostinova::instance().clearCache();
    // Built-in units stand in for the scripts of the examples.
    com::registerType<compiler::Arpeggio>("echo");
    com::registerType<compiler::SimpleGuitar>("nearest");
    const auto commandLine = commandLineFor(text);
    CompilerProgramOptions options;
    options.parse(static_cast<int>(commandLine.size()), commandLine.data());

    app::Wiring wiring(options, options.isJsonMode());
    CheckingWriter writer(wiring.getMidi());
    const auto real = wiring.collaboratorsWith(writer);
    TextParser parser(real.parser, kind, text);
    SheetCompilerProgram({options, real.logger, parser, real.compiler, real.conductor, real.midi, writer}).execute();
    return writer.result;
}

} // namespace fuzz
