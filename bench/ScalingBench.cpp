// How the main operations grow with the number of frames: a balanced tree of 64, 256 and 1024
// tabbed frames (two panels each) in a host window whose client area is 2560 × 1600, alternating
// with 1920 × 1200 for the relayouts. For each size it times, fastest and median of several runs
// taken in rounds that visit every size in turn:
// building the frames one by one into a hidden window; the same, then showing the window and
// painting it once; that first paint alone; a relayout on a resize; a relayout with the repaint it causes;
// saving the document as text; restoring that text; and restoring a document whose frames each hold a panel
// type of their own. It prints each figure, the growth from 256 to 1024 frames (4 is linear), and
// the allocations per frame of each operation at 256 and 1024 frames (flat when the work per frame
// does not grow). Naming operations on the command line ("relayout" "save") measures only those, and
// "--repeat N" runs them N times as often (for a profiler). "--cold" runs each timed run from caches
// holding nothing of the workspace (a buffer larger than the last-level cache is written over
// first), as a host's save or restore after other work finds them; it tells a growth that comes
// from the work apart from one that comes from 256 frames staying in cache between runs and 1024
// not.
#include "BenchWorkspace.h"
#include "CountingAllocations.h"
#include "host/core/PropList.h"
#include "host/core/PropListUtils.h"
#include "host/ui/Desktop.h"
#include "persistence/WorkspaceDocument.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <new>
#include <string>
#include <vector>

using namespace orvworkspace::workspace;
using orvcore::proplist::PropList;
using orvui::ui::Desktop;

namespace {

constexpr RectT LargeClient{0, 0, 2560, 1600};
constexpr RectT SmallClient{0, 0, 1920, 1200};

// A host window (hidden until shown) with a workspace attached, its client area of the given size.
struct Host {
    explicit Host(std::vector<std::string> const& types, bool shown = false) {
        Desktop::Reset();
        Desktop::Get().SetMonitors({RectT(0, 0, 3840, 2160)});
        namespace style = orvui::ui::style;
        app = Desktop::Get().CreateNativeWindow(
            u"Bench", style::Popup | style::Caption | style::SizingFrame | (shown ? style::Visible : 0u), 0,
            0, RectT(0, 0, 800, 600));
        SetClient(LargeClient);
        workspace = new Workspace;
        for (std::string const& type : types) {
            workspace->RegisterTabCreator(new orvbench::PlainPanelCreator(type));
        }
        workspace->AttachToClientApp(nullptr, nullptr, app, nullptr, false);
    }
    ~Host() {
        workspace.reset();
        Desktop::Reset();
    }
    void SetClient(RectT client) {
        RectT outer = Desktop::Get().GetWindowRect(app);
        RectT inner = Desktop::Get().GetClientRect(app);
        Desktop::Get().SetWindowRect(app, RectT(0, 0, client.width + outer.width - inner.width,
                                                client.height + outer.height - inner.height));
    }
    TopLevelWindow& Main() { return *workspace->GetMainTopLevelWindow(); }

    // The workspace's document as text, as a host writes it out.
    std::string Save() const {
        PropList doc;
        SaveWorkspace(*workspace, doc, u"Bench");
        return orvcore::proplist::utils::DocumentText(doc);
    }
    // Reads the text and restores it into the workspace.
    void Restore(std::string const& text) {
        PropList doc;
        orvcore::proplist::utils::ReadPropList(text, doc);
        RestoreWorkspace(*workspace, doc, true, true, false);
    }

    void Build(int n, std::function<std::vector<std::string>(int)> const& types) {
        orvbench::BuildBalanced(Main(), n, types);
    }

    orvui::ui::NativeWindow app = 0;
    boost::intrusive_ptr<Workspace> workspace;
};

std::vector<std::string> TwoPlain(int) {
    return {"first", "second"};
}

std::vector<std::string> OwnType(int i) {
    return {"type" + std::to_string(i), "second"};
}

std::vector<std::string> OwnTypes(int n) {
    std::vector<std::string> types{"second"};
    for (int i = 0; i < n; ++i) {
        types.push_back("type" + std::to_string(i));
    }
    return types;
}

struct Figure {
    double fastest = 0;     // milliseconds
    double median = 0;      // milliseconds
    double allocations = 0; // per frame, per run
};

// The runs of one operation at one size, gathered over the rounds.
struct Samples {
    std::vector<double> times; // milliseconds
    std::uint64_t allocated = 0;

    Figure Summary(int n) const {
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        return Figure{sorted.front(), sorted[sorted.size() / 2],
                      double(allocated) / double(sorted.size()) / n};
    }
};

// Set by "--cold": written over before each timed run, so that none of the workspace stays cached.
std::vector<char> coldCache;

void EvictCaches() {
    for (std::size_t i = 0; i < coldCache.size(); i += 64) {
        coldCache[i] = char(coldCache[i] + 1);
    }
}

// Runs `prepare` (untimed) and `work` (timed) `runs` times, adding the runs to `into`.
void Time(Samples& into, int runs, std::function<void()> const& prepare, std::function<void()> const& work) {
    for (int r = 0; r < runs; ++r) {
        prepare();
        EvictCaches();
        std::uint64_t before = allocations.load();
        auto start = std::chrono::steady_clock::now();
        work();
        into.times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        into.allocated += allocations.load() - before;
    }
}

} // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::map<int, Samples>> samples;
    std::vector<std::string> order{"build",    "build, show, paint", "first paint",
                                   "relayout", "relayout and paint", "save",
                                   "restore",  "restore, own types"};
    // Naming operations on the command line runs only those (say, under a profiler).
    // "--repeat N" runs each N times as often, so that a profile sees mostly the operations.
    int repeat = 1;
    int only = 0; // "--only N": just that size, for a profile of it

    std::vector<std::string> named;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--repeat" && i + 1 < argc) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else if (std::string(argv[i]) == "--cold") {
            coldCache.assign(std::size_t(64) << 20, 0); // larger than the last-level caches we measure on
        } else if (std::string(argv[i]) == "--only" && i + 1 < argc) {
            only = std::atoi(argv[++i]);
        } else {
            named.push_back(argv[i]);
        }
    }
    if (!named.empty()) {
        order = named;
    }
    auto wanted = [&](std::initializer_list<char const*> ops) {
        return std::any_of(ops.begin(), ops.end(), [&](char const* op) {
            return std::find(order.begin(), order.end(), op) != order.end();
        });
    };
    auto measure = [&](std::string const& op, int n, int runs, std::function<void()> const& prepare,
                       std::function<void()> const& work) {
        if (wanted({op.c_str()})) {
            // One untimed run first: the timed ones then find the workspace as a run before left it,
            // as they would in one long series, and not as the build of this round's host did.
            prepare();
            work();
            Time(samples[op][n], runs * repeat, prepare, work);
        }
    };
    // A shared virtual machine runs at different speeds for seconds at a time, which would make a
    // growth that compares runs at 256 frames with runs at 1024 made later tell the machine's
    // phases rather than the work. So the sizes take turns: each round runs every size a few
    // times, the order of the sizes reversing from one round to the next, and the figures come
    // from all the rounds' runs together.
    constexpr int rounds = 3;
    std::vector<int> sizes{64, 256, 1024};
    for (int round = 0; round < rounds; ++round, std::reverse(sizes.begin(), sizes.end())) {
        for (int n : sizes) {
            if (only != 0 && n != only) {
                continue;
            }
            int runs = 3;
            std::unique_ptr<Host> host;
            // Each host resets the desktop: the old one goes first.
            auto fresh = [&] {
                host.reset();
                host = std::make_unique<Host>(std::vector<std::string>{"first", "second"});
            };
            measure("build", n, runs, fresh, [&] { host->Build(n, TwoPlain); });
            auto show = [&] {
                host->Main().UI_Show(true);
                Desktop::Get().ShowWindow(host->app, true);
            };
            measure("build, show, paint", n, runs, fresh, [&] {
                host->Build(n, TwoPlain);
                show();
                (void)Desktop::Get().WindowImage(host->app);
            });
            measure(
                "first paint", n, runs,
                [&] {
                    fresh();
                    host->Build(n, TwoPlain);
                    show();
                },
                [&] { (void)Desktop::Get().WindowImage(host->app); });

            // One host for the operations on a built workspace. Its build is not measured, so a profile
            // of the builds alone goes without it.
            if (wanted({"relayout", "relayout and paint", "save", "restore"})) {
                host.reset();
                host = std::make_unique<Host>(std::vector<std::string>{"first", "second"}, true);
                host->Build(n, TwoPlain);
                (void)Desktop::Get().WindowImage(host->app);
                bool large = true;
                auto resize = [&] {
                    large = !large;
                    host->SetClient(large ? LargeClient : SmallClient);
                };
                measure(
                    "relayout", n, runs * 2, [] {}, resize);
                measure(
                    "relayout and paint", n, runs * 2, [] {},
                    [&] {
                        resize();
                        (void)Desktop::Get().WindowImage(host->app);
                    });
                host->SetClient(LargeClient);
                std::string text;
                measure(
                    "save", n, runs,
                    [&] {
                        // The text of the run before goes first, untimed, as a host drops a document once
                        // written out. Kept, it would make each save's megabyte of text land in fresh heap
                        // pages, and page faults (some 13 microseconds each on a virtual machine) would
                        // decide the median instead of the save.
                        text.clear();
                        text.shrink_to_fit();
                    },
                    [&] { text = host->Save(); });
                // The document restored below; saved once even when the save is not measured.
                if (text.empty()) {
                    text = host->Save();
                }
                measure(
                    "restore", n, runs, [] {}, [&] { host->Restore(text); });
            }
            host.reset();
            if (!wanted({"restore, own types"})) {
                continue;
            }
            host = std::make_unique<Host>(OwnTypes(n), true);
            host->Build(n, OwnType);
            std::string ownText = host->Save();
            measure(
                "restore, own types", n, runs, [] {}, [&] { host->Restore(ownText); });
            if (n == 1024 && host->Main().GetFrameCount() != 1024) {
                std::printf("warning: %lu frames were built, not 1024\n", host->Main().GetFrameCount());
            }
            host.reset();
        }
    }
    std::map<std::string, std::map<int, Figure>> figures;
    for (auto const& [op, bySize] : samples) {
        for (auto const& [n, runs] : bySize) {
            figures[op][n] = runs.Summary(n);
        }
    }
    std::printf("milliseconds (fastest / median), growth from 256 to 1024 frames (fastest / median; "
                "linear is 4), allocations per frame at 256 and 1024\n");
    std::printf("%-20s %17s %17s %17s %13s %15s\n", "", "64", "256", "1024", "growth", "allocs/frame");
    for (std::string const& op : order) {
        if (only != 0) {
            if (figures.count(op) != 0) {
                std::printf("%-20s %8.2f /%7.2f at %d\n", op.c_str(), figures[op][only].fastest,
                            figures[op][only].median, only);
            }
            continue;
        }
        if (figures.count(op) == 0) {
            std::printf("%-20s (no such operation)\n", op.c_str());
            continue;
        }
        auto const& f = figures[op];
        std::printf("%-20s %8.2f /%7.2f %8.2f /%7.2f %8.2f /%7.2f %6.2f /%5.2f %7.0f /%6.0f\n", op.c_str(),
                    f.at(64).fastest, f.at(64).median, f.at(256).fastest, f.at(256).median,
                    f.at(1024).fastest, f.at(1024).median, f.at(1024).fastest / f.at(256).fastest,
                    f.at(1024).median / f.at(256).median, f.at(256).allocations, f.at(1024).allocations);
    }
    return 0;
}
