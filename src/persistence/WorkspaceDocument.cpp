// Writing and reading the workspace document.
#include "persistence/WorkspaceDocument.h"

#include "frames/FrameRetirement.h"
#include "frames/TablessWorkspaceFrame.h"
#include "frames/WorkspaceBorderElement.h"
#include "frames/WorkspaceFrame.h"
#include "host/core/Error.h"
#include "host/core/ErrorTable.h"
#include "host/core/Profiling.h"
#include "host/core/PropList.h"
#include "host/core/PropListUtils.h"
#include "host/ui/MonitorInfo.h"
#include "host/ui/NodeManager.h"
#include "host/ui/controls/TabWell.h"
#include "layout/FrameDataProxy.h"
#include "layout/Splitter.h"
#include "persistence/internal/DocumentAssembly.h"
#include "workspace/TabCreator.h"
#include "workspace/TabPanel.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <iterator>
#include <memory>
#include <set>

namespace orvworkspace::workspace {

using orvcore::proplist::PropList;
using orvui::ui::UI_Node;
using orvui::ui::UI_NodeManager;

namespace {

struct StaticPlace {
    LayoutManager::InsertionType side;
    char const* flagKey;
    char const* typeKey;
};
// In the order they are written and read.
constexpr StaticPlace StaticPlaces[] = {{LayoutManager::Top, "HasToolBar", "ToolBarTabType"},
                                        {LayoutManager::Left, "HasLeftBar", "LeftBarTabType"},
                                        {LayoutManager::Right, "HasRightBar", "RightBarTabType"},
                                        {LayoutManager::Bottom, "HasStatBar", "StatBarTabType"}};

std::string Numbered(char const* prefix, std::size_t index) {
    // Made for every tab of every frame saved or restored: the digits go straight after the prefix
    // rather than into a string of their own that the prefix is then put in front of.
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    std::string key(prefix);
    key.append(digits, end);
    return key;
}

// --- Saving ---

// Takes the pairs by value: a frame saved as a placeholder hands over the ones it gathered, which
// then go into the document without another copy.
void SaveFrameProxy(TabDataList entries, PropList& list) {
    PropList* proxy = list.NewSubList("FrameProxy");
    std::vector<std::string> types;
    types.reserve(entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) {
        proxy->MoveValue(Numbered("HidTabState-", k), std::move(entries[k].second));
        types.push_back(std::move(entries[k].first));
    }
    proxy->MoveValue("TabIDs", std::move(types));
}

// Writes a window's tree of splitters and frames. One per save, so that the list a frame's tabs are
// gathered in is made once for the whole tree rather than once for each frame. Never shared between
// saves: a panel asked for its state while its frame is saved may itself save another workspace.
class TreeSaver {
public:
    explicit TreeSaver(bool framesAsProxies)
        : framesAsProxies_(framesAsProxies) {}

    void SaveSplitter(Splitter const& splitter, PropList& list) {
        PropList* out = list.NewSubList("Splitter");
        out->Reserve(6);
        out->SetValue("Orient", splitter.IsVertical());
        // The placement is read after both sides are saved. It asks for their minimum sizes: asked
        // first, at the root, they would be worked out by a walk of the whole tree before the save's
        // own walk of it, each walk missing the cache at every node of a large tree. Asked last, each
        // side's size comes from nodes the save has just visited. The key is set now so that the
        // keys still go in in order.
        out->SetValue("Place", 0.0f);
        if (splitter.GetLeftOrTop()) {
            SaveLayoutElement(splitter.GetLeftOrTop(), *out->NewSubList("Sub1"));
        }
        out->SetValue("Sub1Vis", splitter.IsLeftOrTopSubtreeVisible());
        if (splitter.GetRightOrBottom()) {
            SaveLayoutElement(splitter.GetRightOrBottom(), *out->NewSubList("Sub2"));
        }
        out->SetValue("Sub2Vis", splitter.IsRightOrBottomSubtreeVisible());
        out->SetValue("Place", splitter.GetPlacement());
    }

private:
    void SaveLayoutElement(LayoutManagerElement* element, PropList& list) {
        if (Splitter* s = AsSplitter(element)) {
            SaveSplitter(*s, list);
        } else if (FrameDataProxy* proxy = AsPlaceholder(element)) {
            SaveFrameProxy(proxy->GetTabData(), list);
        } else if (Frame* f = AsFrame(element)) {
            SaveFrame(*f, list);
        }
    }

    void SaveFrame(Frame const& frame, PropList& list) {
        TabDataList removed, hidden;
        visible_.clear();
        frame.GetTabData(visible_, removed, hidden);
        if (framesAsProxies_) {
            visible_.insert(visible_.end(), std::make_move_iterator(hidden.begin()),
                            std::make_move_iterator(hidden.end()));
            visible_.insert(visible_.end(), std::make_move_iterator(removed.begin()),
                            std::make_move_iterator(removed.end()));
            SaveFrameProxy(std::move(visible_), list);
            return;
        }
        auto* host = static_cast<WorkspaceFrameBase*>(const_cast<Frame&>(frame).GetHostData());
        // A list keeps its keys sorted; set in that order (as here and in a splitter's list), each
        // key is appended instead of moving the ones after it.
        PropList* out = list.NewSubList("Frame");
        std::size_t const kept = hidden.size() + removed.size();
        out->Reserve(3 + (kept > 0 ? kept + 1 : 0) + visible_.size());
        out->SetValue("CurrTab", std::int32_t(host ? host->GetFrontTabIndex() : 0));
        std::vector<std::string> reanimTypes;
        for (TabDataList* group : {&hidden, &removed}) {
            for (auto& entry : *group) {
                out->MoveValue(Numbered("HidTabState-", reanimTypes.size()), std::move(entry.second));
                reanimTypes.push_back(std::move(entry.first));
            }
        }
        if (!reanimTypes.empty()) {
            out->MoveValue("ReanimTabs", std::move(reanimTypes));
        }
        std::vector<std::string> types;
        types.reserve(host ? std::size_t(host->GetTabCount()) : 0);
        for (long i = 0; host && i < host->GetTabCount(); ++i) {
            types.push_back(host->GetTabPanel(i)->GetTabType());
        }
        out->MoveValue("TabIDs", std::move(types));
        out->SetValue("Vis", frame.IsFrameShown());
        for (std::size_t j = 0; j < visible_.size(); ++j) {
            out->MoveValue(Numbered("VisTabState-", j), std::move(visible_[j].second));
        }
    }

    bool const framesAsProxies_;
    TabDataList visible_;
};

} // namespace

// --- Restoring ---

void Unplace(TabPanel& panel) {
    if (auto* frame = dynamic_cast<WorkspaceFrame*>(panel.GetFrame())) {
        for (long i = 0; i < frame->GetTabCount(); ++i) {
            if (frame->GetTabPanel(i) == &panel) {
                frame->DetachTabPanel(i);
                return;
            }
        }
    } else if (auto* tabless = dynamic_cast<TablessWorkspaceFrame*>(panel.GetFrame())) {
        tabless->DetachTabPanel(0);
    }
}

thread_local TabPoolIndex* TabPoolIndex::innermost = nullptr;

TabPoolIndex::TabPoolIndex(ReusableTabPool& pool)
    : pool_(pool)
    , outer_(innermost) {
    innermost = this;
    Build();
}

TabPoolIndex::~TabPoolIndex() {
    innermost = outer_;
}

TabPoolIndex* TabPoolIndex::Of(ReusableTabPool const& pool) {
    for (TabPoolIndex* index = innermost; index; index = index->outer_) {
        if (&index->pool_ == &pool) {
            return index;
        }
    }
    return nullptr;
}

void TabPoolIndex::Build() {
    byType_.clear();
    for (auto it = pool_.begin(); it != pool_.end(); ++it) {
        byType_[(*it)->GetTabType()].first.push_back(it);
    }
    size_ = pool_.size();
}

boost::intrusive_ptr<TabPanel> TabPoolIndex::Take(std::string const& type) {
    if (pool_.size() != size_) {
        Build();
    }
    auto found = byType_.find(type);
    if (found == byType_.end() || found->second.second == found->second.first.size()) {
        return nullptr;
    }
    ReusableTabPool::iterator place = found->second.first[found->second.second++];
    boost::intrusive_ptr<TabPanel> panel = *place;
    pool_.erase(place);
    --size_;
    return panel;
}

boost::intrusive_ptr<TabPanel> TakeOrCreateTabPanel(Workspace& workspace, std::string const& type,
                                                    ReusableTabPool& pool, WorkspaceFrameBase* frame) {
    boost::intrusive_ptr<TabPanel> panel;
    if (TabPoolIndex* index = TabPoolIndex::Of(pool)) {
        panel = index->Take(type);
    } else if (auto found = std::find_if(pool.begin(), pool.end(),
                                         [&](auto const& p) { return p->GetTabType() == type; });
               found != pool.end()) {
        panel = *found;
        pool.erase(found);
    }
    if (panel) {
        Unplace(*panel);
        return panel;
    }
    TabCreator* creator = workspace.FindCreator(type);
    return creator ? creator->CreateTabPanel(&workspace, frame) : nullptr;
}

namespace {

void LoadState(TabPanel& panel, std::string const& state) {
    if (state.empty()) {
        return;
    }
    // A damaged state leaves the panel as it is, and the rest of the document still restores: text
    // that does not read, and a state the panel itself refuses with the library's error.
    try {
        PropList list;
        orvcore::proplist::utils::ReadPropList(state, list);
        panel.LoadStateData(&list);
    } catch (orvcore::config::Error const&) {
    }
}

// The value under key as GetValue reads it, without a copy where the document stores exactly a T
// (as a read document stores tab types and panel states); null when there is none.
template <typename T> T const* ValueAt(PropList const& list, std::string const& key, T& copy) {
    if (T const* stored = list.Peek<T>(key)) {
        return stored;
    }
    return list.GetValue(key, copy) ? &copy : nullptr;
}

struct Restorer {
    TopLevelWindow& window;
    Workspace& workspace;
    ReusableTabPool& pool;
    std::vector<boost::intrusive_ptr<WorkspaceFrame>>& frames;

    LayoutManager* Layout() const { return window.GetLayoutManager(); }

    void RestoreSplitter(Splitter* splitter, PropList const& list, int depth) {
        PropList const* in = list.GetSubList("Splitter");
        if (!in) {
            return;
        }
        bool flag = false;
        splitter->SetVertical(in->GetValue("Orient", flag) && flag);
        float place = 0.0f;
        in->GetValue("Place", place);
        splitter->SetPlacement(place);
        flag = false;
        splitter->SetLeftOrTopVisible(in->GetValue("Sub1Vis", flag) && flag);
        flag = false;
        splitter->SetRightOrBottomVisible(in->GetValue("Sub2Vis", flag) && flag);
        if (depth >= MaxSplitterDepth) {
            return;
        }
        PropList const* first = in->GetSubList("Sub1");
        PropList const* second = in->GetSubList("Sub2");
        if (depth == 0) {
            // The window's hidden root splitter holds the tree on its first side only: a tree a
            // damaged document put on the second is shown there instead (nothing would lay it out
            // or free it), and one beside a first tree has no place and is not read.
            if (!first) {
                first = second;
                splitter->SetLeftOrTopVisible(true);
            }
            second = nullptr;
        }
        if (first) {
            RestoreLayoutElement(splitter, *first, true, depth);
        }
        if (second) {
            RestoreLayoutElement(splitter, *second, false, depth);
        }
    }

    void RestoreLayoutElement(Splitter* parent, PropList const& list, bool leftOrTop, int depth) {
        if (PropList const* splitterList = list.GetSubList("Splitter")) {
            bool vertical = false;
            splitterList->GetValue("Orient", vertical);
            auto* splitter = new Splitter(Layout(), vertical);
            PutOnSide(parent, splitter, leftOrTop);
            RestoreSplitter(splitter, list, depth + 1);
        } else if (PropList const* frameList = list.GetSubList("Frame")) {
            RestoreFrame(parent, *frameList, leftOrTop);
        } else if (PropList const* proxyList = list.GetSubList("FrameProxy")) {
            TabDataList pairs;
            std::vector<std::string> types;
            proxyList->GetValue("TabIDs", types);
            for (std::size_t k = 0; k < types.size(); ++k) {
                std::string state;
                proxyList->GetValue(Numbered("HidTabState-", k), state);
                pairs.emplace_back(types[k], state);
            }
            MakeFrameProxy(window, workspace, pairs, pool, parent, leftOrTop);
        }
    }

    void RestoreFrame(Splitter* parent, PropList const& list, bool leftOrTop) {
        // A window without frames yet (a new one) makes its frames over its whole area; one that
        // holds its old tree until the new one is installed makes them without area.
        boost::intrusive_ptr<WorkspaceFrame> frame =
            window.GetRootFrame() ? window.CreateWorkspaceFrame()
                                  : window.CreateWorkspaceFrame(LocalLayoutRect(window));
        try {
            FillFrame(frame, parent, list, leftOrTop);
        } catch (...) {
            KeepBrokenOffFrame(window, frame, parent, leftOrTop, frames);
            throw;
        }
    }

    void FillFrame(boost::intrusive_ptr<WorkspaceFrame> const& frame, Splitter* parent, PropList const& list,
                   bool leftOrTop) {
        std::vector<std::string> typesRead;
        std::vector<std::string> const* types = ValueAt(list, "TabIDs", typesRead);
        {
            // The tab row is arranged once, when the frame holds all its tabs.
            orvui::controls::UI_TabWell::Batch batch(*frame->GetTabWell());
            for (std::size_t j = 0; types && j < types->size(); ++j) {
                boost::intrusive_ptr<TabPanel> panel =
                    TakeOrCreateTabPanel(workspace, (*types)[j], pool, frame.get());
                if (!panel) {
                    continue;
                }
                try {
                    std::string stateRead;
                    if (std::string const* state = ValueAt(list, Numbered("VisTabState-", j), stateRead)) {
                        LoadState(*panel, *state);
                    }
                    if (auto* element = dynamic_cast<WorkspaceBorderElement*>(panel.get())) {
                        element->ConvertToRegularTab();
                    }
                } catch (...) {
                    frame->AddTab(panel, false); // taken out of its old place, it stays in view here
                    throw;
                }
                frame->AddTab(panel, false);
            }
        }
        bool kept = frame->GetTabCount() > 0;
        TabDataList pairs;
        std::vector<std::string> reanim;
        list.GetValue("ReanimTabs", reanim);
        for (std::size_t k = 0; k < reanim.size(); ++k) {
            std::string state;
            if (list.GetValue(Numbered("HidTabState-", k), state)) {
                pairs.emplace_back(reanim[k], state);
            }
        }
        if (!kept) {
            window.ChildRemove(frame.get());
            if (!pairs.empty()) {
                MakeFrameProxy(window, workspace, pairs, pool, parent, leftOrTop);
            }
            return;
        }
        PutOnSide(parent, frame->GetLMFrame(), leftOrTop);
        frames.push_back(frame);
        TabDataList removed =
            KeepClosedTabs(workspace, pairs, pool, [&]() -> WorkspaceFrame& { return *frame; });
        if (!removed.empty()) {
            frame->SetRemovedTabData(removed);
        }
        std::int32_t current = 0;
        list.GetValue("CurrTab", current);
        current = std::clamp<std::int32_t>(current, 0, std::int32_t(frame->GetTabCount() - 1));
        frame->BringTabToFront(current);
    }
};

} // namespace

// --- Shared with the builders ---

boost::intrusive_ptr<TopLevelWindow>
NextWindowToFill(Workspace& workspace, std::list<boost::intrusive_ptr<TopLevelWindow>>& existing) {
    if (existing.empty()) {
        return workspace.AddTopLevelWindow(workspace.GetMainTopLevelWindow() == nullptr, nullptr);
    }
    boost::intrusive_ptr<TopLevelWindow> window = existing.front();
    existing.pop_front();
    RemoveStaticElements(*window);
    return window;
}

void RemoveStaticElements(TopLevelWindow& window) {
    for (StaticPlace const& place : StaticPlaces) {
        if (window.HasStaticElement(place.side)) {
            window.RemoveStaticElement(place.side, false);
        }
    }
}

void PutOnSide(Splitter* parent, LayoutManagerElement* child, bool leftOrTop) {
    child->SetParent(parent);
    if (leftOrTop) {
        parent->SetLeftOrTop(child);
    } else {
        parent->SetRightOrBottom(child);
    }
}

TabDataList KeepClosedTabs(Workspace& workspace, TabDataList const& pairs, ReusableTabPool& pool,
                           std::function<WorkspaceFrame&()> const& keeper) {
    TabDataList removed;
    for (auto const& pair : pairs) {
        if (!workspace.TabTypeHidesWhenClosed(pair.first)) {
            removed.push_back(pair);
            continue;
        }
        if (boost::intrusive_ptr<TabPanel> panel =
                TakeOrCreateTabPanel(workspace, pair.first, pool, nullptr)) {
            try {
                panel->SetFrame(nullptr);
                LoadState(*panel, pair.second);
                keeper().CacheTabData(panel, true);
            } catch (...) {
                pool.push_back(panel); // nothing keeps it yet: it is accounted for with the pool
                throw;
            }
        }
    }
    return removed;
}

void MakeFrameProxy(TopLevelWindow& window, Workspace& workspace, TabDataList const& pairs,
                    ReusableTabPool& pool, Splitter* parent, bool leftOrTop) {
    boost::intrusive_ptr<WorkspaceFrame> hiddenFrame;
    TabDataList removed;
    try {
        removed = KeepClosedTabs(workspace, pairs, pool, [&]() -> WorkspaceFrame& {
            if (!hiddenFrame) {
                hiddenFrame = window.CreateWorkspaceFrame();
                window.ChildRemove(hiddenFrame.get()); // kept out of the window until it comes back
            }
            return *hiddenFrame;
        });
    } catch (...) {
        // The frame that would have kept them goes: the panels it kept already go back to the pool.
        if (hiddenFrame) {
            GatherHiddenTabs(*hiddenFrame, pool);
        }
        throw;
    }
    FrameDataProxy* proxy = nullptr;
    if (hiddenFrame) {
        hiddenFrame->ShowFrame(false);
        window.AddHiddenFrame(hiddenFrame);
        hiddenFrame->SetRemovedTabData(removed);
        // The placeholder carries the remembered tabs as well, as one left by removing a frame
        // does; it alone is what the next save writes.
        proxy = new FrameDataProxy(window.GetLayoutManager(), hiddenFrame->GetLMFrame(), removed);
    } else {
        proxy = new FrameDataProxy(window.GetLayoutManager(), removed);
    }
    PutOnSide(parent, proxy, leftOrTop);
    if (leftOrTop) {
        parent->SetLeftOrTopVisible(false);
    } else {
        parent->SetRightOrBottomVisible(false);
    }
}

std::vector<std::pair<std::int64_t, PropList const*>>
NumberedRecords(PropList const& list, std::string const& prefix, std::int64_t count) {
    std::vector<std::pair<std::int64_t, PropList const*>> found;
    for (std::string const& key : list.Keys()) {
        if (key.size() <= prefix.size() || key.size() > prefix.size() + 10 ||
            key.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        std::string digits = key.substr(prefix.size());
        // Only the spelling the writer uses names a record: no sign, no leading zero.
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            (digits.size() > 1 && digits[0] == '0')) {
            continue;
        }
        std::int64_t n = std::stoll(digits);
        if (n < count) {
            if (PropList const* record = list.GetSubList(key)) {
                found.emplace_back(n, record);
            }
        }
    }
    std::sort(found.begin(), found.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
    return found;
}

RectT LocalLayoutRect(TopLevelWindow const& window) {
    orvui::ui::RectF local = window.UI_GetLocalBounds();
    return RectT(0, 0, std::int32_t(local.width), std::int32_t(local.height));
}

void InstallTree(TopLevelWindow& window, Splitter* root,
                 std::vector<boost::intrusive_ptr<WorkspaceFrame>>& frames) {
    window.ResetRootFrame(root, frames);
    // One sorted block of pointers rather than a node per frame: a restore of many frames looks each
    // child up once.
    std::vector<UI_Node const*> built;
    built.reserve(frames.size());
    for (auto const& frame : frames) {
        built.push_back(frame.get());
    }
    std::sort(built.begin(), built.end(), std::less<>());
    // The kept frames are told by address first, which spares them the type test.
    window.ChildRemoveIf([&](UI_Node* child) {
        return !std::binary_search(built.begin(), built.end(), child, std::less<>()) &&
               dynamic_cast<WorkspaceFrame*>(child);
    });
}

// --- Paths ---

std::string GetMaximizedFramePath(Frame const* frame) {
    std::string path;
    for (LayoutManagerElement const* e = frame; e && e->GetParent(); e = e->GetParent()) {
        path += e->GetParent()->GetLeftOrTop() == e ? '0' : '1';
    }
    std::reverse(path.begin(), path.end());
    return path;
}

Frame* FindFrameByPath(std::string const& path, Splitter* root) {
    if (!root || root->GetParent() || path.empty()) {
        return nullptr;
    }
    LayoutManagerElement* e = root;
    for (char c : path) {
        Splitter* s = AsSplitter(e);
        if (!s || (c != '0' && c != '1')) {
            return nullptr;
        }
        e = c == '0' ? s->GetLeftOrTop() : s->GetRightOrBottom();
    }
    return AsPlaceholder(e) ? nullptr : AsFrame(e);
}

// --- Windows ---

void SaveTopLevelWindow(TopLevelWindow& window, PropList& list, bool framesAsProxies) {
    RectT r = window.UI_GetGlobalStructureRect();
    list.SetValue("SzPos", std::vector<std::int32_t>{r.left, r.top, r.width, r.height});
    if (window.IsMain()) {
        window.SaveWindowStateData(*list.NewSubList("WinState"));
    }
    LayoutManager* layout = window.GetLayoutManager();
    if (layout->HasMaximizedFrame()) {
        list.SetValue("MaxFramePath", GetMaximizedFramePath(layout->GetMaximizedFrame()));
    }
    if (Splitter* root = layout->GetRootSplitter()) {
        TreeSaver(framesAsProxies).SaveSplitter(*root, list);
    }
    for (StaticPlace const& place : StaticPlaces) {
        TabPanel* element =
            window.HasStaticElement(place.side) ? window.GetStaticElement(place.side) : nullptr;
        list.SetValue(place.flagKey, element != nullptr);
        if (element) {
            list.SetValue(place.typeKey, element->GetTabType());
        }
    }
}

// A frame's minimum size counts its edges, which are thinner along the window's border than between
// frames, so it depends on where the last layout put the frame. A pass lays frames out with the
// minimum sizes of the pass before; frames made by the restore had none yet. The layout is passed
// again until no frame moves, so that what is on screen is what the document saves, and saving and
// restoring again changes nothing. One more pass is the rule (the second finds nothing moved);
// four at most, however an odd document behaves. The branches' visibility cannot change between
// these passes, so they do not refresh it (and leave the splitters' saved placements alone).
void SettleLayout(TopLevelWindow& window, RectT const& localRect,
                  std::vector<boost::intrusive_ptr<WorkspaceFrame>> const& frames) {
    // Each pass's places overwrite the last ones in place, so that a pass allocates nothing.
    std::vector<RectT> places;
    places.reserve(frames.size());
    for (auto const& frame : frames) {
        places.push_back(frame->GetFrameLocalRect());
    }
    for (int pass = 0; pass < 4; ++pass) {
        window.GetLayoutManager()->Layout(localRect, false, false, false);
        bool moved = false;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            RectT now = frames[i]->GetFrameLocalRect();
            moved = moved || now != places[i];
            places[i] = now;
        }
        if (!moved) {
            return;
        }
    }
}

// A damaged placement can leave a window with no room at all below its title bar: nothing would be
// laid out and the panels it holds would be out of sight. Such a window grows until its frames and
// bars fit at their minimum size. A window that merely is smaller than that keeps its size (the
// user may make a window that small; its frames are squeezed), and a minimised one is left alone.
// A frame's minimum size counts edges that a layout sets, so the check is made again after laying
// out at the new size.
void MakeRoomFor(TopLevelWindow& window) {
    RectT client = LocalLayoutRect(window);
    if (window.UI_IsMinimized() || (client.width >= 1 && client.height >= 1)) {
        return;
    }
    LayoutManager& layout = *window.GetLayoutManager();
    for (int attempt = 0; attempt < 6; ++attempt) {
        PointT least = layout.GetRootSplitter()->GetMinimumSize();
        for (auto side : {LayoutManager::Top, LayoutManager::Bottom}) {
            if (Frame* bar = layout.GetStaticBorderFrame(side)) {
                least.y += bar->GetMinimumSize().y;
            }
        }
        for (auto side : {LayoutManager::Left, LayoutManager::Right}) {
            if (Frame* bar = layout.GetStaticBorderFrame(side)) {
                least.x += bar->GetMinimumSize().x;
            }
        }
        RectT inner = LocalLayoutRect(window);
        std::int32_t growWidth = std::max<std::int32_t>(0, std::max<std::int32_t>(least.x, 1) - inner.width);
        std::int32_t growHeight =
            std::max<std::int32_t>(0, std::max<std::int32_t>(least.y, 1) - inner.height);
        if (growWidth == 0 && growHeight == 0) {
            return;
        }
        // Where no room is left at all, how much of the rectangle the window's chrome takes is not
        // known (the room cannot go below nothing): the step grows with each attempt until some
        // room shows, then the deficit is exact.
        std::int32_t unknownChrome = 16 << attempt;
        growWidth += growWidth > 0 && inner.width < 1 ? unknownChrome : 0;
        growHeight += growHeight > 0 && inner.height < 1 ? unknownChrome : 0;
        RectT outer = window.UI_GetGlobalStructureRect();
        window.UI_SetGlobalStructureRect(
            RectT(outer.left, outer.top, outer.width + growWidth, outer.height + growHeight));
        layout.Layout(LocalLayoutRect(window), false, true, false);
    }
}

// The window's saved placement, or failing that its saved rectangle; whether the layout is to be
// passed twice, as the caller forces for a window placed by its rectangle.
bool RestoreBounds(TopLevelWindow& window, PropList const& list, RectT const& saved, bool forceRelayout) {
    PropList const* state = list.GetSubList("WinState");
    if (state && window.RestoreWindowStateData(*state)) {
        return false;
    }
    // The layout is told the size it was saved at, so that the window's change of size below is
    // measured against that size and not against the outgoing arrangement's.
    PointT origin = window.UI_GlobalToLocal(PointT(saved.left, saved.top));
    RectT savedLocal(origin.x, origin.y, saved.width, saved.height);
    window.GetLayoutManager()->SetContainingRect(savedLocal);
    RectT rect = saved;
    if (orvui::utility::MonitorInfo* monitors = window.GetWorkspace()->ORV_GetMonitorInfo()) {
        monitors->EnsureRectIsVisible(rect, window.CanMegaZoom());
    }
    // A document without a usable size (missing fields read as 0) keeps the window's present
    // rectangle rather than shrinking it to nothing.
    if (rect.width > 0 && rect.height > 0) {
        window.UI_SetGlobalStructureRect(rect);
    }
    return forceRelayout;
}

void RestoreTopLevelWindow(TopLevelWindow& window, PropList const& list, ReusableTabPool& pool,
                           bool restoreBounds, bool restoreMaximizedFrame, bool forceRelayout) {
    Workspace* workspace = window.GetWorkspace();
    if (!workspace) {
        return;
    }
    UI_NodeManager::GroupingFocusChanges grouping;
    boost::intrusive_ptr<TopLevelWindow> keep(window.IsReferenced() ? &window : nullptr);
    std::unique_ptr<TabPoolIndex> poolIndex(TabPoolIndex::Of(pool) ? nullptr : new TabPoolIndex(pool));
    // The window is painted once, after the restore, not after every step of rebuilding it. It is
    // marked whole from the start, so the many nodes that move on the way mark nothing more.
    struct RedrawsSuspended {
        TopLevelWindow& window;
        explicit RedrawsSuspended(TopLevelWindow& w)
            : window(w) {
            window.SuspendRedraws(true);
            window.UI_Invalidate();
        }
        ~RedrawsSuspended() {
            window.SuspendRedraws(false);
            window.RetitleFromPanels(); // old frames left without a word
            window.UI_Invalidate();
        }
    } suspended(window);
    std::vector<std::int32_t> sz;
    list.GetValue("SzPos", sz);
    sz.resize(4, 0);
    RectT saved(sz[0], sz[1], sz[2], sz[3]);

    // The hidden frames the window had go with the old tree; their panels are in the pool.
    auto oldHidden = window.TakeHiddenFrames();

    std::vector<boost::intrusive_ptr<WorkspaceFrame>> frames;
    // As many as the window holds now, as a guess: a document restored over its own workspace
    // then grows the list no more.
    frames.reserve(window.ChildSize());
    auto* root = new Splitter(window.GetLayoutManager(), false);
    bool relayout = false;
    try {
        Restorer restorer{window, *workspace, pool, frames};
        restorer.RestoreSplitter(root, list, 0);
        if (restoreBounds) {
            relayout = RestoreBounds(window, list, saved, forceRelayout);
        }
    } catch (...) {
        InstallBrokenOffTree(window, root, frames);
        throw;
    }
    window.UI_Show(true);
    InstallTree(window, root, frames);
    if (window.IsMain()) {
        try {
            for (StaticPlace const& place : StaticPlaces) {
                bool has = false;
                std::string type;
                if (list.GetValue(place.flagKey, has) && has && list.GetValue(place.typeKey, type)) {
                    // A bar's panel comes through the pool like any tab, so it keeps its identity.
                    if (auto panel = TakeOrCreateTabPanel(*workspace, type, pool, nullptr)) {
                        window.SetStaticElement(panel, place.side, false);
                    }
                }
            }
        } catch (...) {
            window.GetLayoutManager()->Layout(LocalLayoutRect(window), false, true, false); // the tree stands
            throw;
        }
    }
    if (restoreBounds) {
        MakeRoomFor(window);
    }
    RectT outer = window.UI_GetGlobalStructureRect();
    if (saved.width != outer.width || saved.height != outer.height) {
        relayout = true;
    }
    RectT localRect = LocalLayoutRect(window);
    window.GetLayoutManager()->Layout(localRect, false, true, false);
    if (relayout) {
        window.GetLayoutManager()->Layout(localRect, true, true, false);
    }
    SettleLayout(window, localRect, frames);
    std::string path;
    if (restoreMaximizedFrame && list.GetValue("MaxFramePath", path)) {
        if (Frame* frame = FindFrameByPath(path, window.GetLayoutManager()->GetRootSplitter())) {
            window.GetLayoutManager()->SetMaximizedFrame(frame);
        }
    }
}

ReusableTabPool CollectReusableTabs(Workspace& workspace, FrameRetirement& retiring, HiddenTabHomes& homes) {
    ReusableTabPool pool;
    auto noteHomes = [&](WorkspaceFrame& frame) {
        for (auto const& panel : frame.HiddenTabs()) {
            homes.emplace_back(panel.get(), &frame);
        }
    };
    for (TopLevelWindow* window : workspace.GetWindows()) {
        for (auto const& hiddenFrame : window->HiddenFrames()) {
            noteHomes(*hiddenFrame);
        }
        for (std::size_t i = 0; i < window->ChildSize(); ++i) {
            if (auto* frame = dynamic_cast<WorkspaceFrameBase*>(window->ChildGet(i))) {
                if (auto* tabbed = dynamic_cast<WorkspaceFrame*>(frame)) {
                    retiring.Add(*tabbed);
                    noteHomes(*tabbed);
                }
                for (long t = 0; t < frame->GetTabCount(); ++t) {
                    if (TabPanel* panel = frame->GetTabPanel(t); panel && panel->IsReferenced()) {
                        pool.emplace_back(panel);
                    }
                }
            }
        }
    }
    workspace.FindAllHiddenTabs(pool);
    // A panel kept by a closed-window record may also sit in a frame's list; each is pooled once, at
    // its first place. Duplicates are rare, so they are found by sorting a copy of the pointers.
    std::vector<TabPanel*> sorted;
    sorted.reserve(pool.size());
    for (auto const& panel : pool) {
        sorted.push_back(panel.get());
    }
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        std::set<TabPanel*> seen;
        pool.remove_if([&](auto const& panel) { return !seen.insert(panel.get()).second; });
    }
    return pool;
}

// --- Rebuilds broken off ---

void KeepBrokenOffFrame(TopLevelWindow& window, boost::intrusive_ptr<WorkspaceFrame> const& frame,
                        Splitter* parent, bool leftOrTop,
                        std::vector<boost::intrusive_ptr<WorkspaceFrame>>& frames) {
    if (frame->GetLMFrame()->GetParent()) {
        return;
    }
    if (frame->GetTabCount() > 0) {
        PutOnSide(parent, frame->GetLMFrame(), leftOrTop);
        frames.push_back(frame);
    } else {
        window.ChildRemove(frame.get());
    }
}

namespace {

// Splitters a break left holding nothing go, so that no later edit of the tree meets them.
void DropEmptySplitters(Splitter& splitter) {
    for (bool leftOrTop : {true, false}) {
        Splitter* child = AsSplitter(leftOrTop ? splitter.GetLeftOrTop() : splitter.GetRightOrBottom());
        if (!child) {
            continue;
        }
        DropEmptySplitters(*child);
        if (!child->GetLeftOrTop() && !child->GetRightOrBottom()) {
            if (leftOrTop) {
                splitter.SetLeftOrTop(nullptr);
            } else {
                splitter.SetRightOrBottom(nullptr);
            }
            delete child;
        }
    }
}

} // namespace

void InstallBrokenOffTree(TopLevelWindow& window, Splitter* root,
                          std::vector<boost::intrusive_ptr<WorkspaceFrame>>& frames) {
    DropEmptySplitters(*root);
    window.UI_Show(true);
    InstallTree(window, root, frames);
    window.GetLayoutManager()->Layout(LocalLayoutRect(window), false, true, false);
}

std::vector<TopLevelWindow*>
HideSecondaryWindows(std::list<boost::intrusive_ptr<TopLevelWindow>> const& windows) {
    std::vector<TopLevelWindow*> hidden;
    for (auto const& window : windows) {
        if (!window->IsMain() && window->UI_IsShown()) {
            window->UI_Show(false);
            hidden.push_back(window.get());
        }
    }
    return hidden;
}

void RecoverUnreachedWindows(Workspace& workspace, std::vector<TopLevelWindow*> const& hidden,
                             std::list<boost::intrusive_ptr<TopLevelWindow>> const& notReached,
                             HiddenTabHomes const& homes, ReusableTabPool& pool) {
    // The frames of the windows not reached stood before the rebuild and still do, so a home that
    // is one of them is that frame (an address of a frame gone since could be a new frame's, but
    // new frames are only in the windows reached).
    std::vector<WorkspaceFrame*> standing;
    for (auto const& window : notReached) {
        for (std::size_t i = 0; i < window->ChildSize(); ++i) {
            if (auto* frame = dynamic_cast<WorkspaceFrame*>(window->ChildGet(i))) {
                standing.push_back(frame);
            }
        }
        for (auto const& frame : window->HiddenFrames()) {
            standing.push_back(frame.get());
        }
    }
    pool.remove_if([&](auto const& panel) {
        auto home =
            std::find_if(homes.begin(), homes.end(), [&](auto const& h) { return h.first == panel.get(); });
        if (panel->GetFrame() || home == homes.end() ||
            std::find(standing.begin(), standing.end(), home->second) == standing.end()) {
            return false;
        }
        home->second->CacheTabData(panel, true);
        return true;
    });
    for (auto const& window : notReached) {
        std::vector<boost::intrusive_ptr<WorkspaceFrame>> emptied;
        for (std::size_t i = 0; i < window->ChildSize(); ++i) {
            if (auto* frame = dynamic_cast<WorkspaceFrame*>(window->ChildGet(i));
                frame && frame->GetTabCount() == 0) {
                emptied.emplace_back(frame);
            }
        }
        for (auto const& frame : emptied) {
            window->RemoveFrame(frame, frame->HasRemovedTabData() || frame->HasHiddenTabs());
        }
        if (std::find(hidden.begin(), hidden.end(), window.get()) != hidden.end()) {
            window->UI_Show(true);
        }
    }
    for (TopLevelWindow* window : workspace.GetWindows()) {
        if (!window->IsMain() && window->GetFrameCount() == 0) {
            boost::intrusive_ptr<TopLevelWindow> keep(window);
            GatherKeptPanels(*window, pool);
            workspace.RemoveWindow(window, false);
        }
    }
    std::vector<TopLevelWindow*> windows = workspace.GetWindows();
    pool.remove_if([&](auto const& panel) {
        if (WorkspaceFrameBase* frame = panel->GetFrame()) {
            return std::find(windows.begin(), windows.end(), frame->UI_GetParentNode()) != windows.end();
        }
        for (auto const& record : workspace.GetRemovedWindowData()) {
            for (auto const& kept : record->hiddenPanels) {
                if (kept == panel) {
                    return true;
                }
            }
        }
        return false;
    });
}

// The host hears of every panel before any of them goes, then of each as it goes.
void Orphan(Workspace& workspace, ReusableTabPool& pool) {
    for (auto const& panel : pool) {
        workspace.NotifyPreOrphaning(panel.get());
    }
    while (!pool.empty()) {
        boost::intrusive_ptr<TabPanel> panel = std::move(pool.front());
        pool.pop_front();
        Unplace(*panel);
        workspace.NotifyOrphaning(panel.get());
    }
}

// --- Documents ---

void SaveWorkspace(Workspace& workspace, PropList& list, std::u16string const& userName) {
    orvcore::debug::ScopedProfileTimer timer("save workspace");
    list.SetValue("ORV_Wrkspce", std::string(WorkspaceDocumentVersion));
    if (!userName.empty()) {
        list.SetValue("UserName", userName);
    }
    if (orvui::utility::MonitorInfo* monitors = workspace.ORV_GetMonitorInfo()) {
        monitors->SaveToPropList(*list.NewSubList("MonitorInfo"));
    }
    std::int32_t count = 0;
    for (TopLevelWindow* window : workspace.GetWindows()) {
        LayoutManager::ReadingScope reading(*window->GetLayoutManager());
        SaveTopLevelWindow(*window, *list.NewSubList(Numbered("TopLevelFrame-", std::size_t(count))), false);
        ++count;
    }
    list.SetValue("SerCfgMax", count);
    workspace.SaveWorkspaceData(*list.NewSubList("WSInstanceData"));
}

bool IsCompatibleVersion(PropList const& list) {
    std::string version;
    return list.GetValue("ORV_Wrkspce", version) && version == WorkspaceDocumentVersion;
}

std::u16string GetWorkspaceUserName(PropList const& list) {
    std::u16string name;
    list.GetValue("UserName", name);
    return name;
}

void SetMainWindowGlobalRect(PropList& list, RectT const& rect) {
    PropList* first = list.GetSubList("TopLevelFrame-0");
    if (!list.HasKey("ORV_Wrkspce") || !first) {
        orvcore::config::ThrowError(orvcore::config::errors::InvalidWorkspace);
    }
    first->SetValue("SzPos", std::vector<std::int32_t>{rect.left, rect.top, rect.width, rect.height});
    first->RemoveValue("WinState");
}

std::vector<std::pair<std::int64_t, PropList const*>> WindowRecordsToRestore(PropList const& list) {
    // A version of another kind than text is there all the same, and is not the one read here.
    if (!list.HasKey("ORV_Wrkspce")) {
        orvcore::config::ThrowError(orvcore::config::errors::InvalidWorkspace);
    }
    std::string version;
    if (!list.GetValue("ORV_Wrkspce", version) || version != WorkspaceDocumentVersion) {
        orvcore::config::ThrowError(orvcore::config::errors::UnableToLoadWorkspace);
    }
    std::int32_t count = 0;
    bool counted = list.GetValue("SerCfgMax", count);
    auto windowRecords = NumberedRecords(list, "TopLevelFrame-", count);
    // A document that does not say how many windows it holds, or names windows none of which it
    // holds, is damaged: restoring it would take every panel off the screen. It is refused like any
    // other document that is not a workspace, before anything changes. A count of none is what a
    // workspace without windows saves; it restores to an empty main window.
    if (!counted || count < 0 || (count > 0 && windowRecords.empty())) {
        orvcore::config::ThrowError(orvcore::config::errors::InvalidWorkspace);
    }
    return windowRecords;
}

void CheckRestorable(PropList const& list) {
    (void)WindowRecordsToRestore(list);
}

bool RestoreWorkspace(Workspace& workspace, PropList const& list, bool restoreMainWindowBounds,
                      bool restoreMaximizedFrames, bool forceRelayout) {
    orvcore::debug::ScopedProfileTimer timer("restore workspace");
    workspace.NotifyRestoreWorkspaceBegin();
    UI_NodeManager::GroupingFocusChanges grouping;
    auto windowRecords = WindowRecordsToRestore(list);
    // The windows there are now, each to be filled again or removed. Held longer than the frames'
    // retirement below, which may still put a frame of a removed window back in order.
    std::list<boost::intrusive_ptr<TopLevelWindow>> existing;
    // The frames the windows hold now are replaced by the document's trees (or go with their
    // windows); those that stay after all are put back in order at the end.
    FrameRetirement retiring;
    HiddenTabHomes homes;
    ReusableTabPool pool = CollectReusableTabs(workspace, retiring, homes);

    for (TopLevelWindow* window : workspace.GetWindows()) {
        existing.emplace_back(window);
        // A maximised frame gives the others back first; without one there is nothing to give back,
        // and laying out a tree that is about to be replaced would be work thrown away.
        if (window->GetLayoutManager()->HasMaximizedFrame()) {
            window->GetLayoutManager()->SetMaximizedFrame(nullptr);
        }
    }
    std::vector<TopLevelWindow*> hidden = HideSecondaryWindows(existing);
    // Windows are filled in the order of their records. A record missing from the numbering takes
    // its window all the same, while there are windows to take (none is made for it), and leaves it
    // to be emptied below, so every record lands in the window it names.
    std::list<boost::intrusive_ptr<TopLevelWindow>> unfilled;
    // Secondary windows that their records left without frames (a placeholder at most): removed.
    std::list<boost::intrusive_ptr<TopLevelWindow>> emptied;
    try {
        std::int64_t next = 0;
        // Until the host reads its own data, only the windows' restores take from the pool.
        auto poolIndex = std::make_unique<TabPoolIndex>(pool);
        for (auto const& [index, windowList] : windowRecords) {
            for (; next < index && !existing.empty(); ++next) {
                unfilled.push_back(NextWindowToFill(workspace, existing));
            }
            next = index + 1;
            boost::intrusive_ptr<TopLevelWindow> window = NextWindowToFill(workspace, existing);
            RestoreTopLevelWindow(*window, *windowList, pool,
                                  window->IsMain() ? restoreMainWindowBounds : true, restoreMaximizedFrames,
                                  forceRelayout);
            if (!window->IsMain() && window->GetFrameCount() == 0) {
                emptied.push_back(window);
            }
        }
        poolIndex.reset();
        if (PropList const* instance = list.GetSubList("WSInstanceData")) {
            workspace.ReadWorkspaceData(*instance, pool);
        }
    } catch (...) {
        // The panels that nothing holds any more (their frames replaced, or hidden tabs of those) are
        // orphaned as at a restore's end.
        existing.splice(existing.end(), unfilled);
        RecoverUnreachedWindows(workspace, hidden, existing, homes, pool);
        Orphan(workspace, pool);
        try {
            workspace.NotifyRestoreWorkspaceEnd(); // it ended, if not as asked
        } catch (...) {
            // The host hears the error that broke the restore off.
        }
        throw;
    }
    existing.splice(existing.end(), emptied);
    existing.splice(existing.end(), unfilled);
    for (auto const& window : existing) {
        // Whatever such a window still holds came through the pool and is orphaned below. The main
        // window stays, emptied: its old frames would show tabs whose panels went elsewhere.
        RemoveStaticElements(*window);
        if (window->IsMain()) {
            (void)window->TakeHiddenFrames();
            std::vector<boost::intrusive_ptr<WorkspaceFrame>> none;
            InstallTree(*window, new Splitter(window->GetLayoutManager(), false), none);
            window->GetLayoutManager()->Layout(LocalLayoutRect(*window), false, true, false);
            continue;
        }
        GatherKeptPanels(*window, pool); // those its placeholders keep are orphaned with the rest
        workspace.RemoveWindow(window.get(), false);
    }
    Orphan(workspace, pool);
    retiring.End();
    if (TopLevelWindow* main = workspace.GetMainTopLevelWindow()) {
        main->Activate(true);
    }
    workspace.NotifyRestoreWorkspaceEnd();
    return true;
}

} // namespace orvworkspace::workspace

namespace orvworkspace::config {
std::u16string GetVersionString() {
    return u"2.0.0"
           u"."
           u"420171";
}
} // namespace orvworkspace::config
