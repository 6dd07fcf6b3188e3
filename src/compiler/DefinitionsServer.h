#pragma once

#include "documentModel/Document.h"

#include <optional>

namespace compiler {

/// An accompaniment pattern: all template tracks of one name.
struct SheetTemplate {
    std::vector<const documentModel::Track*> tracks; ///< Empty when there is no such template.
    std::string name;
};

/// What a document defines, by name. The name "?" stands for the first definition of its kind.
class IDefinitionsServer {
public:
    virtual ~IDefinitionsServer() = default;

    static std::string getDefaultSheetTemplateName() { return "?"; }
    virtual const SheetTemplate& getSheetTemplate(const std::string& name) = 0;

    // Null when the name is not defined.
    virtual const documentModel::ChordDef* getChordDef(const std::string& name) const = 0;
    virtual const documentModel::PitchDef* getAlias(const std::string& name) const = 0;

    /// An alias gets its pitch and octave from the pitch maps, and remains that alias. Other pitches pass unchanged.
    virtual documentModel::PitchDef resolvePitch(const documentModel::PitchDef& pitch) const = 0;
};

class DefinitionsServer : public IDefinitionsServer {
public:
    explicit DefinitionsServer(const documentModel::Document& document) : document_(document) {}

    const SheetTemplate& getSheetTemplate(const std::string& name) override;
    const documentModel::ChordDef* getChordDef(const std::string& name) const override;
    const documentModel::PitchDef* getAlias(const std::string& name) const override;
    documentModel::PitchDef resolvePitch(const documentModel::PitchDef& pitch) const override;

private:
    void buildTemplateTable();

    const documentModel::Document& document_;
    std::optional<std::unordered_map<std::string, SheetTemplate>> templates_; ///< Built when first asked for.
    std::string firstTemplateName_;
};

} // namespace compiler
