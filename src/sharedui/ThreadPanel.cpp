// The thread panel's rows, span slider and refresh cycle, and the rows' time lines.
#include "sharedui/ThreadPanel.h"

#include "host/core/TextConversion.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"
#include "host/ui/controls/Controls.h"
#include "sharedui/ThreadCommands.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace orvworkspace::sharedui {

using namespace orvui::controls;
using orvcore::threads::ActivitySpan;
using orvcore::threads::HighPrecisionTime;
using orvui::ui::RectF;

// --- A row's time line ---

void ThreadHistoryView::SetHistory(std::vector<ActivitySpan> samples, std::uint16_t kind, std::int64_t start,
                                   std::int64_t end) {
    samples_ = std::move(samples);
    kind_ = kind;
    start_ = start;
    end_ = std::max(end, start + 1);
    UI_Invalidate();
}

float ThreadHistoryView::TickToX(std::int64_t tick) const {
    double fraction = double(tick - start_) / double(end_ - start_);
    return float(fraction * double(UI_GetRect().width));
}

void ThreadHistoryView::UI_Draw(canvasor::Canvasor& c) {
    RectF r = UI_GetLocalBounds();
    c.FillRect(r, orvui::ui::GetColor(orvui::ui::color::WindowBackground));
    // The main thread's work in the highlight colour, the pool's in green, others' in grey; a span
    // still going is drawn lighter.
    canvasor::ColorRGBA ink = kind_ == 0   ? orvui::ui::GetColor(orvui::ui::color::ControlHighlight)
                              : kind_ == 1 ? canvasor::ColorRGBA::FromBytes(90, 180, 100)
                                           : canvasor::ColorRGBA::FromBytes(150, 150, 150);
    for (ActivitySpan const& span : samples_) {
        if (span.end < start_ || span.start > end_) {
            continue;
        }
        float left = std::max(0.0f, TickToX(span.start));
        float right = std::min(r.width, TickToX(span.end));
        // Every span shows, however short: at least a pixel wide.
        float width = std::max(1.0f, right - left);
        canvasor::ColorRGBA fill = ink;
        if (span.open) {
            fill.a = 0.6f;
        }
        c.FillRect(RectF(left, 2, width, std::max(0.0f, r.height - 4)), fill);
    }
}

// --- The panel ---

boost::intrusive_ptr<orvworkspace::workspace::TabPanel>
ThreadPanel::TabCreator::CreateTabPanel(orvworkspace::workspace::Workspace* workspace,
                                        orvworkspace::workspace::WorkspaceFrameBase* frame) const {
    return new ThreadPanel(workspace, frame, orvcore::utility::UTF8toWide("Threads"), nullptr);
}

float ThreadPanel::SliderValueForSpan(double seconds) {
    double ratio = LongestSpan / ShortestSpan;
    double at = std::clamp(std::log2(seconds / ShortestSpan) / std::log2(ratio), 0.0, 1.0);
    return float(ShortestSpan + (LongestSpan - ShortestSpan) * at);
}

double ThreadPanel::SpanForSliderValue(float value) {
    double ratio = LongestSpan / ShortestSpan;
    return std::pow(2.0, ((double(value) - ShortestSpan) / (LongestSpan - ShortestSpan)) * std::log2(ratio) +
                             std::log2(ShortestSpan));
}

ThreadPanel::ThreadPanel(orvworkspace::workspace::Workspace* workspace,
                         orvworkspace::workspace::WorkspaceFrameBase* frame, std::wstring const& name,
                         void (*osEventFunc)(orvui::ui::OS_Event*))
    : TabPanel(workspace, frame, false, GetTabType(), orvcore::utility::WideToUTF16(name), osEventFunc)
    , listBox(new UI_ListBox(false, false, false, false))
    , spanSlider(new UI_Slider(2, false))
    , liveCheckbox(new UI_Checkbox) {
    liveCheckbox->SetChecked(true);
    liveCheckbox->UI_Show(true);
    liveCheckbox->UI_SetRect(RectF(0, 0, 20, 20));
    spanSlider->SetRange(float(ShortestSpan), float(LongestSpan));
    spanSlider->SetValue(SliderValueForSpan(FirstSpan));
    spanSlider->UI_Show(true);
    spanSlider->UI_SetRect(RectF(24, 0, 240, UI_Slider::GetDefaultDoublePointerSize(2, false)));
    RectF r = UI_GetLocalBounds();
    listBox->UI_SetRect(RectF(r.left, r.top + TopStrip, r.width, std::max(0.0f, r.height - TopStrip)));
    ChildPushBack(liveCheckbox);
    ChildPushBack(spanSlider);
    ChildPushBack(listBox);
    // A change of span or of the live box shows at once rather than at the next refresh.
    auto refresh = [this](UI_ControlChangedMessage*) { RefreshOnUIThread(); };
    spanSlider->NotifyWhenChanged(refresh);
    liveCheckbox->NotifyWhenChanged(refresh);
    UI_Show(true);
    RefreshOnUIThread();
    commands::RegisterExampleCommands(); // last: a panel whose making failed registers nothing
}

ThreadPanel::~ThreadPanel() {
    commands::UnregisterExampleCommands();
    if (refreshTask) {
        refreshTask->Cancel();
    }
    rows.clear();
}

ThreadHistoryView* ThreadPanel::GetRowHistory(std::size_t index) const {
    return index < rows.size() ? rows[index].view.get() : nullptr;
}

std::string ThreadPanel::GetRowName(std::size_t index) const {
    return index < rows.size() ? rows[index].name : std::string();
}

double ThreadPanel::GetShownSpan() const {
    return SpanForSliderValue(spanSlider->GetValue());
}

void ThreadPanel::UI_Show(bool show) {
    TabPanel::UI_Show(show);
    if (listBox) { // not while the panel is being made
        RefreshOnUIThread();
    }
}

void ThreadPanel::UI_SizeChanged() {
    TabPanel::UI_SizeChanged();
    RectF r = UI_GetLocalBounds();
    listBox->UI_SetRect(RectF(r.left, r.top + TopStrip, r.width, std::max(0.0f, r.height - TopStrip)));
    RefreshOnUIThread();
}

void ThreadPanel::UI_Draw(canvasor::Canvasor& c) {
    c.FillRect(UI_GetLocalBounds(), orvui::ui::GetColor(orvui::ui::color::PanelBackground));
    // Beside the slider, the span it shows, and whether it follows the present.
    double span = GetShownSpan();
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(span < 1 ? 2 : span < 10 ? 1 : 0) << span << " s";
    std::string label = liveCheckbox->IsChecked() ? "last " + text.str() : text.str() + ", held";
    orvui::ui::RectF slider = spanSlider->UI_GetRect();
    c.DrawText(label, orvui::ui::PointF(slider.left + slider.width + 8, 3), canvasor::Font(),
               orvui::ui::GetColor(orvui::ui::color::ControlText));
}

void ThreadPanel::RefreshOnUIThread() {
    if (!UI_IsShown() || !UI_AreAllParentsVisible()) {
        // Hidden: nothing to show and nothing to refresh until shown again.
        rows.clear();
        listBox->RemoveAllItemViews();
        if (refreshTask) {
            refreshTask->Cancel();
        }
        refreshTask = nullptr;
        onlyLooking = false;
        if (UI_IsShown()) {
            // Shown itself but hidden by its frame or window, the panel is not told when they show
            // again: it looks now and then (without building rows) so that it wakes up then.
            refreshTask = orvcore::threads::GetRegisteredMainThread()->ExecuteDelayed(
                [this] { RefreshOnUIThread(); }, HiddenLookMilliseconds);
            onlyLooking = true;
        }
        return;
    }
    // Live, the span ends now and the threads are read again; otherwise both hold still.
    if (liveCheckbox->IsChecked()) {
        threadSource.clear();
        for (orvcore::threads::ThreadActivity& thread : orvcore::threads::SnapshotActivity()) {
            threadSource.push_back(
                ThreadDescription{thread.name, std::uint16_t(thread.kind), std::move(thread.spans)});
        }
        windowEnd = HighPrecisionTime::Now();
    }
    double span = GetShownSpan();
    std::int64_t start = windowEnd - HighPrecisionTime::ConvertFromNanos(span * 1e9);

    float width = listBox->UI_GetRect().width;
    rows.clear();
    listBox->RemoveAllItemViews();
    for (ThreadDescription const& thread : threadSource) {
        Row row;
        row.name = thread.name;
        row.item = new orvui::ui::UI_Node;
        row.item->UI_SetRect(RectF(0, 0, width, RowHeight));
        boost::intrusive_ptr<UI_StaticText> label(new UI_StaticText(orvcore::utility::UTF8to16(thread.name)));
        label->SetRightAligned(true);
        label->UI_SetRect(RectF(0, 0, NameWidth, RowHeight));
        row.item->ChildPushBack(label);
        row.view = new ThreadHistoryView;
        row.view->UI_SetRect(RectF(NameWidth + 2, 0, std::max(0.0f, width - NameWidth - 2), RowHeight));
        row.view->SetHistory(thread.samples, thread.value, start, windowEnd);
        row.item->ChildPushBack(row.view);
        listBox->AppendItemView(row.item);
        rows.push_back(std::move(row));
    }
    UI_Invalidate();
    if (!IsRefreshPending() || onlyLooking) {
        if (refreshTask) {
            refreshTask->Cancel(); // a slow look of a hidden time gives way to the refresh cycle
        }
        refreshTask = orvcore::threads::GetRegisteredMainThread()->ExecuteDelayed(
            [this] { RefreshOnUIThread(); }, RefreshMilliseconds);
        onlyLooking = false;
    }
}

} // namespace orvworkspace::sharedui
