// What a story may not leave behind in a workspace: a malformed split tree, a drag still running, a
// drop-zone overlay still shown, or more top-level windows than it meant to leave. The fixtures that
// build a workspace check it before they release it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orvworkspace::workspace {
class Workspace;
}

namespace orvtest {

// One line in a user's terms for each thing left behind; empty when the workspace is clean.
// windowsExpected counts the main window and the floating windows the story leaves on purpose.
std::vector<std::string> LeftBehind(orvworkspace::workspace::Workspace const& workspace,
                                    std::size_t windowsExpected);

} // namespace orvtest
