// The job list: jobs started and updated from workers, the views' notice on the main thread once per
// burst, cancel requests read by the worker, finished jobs listed until removed.
#include "UiDoubles.h"

#include "host/ui/ProgressCategoryContainer.h"
#include "host/ui/ProgressView.h"
#include "host/ui/controls/ControlView.h"

#include <thread>

using namespace orvtest;
using namespace orvui::utility;

namespace {

// Each test starts with an empty job list and a fresh listener, because the job list is one shared
// instance across all tests.
class Progress : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // Clears jobs left by an earlier test, then drains the notice that clearing queues, so it
        // is not counted in this test's notices.
        jobs().RemoveAllJobs();
        desktop().ProcessPendingWork();
        // The listener counts notices and records whether the latest one ran on the thread that
        // built the fixture.
        listener = jobs().AddListener([this] {
            ++notices;
            onMain = std::this_thread::get_id() == mainThread;
        });
    }
    void TearDown() override {
        // The listener is removed before the clear and drain, so the notice they queue never
        // reaches a lambda bound to a fixture being torn down.
        jobs().RemoveListener(listener);
        jobs().RemoveAllJobs();
        desktop().ProcessPendingWork();
        DesktopTest::TearDown();
    }
    static ProgressCategoryContainer& jobs() { return ProgressCategoryContainer::GetInstance(); }

    // Set when the fixture is constructed, which happens on the test's main thread; the listener
    // compares against it.
    std::thread::id mainThread = std::this_thread::get_id();
    std::size_t listener = 0;
    int notices = 0;
    bool onMain = false;
};

} // namespace

TEST_F(Progress, JobsUpdatedFromWorkersAreToldOnTheMainThreadOncePerBurst) {
    std::shared_ptr<ProgressJob> render, conform;
    std::thread worker([&] {
        render = jobs().StartJob(u"Render", u"Preview 1");
        conform = jobs().StartJob(u"Audio", u"Conform");
        for (int i = 1; i <= 10; ++i) {
            render->SetFraction(float(i) / 10);
        }
        render->SetStatus(u"10 of 10 frames");
        conform->SetIndeterminate();
    });
    // Joining first means every update has been made before the main thread is asked to deliver
    // anything.
    worker.join();
    EXPECT_EQ(notices, 0) << "nothing heard off the main thread";
    desktop().ProcessPendingWork();
    // Two starts, ten fraction changes, a status and an indeterminate switch together give one
    // notice, not thirteen.
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(onMain);
    // Jobs are listed in the order they were started, so the render job comes first.
    std::vector<JobInfo> list = jobs().GetJobs();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, u"Preview 1");
    EXPECT_FLOAT_EQ(list[0].fraction, 1.0f);
    EXPECT_EQ(list[0].status, u"10 of 10 frames");
    // An indeterminate job reports a negative fraction rather than a value between 0 and 1.
    EXPECT_LT(list[1].fraction, 0) << "indeterminate";

    // The user cancels; the worker reads it and ends the job so.
    jobs().FindJob(list[1].id)->RequestCancel();
    // The cancel was requested through the job found by id, and the worker's own pointer sees it,
    // so both refer to one job.
    EXPECT_TRUE(conform->IsCancelRequested());
    conform->Finish(JobState::Cancelled, u"cancelled");
    render->Finish(JobState::Done);
    render->SetStatus(u"too late"); // a finished job keeps what it had
    desktop().ProcessPendingWork();
    // The finishes and the ignored status make a second burst, which is delivered as one more
    // notice.
    EXPECT_EQ(notices, 2);
    list = jobs().GetJobs();
    EXPECT_EQ(list[0].state, JobState::Done);
    EXPECT_EQ(list[0].status, u"10 of 10 frames");
    EXPECT_EQ(list[1].state, JobState::Cancelled);
    EXPECT_TRUE(list[1].cancelRequested);

    // Finished jobs stay listed until removed; running ones stay.
    auto running = jobs().StartJob(u"Render", u"Preview 2");
    // Only the Done and Cancelled jobs are dropped; the job started just before stays listed.
    jobs().RemoveDoneJobs();
    list = jobs().GetJobs();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, u"Preview 2");
}

TEST_F(Progress, ANoticeLostWithItsQueueDoesNotSilenceTheNextOnes) {
    auto job = jobs().StartJob(u"Render", u"Preview");
    // A job change has already queued a notice on the old desktop, and that notice is lost with
    // the reset.
    Desktop::Reset(); // the queued notice goes with the old desktop
    job->SetFraction(0.5f);
    desktop().ProcessPendingWork();
    // The later change still queues its own notice, so the lost one left nothing blocking new
    // notices.
    EXPECT_EQ(notices, 1);
}

TEST_F(Progress, TheViewShowsARowPerJobAndItsCancelButtonAsksTheWorkerToStop) {
    auto window = MakeWindow(RectT(100, 100, 700, 300));
    ProgressCategoryContainerViewController controller(nullptr, u"Progress");
    window->ChildPushBack(controller.GetView());
    controller.UpdateSize(RectF(0, 0, 600, 200));
    auto preview = jobs().StartJob(u"Render", u"Preview");
    auto conform = jobs().StartJob(u"Audio", u"Conform");
    desktop().ProcessPendingWork(); // the view hears of the jobs on the main thread
    ASSERT_EQ(controller.GetView()->ChildSize(), 4u) << "a heading and a row per category";
    orvui::ui::UI_Node* cancel = controller.GetCancelButton(conform->GetInfo().id);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->UI_GetRect().left, 530);
    RectT button = cancel->UI_GetGlobalRect();
    // Press and release both land at the centre of the button, so the click counts as a complete
    // press on it.
    PointT middle(button.left + button.width / 2, button.top + button.height / 2);
    desktop().MouseDown(middle);
    desktop().MouseUp(middle);
    EXPECT_TRUE(conform->IsCancelRequested());
    // Only the job that owns the row is flagged; the other job in the view is left alone.
    EXPECT_FALSE(preview->IsCancelRequested());
    conform->Finish(JobState::Cancelled);
    desktop().ProcessPendingWork();
    auto* again =
        dynamic_cast<orvui::controls::UI_ControlView*>(controller.GetCancelButton(conform->GetInfo().id));
    ASSERT_NE(again, nullptr);
    // Once its job has finished, the row's button stays but is disabled.
    EXPECT_FALSE(again->IsEnabled()) << "nothing left to cancel";
    // Detached so the window holds no view from the controller, which is declared after the window
    // and so goes out of scope first.
    window->ChildRemove(controller.GetView());
}

TEST_F(Progress, AJobReportingWhileItsCancelButtonIsPressedKeepsThePress) {
    auto window = MakeWindow(RectT(100, 100, 700, 300));
    ProgressCategoryContainerViewController controller(nullptr, u"Progress");
    window->ChildPushBack(controller.GetView());
    controller.UpdateSize(RectF(0, 0, 600, 200));
    auto conform = jobs().StartJob(u"Audio", u"Conform");
    desktop().ProcessPendingWork();
    orvui::ui::UI_Node* cancel = controller.GetCancelButton(conform->GetInfo().id);
    ASSERT_NE(cancel, nullptr);
    RectT button = cancel->UI_GetGlobalRect();
    PointT middle(button.left + button.width / 2, button.top + button.height / 2);
    desktop().MouseDown(middle);
    // Between press and release the job reports and another job starts in the same category.
    conform->SetFraction(0.4f);
    auto more = jobs().StartJob(u"Audio", u"Mixdown");
    desktop().ProcessPendingWork();
    // Getting the same node back shows the row was updated in place, not rebuilt, so the held
    // press is not lost.
    EXPECT_EQ(controller.GetCancelButton(conform->GetInfo().id), cancel) << "the row and its button stay";
    ASSERT_EQ(controller.GetView()->ChildSize(), 3u);
    desktop().MouseUp(middle);
    EXPECT_TRUE(conform->IsCancelRequested());
    EXPECT_FALSE(more->IsCancelRequested());
    // A job removed takes its row; the rest are laid out again beneath the heading.
    conform->Finish(JobState::Cancelled);
    jobs().RemoveDoneJobs();
    desktop().ProcessPendingWork();
    EXPECT_EQ(controller.GetCancelButton(conform->GetInfo().id), nullptr);
    ASSERT_EQ(controller.GetView()->ChildSize(), 2u);
    // After the cancelled row is removed, the remaining row moves up to sit directly below the
    // heading.
    EXPECT_EQ(controller.GetView()->ChildGet(1)->UI_GetRect().top,
              ProgressCategoryContainerViewController::HeadingHeight);
    window->ChildRemove(controller.GetView());
}

TEST_F(Progress, AListenerTakenAwayByAnotherDuringANoticeIsNotCalled) {
    int second = 0;
    std::size_t secondId = 0;
    // The first listener, added before the second, removes the second during the same notice
    // round.
    std::size_t firstId = jobs().AddListener([&] { jobs().RemoveListener(secondId); });
    secondId = jobs().AddListener([&] { ++second; });
    jobs().StartJob(u"Render", u"Preview");
    desktop().ProcessPendingWork();
    EXPECT_EQ(second, 0);
    // The second listener is already gone; the fixture's own listener is removed in TearDown.
    jobs().RemoveListener(firstId);
}
