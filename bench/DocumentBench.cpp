// Saving and restoring a workspace of 16 to 1024 tabbed frames (two tabs each) on the headless
// desktop: as a property-list document in memory (restoring into the same workspace, so every panel
// comes back from the reuse pool) and as a file. Prints microseconds and document bytes (medians of
// the repetitions) and how save plus restore grows from 256 to 1024 frames, from the medians and
// from the fastest repetitions: this machine is shared, and a neighbour's load can slow a whole
// repetition by half, which the fastest repetition escapes.
//
// Every frame is the same size at every count (240 x 135 pixels: 256 frames fill a 4K window, 1024
// an 8K one), so that the growth measures the number of frames. In one 4K window, 1024 frames are
// 120 x 67 pixels and their two tabs no longer fit their tab rows; scrolling those rows is work of
// another kind, measured on its own for comparison (BM_SaveAndRestoreCrowded).
#include "BenchWorkspace.h"
#include "CountingAllocations.h"
#include "MedianCollector.h"
#include "host/core/PropList.h"
#include "host/core/PropListUtils.h"
#include "host/ui/Desktop.h"
#include "persistence/WorkspaceDocument.h"
#include "workspace/Workspace.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <vector>

using namespace orvworkspace::workspace;
using orvcore::proplist::PropList;
using orvui::ui::Desktop;

using orvbench::BenchWorkspace;

namespace {

std::map<int, std::size_t> documentBytes;

// A window whose area grows with the number of frames, 4K at 256.
orvui::ui::RectT WindowFor(int frames) {
    double scale = std::sqrt(frames / 256.0);
    return orvui::ui::RectT(0, 0, int(std::lround(3840 * scale)), int(std::lround(2160 * scale)));
}

void SaveAndRestore(benchmark::State& state, orvui::ui::RectT window) {
    int n = int(state.range(0));
    BenchWorkspace bench(n, {"first", "second"}, window);
    if (bench.frames != static_cast<unsigned long>(n)) {
        state.SkipWithError("the layout refused frames");
        return;
    }
    for (auto _ : state) {
        PropList doc;
        SaveWorkspace(*bench.workspace, doc, u"Bench");
        RestoreWorkspace(*bench.workspace, doc, true, true, false);
    }
    PropList doc;
    SaveWorkspace(*bench.workspace, doc, u"Bench");
    documentBytes[n] = orvcore::proplist::utils::DocumentText(doc).size();
}

void BM_SaveAndRestore(benchmark::State& state) {
    SaveAndRestore(state, WindowFor(int(state.range(0))));
}

void BM_SaveAndRestoreCrowded(benchmark::State& state) {
    SaveAndRestore(state, BenchWorkspace::Large);
}

// Saving alone is one linear walk of the tree into a new document; how it grows from 256 to 1024
// frames shows what the machine's caches add to any linear pass over a workspace that size.
void BM_Save(benchmark::State& state) {
    int n = int(state.range(0));
    BenchWorkspace bench(n, {"first", "second"}, WindowFor(n));
    for (auto _ : state) {
        PropList doc;
        SaveWorkspace(*bench.workspace, doc, u"Bench");
        benchmark::DoNotOptimize(doc);
    }
}

void BM_SaveAndRestoreFile(benchmark::State& state) {
    int n = int(state.range(0));
    BenchWorkspace bench(n, {"first", "second"}, WindowFor(n));
    std::filesystem::path file = std::filesystem::temp_directory_path() / "orv-document-bench.xml";
    std::string s = file.string();
    std::u16string path(s.begin(), s.end());
    for (auto _ : state) {
        PropList doc;
        SaveWorkspace(*bench.workspace, doc, u"Bench");
        orvcore::proplist::utils::SavePropList(path, doc);
        PropList loaded;
        orvcore::proplist::utils::LoadPropList(path, loaded, true);
        RestoreWorkspace(*bench.workspace, loaded, true, true, false);
    }
    std::filesystem::remove(file);
}

BENCHMARK(BM_SaveAndRestore)
    ->RangeMultiplier(4)
    ->Range(16, 1024)
    ->Repetitions(9)
    ->ComputeStatistics("min", orvbench::Fastest)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveAndRestoreCrowded)
    ->Arg(1024)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save)
    ->Arg(256)
    ->Arg(1024)
    ->Repetitions(9)
    ->ComputeStatistics("min", orvbench::Fastest)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveAndRestoreFile)
    ->RangeMultiplier(4)
    ->Range(16, 1024)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// Single save-plus-restore cycles, timed one by one: the fastest of them is the cost of the code
// itself, free of the pauses that other work on this shared machine puts into some cycles.
struct Cycles {
    double fastest = 0;
    double median = 0;
    double allocationsPerFrame = 0;
};

Cycles TimeCycles(int n, int count, bool restore = true) {
    BenchWorkspace bench(n, {"first", "second"}, WindowFor(n));
    std::vector<double> times;
    std::uint64_t allocated = 0;
    for (int i = 0; i < count; ++i) {
        std::uint64_t before = allocations.load();
        auto start = std::chrono::steady_clock::now();
        {
            PropList doc;
            SaveWorkspace(*bench.workspace, doc, u"Bench");
            if (restore) {
                RestoreWorkspace(*bench.workspace, doc, true, true, false);
            }
        }
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        allocated += allocations.load() - before;
    }
    std::sort(times.begin(), times.end());
    return Cycles{times.front(), times[times.size() / 2], double(allocated) / count / n};
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    orvbench::MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto us = [&](char const* kind, int n) {
        return reporter.Seconds(std::string(kind) + "/" + std::to_string(n)) * 1e6;
    };
    std::printf("\nsave + restore, microseconds (median) and document bytes:\n");
    for (int n : {16, 64, 256, 1024}) {
        std::printf("  %5d frames: document %10.1f us, file %10.1f us, %9zu bytes\n", n,
                    us("BM_SaveAndRestore", n), us("BM_SaveAndRestoreFile", n), documentBytes[n]);
    }
    std::printf("256 frames, document: %.2f ms (target at most 9)\n", us("BM_SaveAndRestore", 256) / 1e3);
    auto fastest = [&](char const* kind, int n) {
        return reporter.FastestSeconds(std::string(kind) + "/" + std::to_string(n)) * 1e6;
    };
    if (us("BM_SaveAndRestore", 256) > 0) {
        std::printf("document(1024) / document(256): %.2f from the medians, %.2f from the fastest of nine "
                    "repetitions (linear is 4)\n",
                    us("BM_SaveAndRestore", 1024) / us("BM_SaveAndRestore", 256),
                    fastest("BM_SaveAndRestore", 1024) / fastest("BM_SaveAndRestore", 256));
    }
    if (us("BM_SaveAndRestoreCrowded", 1024) > 0 && us("BM_SaveAndRestore", 256) > 0) {
        std::printf("1024 frames crowded into the 4K window: %.0f us, %.2f times 256 frames\n",
                    us("BM_SaveAndRestoreCrowded", 1024),
                    us("BM_SaveAndRestoreCrowded", 1024) / us("BM_SaveAndRestore", 256));
    }
    if (us("BM_Save", 256) > 0) {
        std::printf("save alone, a linear walk, for scale: %.0f us and %.0f us, ratio %.2f (fastest: %.2f)\n",
                    us("BM_Save", 256), us("BM_Save", 1024), us("BM_Save", 1024) / us("BM_Save", 256),
                    fastest("BM_Save", 1024) / fastest("BM_Save", 256));
    }
    if (us("BM_SaveAndRestore", 256) > 0) {
        Cycles small = TimeCycles(256, 31), large = TimeCycles(1024, 31);
        std::printf(
            "single cycles, 31 of each: 256 frames fastest %.0f us (median %.0f), 1024 frames fastest "
            "%.0f us (median %.0f); growth %.2f from the fastest, %.2f from the medians (linear is 4)\n",
            small.fastest, small.median, large.fastest, large.median, large.fastest / small.fastest,
            large.median / small.median);
        std::printf("allocations per frame in a cycle: %.2f at 256 frames, %.2f at 1024 (the same work per "
                    "frame at both sizes is linear growth)\n",
                    small.allocationsPerFrame, large.allocationsPerFrame);
        // The yardstick, timed the same way: saving alone is a plain walk that builds a document,
        // linear by construction; what its time grows by beyond 4 is the machine's share.
        Cycles smallSave = TimeCycles(256, 31, false), largeSave = TimeCycles(1024, 31, false);
        std::printf("saving alone in single cycles: growth %.2f from the fastest, %.2f from the medians\n",
                    largeSave.fastest / smallSave.fastest, largeSave.median / smallSave.median);
    }
    benchmark::Shutdown();
    return 0;
}
