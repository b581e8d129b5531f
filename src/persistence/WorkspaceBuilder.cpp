// Building a workspace from builders.
#include "persistence/WorkspaceBuilder.h"

#include "persistence/internal/DocumentAssembly.h"

#include "frames/FrameRetirement.h"
#include "frames/WorkspaceFrame.h"
#include "host/ui/MonitorInfo.h"
#include "host/ui/controls/TabWell.h"
#include "layout/Splitter.h"
#include "workspace/TabPanel.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"

#include <algorithm>
#include <list>

namespace orvworkspace::workspace {

void FrameBuilder::AddTab(std::string const& tabType, bool remembered) {
    (remembered ? remembered_ : shown_).push_back(tabType);
}

// Builds one frame of the tree: each shown type is taken from the pool or made by its creator. A
// frame left with no tabs gives its side to a placeholder that keeps the remembered types.
// Otherwise the frame joins the tree, its closed tabs are cached, and the front tab is chosen.
void FrameBuilder::Build(Workspace& workspace, TopLevelWindow& window, BuildContext& context) {
    boost::intrusive_ptr<WorkspaceFrame> frame = window.CreateWorkspaceFrame();
    try {
        {
            // The tab row is arranged once, when the batch ends after all shown tabs are in.
            orvui::controls::UI_TabWell::Batch batch(*frame->GetTabWell());
            for (std::string const& type : shown_) {
                // A type with no pooled panel and no creator gives null and is skipped, so a frame
                // can hold fewer tabs than it lists.
                if (boost::intrusive_ptr<TabPanel> panel =
                        TakeOrCreateTabPanel(workspace, type, *context.pool, frame.get())) {
                    frame->AddTab(panel, false);
                }
            }
        }
        TabDataList closed;
        for (std::string const& type : remembered_) {
            closed.emplace_back(type, "");
        }
        // No shown type produced a panel, so the frame leaves the window and a hidden placeholder
        // takes its slot instead.
        if (frame->GetTabCount() == 0) {
            window.ChildRemove(frame.get());
            MakeFrameProxy(window, workspace, closed, *context.pool, context.parent, context.leftOrTop);
            return;
        }
        frame->GetLMFrame()->SetLayoutManager(window.GetLayoutManager());
        PutOnSide(context.parent, frame->GetLMFrame(), context.leftOrTop);
        // Listed so that InstallTree keeps it: any WorkspaceFrame child of the window missing from
        // this list is removed there.
        context.frames->push_back(frame);
        // Types that hide when closed are cached as panels on this frame; the others come back and
        // are kept as removed tab data.
        TabDataList removed =
            KeepClosedTabs(workspace, closed, *context.pool, [&]() -> WorkspaceFrame& { return *frame; });
        if (!removed.empty()) {
            frame->SetRemovedTabData(removed);
        }
        // The count is at least one here, so the index is clamped into range: a front index of 5
        // with 3 tabs brings tab 2 forward.
        frame->BringTabToFront(std::min<long>(long(front_), frame->GetTabCount() - 1));
        frame->GetFrontTabPanel()->UI_Show(true);
    } catch (...) {
        // A frame that already holds tabs is still put on its side, so its panels stay reachable;
        // an empty one is removed. The error then goes on.
        KeepBrokenOffFrame(window, frame, context.parent, context.leftOrTop, *context.frames);
        throw;
    }
}

void SplitterBuilder::AddElement(std::unique_ptr<BuilderBase> builder, bool leftOrTop) {
    (leftOrTop ? first_ : second_) = std::move(builder);
}

void SplitterBuilder::Build(Workspace& workspace, TopLevelWindow& window, BuildContext& context) {
    // The splitter is placed before its children, so each child can be put on one of its sides; an
    // absent builder leaves that side empty.
    auto* splitter = new Splitter(context.parent->GetLayoutManager(), vertical_);
    PutOnSide(context.parent, splitter, context.leftOrTop);
    for (bool leftOrTop : {true, false}) {
        if (BuilderBase* child = (leftOrTop ? first_ : second_).get()) {
            BuildContext inner = context;
            inner.parent = splitter;
            inner.leftOrTop = leftOrTop;
            child->Build(workspace, window, inner);
        }
    }
    // Without SetSplitVal, the splitter keeps the placement its constructor gives.
    if (placementSet_) {
        splitter->SetPlacement(placement_);
    }
}

void WorkspaceBuilder::AddWindow(std::unique_ptr<BuilderBase> root, RectT const& globalRect,
                                 std::string const& toolBarTabType) {
    // Records fill windows in order: NextWindowToFill takes the front existing window, or adds one
    // that is main only when there is no main window yet.
    windows_.push_back(WindowRecord{std::move(root), globalRect, toolBarTabType});
}

void WorkspaceBuilder::BuildWorkspace() {
    // Held longer than the frames' retirement, which may still put a frame of a removed window back
    // in order.
    std::list<boost::intrusive_ptr<TopLevelWindow>> existing;
    // The frames the windows hold now are replaced by the built trees (or go with their windows);
    // those that stay after all are put back in order at the end.
    FrameRetirement retiring;
    HiddenTabHomes homes;
    // Every panel shown in a frame or hidden is pooled once, so the builders reuse panels instead
    // of making new ones.
    ReusableTabPool pool = CollectReusableTabs(workspace_, retiring, homes);
    workspace_.ClearRemovedWindowData();
    for (TopLevelWindow* window : workspace_.GetWindows()) {
        existing.emplace_back(window);
    }
    // Shown secondary windows stay hidden while they are rebuilt; RecoverUnreachedWindows shows
    // them again if the build breaks off.
    std::vector<TopLevelWindow*> hidden = HideSecondaryWindows(existing);
    // Panels nobody asked for are released without being orphaned.
    auto release = [&] {
        for (auto const& panel : pool) {
            Unplace(*panel);
        }
    };
    try {
        for (WindowRecord& record : windows_) {
            boost::intrusive_ptr<TopLevelWindow> window = NextWindowToFill(workspace_, existing);
            (void)window->TakeHiddenFrames(); // their panels are in the pool
            RectT rect = record.rect;
            if (orvui::utility::MonitorInfo* monitors = workspace_.ORV_GetMonitorInfo()) {
                monitors->EnsureRectIsVisible(rect, false);
            }
            window->UI_SetGlobalStructureRect(rect);
            std::vector<boost::intrusive_ptr<WorkspaceFrame>> frames;
            // The window's hidden root splitter: a record's tree goes on its first side, since the
            // context starts with leftOrTop true.
            auto* root = new Splitter(window->GetLayoutManager(), false);
            BuildContext context{window.get(), root, true, &frames, &pool};
            try {
                if (record.root) {
                    record.root->Build(workspace_, *window, context);
                }
            } catch (...) {
                // The part built so far is installed, after empty splitters are dropped, so the
                // frames made so far stay in the window.
                InstallBrokenOffTree(*window, root, frames);
                throw;
            }
            window->UI_Show(true);
            InstallTree(*window, root, frames);
            if (!record.toolBarTabType.empty()) {
                try {
                    window->SetStaticElement(record.toolBarTabType, LayoutManager::Top, false);
                } catch (...) {
                    // The tree is already installed, so it is laid out before the error goes on.
                    window->GetLayoutManager()->Layout(LocalLayoutRect(*window), false, true, true);
                    throw;
                }
            }
            RectT localRect = LocalLayoutRect(*window);
            window->GetLayoutManager()->SetContainingRect(localRect);
            window->GetLayoutManager()->Layout(localRect, false, true, true);
        }
    } catch (...) {
        // Broken off by a host's code: the panels that nothing holds any more are released, as at
        // the end.
        RecoverUnreachedWindows(workspace_, hidden, existing, homes, pool);
        release();
        throw;
    }
    // Windows no record reached are removed, except the main window.
    for (auto const& window : existing) {
        if (!window->IsMain()) {
            workspace_.RemoveWindow(window.get(), false);
        }
    }
    // Panels still pooled were asked for by no builder: they are taken out of their frames, and
    // the host is not told of them as orphans.
    release();
    retiring.End();
}

} // namespace orvworkspace::workspace
