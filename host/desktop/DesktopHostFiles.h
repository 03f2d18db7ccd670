#pragma once

#include <string>
#include <vector>

namespace featherpop {

// Puts the files the game reads from its writable directory there, as the
// phone's installer would: the level files ("chapterjson/*.json") and the
// birds' skeletons ("spine/niao00N.json" and ".atlas" for N = 1..3, with the
// page images their atlas names), taken from the asset roots.
//
// A file already in the writable directory is never replaced, whatever it
// holds: a level the player edited stays edited. Each file is copied to a
// temporary name and moved into place without replacing, so a copy cut
// short leaves no half file that later runs would take for installed.
struct DesktopHostFiles {
    struct Report {
        int installed = 0;
        int alreadyThere = 0;
        int failed = 0;
    };

    // assetRoots in search order (each with a trailing '/'): a name found in
    // an earlier root wins. Missing roots and folders are skipped.
    static Report install(const std::vector<std::string>& assetRoots, const std::string& writableDir);
};

}  // namespace featherpop
