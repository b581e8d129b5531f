// Random sequences of edits and relayouts: after every step the tree is well formed and the shown
// frames, with the static border frames, tile the window exactly. A failure names its seed.
#include "layout/LayoutDoubles.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <random>

using namespace orvtest;

namespace {

// Drives a LayoutFixture with a Mersenne Twister seeded per run, so one seed replays one sequence
// of steps as long as the layout answers the same way. Many Pick bounds depend on the tree's size,
// so two runs whose trees differ soon draw different steps. remembered and previewProblem carry
// state from one Step to later ones.
class RandomLayout : public LayoutFixture {
public:
    // addWeight widens the draw in Step. Of the 9 + addWeight values, addWeight of them plus value
    // 0 add a frame, so a weight of 2 gives 3 chances in 11 and a weight of 20 gives 21 in 29.
    explicit RandomLayout(unsigned seed, int addWeight = 2)
        : rng(seed)
        , adds(addWeight) {}

    // Draws uniformly over 0…n − 1. n must be at least 1, which is why callers check for empty
    // lists before calling Pick(size).
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool Coin() { return Pick(2) == 0; }

    // The name comes from the host count before the frame is made, so names stay distinct.
    // Minimums are 10…29 per axis. One frame in three gets a snap whose axes are each either
    // 60…159 or 0. The type string stored in second is what the type lookup in Step searches for.
    Frame* MakeFrame() {
        std::string name = "f" + std::to_string(hosts.size());
        Frame* f = NewFrame(name, PointT(10 + Pick(20), 10 + Pick(20)));
        if (Pick(3) == 0) {
            Host(f).snaps = {PointT(Coin() ? 60 + Pick(100) : 0, Coin() ? 60 + Pick(100) : 0)};
        }
        Host(f).second = {{"type-" + name, "state"}};
        return f;
    }

    std::vector<Frame*> InTree() { return layout->GetFrames(); }

    // One random step; returns its description for the failure message.
    std::string Step() {
        // Taken once per step, before any frame this step makes, so a new frame is never its own
        // target.
        std::vector<Frame*> inTree = InTree();
        // One step in ten, when enabled, flips the host's layout switch and does nothing else.
        if (toggleLayout && Pick(10) == 0) {
            window.layoutEnabled = !window.layoutEnabled;
            return window.layoutEnabled ? "Layout on" : "Layout off";
        }
        // One step in fifteen, when enabled, sets a half width of 1…3 and a border of 0…2.
        if (skipRefreshes && Pick(15) == 0) {
            // New edge thicknesses, stored only: the next pass measures every frame with them.
            layout->SetSplitterHalfWidth(1 + Pick(3));
            layout->SetBorderSize(Pick(3));
            return "Edges " + std::to_string(layout->GetSplitterHalfWidth()) + " " +
                   std::to_string(layout->GetBorderSize());
        }
        int pick = Pick(9 + adds);
        // Values of 9 and up fold onto case 0 and the rest shift up by one. So case 0 is the
        // weighted add, and cases 1…9 each take one value.
        switch (pick >= 9 ? 0 : pick + 1) {
        case 0:
        case 1: {
            // A null target adds beside the whole layout. It is always null when the tree is
            // empty, and one time in five otherwise.
            Frame* target = inTree.empty() || Pick(5) == 0 ? nullptr : inTree[Pick(int(inTree.size()))];
            auto side = static_cast<LayoutManager::InsertionType>(Pick(4));
            Frame* f = MakeFrame();
            // SetRootFrame is used only when the root splitter has nothing on its first side. An
            // empty frame list with something already there goes through AddFrame with a null
            // target.
            if (inTree.empty() && !layout->GetRootSplitter()->GetLeftOrTop()) {
                layout->SetRootFrame(f, layout->GetContainingRect());
                return "SetRootFrame " + Host(f).name;
            }
            layout->AddFrame(target, side, f);
            return "AddFrame " + (target ? Host(target).name : std::string("null")) + " side " +
                   std::to_string(side) + " " + Host(f).name;
        }
        case 2: {
            if (inTree.empty()) {
                return "nothing to remove";
            }
            Frame* f = inTree[Pick(int(inTree.size()))];
            // Only frames removed with both keep and remember are listed for reanimation by
            // object. The type lookup later in case 3 does not use this list.
            bool keep = Coin(), remember = Coin();
            layout->RemoveFrame(f, keep, remember);
            if (keep && remember) {
                remembered.push_back(f);
            }
            return "RemoveFrame " + Host(f).name + (keep ? " keep" : "") + (remember ? " remember" : "");
        }
        case 3: {
            // Half the time, when any are listed, a remembered frame object returns. It leaves the
            // list first, so it is never picked again, and a null proxy just ends the step.
            if (!remembered.empty() && Coin()) {
                std::size_t i = std::size_t(Pick(int(remembered.size())));
                Frame* f = remembered[i];
                remembered.erase(remembered.begin() + long(i));
                FrameDataProxy* proxy = layout->FindFrameForReanimation(f);
                if (!proxy) {
                    return "remembered frame's placeholder is gone";
                }
                layout->ReanimateFrame(proxy, f);
                layout->LayoutNewFrame(f);
                return "Reanimate " + Host(f).name;
            }
            if (hosts.empty()) {
                return "nothing to reanimate";
            }
            // Otherwise a type is drawn from every host made so far, in the tree or not. A fresh
            // frame fills the placeholder of that type when one exists.
            std::string type = "type-" + hosts[std::size_t(Pick(int(hosts.size())))]->name;
            FrameDataProxy* proxy = layout->FindFrameForReanimation(type);
            if (!proxy) {
                return "no placeholder for " + type;
            }
            Frame* f = MakeFrame();
            layout->ReanimateFrame(proxy, f);
            layout->LayoutNewFrame(f);
            return "Reanimate " + type + " as " + Host(f).name;
        }
        case 4:
            // Restores whenever a frame is already maximised or the tree is empty, and half the
            // time otherwise.
            if (layout->HasMaximizedFrame() || inTree.empty() || Coin()) {
                layout->SetMaximizedFrame(nullptr);
                return "Restore";
            } else {
                Frame* f = inTree[Pick(int(inTree.size()))];
                layout->SetMaximizedFrame(f);
                return "Maximise " + Host(f).name;
            }
        case 5: {
            // A side is drawn. Half the time it gets a fresh frame of 20…49 per axis, and
            // otherwise it is cleared with null. One time in four, the left-as-second-top option
            // flips first.
            auto type = static_cast<LayoutManager::InsertionType>(Pick(4));
            Frame* f = Coin() ? NewFrame("static", PointT(20 + Pick(30), 20 + Pick(30))) : nullptr;
            if (Pick(4) == 0) {
                layout->EnableLeftStaticBorderAsSecondTopFrame(
                    !layout->GetEnableLeftStaticBorderAsSecondTopFrame());
            }
            layout->SetStaticBorderFrame(f, layout->GetContainingRect(), type, true);
            return "Static " + std::to_string(type) + (f ? " set" : " cleared");
        }
        // Sets a new minimum of 10…39 per axis and a new snap, announced with ReportsChanged but
        // not laid out. The next layout pass meets the change, and the tiling check after this
        // step still sees the earlier placement.
        case 7: {
            // A frame's widget changes what it reports and says so; nothing is laid out yet.
            if (inTree.empty()) {
                return "no frame to change";
            }
            Frame* f = inTree[Pick(int(inTree.size()))];
            Host(f).minimum = PointT(10 + Pick(30), 10 + Pick(30));
            Host(f).snaps = {PointT(Coin() ? 60 + Pick(100) : 0, Coin() ? 60 + Pick(100) : 0)};
            f->ReportsChanged();
            return "Reports of " + Host(f).name;
        }
        case 6: {
            // Skipped while a frame is maximised. Otherwise one frame's shown flag flips, and a
            // relayout follows with its first argument drawn at random.
            if (inTree.empty() || layout->HasMaximizedFrame()) {
                return "nothing to toggle";
            }
            Frame* f = inTree[Pick(int(inTree.size()))];
            Host(f).shown = !Host(f).shown;
            f->ReportsChanged(); // as a frame widget does when shown or hidden
            layout->ReLayout(Coin(), true, false);
            return "Toggle " + Host(f).name;
        }
        case 8: {
            // Previews must leave the tree and every real host as they were.
            if (inTree.empty()) {
                return "nothing to preview";
            }
            // Both snapshots are taken before MakeFrame adds the preview frame's host. That is why
            // a (0, 0) entry is appended below, to line the two lists up.
            std::string dump = Dump();
            std::vector<std::pair<int, int>> calls;
            for (auto const& h : hosts) {
                calls.emplace_back(h->placements, h->showCalls);
            }
            Frame* f = inTree[Pick(int(inTree.size()))];
            Frame* n = MakeFrame();
            layout->PreviewAddFrame(Coin() ? f : nullptr, static_cast<LayoutManager::InsertionType>(Pick(4)),
                                    n);
            // The second frame is drawn from the same list and may equal f.
            layout->PreviewRemoveFrame(f, Coin() ? inTree[Pick(int(inTree.size()))] : nullptr);
            calls.emplace_back(0, 0); // the new frame's host
            for (std::size_t i = 0; i < hosts.size(); ++i) {
                // A difference is stored rather than returned, and TilingProblem reports it after
                // this step. previewProblem is never cleared, so one such fault fails the run.
                if (calls[i] != std::make_pair(hosts[i]->placements, hosts[i]->showCalls)) {
                    previewProblem = "a preview touched the real frame " + hosts[i]->name;
                }
            }
            if (Dump() != dump) {
                previewProblem = "a preview changed the real tree";
            }
            return "Preview around " + Host(f).name;
        }
        case 9: {
            // A user's drag of a bar (or a crossing), as the splitter dragger runs it.
            std::vector<Splitter*> bars = layout->GetSplitters();
            if (bars.empty()) {
                return "no bar to drag";
            }
            // The press goes to the centre of a randomly chosen bar's draw rectangle; a null
            // tracker there ends the step.
            RectT bar = bars[std::size_t(Pick(int(bars.size())))]->GetDrawRect();
            PointT press(bar.left + bar.width / 2, bar.top + bar.height / 2);
            // Scoped to the step, so the tracker is freed before the next step.
            orvcore::utility::ScopedPtr<LayoutManager::Tracker> tracker;
            layout->AcquireTracker(press.x, press.y, tracker);
            if (!tracker) {
                return "no tracker";
            }
            // SetUserAdjustingSplitter(true) and (false) bracket the drag. The three moves land
            // anywhere in the containing rectangle, including points beyond the bar's range.
            layout->SetUserAdjustingSplitter(true);
            tracker->TrackBegin(press);
            RectT area = layout->GetContainingRect();
            for (int move = 0; move < 3; ++move) {
                tracker->TrackMove(PointT(area.left + Pick(area.width), area.top + Pick(area.height)));
            }
            tracker->TrackEnd();
            layout->SetUserAdjustingSplitter(false);
            return "Drag bar at " + std::to_string(press.x) + "," + std::to_string(press.y);
        }
        default: {
            RectT r(Pick(50), Pick(50), 400 + Pick(1200), 300 + Pick(900));
            bool distribute = Coin(), keep = Pick(4) == 0, refresh = !skipRefreshes || Coin();
            layout->Layout(r, distribute, refresh, keep);
            return "Layout " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                   (distribute ? " distribute" : "") + (keep ? " keep" : "") + (refresh ? "" : " no refresh");
        }
        }
    }

    // The rectangles that must tile the window: placed static frames and shown frames of the tree.
    std::string TilingProblem() {
        if (!previewProblem.empty()) {
            return previewProblem;
        }
        RectT bounds = layout->GetContainingRect();
        std::vector<RectT> pieces;
        // With the left-as-second-top option on, the Right static frame is left out of the pieces;
        // every other placed static frame counts.
        bool secondTop = layout->GetEnableLeftStaticBorderAsSecondTopFrame();
        for (auto type :
             {LayoutManager::Top, LayoutManager::Left, LayoutManager::Bottom, LayoutManager::Right}) {
            Frame* f = layout->GetStaticBorderFrame(type);
            if (f && !(secondTop && type == LayoutManager::Right)) {
                pieces.push_back(RectOf(f));
            }
        }
        bool anyShown = false;
        for (Frame* f : InTree()) {
            if (Host(f).shown) {
                anyShown = true;
                pieces.push_back(RectOf(f));
            }
        }
        // When no frame is shown, the tiling is not checked.
        if (!anyShown) {
            return {};
        }
        // Pieces must lie inside the window with sizes of at least zero, no two may intersect, and
        // their areas must add up to the window's. Together these mean an exact tiling; a 1000 ×
        // 700 window needs 700000. The products are taken in long long.
        long long area = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            RectT const& p = pieces[i];
            if (p.width < 0 || p.height < 0 || !bounds.Contains(p)) {
                return "a piece lies outside the window";
            }
            area += static_cast<long long>(p.width) * p.height;
            for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                if (p.Intersects(pieces[j])) {
                    return "two pieces overlap";
                }
            }
        }
        if (area != static_cast<long long>(bounds.width) * bounds.height) {
            return "the pieces leave a gap (area " + std::to_string(area) + " of " +
                   std::to_string(static_cast<long long>(bounds.width) * bounds.height) + ")";
        }
        return {};
    }

    // Everything a pass may write, node by node: bars (fractions to the bit), their saved state and
    // flags, and each frame's zones and wishes.
    std::string State() const {
        std::ostringstream out;
        // std::function lets the lambda call itself for the two children. Floats are written as
        // their bit patterns through memcpy, so placements that differ only in the last bit still
        // differ in the text.
        std::function<void(LayoutManagerElement*)> walk = [&](LayoutManagerElement* e) {
            // A splitter prints its orientation, stored and previous placement, location, previous
            // location and c, a, b flags, then its children in parentheses. A frame prints its
            // name, constraint size, w and h for stretchy axes, and its six zones. Any other
            // element prints _, and a null one prints 0.
            if (Splitter* s = AsSplitter(e)) {
                auto bits = [](float f) {
                    std::uint32_t u;
                    std::memcpy(&u, &f, sizeof u);
                    return u;
                };
                RectT l = s->GetLocation(), p = s->GetPrevLocation();
                out << (s->IsVertical() ? "V" : "H") << bits(s->GetStoredPlacement()) << "/"
                    << bits(s->GetPrevPlacement()) << " at " << l.left << "," << l.top << "," << l.width
                    << "," << l.height << " was " << p.left << "," << p.top << "," << p.width << ","
                    << p.height << (s->GetConstrained() ? " c" : "")
                    << (s->GetLeftOrTopVisibleFlag() ? " a" : "")
                    << (s->GetRightOrBottomVisibleFlag() ? " b" : "") << " (";
                walk(s->GetLeftOrTop());
                out << ", ";
                walk(s->GetRightOrBottom());
                out << ")";
            } else if (Frame* f = AsFrame(e)) {
                PointT c = f->GetConstraintSize();
                out << Host(f).name << " c" << c.x << "x" << c.y << (f->IsStretchy(false) ? "w" : "")
                    << (f->IsStretchy(true) ? "h" : "") << " z";
                for (int k = 0; k < 6; ++k) {
                    RectT z = Host(f).zones[k];
                    out << " " << z.left << "," << z.top << "," << z.width << "," << z.height;
                }
            } else {
                out << (e ? "_" : "0");
            }
        };
        walk(layout->GetRootSplitter());
        return out.str();
    }

    // Only Pick draws from it, so a seed fixes every choice for as long as the trees match.
    std::mt19937 rng;
    int adds;
    // Whether steps may also turn the host's layout off and on again.
    bool toggleLayout = false;
    // Whether relayouts may also leave out the visibility refresh.
    bool skipRefreshes = false;
    // Frames removed with keep and remember, waiting to be reanimated by object.
    std::vector<Frame*> remembered;
    // The first preview fault seen; TilingProblem reports it.
    std::string previewProblem;
};

} // namespace

// Runs 300 seeds of 60 steps each in a 1000 × 700 window. After every step the structure check
// runs first, and the tiling check runs only when it passes. FAIL ends the test at the first fault
// and prints the seed, the step, the shape and every step so far.
TEST(LayoutProperty, RandomEditsKeepTheTreeWellFormedAndTheWindowTiled) {
    // A fault is reported below with its seed and steps, rather than stopping a debug build at the
    // edit that made it.
    LayoutManager::SetEditChecksEnabled(false);
    // The destructor turns the checks back on however the test ends, including the return from
    // FAIL.
    struct Restore {
        ~Restore() { LayoutManager::SetEditChecksEnabled(true); }
    } restore;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        RandomLayout run(seed);
        run.layout->SetContainingRect(RectT(0, 0, 1000, 700));
        std::vector<std::string> history;
        for (int step = 0; step < 60; ++step) {
            history.push_back(run.Step());
            std::string problem = run.layout->StructureProblem();
            if (problem.empty()) {
                problem = run.TilingProblem();
            }
            if (!problem.empty()) {
                std::string log;
                for (std::string const& h : history) {
                    log += "  " + h + "\n";
                }
                FAIL() << "seed " << seed << ", step " << step << ": " << problem << "\nshape " << run.Shape()
                       << "\nsteps:\n"
                       << log;
            }
        }
    }
}

TEST(LayoutProperty, RememberingSubtreeReportsChangesNoResult) {
    // The same random runs with and without the per-pass memory of subtree reports must place every
    // frame identically after every step.
    auto run = [](unsigned seed, bool remember) {
        // Each trace line holds the step, then every host's rectangle, then the dump. The flag is
        // set back to true at the end of each run, and ASSERT_EQ below stops at the first step
        // that differs.
        LayoutManager::SetReportCacheEnabled(remember);
        RandomLayout layout(seed);
        layout.layout->SetContainingRect(RectT(0, 0, 1000, 700));
        std::vector<std::string> trace;
        for (int step = 0; step < 60; ++step) {
            std::string line = layout.Step() + " ->";
            for (auto const& host : layout.hosts) {
                RectT r = host->Rect();
                line += " " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                        std::to_string(r.width) + "," + std::to_string(r.height);
            }
            trace.push_back(line + " | " + layout.Dump());
        }
        LayoutManager::SetReportCacheEnabled(true);
        return trace;
    };
    for (unsigned seed = 1; seed <= 100; ++seed) {
        std::vector<std::string> plain = run(seed, false);
        std::vector<std::string> remembered = run(seed, true);
        for (std::size_t i = 0; i < plain.size(); ++i) {
            ASSERT_EQ(plain[i], remembered[i]) << "seed " << seed << ", step " << i;
        }
    }
}

// Seeds divisible by 3 use an add weight of 2 and the rest use 20, which makes them mostly adds.
// Even seeds also toggle the layout switch, every run may skip refreshes, and each run is 80
// steps.
TEST(LayoutProperty, PassingOverSettledSubtreesChangesNoResult) {
    // An add passes over subtrees it knows a pass would leave alone. The same random runs (some
    // mostly adding frames, to grow trees whose parts settle) with and without that must leave
    // every bar, saved state, flag and frame the same after every step.
    auto run = [](unsigned seed, int adds, bool skip) {
        LayoutManager::SetSettledSkippingEnabled(skip);
        RandomLayout layout(seed, adds);
        layout.toggleLayout = seed % 2 == 0;
        layout.skipRefreshes = true;
        layout.layout->SetContainingRect(RectT(0, 0, 1000, 700));
        std::vector<std::string> trace;
        for (int step = 0; step < 80; ++step) {
            std::string line = layout.Step();
            trace.push_back(line + " -> " + layout.State());
        }
        LayoutManager::SetSettledSkippingEnabled(true);
        return trace;
    };
    for (unsigned seed = 1; seed <= 120; ++seed) {
        int adds = seed % 3 == 0 ? 2 : 20;
        std::vector<std::string> full = run(seed, adds, false);
        std::vector<std::string> skipping = run(seed, adds, true);
        for (std::size_t i = 0; i < full.size(); ++i) {
            if (full[i] != skipping[i]) {
                // at is the index of the first differing character. The printout starts up to 300
                // characters before it, clamped at 0, and shows 400 characters of each trace, so a
                // difference at 1000 prints characters 700…1099.
                auto at = std::mismatch(full[i].begin(), full[i].end(), skipping[i].begin()).first -
                          full[i].begin();
                auto from = std::size_t(std::max<long>(0, at - 300));
                FAIL() << "seed " << seed << ", step " << i << ": " << full[i].substr(0, full[i].find(" -> "))
                       << "\nfull:     ..." << full[i].substr(from, 400) << "\nskipping: ..."
                       << skipping[i].substr(from, 400);
            }
        }
    }
}

// Three keep-layouts of V(H(a,b),H(c,V(d,e))) are followed, with layout off, by adding f beside a
// and removing c. Then, with layout on, comes a distributing layout without refresh at 900 wide.
// The three states from each run must match.
TEST(LayoutProperty, ASubtreeMovedAfterAnAddTakesItsRefreshAlong) {
    // An add with the layout off refreshes the tree and passes over a settled subtree whose bars
    // were last kept (so stored as constrained); removing a frame then lifts one of those bars out
    // of that subtree. The refresh covered it, so it must still read as not constrained.
    auto run = [](bool skip) {
        LayoutManager::SetSettledSkippingEnabled(skip);
        RandomLayout fixture(1);
        RectT rect(0, 0, 1000, 700);
        fixture.Build("V(H(a,b),H(c,V(d,e)))", rect);
        for (int i = 0; i < 3; ++i) {
            fixture.layout->Layout(rect, false, true, true);
        }
        std::vector<std::string> states{fixture.State()};
        fixture.window.layoutEnabled = false;
        fixture.layout->AddFrame(fixture.Named("a"), LayoutManager::Right, fixture.NewFrame("f"));
        fixture.layout->RemoveFrame(fixture.Named("c"), false, false);
        states.push_back(fixture.State());
        fixture.window.layoutEnabled = true;
        fixture.layout->Layout(RectT(0, 0, 900, 700), true, false, false);
        states.push_back(fixture.State());
        LayoutManager::SetSettledSkippingEnabled(true);
        return states;
    };
    std::vector<std::string> full = run(false);
    // Only a splitter prints " c " with a space after it, since a frame's c is followed by its
    // size, so finding it shows a constrained bar.
    EXPECT_NE(full[0].find(" c "), std::string::npos) << "the kept bars should start constrained";
    EXPECT_EQ(full, run(true));
}
