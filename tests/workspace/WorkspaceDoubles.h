// A host of the workspace for tests: panels that paint a flat colour and log what they hear, their
// creators (hiding, obliterating, saving state as asked), a workspace that logs its hooks, and a
// fixture that attaches the workspace to a host application window on a fresh headless desktop,
// builds windows from layout strings, and fails a test that leaves a drag, an overlay, a broken
// split tree or a floating window behind.
#pragma once

#include "frames/WorkspaceBorderElement.h"
#include "frames/WorkspaceFrame.h"
#include "host/core/PropList.h"
#include "host/ui/Desktop.h"
#include "host/ui/canvasor/Canvasor.h"
#include "host/ui/controls/TabWell.h"
#include "layout/Splitter.h"
#include "support/LayoutBuilder.h"
#include "support/Leftovers.h"
#include "support/SnapshotOnFailure.h"
#include "support/UserActions.h"
#include "workspace/TabCreator.h"
#include "workspace/TabPanel.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"
#include "workspace/WorkspaceUtils.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvtest {

using namespace orvworkspace::workspace;
using orvui::ui::Desktop;
using orvui::ui::NativeWindow;
namespace style = orvui::ui::style;

class PaintedPanel : public TabPanel {
public:
    PaintedPanel(Workspace* ws, WorkspaceFrameBase* frame, std::string const& type, canvasor::ColorRGBA paint,
                 std::vector<std::string>* log)
        : TabPanel(ws, frame, true, type, std::u16string(type.begin(), type.end()))
        , paint_(paint)
        , log_(log) {}

    void UI_Draw(canvasor::Canvasor& c) override { c.FillRect(UI_GetLocalBounds(), paint_); }
    void NotifyTopLevelWindowIsClosing() override { Log("window closing"); }
    void NotifyFrameIsClosing() override { Log("frame closing"); }
    bool AllowClose() const override { return allowClose; }

    bool allowClose = true;
    std::string state = "fresh";

private:
    void DoSaveStateData(orvcore::proplist::PropList* list) override { list->SetValue("state", state); }
    void DoLoadStateData(orvcore::proplist::PropList* list) override { list->GetValue("state", state); }
    void Log(std::string const& what) {
        if (log_) {
            log_->push_back(GetTabType() + ": " + what);
        }
    }

    canvasor::ColorRGBA paint_;
    std::vector<std::string>* log_;
};

// A painted panel that asks the layout for given snap sizes.
class SizedPanel : public PaintedPanel {
public:
    SizedPanel(Workspace* ws, std::vector<orvui::ui::PointT> sizes)
        : PaintedPanel(ws, nullptr, "sized", canvasor::ColorRGBA(0.5f, 0.5f, 0.5f, 1), nullptr)
        , snapSizes_(std::move(sizes)) {}
    // New sizes, told to the frame's layout as a panel does.
    void SetSnapSizes(std::vector<orvui::ui::PointT> sizes) {
        snapSizes_ = std::move(sizes);
        SnapSizesChanged();
    }

private:
    void DoGetSnapSizes(std::vector<orvui::ui::PointT>& out) const override {
        out.insert(out.end(), snapSizes_.begin(), snapSizes_.end());
    }
    std::vector<orvui::ui::PointT> snapSizes_;
};

// A bar that can sit along a window edge; rippable bars show a gripper to tear them off.
class ToolBar : public SizedPanel, public WorkspaceBorderElement {
public:
    ToolBar(Workspace* ws, bool rippable)
        : SizedPanel(ws, {PointT(0, 30)})
        , rippable_(rippable) {}
    bool IsRippable() override { return rippable_; }
    void ConvertToRegularTab() override { ++conversions; }
    int conversions = 0;

private:
    bool rippable_;
};

struct PanelKind {
    std::string type;
    canvasor::ColorRGBA paint;
    bool hides = false;
    bool obliterates = false;
    bool savesState = false;
};

class PaintedPanelCreator : public TabCreator {
public:
    PaintedPanelCreator(PanelKind kind, std::vector<std::string>* log)
        : TabCreator(kind.type)
        , kind_(std::move(kind))
        , log_(log) {}
    boost::intrusive_ptr<TabPanel> CreateTabPanel(Workspace* ws, WorkspaceFrameBase* frame) const override {
        return new PaintedPanel(ws, frame, kind_.type, kind_.paint, log_);
    }
    bool HidesWhenClosed() const override { return kind_.hides; }
    bool ObliteratesWhenClosed() const override { return kind_.obliterates; }
    bool SavesStateWhenObliterated() const override { return kind_.savesState; }

private:
    PanelKind kind_;
    std::vector<std::string>* log_;
};

class HostWorkspace : public Workspace {
public:
    unsigned short GetTabMinWidth() const override { return tabMinWidth; }
    void NotifyObliterating(TabPanel* panel) override {
        log.push_back("obliterating " + panel->GetTabType());
    }
    void NotifyPreOrphaning(TabPanel* panel) override {
        log.push_back("pre-orphaning " + panel->GetTabType());
    }
    void NotifyOrphaning(TabPanel* panel) override { log.push_back("orphaning " + panel->GetTabType()); }
    void NotifyTabDragBegin(TabPanel* panel) override { log.push_back("tab begin " + panel->GetTabType()); }
    void NotifyTabDragEnd(TabPanel* panel) override { log.push_back("tab end " + panel->GetTabType()); }
    void NotifySplitterDragBegin(TopLevelWindow*) override { log.push_back("bar begin"); }
    void NotifySplitterDragEnd(TopLevelWindow*) override { log.push_back("bar end"); }
    void DoWorkspaceCmdNew() override { log.push_back("command new"); }
    void DoWorkspaceCmdDelete() override { log.push_back("command delete"); }
    void DoWorkspaceCmdReset() override { log.push_back("command reset"); }
    void NotifyRestoreWorkspaceBegin() override { ++restoresBegun; }
    void NotifyRestoreWorkspaceEnd() override { ++restoresEnded; }
    // A host's own kind of floating window, when a story gives one.
    boost::intrusive_ptr<TopLevelWindow> CreateTopLevelWindow(bool interim, RectT const* rect) override {
        return makeWindow ? makeWindow(interim, rect) : Workspace::CreateTopLevelWindow(interim, rect);
    }
    std::function<boost::intrusive_ptr<TopLevelWindow>(bool, RectT const*)> makeWindow;
    std::vector<std::string> log;
    int restoresBegun = 0;
    int restoresEnded = 0;
    unsigned short tabMinWidth = 35;
};

// A creator whose host code fails: it throws where a panel of its type is asked for.
class FailingCreator : public TabCreator {
public:
    explicit FailingCreator(std::string const& type = "scope", bool hides = false)
        : TabCreator(type)
        , hides_(hides) {}
    boost::intrusive_ptr<TabPanel> CreateTabPanel(Workspace*, WorkspaceFrameBase*) const override {
        throw std::runtime_error("the " + GetTabType() + " plug-in failed");
    }
    bool HidesWhenClosed() const override { return hides_; }

private:
    bool hides_;
};

// The first frame record under a document's list that names the type among its tabs.
inline orvcore::proplist::PropList* FrameRecordNaming(orvcore::proplist::PropList& list,
                                                      std::string const& type) {
    std::vector<std::string> types;
    if (list.GetValue("TabIDs", types) && std::find(types.begin(), types.end(), type) != types.end()) {
        return &list;
    }
    for (std::string const& key : list.Keys()) {
        if (orvcore::proplist::PropList* sub = list.GetSubList(key)) {
            if (orvcore::proplist::PropList* found = FrameRecordNaming(*sub, type)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Whether every frame the window holds stands in its layout's tree, with its front panel shown.
inline ::testing::AssertionResult FramesStandInTheTree(TopLevelWindow const& window) {
    Splitter* root = window.GetLayoutManager()->GetRootSplitter();
    for (unsigned long f = 0; f < window.GetFrameCount(); ++f) {
        WorkspaceFrame* frame = window.GetFrame(f);
        LayoutManagerElement const* top = frame->GetLMFrame();
        while (top->GetParent()) {
            top = top->GetParent();
        }
        if (top != root) {
            return ::testing::AssertionFailure() << "frame " << f << " is outside the layout's tree";
        }
        if (frame->GetTabCount() == 0 || !frame->GetFrontTabPanel() ||
            !frame->GetFrontTabPanel()->UI_IsShown()) {
            return ::testing::AssertionFailure() << "frame " << f << " shows no panel";
        }
    }
    return ::testing::AssertionSuccess();
}

// Colours of the three panel kinds every test registers.
inline constexpr canvasor::ColorRGBA EditorPaint{0.8f, 0.2f, 0.2f, 1};
inline constexpr canvasor::ColorRGBA BrowserPaint{0.2f, 0.6f, 0.2f, 1};
inline constexpr canvasor::ColorRGBA MixerPaint{0.2f, 0.2f, 0.8f, 1};

class WorkspaceTest : public DesktopScenario {
protected:
    void SetUp() override {
        DesktopScenario::SetUp();
        appWindow = Desktop::Get().CreateNativeWindow(
            u"Host", style::Popup | style::Caption | style::SizingFrame | style::Visible, 0, 0,
            orvui::ui::RectT(100, 80, 1000, 700));
        workspace = new HostWorkspace;
        Register({"editor", EditorPaint});
        Register({"browser", BrowserPaint});
        Register({"mixer", MixerPaint});
        workspace->AttachToClientApp(nullptr, nullptr, appWindow, nullptr, false);
        main = workspace->GetMainTopLevelWindow();
    }
    // Before the workspace goes: whatever the story left behind fails it (and so gets a snapshot).
    void TearDown() override {
        CheckLeftBehind();
        DesktopScenario::TearDown();
    }
    // Judges the leftovers once; a fixture that changes the workspace on its way out calls it first.
    void CheckLeftBehind() {
        if (workspace && !leftoversChecked_) {
            leftoversChecked_ = true;
            for (std::string const& leftover : LeftBehind(*workspace, windowsLeft)) {
                ADD_FAILURE() << leftover;
            }
        }
    }
    void CloseWindows() override {
        main = nullptr;
        workspace.reset();
    }
    void Register(PanelKind kind) {
        workspace->RegisterTabCreator(new PaintedPanelCreator(std::move(kind), &panelLog));
    }
    // A story that ends with floating windows open on purpose says how many windows it leaves, the
    // main window included.
    void LeavesWindows(std::size_t count) { windowsLeft = count; }

    // Fills the main window from a layout string ("V(editor,H(browser,mixer+editor))", see
    // BuildLayout); the frames in the order the string names them.
    std::vector<WorkspaceFrame*> Build(std::string const& layout) { return BuildLayout(*main, layout); }
    // The main window with two frames side by side, left and right: editor | browser unless said.
    void BuildTwoFrames(std::string const& layout = "V(editor,browser)") {
        auto frames = Build(layout);
        left = frames[0];
        right = frames[1];
    }
    // A shown floating window at a rectangle, filled from a layout string, counted as left on purpose.
    // Held, it outlives a drag that takes its content into another window.
    TopLevelWindowP Float(std::string const& layout, orvui::ui::RectT rect) {
        TopLevelWindowP floating = workspace->AddTopLevelWindow(false, &rect);
        floating->UI_Show(true);
        BuildLayout(*floating, layout);
        LeavesWindows(std::max(windowsLeft, workspace->GetWindows().size()));
        return floating;
    }
    static PaintedPanel* Painted(TabPanel* panel) { return dynamic_cast<PaintedPanel*>(panel); }
    static WorkspaceFrame* FrameHolding(TabPanel* panel) {
        return dynamic_cast<WorkspaceFrame*>(panel->GetFrame());
    }
    static std::vector<std::string> TabTypes(WorkspaceFrame const* frame) {
        std::vector<std::string> types;
        for (long i = 0; i < frame->GetTabCount(); ++i) {
            types.push_back(frame->GetTabPanel(i)->GetTabType());
        }
        return types;
    }
    std::string Layout() const { return WorkspaceUtils::LayoutString(*main); }

    static canvasor::ColorRGBA SeenAt(PointT p) { return Desktop::Get().Snapshot().Pixel(p.x, p.y); }
    static bool Looks(canvasor::ColorRGBA seen, canvasor::ColorRGBA expected, float tolerance = 0.01f) {
        auto near = [&](float a, float b) { return a - b < tolerance && b - a < tolerance; };
        return near(seen.r, expected.r) && near(seen.g, expected.g) && near(seen.b, expected.b);
    }

    NativeWindow appWindow = 0;
    boost::intrusive_ptr<HostWorkspace> workspace;
    TopLevelWindow* main = nullptr;
    WorkspaceFrame* left = nullptr;
    WorkspaceFrame* right = nullptr;
    std::vector<std::string> panelLog;
    std::size_t windowsLeft = 1;

private:
    bool leftoversChecked_ = false;
};

} // namespace orvtest
