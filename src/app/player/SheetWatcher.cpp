#include "app/player/SheetWatcher.h"

#include "com/Exception.h"

#include <utility>

namespace app {
namespace {

/// An editor that saves by moving the old file away and writing a new one leaves a moment without it, and one that
/// writes in place a moment with an empty file.
constexpr std::chrono::seconds timeASaveMayTake(1);

} // namespace

void SheetWatcher::visit(com::Ticks) {
    const auto now = std::chrono::steady_clock::now();
    if (checkFiles()) {
        brokenSince_ = now;
    } else if (!brokenSince_ || now - *brokenSince_ < timeASaveMayTake) {
        return;
    }
    // A version that still fails after a second has been looked at again just now, in case its rest came within the
    // same tick of the clock.
    const bool isLastLook = now - *brokenSince_ >= timeASaveMayTake;
    if (handler_.onSheetChanged(isLastLook)) {
        brokenSince_.reset();
    }
}

/// Looks at every file, so that several saved together cause one recompilation. While one is missing, or has been
/// emptied, a change waits for it; only when it stays so for a second is that an error.
bool SheetWatcher::checkFiles() {
    missingFile_ = nullptr;
    hasUnreportedChange_ = hasChanged(document_.path) || hasUnreportedChange_;
    for (const std::string& name : document_.sheetDef.documentUsing.usings) {
        hasUnreportedChange_ = hasUsedDocumentChanged(name) || hasUnreportedChange_;
    }
    if (missingFile_ == nullptr) {
        missingSince_.reset();
        return std::exchange(hasUnreportedChange_, false);
    }
    const auto now = std::chrono::steady_clock::now();
    if (!missingSince_) {
        missingSince_ = now;
    } else if (now - *missingSince_ >= timeASaveMayTake) {
        std::rethrow_exception(missingFile_);
    }
    return false;
}

bool SheetWatcher::hasUsedDocumentChanged(const std::string& name) {
    std::string path;
    try {
        path = documentModel::Document::resolvePath(name);
    } catch (const com::Exception&) {
        missingFile_ = std::current_exception();
        return false;
    }
    return hasChanged(path);
}

bool SheetWatcher::hasChanged(const std::string& path) {
    std::error_code failure;
    const Time written = std::filesystem::last_write_time(path, failure);
    if (failure == std::errc::no_such_file_or_directory) {
        missingFile_ = std::make_exception_ptr(std::runtime_error("the file '" + path + "' is gone"));
        return false;
    }
    if (failure) {
        throw std::runtime_error("cannot look at the file '" + path + "': " + failure.message());
    }
    const auto entry = lastWriteTimes_.find(path);
    const bool isChanged = entry == lastWriteTimes_.end() ? compilationStart_ < written && written <= Time::clock::now()
                                                          : entry->second != written;
    if (isChanged && isEmpty(path)) {
        // Not yet taken as seen, so that the text that follows is a change even within the same tick of the clock.
        missingFile_ = std::make_exception_ptr(std::runtime_error("the file '" + path + "' is empty"));
        return false;
    }
    lastWriteTimes_.insert_or_assign(path, written);
    return isChanged;
}

/// A save that writes in place first empties the file, and its text comes a moment later.
bool SheetWatcher::isEmpty(const std::string& path) {
    std::error_code failure;
    return std::filesystem::file_size(path, failure) == 0 && !failure;
}

} // namespace app
