// What the document reader, the builders and the closed-window memory share to fill windows:
// taking panels from the pool of reusable ones, placing them, building placeholders and installing
// a built tree. Internal to src/persistence; hosts use WorkspaceDocument.h and WorkspaceBuilder.h.
#pragma once

#include "layout/LayoutTypes.h"
#include "persistence/WorkspaceDocument.h"

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvworkspace::workspace {

class FrameRetirement;

// A panel of the type: the first of the pool (taken out of its old place), else a new one from the
// type's creator; null when there is none.
boost::intrusive_ptr<TabPanel> TakeOrCreateTabPanel(Workspace& workspace, std::string const& type,
                                                    ReusableTabPool& pool, WorkspaceFrameBase* frame);

// While one lives, TakeOrCreateTabPanel finds the pool's panels by type through it rather than by
// looking through the pool (restoring a thousand frames takes a thousand panels from a pool of a
// thousand). Meanwhile only TakeOrCreateTabPanel takes from the pool; a pool whose size changed
// behind the index's back is indexed again.
class TabPoolIndex {
public:
    explicit TabPoolIndex(ReusableTabPool& pool);
    ~TabPoolIndex();
    TabPoolIndex(TabPoolIndex const&) = delete;
    TabPoolIndex& operator=(TabPoolIndex const&) = delete;

    // The live index of a pool, or null.
    static TabPoolIndex* Of(ReusableTabPool const& pool);
    // The first panel of the type in pool order, taken out of the pool; null when there is none.
    boost::intrusive_ptr<TabPanel> Take(std::string const& type);

private:
    void Build();

    ReusableTabPool& pool_;
    // Per type, the panels' places in pool order, and how many of them were taken.
    std::unordered_map<std::string, std::pair<std::vector<ReusableTabPool::iterator>, std::size_t>> byType_;
    std::size_t size_ = 0;
    TabPoolIndex* outer_;
    static thread_local TabPoolIndex* innermost;
};
// The hidden tabs of a pool with the frames that kept them (in a window, or one of its hidden
// frames), for a rebuild broken off to give back.
using HiddenTabHomes = std::vector<std::pair<TabPanel const*, WorkspaceFrame*>>;

// Every panel of the workspace now: in frames, static bars and hidden tabs, in window order. The
// rebuild that collects them replaces the tabbed frames they are in: they go to `retiring` on the way.
ReusableTabPool CollectReusableTabs(Workspace& workspace, FrameRetirement& retiring, HiddenTabHomes& homes);

// Takes a panel out of whatever holds it (a frame's tabs or a tabless frame).
void Unplace(TabPanel& panel);
// Moves the frame's hidden (closed but kept) tabs into the pool.
void GatherHiddenTabs(WorkspaceFrame& frame, ReusableTabPool& pool);
// Moves the hidden tabs of the window's hidden frames into the pool: a window about to be removed
// has its kept panels accounted for with the pool's.
void GatherKeptPanels(TopLevelWindow& window, ReusableTabPool& pool);
void RemoveStaticElements(TopLevelWindow& window);
// The next window to fill: the first of the existing ones (taken out of the list, its static
// elements removed), else a new one (the main window when the workspace has none yet).
boost::intrusive_ptr<TopLevelWindow>
NextWindowToFill(Workspace& workspace, std::list<boost::intrusive_ptr<TopLevelWindow>>& existing);
void PutOnSide(Splitter* parent, LayoutManagerElement* child, bool leftOrTop);
// Closed tabs (type, state) of a frame: a type that hides when closed comes back as a kept panel
// (from the pool or its creator) in the keeper frame; the others are returned, to be remembered.
TabDataList KeepClosedTabs(Workspace& workspace, TabDataList const& pairs, ReusableTabPool& pool,
                           std::function<WorkspaceFrame&()> const& keeper);
// A placeholder on the parent's side, which is hidden, standing for a frame of closed tabs.
void MakeFrameProxy(TopLevelWindow& window, Workspace& workspace, TabDataList const& pairs,
                    ReusableTabPool& pool, Splitter* parent, bool leftOrTop);
// The sub-lists "<prefix><n>" of list for n below count, with their n, in the order of n. The
// count a document states is not trusted to walk by: the records are found among the keys the list
// holds, so a huge count costs nothing and a missing record is simply absent.
std::vector<std::pair<std::int64_t, orvcore::proplist::PropList const*>>
NumberedRecords(orvcore::proplist::PropList const& list, std::string const& prefix, std::int64_t count);
// The window records a restore fills the windows from, in order; raises the error a restore refuses
// the document with (before it changes anything).
std::vector<std::pair<std::int64_t, orvcore::proplist::PropList const*>>
WindowRecordsToRestore(orvcore::proplist::PropList const& list);
// The window's client area in its own coordinates, the rectangle its layout fills.
RectT LocalLayoutRect(TopLevelWindow const& window);
// Installs a built tree and removes the window's frames that are not part of it.
void InstallTree(TopLevelWindow& window, Splitter* root,
                 std::vector<boost::intrusive_ptr<WorkspaceFrame>>& frames);

// A rebuild of the windows (a restore or a build) that a host's code breaks off with an exception
// stops where it is and lets the exception through; these leave the workspace whole on the way.
//
// The frame being filled: one that holds panels takes its place on the parent's side, listed with
// the built frames, so that they stay in view; one without any leaves the window. A frame already
// in its place stays as it is.
void KeepBrokenOffFrame(TopLevelWindow& window, boost::intrusive_ptr<WorkspaceFrame> const& frame,
                        Splitter* parent, bool leftOrTop,
                        std::vector<boost::intrusive_ptr<WorkspaceFrame>>& frames);
// The window being filled: what was built so far takes it (the tree lacking what was not built),
// shown and laid out.
void InstallBrokenOffTree(TopLevelWindow& window, Splitter* root,
                          std::vector<boost::intrusive_ptr<WorkspaceFrame>>& frames);
// The secondary windows a rebuild takes off the screen while it refills them.
std::vector<TopLevelWindow*>
HideSecondaryWindows(std::list<boost::intrusive_ptr<TopLevelWindow>> const& windows);
// After the break: the windows the rebuild had not reached are shown again with what they still
// hold, their hidden tabs given back and the frames it emptied closed as when a last tab leaves; a
// secondary window left without frames goes, as at a rebuild's end. The pool then keeps only the
// panels that nothing holds any more (not a frame of a window, nor the memory of a closed window).
void RecoverUnreachedWindows(Workspace& workspace, std::vector<TopLevelWindow*> const& hidden,
                             std::list<boost::intrusive_ptr<TopLevelWindow>> const& notReached,
                             HiddenTabHomes const& homes, ReusableTabPool& pool);

} // namespace orvworkspace::workspace
