// Relayout on a resize of a host's main window holding 64, 256 and 1024 real tabbed frames (one
// panel each, split into a balanced tree) on the headless desktop: the window is resized through
// the desktop, as a user's drag of its border would, and every frame, tab well and panel follows.
// Prints milliseconds per resize (medians of five repetitions) and how they grow from 256 to 1024.
#include "BenchWorkspace.h"
#include "MedianCollector.h"
#include "host/ui/Desktop.h"
#include "workspace/Workspace.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

using namespace orvworkspace::workspace;
using orvui::ui::Desktop;

using orvbench::BenchWorkspace;

namespace {

// The sizes every benchmark here runs at, five times each.
void AtEachSize(benchmark::internal::Benchmark* b) {
    b->Arg(64)->Arg(256)->Arg(1024)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(
        benchmark::kMillisecond);
}

void BM_ResizeMainWindow(benchmark::State& state) {
    BenchWorkspace bench(int(state.range(0)), {"plain"});
    if (bench.frames != static_cast<unsigned long>(state.range(0))) {
        state.SkipWithError("the layout refused frames");
        return;
    }
    bool large = true;
    for (auto _ : state) {
        large = !large;
        Desktop::Get().SetWindowRect(bench.app, large ? BenchWorkspace::Large : BenchWorkspace::Smaller);
    }
}
BENCHMARK(BM_ResizeMainWindow)->Apply(AtEachSize);

// Filling a floating window with n frames one by one, as a host that lays out a window of its own
// does (the main window holds one frame). A floating window is titled from the panels its frames
// show, so each frame that comes in retitles it.
void BM_FillFloatingWindow(benchmark::State& state) {
    int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            BenchWorkspace bench(1, {"plain"});
            RectT rect(0, 0, 2560, 1600);
            boost::intrusive_ptr<TopLevelWindow> floating = bench.workspace->AddTopLevelWindow(false, &rect);
            state.ResumeTiming();
            orvbench::BuildBalanced(*floating, n, [](int) { return std::vector<std::string>{"plain"}; });
            // The title, made once now, is part of the cost.
            benchmark::DoNotOptimize(Desktop::Get().GetTitle(floating->GetPlatformWindow()));
            state.PauseTiming();
            if (floating->GetFrameCount() != static_cast<unsigned long>(n)) {
                state.SkipWithError("the layout refused frames");
            }
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillFloatingWindow)->Apply(AtEachSize);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    orvbench::MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ms = [&](int n) { return reporter.Seconds("BM_ResizeMainWindow/" + std::to_string(n)) * 1e3; };
    std::printf("\nmain window resize, milliseconds (median):\n");
    for (int n : {64, 256, 1024}) {
        std::printf("  %5d frames: %8.3f ms  (%6.2f us per frame)\n", n, ms(n), ms(n) * 1e3 / n);
    }
    std::printf("1024 frames: %.2f ms (target at most 6)\n", ms(1024));
    if (ms(256) > 0) {
        std::printf("resize(1024) / resize(256): %.2f (linear is 4)\n", ms(1024) / ms(256));
    }
    auto fill = [&](int n) { return reporter.Seconds("BM_FillFloatingWindow/" + std::to_string(n)) * 1e3; };
    std::printf("\nfilling a floating window frame by frame, milliseconds (median):\n");
    for (int n : {64, 256, 1024}) {
        std::printf("  %5d frames: %8.3f ms  (%6.2f us per frame)\n", n, fill(n), fill(n) * 1e3 / n);
    }
    if (fill(256) > 0) {
        std::printf("fill(1024) / fill(256): %.2f (linear is 4)\n", fill(1024) / fill(256));
    }
    benchmark::Shutdown();
    return 0;
}
