#pragma once

#include <string>
#include <vector>

namespace featherpop {

// Puts the files the game reads from its writable directory there, as the
// phone's installer would: the level files ("chapterjson/*.json") and the
// birds' skeletons ("spine/niao00N.json" and ".atlas" for N = 1..3, with the
// page images their atlas names), taken from the asset roots.
//
// "installed-files.json" in the writable directory records what was
// installed (name and content hash). A file still equal to what was installed
// is replaced atomically when the bundle's copy changes; a file the player
// changed (or put there before any install) is kept, with one log line; an
// installed file that is damaged (unreadable, or not reading as its kind) is
// put back from the bundle. New files are copied to
// a temporary name and moved into place without replacing, so a copy cut
// short leaves no half file that later runs would take for installed; the
// temporary files of an install that was killed are removed at the next.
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
