#include "app/player/SheetWatcher.h"

#include <utility>

namespace app {

void SheetWatcher::visit(com::Ticks) {
    if (checkFiles()) {
        handler_.onSheetChanged();
    }
}

/// Looks at every file, so that several saved together cause one recompilation.
bool SheetWatcher::checkFiles() {
    bool anyHasChanged = hasChanged(document_.path);
    for (const std::string& name : document_.sheetDef.documentUsing.usings) {
        anyHasChanged = hasChanged(documentModel::Document::resolvePath(name)) || anyHasChanged;
    }
    return anyHasChanged;
}

bool SheetWatcher::hasChanged(const std::string& path) {
    const Time written = std::filesystem::last_write_time(path);
    const auto [entry, isNew] = lastWriteTimes_.try_emplace(path, written);
    if (isNew) {
        return compilationStart_ < written && written <= Time::clock::now();
    }
    return std::exchange(entry->second, written) != written;
}

} // namespace app
