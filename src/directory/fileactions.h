#pragma once

#include <functional>

namespace directory {

// The directory out to a CSV file and in from a club's member list. The
// code that does both lives above this folder (history/), so the program
// hands it in once when its main window is built; the directory window's
// menu offers the two items only while they are set.
struct FileActions {
    std::function<void()> exportCsv;
    std::function<void()> importMembers;
};

void setFileActions(FileActions actions);   // empty actions: none
const FileActions &fileActions();

} // namespace directory
