/*
 * Declares the player's command line as one list for the base class, which the getters of
 * PlayerProgramOptions then query by name. A name changed here must change in its getter too,
 * since only the string ties them together.
 */
#include "app/player/PlayerProgramOptions.h"

// The flags are read with has(); funkfeuer takes a text, so its getter fetches a string besides.
// The info flag is what isValidateMode() answers from.
PlayerProgramOptions::PlayerProgramOptions()
    : CompilerProgramOptions({
          helpOption,
          inputOption,
          {"list", Option::Flag, "list midi devices"},
          {"loop", Option::Flag, "activates playback loop"},
          {"watch", Option::Flag, "checks the input file for changes and recompiles if any"},
          {"funkfeuer", Option::Text,
           "activates an udp sender, which sends documentModel info periodically to to given host"},
          {"notime", Option::Flag, "disable printing time on stdout"},
          {"info", Option::Flag, "prints documentModel info as json"},
          versionOption,
          {"verbose", Option::Flag, "prints informations to the output"},
          debugOption,
          beginOption,
          endOption,
          {"win32-sigint-workaround", Option::Flag,
           "uses a ipc workaround for the lack of a proper SIGINT signal handling in windows. (an ipc handler will be "
           "created before the player starts. If the handler will receive a ipc message, called by a separate program, "
           "the player will be stopped.)"},
      }) {}
