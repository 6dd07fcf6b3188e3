#include "parser/DocumentParser.h"

#include "com/Ostinova.h"
#include "diagnostics/Exception.h"
#include "parser/ConductionSheetParser.h"
#include "parser/DefinitionParsers.h"
#include "parser/SheetParser.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace parser {
namespace {

using namespace documentModel;
using com::Ostinova;

/// Each using line costs a search, even one whose document is loaded already.
constexpr int maxUsingCount = 1000;

/// The documents that have using lines. Each may use less than the one before it, so no two can use each other.
enum class User { Sheet, Config, Template };

void processUsings(Document& document, const DocumentUsing& documentUsing, User user, const std::string& userPath);

template <class Item>
void append(std::vector<Item>& list, std::vector<Item>& more) {
    list.insert(list.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

void include(Document& document, SheetDef part, User user, const std::string& path) {
    append(document.sheetDef.documentConfigs, part.documentConfigs);
    append(document.sheetDef.tracks, part.tracks);
    processUsings(document, part.documentUsing, user, path);
}

void loadChordDefs(Document& document, const std::string& path, SourceId) {
    for (const ChordDef& definition : ChordDefParser::parse(Ostinova::readResource(path))) {
        document.addChordDef(definition);
    }
}

void loadPitchmap(Document& document, const std::string& path, SourceId) {
    for (const auto& [name, pitch] : PitchmapParser::parse(Ostinova::readResource(path))) {
        document.pitchmapDefs[name] = pitch;
    }
}

void loadLuaScript(Document&, const std::string& path, SourceId) {
    // The script runs only when it is used, but a folder or an unreadable file should not wait that long.
    Ostinova::openResource(path);
    Ostinova::instance().registerLuaScript(path);
}

void loadConductions(Document& document, const std::string& path, SourceId id) {
    document.conductionSheets.push_back(ConductionSheetParser::parse(Ostinova::readResource(path), id));
}

void loadConfig(Document& document, const std::string& path, SourceId id) {
    include(document, ConfigParser::parse(Ostinova::readResource(path), id), User::Config, path);
}

void loadTemplate(Document& document, const std::string& path, SourceId id) {
    include(document, SheetParser::parse(Ostinova::readResource(path), id), User::Template, path);
}

struct DocumentKind {
    std::string_view extension;
    void (*load)(Document&, const std::string& path, SourceId);
    User lastAllowedUser;
};

constexpr std::array<DocumentKind, 6> documentLoaders = {{
    {".config", loadConfig, User::Sheet},
    {".chords", loadChordDefs, User::Config},
    {".template", loadTemplate, User::Config},
    {".conductions", loadConductions, User::Config},
    {".pitchmap", loadPitchmap, User::Template},
    {".lua", loadLuaScript, User::Template},
}};

const DocumentKind& kindOf(const std::string& name, User user) {
    const auto* kind = std::ranges::find_if(
        documentLoaders, [&](const DocumentKind& candidate) { return name.ends_with(candidate.extension); });
    // The system would stop reading the name at a zero byte, and open a file of quite another kind.
    if (kind == documentLoaders.end() || name.find('\0') != std::string::npos) {
        throw compiler::Exception("unsupported file type: " + name);
    }
    if (user > kind->lastAllowedUser) {
        throw compiler::Exception("document type not allowed: " + name);
    }
    return *kind;
}

void checkBounds(Document& document, const std::string& name, const std::string& path) {
    if (++document.usingCount > maxUsingCount) {
        throw compiler::Exception("more than " + std::to_string(maxUsingCount) + " documents are used: " + name);
    }
    std::error_code failure;
    const auto status = std::filesystem::status(path, failure);
    if (failure) { // Say, a symbolic link that leads round in a circle.
        throw compiler::Exception("could not read " + name + ": " + failure.message());
    }
    if (is_directory(status)) {
        throw compiler::Exception("a folder, not a file: " + name);
    }
    // Even to open a pipe or a device can take for ever.
    if (is_other(status)) {
        throw compiler::Exception("not a regular file: " + name);
    }
}

/// The error, at the using line when its place is known, or else in the document at the path.
compiler::Exception atUsing(const com::Exception& error, const ASheetObjectWithSourceInfo* place,
                            const std::string& path) {
    compiler::Exception named(error.what());
    if (place) {
        compiler::attach(named, *place);
    } else {
        compiler::attachSourceFile(named, path);
    }
    return named;
}

/// The kind and the path of the document that a using line names.
std::pair<const DocumentKind*, std::string> findUsed(Document& document, const std::string& name,
                                                     const ASheetObjectWithSourceInfo* place, User user,
                                                     const std::string& userPath) {
    try {
        const DocumentKind& kind = kindOf(name, user);
        Ostinova::instance().addSearchPath(userPath);
        std::string path = Document::resolvePath(name);
        checkBounds(document, name, path);
        return {&kind, std::move(path)};
    } catch (const com::Exception& error) {
        throw atUsing(error, place, userPath.empty() ? document.path : userPath);
    }
}

/// Notes the file as loaded, and tells whether it was not yet, by this path or another, or by another of its names.
bool isFirstUse(Document& document, const std::string& path) {
    std::error_code unknown;
    const std::filesystem::path file = std::filesystem::canonical(path, unknown);
    const std::string name = unknown ? path : file.string();
    const auto isSameFile = [&](const std::string& loaded) {
        std::error_code unreadable;
        return std::filesystem::equivalent(loaded, name, unreadable);
    };
    if (std::ranges::any_of(document.loadedFiles, isSameFile)) {
        return false;
    }
    return document.loadedFiles.insert(name).second;
}

void processUsings(Document& document, const DocumentUsing& documentUsing, User user, const std::string& userPath) {
    for (std::size_t index = 0; index < documentUsing.usings.size(); ++index) {
        const std::string& name = documentUsing.usings[index];
        const auto* place = index < documentUsing.places.size() ? &documentUsing.places[index] : nullptr;
        const auto [kind, path] = findUsed(document, name, place, user, userPath);
        if (!isFirstUse(document, path)) {
            continue; // A document stays where it was first loaded.
        }
        try {
            kind->load(document, path, document.addSource(path));
        } catch (compiler::Exception& error) {
            compiler::attachSourceFile(error, path);
            throw;
        }
    }
}

} // namespace

DocumentPtr DocumentParser::parse(const std::string& path) {
    auto& registry = Ostinova::instance();
    std::string text = Ostinova::readResource(path);
    registry.addSearchPath(std::filesystem::path(path).parent_path());
    document_->path = Ostinova::absolutePath(path);
    document_->sourceId = document_->addSource(document_->path);
    compiler::blaming(document_, [&] {
        document_->sheetDef = SheetParser::parse(std::move(text), document_->sourceId);
        processUsings(*document_, document_->sheetDef.documentUsing, User::Sheet, "");
    });
    registry.addSearchPath(document_->path);
    return document_;
}

DocumentPtr DocumentParser::parseString(const std::string& text) {
    document_->sourceId = unknownSource;
    document_->sheetDef = compiler::blaming(document_, [&] { return SheetParser::parse(text, unknownSource); });
    return document_;
}

} // namespace parser
