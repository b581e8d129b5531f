// The checks of what a story left behind, each put in a user's terms.
#include "support/Leftovers.h"

#include "workspace/TabDragger.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Tracker.h"
#include "workspace/Workspace.h"
#include "workspace/WorkspaceUtils.h"

namespace orvtest {

using namespace orvworkspace::workspace;

namespace {

// The number is the window's position in the list GetWindows returned. The layout string goes into
// the message so a failure shows how the window's frames are arranged.
std::string WindowName(TopLevelWindow const& window, std::size_t index) {
    return (window.IsMain() ? std::string("the main window") : "floating window " + std::to_string(index)) +
           " (" + WorkspaceUtils::LayoutString(window) + ")";
}

std::string DragName(OS_Tracker const* tracker) {
    // The casts are tried in turn. A tracker of any other type gets the general wording rather
    // than no line at all.
    if (dynamic_cast<TabDragger const*>(tracker)) {
        return "a tab is still being dragged";
    }
    if (dynamic_cast<SplitterDragger const*>(tracker)) {
        return "a splitter bar is still being dragged";
    }
    return "a drag is still in progress";
}

} // namespace

std::vector<std::string> LeftBehind(Workspace const& workspace, std::size_t windowsExpected) {
    std::vector<std::string> found;
    // A tracker that is still set when the story ends means a press began a drag and no release
    // ended it.
    if (OS_Tracker const* tracker = workspace.GetTracker()) {
        found.push_back(DragName(tracker) + ": the mouse button was pressed and never released");
    }
    std::vector<TopLevelWindow*> windows = workspace.GetWindows();
    for (std::size_t i = 0; i < windows.size(); ++i) {
        // An empty string means the split tree is well formed. Anything else is the layout
        // manager's own description of the fault, quoted as it is.
        std::string problem = windows[i]->GetLayoutManager()->StructureProblem();
        if (!problem.empty()) {
            found.push_back("the frames of " + WindowName(*windows[i], i) +
                            " no longer form a proper split tree: " + problem);
        }
        if (windows[i]->GetDropZoneOverlay()) {
            found.push_back("drop zones are still shown over " + WindowName(*windows[i], i));
        }
    }
    // Only extra windows are reported. For example, 3 open windows with windowsExpected 1 gives "3
    // top-level windows are open at the end where 1 were expected".
    if (windows.size() > windowsExpected) {
        found.push_back(std::to_string(windows.size()) + " top-level windows are open at the end where " +
                        std::to_string(windowsExpected) +
                        " were expected: a panel floated or torn off was never docked back (a story that "
                        "leaves floating windows on purpose says how many)");
    }
    // Lines come in a fixed order: the drag first, then each window's tree and overlay, then the
    // window count.
    return found;
}

} // namespace orvtest
