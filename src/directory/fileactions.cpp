/*
 * One function-local static holds both actions: setting replaces them together, and readers share
 * a live reference.
 */
#include "directory/fileactions.h"

namespace directory {

namespace {
FileActions &installed()
{
    static FileActions actions;
    return actions;
}
} // namespace

void setFileActions(FileActions actions)
{
    installed() = std::move(actions);
}

const FileActions &fileActions()
{
    return installed();
}

} // namespace directory
