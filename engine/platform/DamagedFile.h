#pragma once

#include <string>

namespace quill {

// Keeps a file we cannot use for the player to recover later: it is renamed
// to "<path>.damaged", or ".damaged.1", ".damaged.2", ... when taken, so an
// earlier damaged copy is never overwritten.
struct MovedAside {
    bool moved = false;
    std::string target;  // the new name when moved
    int error = 0;       // errno when a rename failed for a reason other than a taken name
};

// Gives up (moved false, error 0) after a thousand taken names rather than
// pick one that could overwrite an earlier copy.
[[nodiscard]] MovedAside moveDamagedFileAside(const std::string& path);

// Like moveDamagedFileAside, but path stays where it is: the copy keeps
// values that are about to be corrected and saved over.
[[nodiscard]] MovedAside copyFileAside(const std::string& path);

}  // namespace quill
