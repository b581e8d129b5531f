// A view of the process's job list: a row per job — its name, a bar (striped while the job has no
// fraction), its status and a cancel button that asks the job's worker to stop — grouped by
// category under a heading. It rebuilds its rows when the list tells it of changes (on the main
// thread) and lays them out in the rectangle UpdateSize gives it.
#pragma once

#include "host/ui/ProgressCategoryContainer.h"
#include "host/ui/UI_Container.h"

#include <boost/intrusive_ptr.hpp>
#include <string>

namespace canvasor {
class SupplierInterface;
}

namespace orvui::utility {

class ProgressCategoryContainerViewController {
public:
    static constexpr float RowHeight = 22.0f;
    static constexpr float HeadingHeight = 20.0f;

    ProgressCategoryContainerViewController(canvasor::SupplierInterface* supplier, std::u16string name);
    ~ProgressCategoryContainerViewController();
    ProgressCategoryContainerViewController(ProgressCategoryContainerViewController const&) = delete;
    ProgressCategoryContainerViewController&
    operator=(ProgressCategoryContainerViewController const&) = delete;

    // The tree the panel hosts.
    ui::UI_SubView* GetView() const { return view_.get(); }
    void UpdateSize(ui::RectF const& rect);
    // Rebuilds the rows from the list now (the list's notices do it on their own).
    void Refresh();
    // The cancel button of a job's row, or null (for scripts and tests that press it).
    ui::UI_Node* GetCancelButton(unsigned long jobId) const;

private:
    void Layout();

    std::u16string name_;
    boost::intrusive_ptr<ui::UI_SubView> view_;
    std::size_t listener_;
    ui::RectF rect_;
};

} // namespace orvui::utility
