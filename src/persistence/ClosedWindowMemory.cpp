// The workspace's memory of closed windows: what a closed window held (its tab types, its
// description as a document fragment, its hidden panels), bringing such a window back, and the
// records' place in the workspace document. Workspace's members, kept beside the document code
// they are written in; the rest of Workspace lives in src/workspace.
#include "workspace/Workspace.h"

#include "frames/WorkspaceFrame.h"
#include "host/core/Error.h"
#include "host/core/PropList.h"
#include "host/core/PropListUtils.h"
#include "layout/Frame.h"
#include "layout/FrameDataProxy.h"
#include "layout/LayoutWalk.h"
#include "layout/Splitter.h"
#include "persistence/WorkspaceDocument.h"
#include "persistence/internal/DocumentAssembly.h"
#include "workspace/TabPanel.h"
#include "workspace/TopLevelWindow.h"

#include <algorithm>
#include <initializer_list>
#include <set>

namespace orvworkspace::workspace {

namespace {

// Clears both the panel's frame and its UI parent, so a panel held by a record or pool hangs in no
// frame or window until a restore gives it one.
void TakeOutOfTree(TabPanel& panel) {
    panel.SetFrame(nullptr);
    panel.UI_SetParent(nullptr);
}

// Every tab type a window's tree holds: in frames (shown, closed and hidden tabs) and placeholders.
class TabTypeCollector : public LayoutVisitor {
public:
    // Holds a reference to the caller's set, which must outlive the walk; being a set, a type met
    // in several frames or lists is kept once.
    explicit TabTypeCollector(std::set<std::string>& types)
        : types_(types) {}
    // All three lists count, so a window can later be brought back for a type whose tab the user
    // had closed or hidden in it.
    void VisitFrame(Frame& frame) override {
        TabDataList visible, removed, hidden;
        frame.GetTabData(visible, removed, hidden);
        Add({&visible, &removed, &hidden});
    }
    void VisitPlaceholder(FrameDataProxy& proxy) override {
        TabDataList held = proxy.GetTabData();
        Add({&held});
    }

private:
    // Each entry's first member is the tab type; only that is kept.
    void Add(std::initializer_list<TabDataList const*> groups) {
        for (TabDataList const* group : groups) {
            for (auto const& entry : *group) {
                types_.insert(entry.first);
            }
        }
    }
    std::set<std::string>& types_;
};

} // namespace

// The order matters: types are gathered and the description is written while every panel still
// sits in the tree, and only afterwards are panels detached.
Workspace::WindowReanimateData::WindowReanimateData(TopLevelWindow& window) {
    TabTypeCollector collector(tabTypes);
    WalkLayout(window.GetLayoutManager()->GetRootSplitter(), collector);
    orvcore::proplist::PropList description;
    SaveTopLevelWindow(window, description, true);
    description.OutputAsXMLFragment(windowXml);

    // The index moves on only when no tab was detached, since detaching shifts later tabs down.
    // For tabs [A hide, B, C hide]: A goes at 0, B stays at 0, C goes at 1, leaving [B]. The
    // frame's hidden tabs are then copied in as well.
    auto keepFrom = [&](WorkspaceFrame& frame) {
        for (long i = 0; i < frame.GetTabCount();) {
            if (frame.GetTabPanel(i)->HideWhenClosed()) {
                hiddenPanels.push_back(frame.DetachTabPanel(i));
            } else {
                ++i;
            }
        }
        hiddenPanels.insert(hiddenPanels.end(), frame.HiddenTabs().begin(), frame.HiddenTabs().end());
    };
    // Only direct children that are workspace frames are searched, plus the window's hidden frames
    // below.
    for (std::size_t i = 0; i < window.ChildSize(); ++i) {
        if (auto* frame = dynamic_cast<WorkspaceFrame*>(window.ChildGet(i))) {
            keepFrom(*frame);
        }
    }
    for (auto const& frame : window.HiddenFrames()) {
        keepFrom(*frame);
    }
    // Detached and hidden panels alike leave the tree only once all are gathered.
    for (auto const& panel : hiddenPanels) {
        TakeOutOfTree(*panel);
    }
}

Workspace::WindowReanimateData::~WindowReanimateData() = default;

// Reading a saved record: hidden panels are stored as types only, so each type gets one panel,
// taken from the pool or made anew.
Workspace::WindowReanimateData::WindowReanimateData(Workspace& workspace,
                                                    orvcore::proplist::PropList const& list,
                                                    std::list<boost::intrusive_ptr<TabPanel>>& pool) {
    std::vector<std::string> types;
    list.GetValue("RemovedTabs", types);
    tabTypes.insert(types.begin(), types.end());
    list.GetValue("WinSerData", windowXml);
    std::vector<std::string> hiddenList;
    list.GetValue("HiddenTabs", hiddenList);
    std::set<std::string> hiddenTypes(hiddenList.begin(), hiddenList.end());
    TopLevelWindow* main = workspace.GetMainTopLevelWindow();
    // Without hidden types or a main window the record keeps only its types and description,
    // holding no panels.
    if (hiddenTypes.empty() || !main) {
        return;
    }
    // A throwaway frame in the main window gives a creator a frame to make its panel for; it is
    // removed on both the normal and the throwing path.
    boost::intrusive_ptr<WorkspaceFrame> scratch = main->CreateWorkspaceFrame(RectT());
    try {
        for (std::string const& type : hiddenTypes) {
            if (boost::intrusive_ptr<TabPanel> panel =
                    TakeOrCreateTabPanel(workspace, type, pool, scratch.get())) {
                TakeOutOfTree(*panel);
                hiddenPanels.push_back(panel);
            }
        }
    } catch (...) {
        // A creator that throws leaves no record: the panels it would have kept go back to the pool.
        pool.insert(pool.end(), hiddenPanels.begin(), hiddenPanels.end());
        main->ChildRemove(scratch.get());
        throw;
    }
    main->ChildRemove(scratch.get());
}

// Matches any type the closed window held, including its closed and hidden tabs.
bool Workspace::CanReanimateWindow(std::string const& tabType) const {
    return std::any_of(removedWindowData_.begin(), removedWindowData_.end(),
                       [&](WindowReanimateDataP const& r) { return r->tabTypes.count(tabType) != 0; });
}

// Matches by pointer: only the very panel object the record keeps.
bool Workspace::CanReanimateWindow(boost::intrusive_ptr<TabPanel> const& panel) const {
    return std::any_of(
        removedWindowData_.begin(), removedWindowData_.end(), [&](WindowReanimateDataP const& r) {
            return std::find(r->hiddenPanels.begin(), r->hiddenPanels.end(), panel) != r->hiddenPanels.end();
        });
}

// The description is parsed before any window is made, so a damaged one adds no empty window. The
// new window is asked to be the main one only when the workspace has none.
bool Workspace::RebuildWindow(WindowReanimateData const& record,
                              std::function<void(TopLevelWindow&)> const& bringBack) {
    orvcore::proplist::PropList description;
    try {
        orvcore::proplist::utils::ReadPropList(record.windowXml, description);
    } catch (orvcore::config::Error const&) {
        return false; // a damaged description cannot be rebuilt; the record stays as it was
    }
    boost::intrusive_ptr<TopLevelWindow> window =
        AddTopLevelWindow(GetMainTopLevelWindow() == nullptr, nullptr);
    // The record's panels are offered to the restore so it reuses them instead of creating new
    // ones.
    ReusableTabPool pool(record.hiddenPanels.begin(), record.hiddenPanels.end());
    RestoreTopLevelWindow(*window, description, pool, true, false, false);
    bringBack(*window);
    return true;
}

// Tries each record holding the type in list order; one that fails to parse is skipped and the
// next is tried.
bool Workspace::ReanimateWindow(std::string const& tabType) {
    for (auto it = removedWindowData_.begin(); it != removedWindowData_.end(); ++it) {
        WindowReanimateDataP record = *it;
        if (!record->tabTypes.count(tabType)) {
            continue;
        }
        bool rebuilt = RebuildWindow(*record, [&](TopLevelWindow& window) {
            // When no remembered frame holds the type, a new root frame is made for it.
            if (!window.ReanimateFrame(tabType)) {
                window.CreateRootFrame(tabType, true, false);
            }
        });
        if (rebuilt) {
            // The record is removed only after a successful rebuild; returning at once avoids
            // using the iterator that removal invalidates.
            removedWindowData_.remove(record);
            return true;
        }
    }
    return false;
}

bool Workspace::ReanimateWindow(boost::intrusive_ptr<TabPanel> const& panel) {
    for (auto it = removedWindowData_.begin(); it != removedWindowData_.end(); ++it) {
        WindowReanimateDataP record = *it;
        if (std::find(record->hiddenPanels.begin(), record->hiddenPanels.end(), panel) ==
            record->hiddenPanels.end()) {
            continue;
        }
        bool rebuilt = RebuildWindow(*record, [&](TopLevelWindow& window) {
            // Falls back to a new root frame holding the panel when the window cannot bring back a
            // frame for it.
            if (!window.CanReanimateFrame(panel) || !window.ReanimateFrame(panel)) {
                window.CreateRootFrame(panel, true);
            }
        });
        if (rebuilt) {
            removedWindowData_.remove(record);
            return true;
        }
    }
    return false;
}

// The panels are copied into the pool before the frame drops its list of hidden tabs.
void GatherHiddenTabs(WorkspaceFrame& frame, ReusableTabPool& pool) {
    for (auto const& panel : frame.HiddenTabs()) {
        panel->UI_SetParent(nullptr);
        pool.push_back(panel);
    }
    frame.DestroyHiddenTabs();
}

void GatherKeptPanels(TopLevelWindow& window, ReusableTabPool& pool) {
    for (auto const& frame : window.HiddenFrames()) {
        GatherHiddenTabs(*frame, pool);
    }
}

// Appends to out without clearing it; panels in records are unparented and listed but stay in
// their records.
void Workspace::FindAllHiddenTabs(std::list<boost::intrusive_ptr<TabPanel>>& out) {
    for (TopLevelWindow* window : GetWindows()) {
        for (std::size_t i = 0; i < window->ChildSize(); ++i) {
            if (auto* frame = dynamic_cast<WorkspaceFrame*>(window->ChildGet(i))) {
                GatherHiddenTabs(*frame, out);
            }
        }
        GatherKeptPanels(*window, out);
    }
    for (auto const& record : removedWindowData_) {
        for (auto const& panel : record->hiddenPanels) {
            panel->UI_SetParent(nullptr);
            out.push_back(panel);
        }
    }
}

// Records are written as consecutive sublists: two records give "FrameReanim-0", "FrameReanim-1"
// and a count of 2.
void Workspace::SaveWorkspaceData(orvcore::proplist::PropList& list) const {
    std::int32_t i = 0;
    for (auto const& record : removedWindowData_) {
        orvcore::proplist::PropList* out = list.NewSubList("FrameReanim-" + std::to_string(i++));
        out->SetValue("RemovedTabs",
                      std::vector<std::string>(record->tabTypes.begin(), record->tabTypes.end()));
        out->SetValue("WinSerData", record->windowXml);
        // Only the types of hidden panels are written, each once; their state is not.
        std::set<std::string> hiddenTypes;
        for (auto const& panel : record->hiddenPanels) {
            hiddenTypes.insert(panel->GetTabType());
        }
        out->SetValue("HiddenTabs", std::vector<std::string>(hiddenTypes.begin(), hiddenTypes.end()));
    }
    list.SetValue("FrameReanimMax", i);
}

void Workspace::ReadWorkspaceData(orvcore::proplist::PropList const& list,
                                  std::list<boost::intrusive_ptr<TabPanel>>& pool) {
    // Existing records are dropped first, so reading replaces rather than adds.
    removedWindowData_.clear();
    std::int32_t count = 0;
    list.GetValue("FrameReanimMax", count);
    // The records the count covers, found among the keys: a count naming a record that is not
    // there skips it, and a huge count costs nothing.
    for (auto const& [index, entry] : NumberedRecords(list, "FrameReanim-", count)) {
        // Each record may take hidden panels from the pool; a record constructor that throws
        // leaves the records already read in place.
        removedWindowData_.push_back(new WindowReanimateData(*this, *entry, pool));
    }
}

} // namespace orvworkspace::workspace
