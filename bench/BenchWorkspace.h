// The workspace the workspace benchmarks measure: a host's main window on a 4K monitor of the
// headless desktop holding n tabbed frames, each split off an existing one so the tree stays
// balanced, each frame with the given panel types as its tabs (plain panels that paint nothing of
// their own).
#pragma once

#include "frames/WorkspaceFrame.h"
#include "host/ui/Desktop.h"
#include "workspace/TabCreator.h"
#include "workspace/TabPanel.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace orvbench {

using namespace orvworkspace::workspace;

class PlainPanelCreator : public TabCreator {
public:
    explicit PlainPanelCreator(std::string type)
        : TabCreator(std::move(type)) {}
    boost::intrusive_ptr<TabPanel> CreateTabPanel(Workspace* ws, WorkspaceFrameBase* frame) const override {
        return new TabPanel(ws, frame, true, tabType, u"Plain");
    }
};

// Fills a window with n frames added one by one, each split off the frame that has waited longest
// (right of it at even depths, below at odd ones), so that the tree stays balanced; frame i holds
// the panel types types(i), the first of them in front.
inline void BuildBalanced(TopLevelWindow& window, int n,
                          std::function<std::vector<std::string>(int)> const& types) {
    auto fill = [&](WorkspaceFrame* frame, int i) {
        std::vector<std::string> ts = types(i);
        for (std::size_t t = 1; t < ts.size(); ++t) {
            frame->AddTab(ts[t], false);
        }
        return frame;
    };
    std::deque<WorkspaceFrame*> toSplit{fill(window.CreateRootFrame(types(0).front(), false, true), 0)};
    std::deque<int> depth{0};
    for (int i = 1; i < n; ++i) {
        WorkspaceFrame* beside = toSplit.front();
        int d = depth.front();
        toSplit.pop_front();
        depth.pop_front();
        WorkspaceFrame* added =
            fill(window.AddTabbedFrame(beside, types(i).front(),
                                       d % 2 ? LayoutManager::Bottom : LayoutManager::Right),
                 i);
        toSplit.insert(toSplit.end(), {beside, added});
        depth.insert(depth.end(), {d + 1, d + 1});
    }
}

class BenchWorkspace {
public:
    static constexpr RectT Large{0, 0, 3840, 2160};
    static constexpr RectT Smaller{0, 0, 3600, 2000};

    // The window covers the one monitor, Large unless given.
    BenchWorkspace(int n, std::vector<std::string> const& tabTypes, RectT window = Large) {
        orvui::ui::Desktop::Reset();
        orvui::ui::Desktop::Get().SetMonitors({window});
        namespace style = orvui::ui::style;
        app = orvui::ui::Desktop::Get().CreateNativeWindow(
            u"Bench", style::Popup | style::Caption | style::SizingFrame | style::Visible, 0, 0, window);
        workspace = new Workspace;
        for (std::string const& type : tabTypes) {
            workspace->RegisterTabCreator(new PlainPanelCreator(type));
        }
        workspace->AttachToClientApp(nullptr, nullptr, app, nullptr, false);
        TopLevelWindow* main = workspace->GetMainTopLevelWindow();
        BuildBalanced(*main, n, [&](int) { return tabTypes; });
        frames = main->GetFrameCount();
    }
    ~BenchWorkspace() {
        workspace.reset();
        orvui::ui::Desktop::Reset();
    }
    BenchWorkspace(BenchWorkspace const&) = delete;
    BenchWorkspace& operator=(BenchWorkspace const&) = delete;

    orvui::ui::NativeWindow app = 0;
    boost::intrusive_ptr<Workspace> workspace;
    unsigned long frames = 0;
};

} // namespace orvbench
