// The job list's view.
#include "host/ui/ProgressView.h"

#include "host/core/TextConversion.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"
#include "host/ui/controls/FormControls.h"

#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace orvui::utility {

using canvasor::Canvasor;
using ui::PointF;
using ui::RectF;

namespace {

// A category's heading.
class Heading : public ui::UI_Node {
public:
    explicit Heading(std::u16string text)
        : text_(std::move(text)) {}
    std::u16string const& GetText() const { return text_; }
    // Draws the heading in bold, 4 pixels in and 3 down. It uses the control-text colour of the
    // current theme.
    void UI_Draw(Canvasor& c) override {
        canvasor::Font bold;
        bold.bold = true;
        c.DrawText(orvcore::utility::UTF16to8(text_), PointF(4, 3), bold,
                   ui::GetColor(ui::color::ControlText));
    }

private:
    std::u16string text_;
};

// A job's row: name, bar and status; the cancel button is its child.
class Row : public ui::UI_Node {
public:
    explicit Row(JobInfo info)
        : info_(std::move(info)) {}
    JobInfo const& GetInfo() const { return info_; }
    void SetInfo(JobInfo const& info) {
        // The id and category are not compared. Only a change that alters the drawing invalidates
        // the row, so repeated identical reports cause no repaint.
        if (info.fraction != info_.fraction || info.status != info_.status || info.state != info_.state ||
            info.name != info_.name || info.cancelRequested != info_.cancelRequested) {
            info_ = info;
            UI_Invalidate();
        }
    }
    void UI_Draw(Canvasor& c) override {
        RectF r = UI_GetLocalBounds();
        canvasor::ColorRGBA ink = ui::GetColor(ui::color::ControlText);
        c.DrawText(orvcore::utility::UTF16to8(info_.name), PointF(8, 4), canvasor::Font(), ink);
        // The bar starts at x = 160 and leaves 200 pixels on the right for the status and button.
        // A width of 500 gives a bar 140 wide, and widths under 360 give an empty bar.
        RectF bar(160, 6, std::max(0.0f, r.width - 160 - 200), 10);
        c.FillRect(bar, ui::GetColor(ui::color::ControlBackground));
        if (info_.fraction >= 0) {
            // For example, a fraction of 0.5 on a 140-pixel bar fills the first 70 pixels.
            c.FillRect(RectF(bar.left, bar.top, bar.width * info_.fraction, bar.height),
                       ui::GetColor(ui::color::ControlHighlight));
        } else if (info_.state == JobState::Running) {
            // Stripes 6 pixels wide every 12 pixels. They are drawn only while the job runs; a
            // finished job with no fraction shows an empty bar.
            for (float x = bar.left; x < bar.left + bar.width; x += 12) { // no fraction: stripes
                c.FillRect(RectF(x, bar.top, 6, bar.height), ui::GetColor(ui::color::ControlHighlight));
            }
        }
        std::u16string status = info_.status;
        if (status.empty()) {
            // Without a status text, a finished job shows its state, and a running job shows
            // nothing.
            status = info_.state == JobState::Done        ? u"done"
                     : info_.state == JobState::Failed    ? u"failed"
                     : info_.state == JobState::Cancelled ? u"cancelled"
                                                          : u"";
        }
        c.DrawText(orvcore::utility::UTF16to8(status), PointF(bar.left + bar.width + 8, 4), canvasor::Font(),
                   ink);
    }

private:
    JobInfo info_;
};

} // namespace

ProgressCategoryContainerViewController::ProgressCategoryContainerViewController(canvasor::SupplierInterface*,
                                                                                 std::u16string name)
    : name_(std::move(name))
    , view_(new ui::UI_SubView) {
    view_->UI_SetNodeID("ProgressCategoryContainerView");
    // The listener captures this, so the destructor must remove it before the controller goes. The
    // first Refresh fills the view without waiting for a notice.
    listener_ = ProgressCategoryContainer::GetInstance().AddListener([this] { Refresh(); });
    Refresh();
}

ProgressCategoryContainerViewController::~ProgressCategoryContainerViewController() {
    ProgressCategoryContainer::GetInstance().RemoveListener(listener_);
}

void ProgressCategoryContainerViewController::Refresh() {
    // Rows and headings that stay are kept, so that a job reporting while the user presses its
    // cancel button does not take the button away from under the pointer.
    std::map<unsigned long, boost::intrusive_ptr<Row>> rows;
    std::map<std::u16string, boost::intrusive_ptr<Heading>> headings;
    // Indexes the current children by job id and by heading text so they can be reused.
    for (std::size_t i = 0; i < view_->ChildSize(); ++i) {
        if (auto* row = dynamic_cast<Row*>(view_->ChildGet(i))) {
            rows[row->GetInfo().id] = row;
        } else if (auto* heading = dynamic_cast<Heading*>(view_->ChildGet(i))) {
            headings[heading->GetText()] = heading;
        }
    }
    std::vector<boost::intrusive_ptr<ui::UI_Node>> wanted;
    std::u16string category;
    bool first = true;
    for (JobInfo const& info : ProgressCategoryContainer::GetInstance().GetJobs()) {
        // Because GetJobs keeps each category's jobs together, a heading is added only when the
        // category changes. The first job always gets one.
        if (first || info.category != category) {
            category = info.category;
            first = false;
            auto& heading = headings[category];
            if (!heading) {
                heading = new Heading(category);
            }
            wanted.push_back(heading);
        }
        // The lookup creates an empty entry for a new id, which the else branch fills.
        auto& row = rows[info.id];
        if (row) {
            row->SetInfo(info);
        } else {
            row = new Row(info);
            boost::intrusive_ptr<controls::UI_TextButton> cancel(new controls::UI_TextButton(u"Cancel"));
            unsigned long id = info.id;
            // The button keeps only the job's id and looks the job up when pressed. A button whose
            // job was removed in the meantime does nothing.
            cancel->NotifyWhenChanged([id](controls::UI_ControlChangedMessage*) {
                if (auto job = ProgressCategoryContainer::GetInstance().FindJob(id)) {
                    job->RequestCancel();
                }
            });
            // The cancel button is always the row's first child. Both the cast below and
            // GetCancelButton rely on this.
            row->ChildPushBack(cancel);
        }
        static_cast<controls::UI_ControlView*>(row->ChildGet(0))
            ->SetEnabled(info.state == JobState::Running && !info.cancelRequested);
        wanted.push_back(row);
    }
    // Checks whether the children already match the wanted list in order. If they do, nothing
    // structural changes, and row content was already invalidated by SetInfo.
    bool same = wanted.size() == view_->ChildSize();
    for (std::size_t i = 0; same && i < wanted.size(); ++i) {
        same = view_->ChildGet(i) == wanted[i].get();
    }
    if (!same) {
        std::set<ui::UI_Node*> keep;
        for (auto const& node : wanted) {
            keep.insert(node.get());
        }
        // After this removal, every remaining child is wanted. Each position is then either
        // already right, taken by moving an existing child, or filled by inserting a new one.
        view_->ChildRemoveIf([&](ui::UI_Node* child) { return keep.count(child) == 0; });
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            if (view_->ChildGet(i) == wanted[i].get()) {
                continue;
            }
            if (wanted[i]->UI_GetParentNode() == view_.get()) {
                view_->ChildMove(wanted[i].get(), i);
            } else {
                view_->ChildInsert(i, wanted[i]);
            }
        }
        // Layout runs only when the children changed. A resize calls it through UpdateSize.
        Layout();
        view_->UI_Invalidate();
    }
}

void ProgressCategoryContainerViewController::UpdateSize(RectF const& rect) {
    rect_ = rect;
    Layout();
}

void ProgressCategoryContainerViewController::Layout() {
    // Children are stacked from the top: headings 20 pixels high and rows 22. For example, a
    // heading at 0 puts the next row at 20 and the one after at 42.
    view_->UI_SetRect(rect_);
    float y = 0;
    for (std::size_t i = 0; i < view_->ChildSize(); ++i) {
        ui::UI_Node* child = view_->ChildGet(i);
        bool heading = dynamic_cast<Heading*>(child) != nullptr;
        float height = heading ? HeadingHeight : RowHeight;
        child->UI_SetRect(RectF(0, y, rect_.width, height));
        if (!heading && child->ChildSize() > 0) {
            // The cancel button is 64 wide and sits 6 pixels from the right edge. At a width of
            // 500 it spans 430 to 494; at widths under 70 it starts at 0.
            child->ChildGet(0)->UI_SetRect(RectF(std::max(0.0f, rect_.width - 70), 1, 64, height - 2));
        }
        y += height;
    }
}

ui::UI_Node* ProgressCategoryContainerViewController::GetCancelButton(unsigned long jobId) const {
    for (std::size_t i = 0; i < view_->ChildSize(); ++i) {
        if (auto* row = dynamic_cast<Row*>(view_->ChildGet(i)); row && row->GetInfo().id == jobId) {
            // Child 0 is the cancel button that Refresh gave the row.
            return row->ChildGet(0);
        }
    }
    return nullptr;
}

} // namespace orvui::utility
