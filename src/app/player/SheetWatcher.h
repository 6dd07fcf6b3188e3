#pragma once

#include "app/player/IPlayerLoopVisitor.h"
#include "documentModel/Document.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <optional>

namespace app {

class ISheetWatcherHandler {
public:
    virtual ~ISheetWatcherHandler() = default;
    /// Compiles the saved version, and moves to it unless it fails while the one before may play on. Returns whether
    /// it has moved.
    virtual bool onSheetChanged(bool evenIfBroken) = 0;
};

/// Notices when the sheet, or a document in the sheet's own using lines, has been saved. A file that is missing, or
/// has been saved empty, for a second is an error. A version that fails to compile is still being written, unless it
/// stays so for a second.
class SheetWatcher : public IPlayerLoopVisitor {
public:
    using Time = std::filesystem::file_time_type;
    /// Passed on from one watcher to the next, so that a save during a recompilation is not lost.
    using LastWriteTimes = std::map<std::string, Time>;

    /// Make it before the document is read.
    SheetWatcher(const documentModel::Document& document, LastWriteTimes& lastWriteTimes, ISheetWatcherHandler& handler)
        : document_(document), lastWriteTimes_(lastWriteTimes), handler_(handler) {}

    void visit(com::Ticks position) override;

private:
    bool checkFiles();
    bool hasUsedDocumentChanged(const std::string& name);
    bool hasChanged(const std::string& path);
    static bool isEmpty(const std::string& path);

    const documentModel::Document& document_;
    LastWriteTimes& lastWriteTimes_;
    ISheetWatcherHandler& handler_;
    Time compilationStart_ = Time::clock::now();
    bool hasUnreportedChange_ = false; ///< Seen while another file was missing.
    std::exception_ptr missingFile_;   ///< The error of the last file found missing or empty in this look.
    std::optional<std::chrono::steady_clock::time_point> missingSince_;
    std::optional<std::chrono::steady_clock::time_point> brokenSince_; ///< When the version that fails was saved.
};

} // namespace app
