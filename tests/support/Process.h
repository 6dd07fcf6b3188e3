#pragma once

#include "support/Folder.h"

#include <optional>
#include <vector>

namespace test {

/// The program, which is looked for on PATH, and its arguments. Begin with `env NAME=value` to set a variable.
using Command = std::vector<std::string>;

struct Outcome {
    int status = 0; ///< The exit status, or 128 and the number of the signal that ended the process.
    std::string out;
    std::string err;
};

/// A real process whose output is kept. One that still runs when the object ends is terminated.
class Process {
public:
    explicit Process(const Command& command, const std::string& workingDirectory = ".");
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    int id() const { return id_; }
    void signal(int number) const;

    /// What it has written so far.
    std::string out() const { return output_.read("out"); }
    std::string err() const { return output_.read("err"); }

    bool isRunning();
    Outcome wait();

private:
    void collectStatus(int waitOptions);

    Folder output_{{{"out", ""}, {"err", ""}}};
    int id_ = 0;
    std::optional<int> status_;
};

inline Outcome run(const Command& command, const std::string& workingDirectory = ".") {
    return Process(command, workingDirectory).wait();
}

/// A MIDI file as midicsv lists it. Throws when midicsv has anything to complain about.
std::string midicsv(const std::string& path);

} // namespace test
