// Restoring documents of about a megabyte in the shapes that stress a restore most: one frame with
// tens of thousands of tabs, thousands of floating windows, chains of splits as deep as a document
// may nest, and thousands of closed windows remembered. Each is read from its text and restored
// into a fresh workspace on the headless desktop (the many windows also into a workspace already
// holding them); the program prints the milliseconds of the fastest of three runs at a quarter and
// at the full size, and their ratio (4 is linear).
#include "BenchWorkspace.h"
#include "host/core/PropList.h"
#include "host/core/PropListUtils.h"
#include "persistence/WorkspaceDocument.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace orvworkspace::workspace;
using orvcore::proplist::PropList;

namespace {

std::vector<std::string> const Types{"first", "second"};

void FrameRecord(PropList& out, std::vector<std::string> const& tabs) {
    PropList* frame = out.NewSubList("Frame");
    frame->SetValue("Vis", true);
    frame->SetValue("CurrTab", std::int32_t(0));
    frame->SetValue("TabIDs", tabs);
}

// A window record with a root splitter holding tree on its left or top side.
PropList* WindowRecord(PropList& doc, int index, std::vector<std::int32_t> const& place) {
    PropList* window = doc.NewSubList("TopLevelFrame-" + std::to_string(index));
    window->SetValue("SzPos", place);
    PropList* root = window->NewSubList("Splitter");
    root->SetValue("Orient", false);
    root->SetValue("Place", 0.5f);
    root->SetValue("Sub1Vis", true);
    root->SetValue("Sub2Vis", false);
    return root->NewSubList("Sub1");
}

PropList Document(int windows) {
    PropList doc;
    doc.SetValue("ORV_Wrkspce", std::string("1.2"));
    doc.SetValue("SerCfgMax", std::int32_t(windows));
    return doc;
}

// Shapes: n is the shape's own unit (tabs, windows, chain links, closed windows).
PropList ManyTabs(int n) {
    PropList doc = Document(1);
    std::vector<std::string> tabs;
    for (int i = 0; i < n; ++i) {
        tabs.push_back(Types[std::size_t(i) % 2]);
    }
    FrameRecord(*WindowRecord(doc, 0, {0, 0, 1600, 1000}), tabs);
    return doc;
}

PropList ManyWindows(int n) {
    PropList doc = Document(n);
    for (int i = 0; i < n; ++i) {
        FrameRecord(*WindowRecord(doc, i, {20 * (i % 40), 20 * (i % 30), 400, 300}), Types);
    }
    return doc;
}

// Chains as deep as a document may nest, in as many windows as it takes to reach n links.
PropList DeepChains(int n) {
    int const depth = std::min(orvcore::proplist::utils::MaxNestingDepth / 2 - 4, // a split is two levels
                               MaxSplitterDepth - 1);
    int windows = std::max(1, n / depth);
    PropList doc = Document(windows);
    for (int w = 0; w < windows; ++w) {
        PropList* side = WindowRecord(doc, w, {0, 0, 1600, 1000});
        for (int d = 0; d < depth; ++d) {
            PropList* split = side->NewSubList("Splitter");
            split->SetValue("Orient", d % 2 == 0);
            split->SetValue("Place", 0.5f);
            split->SetValue("Sub1Vis", true);
            split->SetValue("Sub2Vis", true);
            FrameRecord(*split->NewSubList("Sub1"), {Types[std::size_t(d) % 2]});
            side = split->NewSubList("Sub2");
        }
        FrameRecord(*side, {"first"});
    }
    return doc;
}

PropList ManyClosedWindows(int n) {
    PropList doc = Document(1);
    FrameRecord(*WindowRecord(doc, 0, {0, 0, 1600, 1000}), Types);
    PropList window = Document(1);
    FrameRecord(*WindowRecord(window, 0, {100, 100, 400, 300}), {"second"});
    std::string windowXml;
    window.OutputAsXMLFragment(windowXml);
    PropList* data = doc.NewSubList("WSInstanceData");
    for (int i = 0; i < n; ++i) {
        PropList* record = data->NewSubList("FrameReanim-" + std::to_string(i));
        record->SetValue("RemovedTabs", std::vector<std::string>{"second"});
        record->SetValue("WinSerData", windowXml);
        record->SetValue("HiddenTabs", std::vector<std::string>{});
    }
    data->SetValue("FrameReanimMax", std::int32_t(n));
    return doc;
}

struct Shape {
    char const* name;
    std::function<PropList(int)> make;
    bool again; // restored into a workspace already holding it (see TimeRestore)
};

// What a restore put on screen, to show the document was used and not refused.
struct Restored {
    std::size_t windows = 0;
    long tabs = 0;
};

// Milliseconds to read the text and restore it into a fresh workspace, fastest of three; with
// `again`, into a workspace that already holds what the text restores (its windows are reused or
// removed, its panels pooled), as when a host restores the workspace it shows.
double TimeRestore(std::string const& text, Restored& restored, bool again) {
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        orvbench::BenchWorkspace bench(1, Types);
        if (again) {
            PropList doc;
            orvcore::proplist::utils::ReadPropList(text, doc);
            RestoreWorkspace(*bench.workspace, doc, true, true, false);
        }
        auto start = std::chrono::steady_clock::now();
        PropList doc;
        orvcore::proplist::utils::ReadPropList(text, doc);
        RestoreWorkspace(*bench.workspace, doc, true, true, false);
        best = std::min(
            best,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        restored = Restored{bench.workspace->GetWindows().size(), 0};
        for (TopLevelWindow* window : bench.workspace->GetWindows()) {
            for (unsigned long f = 0; f < window->GetFrameCount(); ++f) {
                restored.tabs += window->GetFrame(f)->GetTabCount();
            }
        }
    }
    return best;
}

} // namespace

// An argument picks the shapes whose names contain it ("windows", "tabs", ...).
int main(int argc, char** argv) {
    std::string only = argc > 1 ? argv[1] : "";
    std::vector<Shape> shapes{
        {"many tabs in one frame", ManyTabs, false},       {"many windows", ManyWindows, false},
        {"many windows, again", ManyWindows, true},        {"deep chains", DeepChains, false},
        {"many closed windows", ManyClosedWindows, false},
    };
    std::printf("restoring a document of about 1 MB from its text, fastest of three runs:\n");
    for (Shape& shape : shapes) {
        if (std::string(shape.name).find(only) == std::string::npos) {
            continue;
        }
        // The unit count that makes about a megabyte, from the size of a small document.
        std::size_t small = orvcore::proplist::utils::DocumentText(shape.make(200)).size();
        int unit = std::max(4, int(200.0 * (1 << 20) / double(small)));
        std::string quarter = orvcore::proplist::utils::DocumentText(shape.make(unit / 4));
        std::string full = orvcore::proplist::utils::DocumentText(shape.make(unit));
        Restored restored;
        double q = TimeRestore(quarter, restored, shape.again);
        double f = TimeRestore(full, restored, shape.again);
        std::printf("  %-24s %6d units, %8zu bytes: %8.1f ms (a quarter: %7.1f ms, ratio %.2f; linear is "
                    "4); %zu windows and %ld tabs restored\n",
                    shape.name, unit, full.size(), f, q, f / q, restored.windows, restored.tabs);
    }
    return 0;
}
