#pragma once

#include <string>

namespace quill::test {

// Copies the three birds' skeletons from the build's assets into a writable
// directory, with their atlases and pages, as the desktop host does when it
// starts: play puts the chosen bird on the launcher only when its files are
// there. Returns false (with a failure) when the build lacks them.
bool installBirds(const std::string& writableDir);

}  // namespace quill::test
