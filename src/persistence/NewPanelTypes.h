// Bringing a built-in workspace's new panel types into a user's copy of it.
//
// A new release of an application may put a new panel type into a built-in workspace. A user who
// rearranged that workspace has their own copy, which has never seen the type, and resetting it
// would lose their arrangement. Instead each new type is placed in the copy where the built-in puts
// it, relative to the neighbours it has there:
// - as a tab in the frame that holds the panel the built-in groups it with (the nearest tab of its
//   frame, looking before it first), wherever the user has moved that panel;
// - else split off the frame of the nearest panel across its bar in the built-in, on the same side
//   and with the built-in's share of that frame, going up the built-in's tree until a neighbour is
//   found;
// - else as a tab in the largest frame.
// A panel the built-in keeps along an edge of its main window goes there, when that edge is free. Nothing
// else changes: other frames keep their places, each frame keeps its front tab (a panel added as a tab waits
// behind it), and a maximised frame stays maximised.
//
// The manager decides which types are new (see ManagerBase); this file knows how to read a
// built-in's arrangement and how to place panels.
#pragma once

#include "layout/LayoutManager.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orvcore::proplist {
class PropList;
}

namespace orvworkspace::workspace {

class Workspace;
class WorkspaceBuilder;

// A built-in workspace's arrangement reduced to what placing a panel type needs: per window, the
// tree of splits and frames with their tab types.
struct BuiltInOutline {
    struct Node {
        bool frame = true;
        std::vector<std::string> shown;      // a frame's tabs, in order
        std::vector<std::string> remembered; // a frame's tabs kept as closed
        bool vertical = false;               // a split: side by side
        float placement = 0.5f;              // a split: the left or top side's share
        std::unique_ptr<Node> first, second; // a split's sides (either may be absent)
        Node* parent = nullptr;
    };
    // A panel along a window's edge (a tool bar, a status bar).
    struct Bar {
        std::size_t window;
        LayoutManager::InsertionType side;
        std::string tabType;
    };
    std::vector<std::unique_ptr<Node>> windows; // each window's tree; null for an empty window
    std::vector<Bar> bars;

    // Every tab type the built-in names (shown, kept closed, along an edge), each once, in the
    // order it names them.
    std::vector<std::string> TabTypes() const;
};

// The arrangement a builder lays out: its tree, or the document it carries when it restores from
// one. A host's own kinds of builder (neither frame nor splitter builders) add nothing.
BuiltInOutline OutlineOf(WorkspaceBuilder& builder);

// Every tab type a workspace document names anywhere: in frames, closed frames, hidden and closed
// tabs, along window edges and in closed windows. The types a user has seen in that workspace.
std::set<std::string> TabTypesNamedIn(orvcore::proplist::PropList const& document);

// Where a new panel type went.
struct MergedPanelType {
    enum class Placement {
        Tab,          // a tab in the frame of `neighbour`
        Split,        // a new frame split off the frame of `neighbour`, on `side` of it
        LargestFrame, // a tab in the largest frame (no neighbour of the built-in's was there)
        Bar,          // along `side` of the main window
    };
    std::string tabType;
    Placement placement = Placement::Tab;
    std::string neighbour;
    LayoutManager::InsertionType side = LayoutManager::Left;

    bool operator==(MergedPanelType const& other) const {
        return tabType == other.tabType && placement == other.placement && neighbour == other.neighbour &&
               ((placement != Placement::Split && placement != Placement::Bar) || side == other.side);
    }
};

// Places each of the types (in the order given) in the live workspace as the outline places it,
// a type placed earlier serving as a neighbour for the later ones. A type already shown, one the
// outline only keeps closed, one whose edge is taken or whose window is missing, and one without a
// creator are left out. Returns where each placed type went.
std::vector<MergedPanelType> PlaceNewTabTypes(Workspace& workspace, BuiltInOutline const& outline,
                                              std::vector<std::string> const& types);

} // namespace orvworkspace::workspace
