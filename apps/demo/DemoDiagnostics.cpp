// The demo's diagnostic panels and its background jobs.
#include "DemoDiagnostics.h"

#include "host/core/Console.h"
#include "host/core/TextConversion.h"
#include "host/core/Threads.h"
#include "host/ui/ProgressCategoryContainer.h"
#include "sharedui/ConsolePanel.h"
#include "sharedui/ProgressPanel.h"
#include "sharedui/ThemeColorEditorPanel.h"
#include "sharedui/ThreadPanel.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <sstream>
#include <thread>

namespace orvdemo {

using orvui::utility::JobState;
using orvui::utility::ProgressCategoryContainer;
using orvui::utility::ProgressJob;

namespace {

// Read by every job's Step on the worker threads and written by SetJobStepMilliseconds, so it is
// atomic. Each step reads it once, when the step starts, so a change applies from the next step
// on.
std::atomic<int> stepMilliseconds{25};

// One step of a job: some real arithmetic (a frame's worth of pixels), then the rest of the step's
// time asleep, so that a job takes long enough to watch without keeping a processor busy.
void Step() {
    // The deadline is taken before the arithmetic, so the arithmetic's time counts inside the
    // step. With the default of 25 ms, a 40-frame render lasts about one second. It runs longer
    // only if the arithmetic alone overruns the step.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(stepMilliseconds.load());
    // Writes to a volatile must happen, so the compiler cannot drop this loop even though nothing
    // reads its result.
    volatile double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        sum = sum + std::sin(double(i)) * std::cos(double(i) * 0.5);
    }
    std::this_thread::sleep_until(until);
}

// Runs a job's steps, reporting each; stops early when the user cancels it.
void RunSteps(ProgressJob& job, int steps, char16_t const* unit) {
    for (int i = 0; i < steps; ++i) {
        // The cancel request is checked before each step, so a job notices it within one step's
        // time. Here i is the number of finished steps: a request seen when i is 7 ends the job
        // with "cancelled after 7 frames".
        if (job.IsCancelRequested()) {
            job.Finish(JobState::Cancelled,
                       orvcore::utility::UTF8to16("cancelled after " + std::to_string(i) + " ") + unit);
            return;
        }
        Step();
        // After step i the fraction is (i+1)/steps. For 40 frames that is 0.025 after the first
        // step and exactly 1 after the last.
        job.SetFraction(float(i + 1) / float(steps));
        job.SetStatus(
            orvcore::utility::UTF8to16(std::to_string(i + 1) + " of " + std::to_string(steps) + " ") + unit);
    }
    // Reached only when every step has run; the cancelled path returns above with its own message.
    job.Finish(JobState::Done);
}

// Reads a leading whole number from the command's arguments and falls back to otherwise when there
// is none. Empty or non-numeric text gives the default, and "7 more" gives 7 because trailing text
// is ignored. A number outside 1 to 50, such as 0, -2 or 51, throws, and the exception leaves
// Execute.
long Count(std::u16string const& arguments, long otherwise) {
    std::istringstream in(orvcore::utility::UTF16to8(arguments));
    long count = 0;
    if (!(in >> count)) {
        return otherwise;
    }
    if (count < 1 || count > 50) {
        throw std::invalid_argument("the count must be between 1 and 50");
    }
    return count;
}

class RenderPreviews : public orvcore::console::Command {
public:
    void Execute(std::u16string const& arguments) override {
        // With no count given, three previews start.
        long count = Count(arguments, 3);
        // Two at a time, like a renderer that leaves the rest of the machine to the editor.
        static auto* renders = new orvcore::threads::ExecutorP(
            orvcore::threads::CreateSubExecutor(orvcore::threads::CreateCPUBoundExecutor(), 2));
        for (long i = 0; i < count; ++i) {
            // The job is registered with the progress container before it is queued, so it shows
            // as "waiting" until a worker takes it. The lambda holds its own copy of the
            // shared_ptr, which keeps the job alive while it waits in the queue.
            std::shared_ptr<ProgressJob> job = ProgressCategoryContainer::GetInstance().StartJob(
                u"Render", orvcore::utility::UTF8to16("Preview " + std::to_string(++made_)));
            job->SetStatus(u"waiting");
            (*renders)->Execute([job] { RunSteps(*job, 40, u"frames"); });
        }
        // Picks the plural from count: 1 gives "started 1 preview render", 3 gives "started 3
        // preview renders".
        orvcore::console::Console::Get().Echo(orvcore::utility::UTF8to16(
            "started " + std::to_string(count) + " preview render" + (count == 1 ? "" : "s")));
    }

private:
    // Counts previews over every run of the command, so names keep rising: after the default
    // three, "render.previews 2" makes Preview 4 and Preview 5.
    static inline int made_ = 0;
};

class ConformAudio : public orvcore::console::Command {
public:
    void Execute(std::u16string const& arguments) override {
        long count = Count(arguments, 2);
        // Built once, on the first run, and kept for the program's life. It is given 1 where the
        // render executor is given 2.
        static auto* conforms = new orvcore::threads::ExecutorP(
            orvcore::threads::CreateSubExecutor(orvcore::threads::CreateCPUBoundExecutor(), 1));
        for (long i = 0; i < count; ++i) {
            std::shared_ptr<ProgressJob> job = ProgressCategoryContainer::GetInstance().StartJob(
                u"Audio", orvcore::utility::UTF8to16("Conform " + std::to_string(++made_)));
            job->SetStatus(u"waiting");
            (*conforms)->Execute([job] {
                // A scan of unknown length first: no fraction, stripes.
                job->SetIndeterminate();
                job->SetStatus(u"scanning");
                // The scan lasts up to 8 steps and ends early on a cancel request. RunSteps then
                // sees the same request before its first block and finishes with "cancelled after
                // 0 blocks".
                for (int s = 0; s < 8 && !job->IsCancelRequested(); ++s) {
                    Step();
                }
                RunSteps(*job, 30, u"blocks");
            });
        }
        orvcore::console::Console::Get().Echo(orvcore::utility::UTF8to16(
            "started " + std::to_string(count) + " audio conform" + (count == 1 ? "" : "s")));
    }

private:
    // A counter separate from RenderPreviews', so conforms are numbered from 1 on their own.
    static inline int made_ = 0;
};

} // namespace

std::vector<std::string> const& DiagnosticPanelTypes() {
    // Built once, on the first call. The order here is console, progress, threads, theme colours.
    static std::vector<std::string> const types{orvworkspace::sharedui::ConsolePanel::GetTabType(),
                                                orvworkspace::sharedui::ProgressPanel::GetTabType(),
                                                orvworkspace::sharedui::ThreadPanel::GetTabType(),
                                                orvworkspace::sharedui::ThemeColorEditorPanel::GetTabType()};
    return types;
}

std::u16string DiagnosticPanelName(std::string const& type) {
    if (type == orvworkspace::sharedui::ConsolePanel::GetTabType()) {
        return u"Console";
    }
    if (type == orvworkspace::sharedui::ProgressPanel::GetTabType()) {
        return u"Progress";
    }
    if (type == orvworkspace::sharedui::ThemeColorEditorPanel::GetTabType()) {
        return u"Theme Colors";
    }
    // Reached by the thread panel's type and also by any other type that matched none of the three
    // tests above.
    return u"Threads";
}

// Registers a creator for each of the four types listed by DiagnosticPanelTypes.
void RegisterDiagnosticPanels(orvworkspace::workspace::Workspace& workspace) {
    workspace.RegisterTabCreator(new orvworkspace::sharedui::ConsolePanel::TabCreator);
    workspace.RegisterTabCreator(new orvworkspace::sharedui::ProgressPanel::TabCreator);
    workspace.RegisterTabCreator(new orvworkspace::sharedui::ThreadPanel::TabCreator);
    workspace.RegisterTabCreator(new orvworkspace::sharedui::ThemeColorEditorPanel_TabCreator);
#ifdef ORVDEMO_THEMES_DIR
    // The theme editor's file dialog opens where the demo's themes are.
    orvworkspace::sharedui::SetThemeFileFolder(orvcore::utility::UTF8to16(ORVDEMO_THEMES_DIR));
#endif
}

// Each lambda makes a new command object every time it is called. The executors and the made_
// counters are static, so every such object shares them.
void RegisterDemoCommands() {
    orvcore::console::CommandRegistry::RegisterCommand(
        "render.previews", "Renders preview files in the background: [COUNT] (3 when not said)",
        [] { return std::unique_ptr<orvcore::console::Command>(new RenderPreviews); });
    orvcore::console::CommandRegistry::RegisterCommand(
        "audio.conform", "Conforms audio in the background: [COUNT] (2 when not said)",
        [] { return std::unique_ptr<orvcore::console::Command>(new ConformAudio); });
}

void CancelRunningJobs() {
    // Takes the list of jobs, then looks each running one up again by its id. A lookup that finds
    // no job is skipped.
    for (auto const& info : ProgressCategoryContainer::GetInstance().GetJobs()) {
        if (info.state == JobState::Running) {
            if (auto job = ProgressCategoryContainer::GetInstance().FindJob(info.id)) {
                job->RequestCancel();
            }
        }
    }
}

void SetJobStepMilliseconds(int milliseconds) {
    // Negative values are clamped to 0. For example, -5 stores 0, so the step's deadline is
    // already past when the step starts and a step is just its arithmetic.
    stepMilliseconds = std::max(0, milliseconds);
}

} // namespace orvdemo
