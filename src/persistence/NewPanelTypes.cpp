// Reading a built-in's arrangement and placing its new panel types in a user's copy.
#include "persistence/NewPanelTypes.h"

#include "persistence/WorkspaceBuilder.h"
#include "persistence/internal/DocumentAssembly.h"

#include "frames/WorkspaceFrame.h"
#include "host/core/PropList.h"
#include "host/core/ScopedPtr.h"
#include "layout/Frame.h"
#include "workspace/TabPanel.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"
#include "workspace/WorkspaceUtils.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace orvworkspace::workspace {

using orvcore::proplist::PropList;
using Node = BuiltInOutline::Node;

namespace {

// --- Reading an arrangement ---

std::unique_ptr<Node> OutlineOfBuilder(BuilderBase const* builder, Node* parent) {
    if (auto const* frame = dynamic_cast<FrameBuilder const*>(builder)) {
        auto node = std::make_unique<Node>();
        node->shown = frame->GetTabs(false);
        node->remembered = frame->GetTabs(true);
        node->parent = parent;
        return node;
    }
    if (auto const* splitter = dynamic_cast<SplitterBuilder const*>(builder)) {
        auto node = std::make_unique<Node>();
        node->frame = false;
        node->vertical = splitter->IsVertical();
        node->placement = splitter->GetSplitVal();
        node->parent = parent;
        node->first = OutlineOfBuilder(splitter->GetElement(true), node.get());
        node->second = OutlineOfBuilder(splitter->GetElement(false), node.get());
        return node;
    }
    return nullptr;
}

// An element of a document's split tree ("Splitter", "Frame" or "FrameProxy"), as far down as a
// restore reads.
std::unique_ptr<Node> OutlineOfElement(PropList const* element, Node* parent, int depth) {
    if (!element || depth > MaxSplitterDepth) {
        return nullptr;
    }
    auto node = std::make_unique<Node>();
    node->parent = parent;
    if (PropList const* splitter = element->GetSubList("Splitter")) {
        node->frame = false;
        splitter->GetValue("Orient", node->vertical);
        splitter->GetValue("Place", node->placement);
        node->first = OutlineOfElement(splitter->GetSubList("Sub1"), node.get(), depth + 1);
        node->second = OutlineOfElement(splitter->GetSubList("Sub2"), node.get(), depth + 1);
    } else if (PropList const* frame = element->GetSubList("Frame")) {
        frame->GetValue("TabIDs", node->shown);
        frame->GetValue("ReanimTabs", node->remembered);
    } else if (PropList const* proxy = element->GetSubList("FrameProxy")) {
        proxy->GetValue("TabIDs", node->remembered);
    } else {
        return nullptr;
    }
    return node;
}

BuiltInOutline OutlineOfDocument(PropList const& document) {
    BuiltInOutline outline;
    std::int32_t count = 0;
    document.GetValue("SerCfgMax", count);
    for (auto const& [index, window] : NumberedRecords(document, "TopLevelFrame-", count)) {
        (void)index;
        std::unique_ptr<Node> root;
        // The window's hidden root splitter holds the tree on one side.
        if (PropList const* hiddenRoot = window->GetSubList("Splitter")) {
            PropList const* tree = hiddenRoot->GetSubList("Sub1");
            root = OutlineOfElement(tree ? tree : hiddenRoot->GetSubList("Sub2"), nullptr, 1);
        }
        outline.windows.push_back(std::move(root));
        std::pair<LayoutManager::InsertionType, char const*> const edges[] = {
            {LayoutManager::Top, "ToolBarTabType"},
            {LayoutManager::Left, "LeftBarTabType"},
            {LayoutManager::Right, "RightBarTabType"},
            {LayoutManager::Bottom, "StatBarTabType"}};
        for (auto const& [side, key] : edges) {
            std::string type;
            if (window->GetValue(key, type) && !type.empty()) {
                outline.bars.push_back({outline.windows.size() - 1, side, type});
            }
        }
    }
    return outline;
}

void CollectTypes(Node const* node, std::vector<std::string>& out) {
    if (!node) {
        return;
    }
    out.insert(out.end(), node->shown.begin(), node->shown.end());
    out.insert(out.end(), node->remembered.begin(), node->remembered.end());
    CollectTypes(node->first.get(), out);
    CollectTypes(node->second.get(), out);
}

void CollectNamedTypes(PropList const& list, std::set<std::string>& out, int depth) {
    if (depth > 4 * MaxSplitterDepth) {
        return;
    }
    for (std::string const& key : list.Keys()) {
        if (PropList const* sub = list.GetSubList(key)) {
            CollectNamedTypes(*sub, out, depth + 1);
            continue;
        }
        if (key == "TabIDs" || key == "ReanimTabs" || key == "RemovedTabs" || key == "HiddenTabs") {
            std::vector<std::string> types;
            if (list.GetValue(key, types)) {
                out.insert(types.begin(), types.end());
            }
        } else if (key.size() >= 7 && key.compare(key.size() - 7, 7, "TabType") == 0) {
            std::string type;
            if (list.GetValue(key, type) && !type.empty()) {
                out.insert(type);
            }
        }
    }
}

// --- Placing panels ---

struct LiveTab {
    TopLevelWindow* window;
    WorkspaceFrame* frame;
    long index;
};

// The frame that shows a panel of the type as one of its tabs, in any window.
std::optional<LiveTab> FindTab(Workspace& workspace, std::string const& type) {
    long index = -1;
    TabPanel* panel = WorkspaceUtils::FindFirstTabOfType(workspace, type, &index);
    auto* frame = panel ? dynamic_cast<WorkspaceFrame*>(panel->GetFrame()) : nullptr;
    if (!frame || !frame->GetTopLevelWindow()) {
        return std::nullopt;
    }
    return LiveTab{frame->GetTopLevelWindow(), frame, index};
}

// Whether a panel of the type stands along an edge of any window.
bool AlongAnEdge(Workspace& workspace, std::string const& type) {
    for (TopLevelWindow* window : workspace.GetWindows()) {
        for (auto side :
             {LayoutManager::Top, LayoutManager::Left, LayoutManager::Bottom, LayoutManager::Right}) {
            if (TabPanel* panel = window->GetStaticElement(side); panel && panel->GetTabType() == type) {
                return true;
            }
        }
    }
    return false;
}

boost::intrusive_ptr<TabPanel> NewPanel(Workspace& workspace, std::string const& type,
                                        WorkspaceFrameBase* frame) {
    ReusableTabPool none;
    return TakeOrCreateTabPanel(workspace, type, none, frame);
}

// Adds a panel of the type as a tab at index, the frame keeping its front tab.
bool AddBehindFront(Workspace& workspace, WorkspaceFrame& frame, std::string const& type, long index) {
    boost::intrusive_ptr<TabPanel> panel = NewPanel(workspace, type, &frame);
    if (!panel) {
        return false;
    }
    TabPanel* front = frame.GetFrontTabPanel();
    frame.AddTab(panel, index, false);
    if (front) {
        frame.BringTabToFront(front);
    }
    return true;
}

Node const* FindFrameShowing(Node const* node, std::string const& type) {
    if (!node) {
        return nullptr;
    }
    if (node->frame) {
        return std::find(node->shown.begin(), node->shown.end(), type) != node->shown.end() ? node : nullptr;
    }
    if (Node const* found = FindFrameShowing(node->first.get(), type)) {
        return found;
    }
    return FindFrameShowing(node->second.get(), type);
}

// The other tabs of the type's frame, nearest first, the one before it first at each distance.
std::vector<std::pair<std::string, bool>> TabNeighbours(Node const& frame, std::string const& type) {
    std::vector<std::pair<std::string, bool>> out; // (type, comes before the new one)
    long at = long(std::find(frame.shown.begin(), frame.shown.end(), type) - frame.shown.begin());
    long count = long(frame.shown.size());
    for (long d = 1; d < count; ++d) {
        if (at - d >= 0) {
            out.emplace_back(frame.shown[std::size_t(at - d)], true);
        }
        if (at + d < count) {
            out.emplace_back(frame.shown[std::size_t(at + d)], false);
        }
    }
    return out;
}

// The shown types of a subtree, those along the edge facing its sibling first: across a bar of the
// same orientation as the one between them, the side next to that bar comes first (the first side
// when fromFirst: the sibling lies before the subtree).
void FacingTypes(Node const* node, bool vertical, bool fromFirst, std::vector<std::string>& out) {
    if (!node) {
        return;
    }
    if (node->frame) {
        out.insert(out.end(), node->shown.begin(), node->shown.end());
        return;
    }
    bool firstFirst = node->vertical == vertical ? fromFirst : true;
    FacingTypes((firstFirst ? node->first : node->second).get(), vertical, fromFirst, out);
    FacingTypes((firstFirst ? node->second : node->first).get(), vertical, fromFirst, out);
}

LayoutManager::InsertionType SideOf(bool vertical, bool first) {
    if (vertical) {
        return first ? LayoutManager::Left : LayoutManager::Right;
    }
    return first ? LayoutManager::Top : LayoutManager::Bottom;
}

// Moves the bar between the new frame and its neighbour so that the new frame takes `share` of what
// the neighbour's frame spanned, as a person dragging that bar would (the layout's minimum sizes
// and the other bars hold).
void GiveShare(LayoutManager& layout, WorkspaceFrame& made, WorkspaceFrame& neighbour,
               LayoutManager::InsertionType side, long wanted) {
    RectT a = made.GetLMFrame()->GetFrameLocalRect();
    RectT b = neighbour.GetLMFrame()->GetFrameLocalRect();
    bool across = side == LayoutManager::Left || side == LayoutManager::Right;
    PointT bar;
    long now = across ? a.width : a.height;
    if (across) {
        long top = std::max(a.top, b.top), bottom = std::min(a.top + a.height, b.top + b.height);
        long edgeA = side == LayoutManager::Left ? a.left + a.width : a.left;
        long edgeB = side == LayoutManager::Left ? b.left : b.left + b.width;
        bar = PointT((edgeA + edgeB) / 2, (top + bottom) / 2);
    } else {
        long left = std::max(a.left, b.left), right = std::min(a.left + a.width, b.left + b.width);
        long edgeA = side == LayoutManager::Top ? a.top + a.height : a.top;
        long edgeB = side == LayoutManager::Top ? b.top : b.top + b.height;
        bar = PointT((left + right) / 2, (edgeA + edgeB) / 2);
    }
    long move = wanted - now;
    if (side == LayoutManager::Right || side == LayoutManager::Bottom) {
        move = -move; // the new frame lies after the bar: it grows as the bar moves back
    }
    if (move == 0) {
        return;
    }
    orvcore::utility::ScopedPtr<LayoutManager::Tracker> tracker;
    layout.AcquireTracker(bar.x, bar.y, tracker);
    if (!tracker) {
        return;
    }
    layout.SetUserAdjustingSplitter(true);
    tracker->TrackBegin(bar);
    tracker->TrackMove(across ? PointT(bar.x + move, bar.y) : PointT(bar.x, bar.y + move));
    tracker->TrackEnd();
    layout.SetUserAdjustingSplitter(false);
}

// A new frame holding the type, split off the neighbour's frame on the side.
bool SplitOff(Workspace& workspace, LiveTab const& neighbour, std::string const& type,
              LayoutManager::InsertionType side, float share) {
    TopLevelWindow& window = *neighbour.window;
    // The panel first: a creator that fails (or throws) leaves no frame behind.
    boost::intrusive_ptr<TabPanel> panel = NewPanel(workspace, type, nullptr);
    if (!panel) {
        return false;
    }
    boost::intrusive_ptr<WorkspaceFrame> made = window.CreateWorkspaceFrame();
    made->AddTab(panel, false);
    LayoutManager& layout = *window.GetLayoutManager();
    // Adding a frame shows every frame again; the neighbour is measured as it is then.
    Frame* maximized = layout.GetMaximizedFrame();
    if (maximized) {
        layout.SetMaximizedFrame(nullptr);
    }
    RectT before = neighbour.frame->GetLMFrame()->GetFrameLocalRect();
    window.AddTabbedFrame(neighbour.frame, made, side);
    bool across = side == LayoutManager::Left || side == LayoutManager::Right;
    long wanted =
        std::lround(double(std::clamp(share, 0.0f, 1.0f)) * double(across ? before.width : before.height));
    GiveShare(layout, *made, *neighbour.frame, side, wanted);
    if (maximized) {
        layout.SetMaximizedFrame(maximized);
    }
    return true;
}

std::optional<MergedPanelType> PlaceInLargestFrame(Workspace& workspace, std::string const& type) {
    WorkspaceFrame* largest = nullptr;
    long largestArea = -1;
    for (TopLevelWindow* window : workspace.GetWindows()) {
        // One walk over the window's children: asking for its frames by number walks them for each.
        for (std::size_t i = 0; i < window->ChildSize(); ++i) {
            auto* frame = dynamic_cast<WorkspaceFrame*>(window->ChildGet(i));
            if (!frame || frame->GetTabCount() == 0) {
                continue;
            }
            RectT r = frame->GetLMFrame()->GetFrameLocalRect();
            long area = long(r.width) * long(r.height);
            if (area > largestArea) {
                largest = frame;
                largestArea = area;
            }
        }
    }
    MergedPanelType merged{type, MergedPanelType::Placement::LargestFrame, "", LayoutManager::Left};
    if (largest) {
        if (!AddBehindFront(workspace, *largest, type, largest->GetTabCount())) {
            return std::nullopt;
        }
        return merged;
    }
    // No frame anywhere: the panel starts the main window's layout.
    TopLevelWindow* main = workspace.GetMainTopLevelWindow();
    if (!main) {
        return std::nullopt;
    }
    boost::intrusive_ptr<TabPanel> panel = NewPanel(workspace, type, nullptr);
    if (!panel) {
        return std::nullopt;
    }
    boost::intrusive_ptr<WorkspaceFrame> made = main->CreateWorkspaceFrame();
    made->AddTab(panel, false);
    main->AddTabbedFrame(nullptr, made, LayoutManager::Left);
    return merged;
}

// A panel along an edge of the main window, when the built-in has it there and nothing is along
// that edge yet (an edge the user gave another panel stays theirs). Only the main window keeps
// panels along its edges from one load to the next.
std::optional<MergedPanelType> PlaceAlongEdge(Workspace& workspace, BuiltInOutline::Bar const& bar) {
    std::vector<TopLevelWindow*> windows = workspace.GetWindows();
    if (bar.window != 0 || windows.empty() || !windows[0]->IsMain() ||
        windows[0]->HasStaticElement(bar.side)) {
        return std::nullopt;
    }
    if (!windows[bar.window]->SetStaticElement(bar.tabType, bar.side, true)) {
        return std::nullopt;
    }
    return MergedPanelType{bar.tabType, MergedPanelType::Placement::Bar, "", bar.side};
}

std::optional<MergedPanelType> PlaceOne(Workspace& workspace, BuiltInOutline const& outline,
                                        std::string const& type) {
    if (FindTab(workspace, type) || AlongAnEdge(workspace, type)) {
        return std::nullopt; // already there
    }
    for (BuiltInOutline::Bar const& bar : outline.bars) {
        if (bar.tabType == type) {
            return PlaceAlongEdge(workspace, bar);
        }
    }
    Node const* frame = nullptr;
    for (auto const& root : outline.windows) {
        if ((frame = FindFrameShowing(root.get(), type))) {
            break;
        }
    }
    if (!frame) {
        return std::nullopt; // kept closed, or not the built-in's at all
    }
    for (auto const& [neighbour, before] : TabNeighbours(*frame, type)) {
        if (std::optional<LiveTab> live = FindTab(workspace, neighbour)) {
            if (!AddBehindFront(workspace, *live->frame, type, live->index + (before ? 1 : 0))) {
                return std::nullopt;
            }
            return MergedPanelType{type, MergedPanelType::Placement::Tab, neighbour, LayoutManager::Left};
        }
    }
    for (Node const* node = frame; node->parent; node = node->parent) {
        Node const* split = node->parent;
        bool first = split->first.get() == node;
        std::vector<std::string> across;
        // The sibling's side facing this one: its first side when this one comes first.
        FacingTypes((first ? split->second : split->first).get(), split->vertical, first, across);
        for (std::string const& neighbour : across) {
            if (std::optional<LiveTab> live = FindTab(workspace, neighbour)) {
                LayoutManager::InsertionType side = SideOf(split->vertical, first);
                float share = first ? split->placement : 1.0f - split->placement;
                if (!SplitOff(workspace, *live, type, side, share)) {
                    return std::nullopt;
                }
                return MergedPanelType{type, MergedPanelType::Placement::Split, neighbour, side};
            }
        }
    }
    return PlaceInLargestFrame(workspace, type);
}

} // namespace

std::vector<std::string> BuiltInOutline::TabTypes() const {
    std::vector<std::string> all;
    for (auto const& root : windows) {
        CollectTypes(root.get(), all);
    }
    for (Bar const& bar : bars) {
        all.push_back(bar.tabType);
    }
    std::vector<std::string> once;
    std::set<std::string> seen;
    for (std::string const& type : all) {
        if (seen.insert(type).second) {
            once.push_back(type);
        }
    }
    return once;
}

BuiltInOutline OutlineOf(WorkspaceBuilder& builder) {
    if (builder.UsePropList()) {
        return OutlineOfDocument(builder.GetPropList());
    }
    BuiltInOutline outline;
    for (std::size_t i = 0; i < builder.GetWindowCount(); ++i) {
        outline.windows.push_back(OutlineOfBuilder(builder.GetWindowRoot(i), nullptr));
        if (!builder.GetToolBarTabType(i).empty()) {
            outline.bars.push_back({i, LayoutManager::Top, builder.GetToolBarTabType(i)});
        }
    }
    return outline;
}

std::set<std::string> TabTypesNamedIn(PropList const& document) {
    std::set<std::string> types;
    CollectNamedTypes(document, types, 0);
    return types;
}

std::vector<MergedPanelType> PlaceNewTabTypes(Workspace& workspace, BuiltInOutline const& outline,
                                              std::vector<std::string> const& types) {
    std::vector<MergedPanelType> placed;
    for (std::string const& type : types) {
        if (std::optional<MergedPanelType> merged = PlaceOne(workspace, outline, type)) {
            placed.push_back(*merged);
        }
    }
    return placed;
}

} // namespace orvworkspace::workspace
