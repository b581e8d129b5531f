// The thread panel: per thread, a row with its name and a time line of its busy spans over the
// shown span, which a logarithmic slider sets from 0.1 s to 120 s (15 s at first). While the panel
// shows, it refreshes every 100 ms; while the "live" box is checked the shown span ends at the
// present, unchecked it holds still to be looked at. While a thread panel exists the console has
// five example commands that put simulated work on the threads.
#pragma once

#include "host/core/ThreadActivity.h"
#include "host/core/Threads.h"
#include "host/ui/controls/ControlView.h"
#include "workspace/TabCreator.h"
#include "workspace/TabPanel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvui::controls {
class UI_Checkbox;
class UI_ListBox;
class UI_Slider;
} // namespace orvui::controls

namespace orvworkspace::sharedui {

// One row's drawing: its thread's busy spans between the start and end of the shown span.
class ThreadHistoryView : public orvui::controls::UI_ControlView {
public:
    void SetHistory(std::vector<orvcore::threads::ActivitySpan> samples, std::uint16_t kind,
                    std::int64_t start, std::int64_t end);
    std::vector<orvcore::threads::ActivitySpan> const& GetSamples() const { return samples_; }
    std::int64_t GetStart() const { return start_; }
    std::int64_t GetEnd() const { return end_; }
    // Where a tick falls across the view (0 at the start of the span).
    float TickToX(std::int64_t tick) const;
    void UI_Draw(canvasor::Canvasor& c) override;

private:
    std::vector<orvcore::threads::ActivitySpan> samples_;
    std::uint16_t kind_ = 0;
    std::int64_t start_ = 0, end_ = 1;
};

class ThreadPanel : public orvworkspace::workspace::TabPanel {
public:
    static constexpr double ShortestSpan = 0.1;
    static constexpr double LongestSpan = 120.0;
    static constexpr double FirstSpan = 15.0;
    static constexpr long RefreshMilliseconds = 100;
    // How often a panel hidden by its frame or window (not by itself) looks whether it shows again.
    static constexpr long HiddenLookMilliseconds = 1000;
    static constexpr float TopStrip = 20.0f;
    static constexpr float NameWidth = 150.0f;
    static constexpr float RowHeight = 15.0f;

    class TabCreator : public orvworkspace::workspace::TabCreator {
    public:
        TabCreator()
            : orvworkspace::workspace::TabCreator(ThreadPanel::GetTabType()) {}
        boost::intrusive_ptr<orvworkspace::workspace::TabPanel>
        CreateTabPanel(orvworkspace::workspace::Workspace* workspace,
                       orvworkspace::workspace::WorkspaceFrameBase* frame) const override;
    };

    // A thread the rows are built from: its name, its kind (0 main, 1 worker, 2 other) and its
    // busy spans.
    struct ThreadDescription {
        std::string name;
        std::uint16_t value = 0;
        std::vector<orvcore::threads::ActivitySpan> samples;
    };

    ~ThreadPanel() override;
    static std::string GetTabType() { return "ThreadPanel"; }

    // The slider's value for a span in seconds, and the span for a value.
    static float SliderValueForSpan(double seconds);
    static double SpanForSliderValue(float value);

    orvui::controls::UI_Slider* GetSpanSlider() const { return spanSlider.get(); }
    orvui::controls::UI_Checkbox* GetLiveCheckbox() const { return liveCheckbox.get(); }
    orvui::controls::UI_ListBox* GetListBox() const { return listBox.get(); }
    std::size_t GetRowCount() const { return rows.size(); }
    ThreadHistoryView* GetRowHistory(std::size_t index) const;
    std::string GetRowName(std::size_t index) const;
    double GetShownSpan() const;
    std::int64_t GetWindowEnd() const { return windowEnd; }
    bool IsRefreshPending() const { return refreshTask && refreshTask->IsPending(); }

    void UI_Show(bool show) override;
    void UI_SizeChanged() override;
    void UI_Draw(canvasor::Canvasor& c) override;
    bool UI_SupportsCanvasor() const override { return true; }

private:
    ThreadPanel(orvworkspace::workspace::Workspace* workspace,
                orvworkspace::workspace::WorkspaceFrameBase* frame, std::wstring const& name,
                void (*osEventFunc)(orvui::ui::OS_Event*));
    void RefreshOnUIThread();

    struct Row {
        std::string name;
        boost::intrusive_ptr<orvui::ui::UI_Node> item;
        boost::intrusive_ptr<ThreadHistoryView> view;
    };
    std::vector<Row> rows;
    boost::intrusive_ptr<orvui::controls::UI_ListBox> listBox;
    boost::intrusive_ptr<orvui::controls::UI_Slider> spanSlider;
    boost::intrusive_ptr<orvui::controls::UI_Checkbox> liveCheckbox;
    std::vector<ThreadDescription> threadSource;
    std::int64_t windowEnd = 0;
    orvcore::threads::DelayedCallP refreshTask;
    // The pending call is a hidden panel's slow look, not the refresh cycle.
    bool onlyLooking = false;
};

} // namespace orvworkspace::sharedui
