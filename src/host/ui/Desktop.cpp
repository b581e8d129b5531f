// The desktop's window table: making and destroying native windows, their links, styles,
// rectangles, chrome and painting marks, their placements, and message delivery. Z-order and
// activation live in DesktopActivation.cpp, input in DesktopInput.cpp, timers and queued calls in
// DesktopClock.cpp, painting in DesktopDrawing.cpp.
#include "host/ui/Desktop.h"

#include "host/core/ThreadActivity.h"
#include "host/core/Threads.h"
#include "host/ui/MonitorInfo.h"
#include "host/ui/NodeManager.h"
#include "host/ui/OS_Window.h"

#include <algorithm>
#include <cmath>

namespace orvui::ui {

std::unique_ptr<Desktop> Desktop::instance;

Desktop& Desktop::Make() {
    if (!instance) {
        Reset();
    }
    return *instance;
}

void Desktop::Reset() {
    auto* fresh = new Desktop();
    current_ = fresh;
    instance.reset(fresh);
}

Desktop::Desktop()
    : monitors_{RectT(0, 0, 1920, 1080)} {
    // The desktop runs on the main thread, which the thread records name so.
    orvcore::threads::NameThisThread("main", orvcore::threads::ThreadKind::Main);
    // The core's calls for the main thread come through this desktop's queue, on its clock.
    std::weak_ptr<CallQueue> queue = calls_;
    orvcore::threads::RegisterMainThreadPoster([queue](orvcore::threads::Task call, double delaySeconds) {
        if (auto calls = queue.lock()) {
            std::lock_guard<std::mutex> lock(calls->mutex);
            double due = calls->now.load() + std::max(delaySeconds, 0.0);
            calls->calls.emplace(std::make_pair(due, ++calls->sequence), std::move(call));
        }
    });
}

Desktop::~Desktop() {
    // The process's own desktop going at exit: Get finds it through the instance while it goes
    // (as before), and makes a new one after, never a desktop that is gone.
    if (current_ == this) {
        current_ = nullptr;
    }
    // Nodes that outlive their desktop (a reset between tests) must not keep its windows.
    for (auto& entry : records_) {
        if (entry.second.object) {
            entry.second.object->NativeDestroyed();
        }
    }
}

void Desktop::SetDeviceScale(double scale) {
    if (!(scale > 0) || scale == scale_) {
        return;
    }
    scale_ = scale;
    for (auto& [handle, record] : records_) {
        SetDirty(record, true);
        if (record.extras) {
            record.extras->image = canvasor::Image(); // drawn again at the new density
        }
    }
}

void Desktop::SetMonitors(std::vector<RectT> monitors) {
    if (!monitors.empty()) {
        monitors_ = std::move(monitors);
    }
}

NativeWindowRecord* Desktop::Find(NativeWindow w) {
    auto it = records_.find(w);
    return it == records_.end() ? nullptr : &it->second;
}

NativeWindowRecord const* Desktop::Find(NativeWindow w) const {
    auto it = records_.find(w);
    return it == records_.end() ? nullptr : &it->second;
}

NativeWindowRecord const* Desktop::Record(NativeWindow w) const {
    return Find(w);
}

// --- Native windows ---

NativeWindow Desktop::CreateNativeWindow(std::u16string const& title, std::uint32_t style,
                                         std::uint32_t exStyle, NativeWindow ownerOrParent, RectT const& rect,
                                         OS_Window* object, bool hasMenu) {
    NativeWindowRecord record;
    record.handle = nextHandle_++;
    record.title = SharedTitle(title);
    record.style = style;
    record.exStyle = exStyle;
    record.rect = rect;
    record.normalRect = rect;
    record.shown = (style & style::Visible) != 0;
    record.hasMenu = hasMenu;
    record.threadId = CurrentThreadId();
    record.object = object;
    bool child = (style & style::Child) != 0;
    if (child) {
        // A child window may start without a parent (a panel made before its frame takes it).
        record.placeAmongSiblings = unparented_.insert(unparented_.end(), record.handle);
        if (Find(ownerOrParent)) {
            LinkChild(record, ownerOrParent);
        }
    } else {
        // As on the platform, a window is owned by the top-level window of the one named, never by
        // a child window (so only top-level windows ever own others).
        record.owner = Find(ownerOrParent) ? TopLevelOf(ownerOrParent) : 0;
        if (record.owner) {
            ++ownedCount_[record.owner];
        }
        zOrder_.push_back(record.handle);
    }
    NativeWindow handle = record.handle;
    records_.emplace(handle, std::move(record));
    return handle;
}

std::shared_ptr<std::u16string const> Desktop::SharedTitle(std::u16string const& title) {
    if (title.empty()) {
        return nullptr;
    }
    // The titles are kept newest last, a title found again moving there: the last one made is the
    // likeliest again (a frame's windows come in a row), and a title in use stays while others pass.
    for (auto recent = recentTitles_.rbegin(); recent != recentTitles_.rend(); ++recent) {
        if (**recent == title) {
            std::rotate(recent.base() - 1, recent.base(), recentTitles_.end());
            return recentTitles_.back();
        }
    }
    constexpr std::size_t kept = 4;
    if (recentTitles_.size() == kept) {
        recentTitles_.erase(recentTitles_.begin());
    }
    recentTitles_.push_back(std::make_shared<std::u16string const>(title));
    return recentTitles_.back();
}

std::shared_ptr<std::u16string const> Desktop::OwnTitle(std::u16string title) {
    return title.empty() ? nullptr : std::make_shared<std::u16string const>(std::move(title));
}

NativeWindow Desktop::CreateForeignWindow(RectT const& rect, unsigned long threadId) {
    NativeWindow w = CreateNativeWindow(u"", style::Popup | style::Visible, 0, 0, rect);
    Find(w)->threadId = threadId;
    return w;
}

void Desktop::DestroyNativeWindow(NativeWindow w) {
    NativeWindowRecord* record = Find(w);
    if (!record) {
        return;
    }
    for (NativeWindow child : std::vector<NativeWindow>(record->children.begin(), record->children.end())) {
        DestroyNativeWindow(child);
    }
    record = Find(w);
    if (hot_.window == w) {
        hot_ = CaptionTarget();
    }
    if (pressed_.window == w) {
        pressed_ = CaptionTarget();
    }
    if (record->style & style::Child) {
        SiblingsOf(*record).erase(record->placeAmongSiblings);
    } else {
        zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), w), zOrder_.end());
        ++stackingChanges_; // what was beneath it shows now
    }
    // Windows it owned lose their owner, as the platform would leave them. Child windows own none,
    // and skipping the walk for them keeps tearing down a frame tree linear.
    if (!(record->style & style::Child)) {
        if (auto owned = ownedCount_.find(w); owned != ownedCount_.end()) {
            if (owned->second > 0) {
                for (auto& entry : records_) {
                    if (entry.second.owner == w) {
                        entry.second.owner = 0;
                    }
                }
            }
            ownedCount_.erase(owned);
        }
        if (record->owner) {
            if (auto owner = ownedCount_.find(record->owner);
                owner != ownedCount_.end() && owner->second > 0) {
                --owner->second;
            }
        }
    }
    if (capture_ == w) {
        capture_ = 0;
    }
    bool wasActive = active_ == w;
    NativeWindow owner = record->owner;
    if (wasActive) {
        active_ = 0;
    }
    if (dragWindow_ == w) {
        drag_ = Drag::None;
        dragWindow_ = 0;
    }
    if (lastActive_ == w) {
        lastActive_ = 0;
    }
    OS_Window* object = record->object;
    SetDirty(*record, true); // a window not marked whole leaves the desktop's count of them
    records_.erase(w);
    if (object) {
        object->NativeDestroyed();
    }
    if (wasActive) {
        ActivateAfter(w, owner);
    }
}

void Desktop::SetObject(NativeWindow w, OS_Window* object) {
    if (NativeWindowRecord* record = Find(w)) {
        // A window has one object: the one it leaves must forget it, or it would go on using (and
        // at its end destroy) a window that is no longer its own.
        if (OS_Window* previous = record->object; previous && previous != object) {
            previous->NativeDestroyed();
        }
        if (record->object != object) {
            // A title source speaks for the object the window leaves: the window keeps the title it
            // last had, and nothing calls the object that went.
            ReplaceTitleSource(*record, nullptr);
        }
        record->object = object;
        // The object's entry is read from object again (see GetProperty).
        if (record->extras) {
            record->extras->properties.erase(OS_Window::PropertyName);
        }
    }
}

OS_Window* Desktop::GetObject(NativeWindow w) const {
    NativeWindowRecord const* record = Find(w);
    return record ? record->object : nullptr;
}

NativeWindow Desktop::GetParent(NativeWindow w) const {
    NativeWindowRecord const* record = Find(w);
    return record ? (record->parent ? record->parent : record->owner) : 0;
}

void Desktop::SetParent(NativeWindow child, NativeWindow parent) {
    NativeWindowRecord* record = Find(child);
    if (!record || !(record->style & style::Child) || record->parent == parent || child == parent ||
        (parent && !Find(parent))) {
        return;
    }
    if (parent) {
        LinkChild(*record, parent);
    } else {
        UnlinkChild(*record);
    }
}

std::list<NativeWindow>& Desktop::SiblingsOf(NativeWindowRecord const& child) {
    // A parent outlives its children (destroying it destroys them first), so a parent named is
    // always found.
    NativeWindowRecord* parent = child.parent ? Find(child.parent) : nullptr;
    return parent ? parent->children : unparented_;
}

void Desktop::LinkChild(NativeWindowRecord& child, NativeWindow parent) {
    std::list<NativeWindow>& siblings = Find(parent)->children;
    siblings.splice(siblings.end(), SiblingsOf(child), child.placeAmongSiblings);
    child.parent = parent;
}

void Desktop::UnlinkChild(NativeWindowRecord& child) {
    unparented_.splice(unparented_.end(), SiblingsOf(child), child.placeAmongSiblings);
    child.parent = 0;
}

NativeWindow Desktop::GetOwner(NativeWindow w) const {
    NativeWindowRecord const* record = Find(w);
    return record ? record->owner : 0;
}

std::uint32_t Desktop::GetStyle(NativeWindow w) const {
    NativeWindowRecord const* record = Find(w);
    return record ? record->style : 0;
}

std::uint32_t Desktop::GetExStyle(NativeWindow w) const {
    NativeWindowRecord const* record = Find(w);
    return record ? record->exStyle : 0;
}

void Desktop::SetExStyle(NativeWindow w, std::uint32_t exStyle) {
    if (NativeWindowRecord* record = Find(w)) {
        record->exStyle = exStyle;
    }
}

std::u16string Desktop::GetTitle(NativeWindow w) const {
    // Reading a title that follows the window's contents brings it up to date first.
    const_cast<Desktop*>(this)->ResolveTitle(w);
    NativeWindowRecord const* record = Find(w);
    return record ? record->Title() : std::u16string();
}

void Desktop::SetTitle(NativeWindow w, std::u16string const& title) {
    if (NativeWindowRecord* record = Find(w)) {
        ReplaceTitleSource(*record, nullptr);
        if (record->Title() != title) {
            record->title = OwnTitle(title);
            SetDirty(*record, true);
        }
    }
}

void Desktop::SetTitleSource(NativeWindow w, std::function<std::u16string()> source) {
    if (NativeWindowRecord* record = Find(w)) {
        ReplaceTitleSource(*record, std::move(source));
        SetDirty(*record, true); // the title bar may read differently
    }
}

void Desktop::ReplaceTitleSource(NativeWindowRecord& record, std::function<std::u16string()> source) {
    if (!source && !record.extras) {
        return; // a window that never had a source has no title being made to drop
    }
    NativeWindowExtras& extras = record.MakeExtras();
    extras.titleSource = std::move(source);
    extras.titleStale = extras.titleSource != nullptr;
    ++extras.titleGeneration;
}

void Desktop::ResolveTitle(NativeWindow w) {
    NativeWindowRecord* record = Find(w);
    if (!record || !record->Extras().titleStale || !record->Extras().titleSource) {
        return;
    }
    // The source runs the host's code (panel names): it may read the title again (which finds it
    // no longer stale and gives the last one), set another title or source, or even close the
    // window. So it runs from a copy, and its title is kept only when nothing was set meanwhile.
    record->extras->titleStale = false;
    unsigned long generation = record->extras->titleGeneration;
    std::function<std::u16string()> source = record->extras->titleSource;
    std::u16string title;
    try {
        title = source();
    } catch (...) {
        if (NativeWindowRecord* still = Find(w); still && still->Extras().titleGeneration == generation) {
            still->extras->titleStale = true; // asked again next time
        }
        throw;
    }
    record = Find(w);
    if (record && record->Extras().titleGeneration == generation && record->Title() != title) {
        record->title = OwnTitle(std::move(title));
        SetDirty(*record, true);
    }
}

unsigned long Desktop::GetWindowThreadId(NativeWindow w) const {
    NativeWindowRecord const* record = Find(w);
    return record ? record->threadId : 0;
}

void Desktop::SetProperty(NativeWindow w, std::string const& name, void* value) {
    if (NativeWindowRecord* record = Find(w)) {
        record->MakeExtras().properties[name] = value;
    }
}

void* Desktop::GetProperty(NativeWindow w, std::string const& name) const {
    NativeWindowRecord const* record = Find(w);
    if (!record) {
        return nullptr;
    }
    auto const& properties = record->Extras().properties;
    auto it = properties.find(name);
    if (it == properties.end()) {
        // Every window's object would otherwise cost it a map entry and a copy of the name.
        return name == OS_Window::PropertyName ? record->object : nullptr;
    }
    return it->second;
}

RectT Desktop::GetWindowRect(NativeWindow w) const {
    NativeWindowRecord const* record = Find(w);
    if (!record) {
        return RectT();
    }
    if (!record->parent && !(record->style & style::Child)) {
        return record->rect;
    }
    // A child window follows its node, or, without one, sits at its rectangle in the parent's client.
    if (record->object) {
        return record->object->UI_GetGlobalRect();
    }
    if (!record->parent) {
        return record->rect;
    }
    RectT parentClient = GetClientRect(record->parent);
    return record->rect.Offset(parentClient.left, parentClient.top);
}

namespace {

// Where a window's client area starts within the window, and how much the chrome takes.
struct Chrome {
    int left = 0, top = 0, right = 0, bottom = 0;
};

Chrome ChromeOf(NativeWindowRecord const& record) {
    if ((record.style & style::Child) || (record.style & style::Caption) != style::Caption) {
        return Chrome();
    }
    return Chrome{BorderWidth, BorderWidth + TitleBarHeight + (record.hasMenu ? MenuBarHeight : 0),
                  BorderWidth, BorderWidth};
}

} // namespace

RectT Desktop::GetClientRect(NativeWindow w) const {
    NativeWindowRecord const* record = Find(w);
    if (!record) {
        return RectT();
    }
    RectT r = GetWindowRect(w);
    Chrome chrome = ChromeOf(*record);
    return RectT(r.left + chrome.left, r.top + chrome.top, std::max(0, r.width - chrome.left - chrome.right),
                 std::max(0, r.height - chrome.top - chrome.bottom));
}

void Desktop::SetWindowRect(NativeWindow w, RectT const& rect) {
    NativeWindowRecord* record = Find(w);
    if (!record || record->parent || record->rect == rect) {
        return;
    }
    record->rect = rect;
    if (record->showState == ShowState::Normal) {
        record->normalRect = rect;
    }
    SetDirty(*record, true);
    if (record->object) {
        record->object->NativeRectChanged();
    }
}

void Desktop::ShowWindow(NativeWindow w, bool show) {
    if (NativeWindowRecord* record = Find(w); record && record->shown != show) {
        record->shown = show;
        SetDirty(*record, true);
        if (!show && active_ == w) {
            ActivateAfter(w, record->owner);
        }
    }
}

void Desktop::ActivateAfter(NativeWindow gone, NativeWindow owner) {
    // The keyboard must not be left with a window nobody sees: the window's owner takes over when
    // it shows, else the topmost window that shows.
    NativeWindow next = 0;
    if (NativeWindowRecord const* o = Find(owner); o && o->shown && o->enabled) {
        next = owner;
    } else {
        for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
            NativeWindowRecord const* r = Find(*it);
            if (*it != gone && r && r->enabled && !(r->exStyle & style::MouseTransparent) &&
                IsOnScreen(*it)) {
                next = *it;
                break;
            }
        }
    }
    if (next) {
        Activate(next);
        UI_NodeManager::Get()->RestoreFocusIn(next);
    } else if (active_ == gone) {
        active_ = 0;
    }
}

bool Desktop::IsVisible(NativeWindow w) const {
    NativeWindowRecord const* record = Find(w);
    return record && record->shown;
}

void Desktop::SetOpacity(NativeWindow w, float opacity) {
    if (NativeWindowRecord* record = Find(w)) {
        record->opacity = opacity;
        if (opacity < 1.0f) {
            record->exStyle |= style::Layered;
        }
        SetDirty(*record, true);
    }
}

bool Desktop::EnableWindow(NativeWindow w, bool enable) {
    NativeWindowRecord* record = Find(w);
    if (!record) {
        return false;
    }
    bool wasDisabled = !record->enabled;
    if (record->enabled != enable) {
        record->enabled = enable;
        SendMessage(w, message::Enable, enable ? 1 : 0, 0);
    }
    return wasDisabled;
}

bool Desktop::IsEnabled(NativeWindow w) const {
    NativeWindowRecord const* record = Find(w);
    return record && record->enabled;
}

void Desktop::Invalidate(NativeWindow w) {
    if (NativeWindowRecord* record = Find(TopLevelOf(w))) {
        SetDirty(*record, true);
    }
}

void Desktop::InvalidateClientArea(NativeWindow w, RectF const& local) {
    NativeWindowRecord* record = Find(w);
    if (record && record->parent) {
        record = Find(TopLevelOf(w));
    }
    if (!record || record->dirty) {
        return;
    }
    Chrome chrome = ChromeOf(*record);
    // Rounded outwards, with a pixel to spare for antialiased edges.
    std::int32_t left = std::int32_t(std::floor(local.left)) - 1 + chrome.left;
    std::int32_t top = std::int32_t(std::floor(local.top)) - 1 + chrome.top;
    std::int32_t right = std::int32_t(std::ceil(local.left + local.width)) + 1 + chrome.left;
    std::int32_t bottom = std::int32_t(std::ceil(local.top + local.height)) + 1 + chrome.top;
    RectT area = RectT(left, top, right - left, bottom - top)
                     .Intersection(RectT(0, 0, record->rect.width, record->rect.height));
    if (!area.IsEmpty()) {
        record->MakeExtras().dirtyRegion.Add(area);
    }
}

bool Desktop::IsDirty(NativeWindow w) const {
    NativeWindowRecord const* record = Find(TopLevelOf(w));
    return record && (record->dirty || !record->Extras().dirtyRegion.IsEmpty());
}

bool Desktop::IsWhollyDirty(NativeWindow w) const {
    NativeWindowRecord const* record = Find(TopLevelOf(w));
    return record && record->dirty;
}

void Desktop::ClearDirty(NativeWindow w) {
    if (NativeWindowRecord* record = Find(TopLevelOf(w))) {
        SetDirty(*record, false);
        if (record->extras) {
            record->extras->dirtyRegion.Clear();
        }
    }
}

NativeWindow Desktop::TopLevelOf(NativeWindow w) const {
    NativeWindowRecord const* record = Find(w);
    while (record && record->parent) {
        w = record->parent;
        record = Find(w);
    }
    return record ? w : 0;
}

// --- Placement ---

WindowPlacement Desktop::GetPlacement(NativeWindow w) const {
    WindowPlacement placement;
    NativeWindowRecord const* record = Find(w);
    if (!record) {
        return placement;
    }
    placement.showCmd = static_cast<unsigned>(record->showState);
    placement.flags = record->showState == ShowState::Maximized ? 2 : record->Extras().placementFlags;
    placement.minPosition = record->Extras().minPosition;
    placement.maxPosition = record->Extras().maxPosition;
    placement.normal = record->normalRect;
    return placement;
}

void Desktop::SetPlacement(NativeWindow w, WindowPlacement const& asked) {
    NativeWindowRecord* record = Find(w);
    if (!record) {
        return;
    }
    // As the platforms do, a restored rectangle whose title bar lies on no monitor (saved on one that
    // is gone: a laptop off its dock) is moved onto the nearest monitor rather than left out of reach.
    WindowPlacement placement = asked;
    if (!(record->style & style::Child)) {
        utility::MonitorInfo().EnsureRectIsVisible(placement.normal, false);
    }
    record->normalRect = placement.normal;
    NativeWindowExtras& extras = record->MakeExtras();
    extras.placementFlags = placement.flags;
    extras.minPosition = placement.minPosition;
    extras.maxPosition = placement.maxPosition;
    RectT target = placement.normal;
    switch (placement.showCmd) {
    case 0:
        record->shown = false;
        record->showState = ShowState::Normal;
        break;
    case 2:
    case 6:
        record->shown = true;
        record->showState = ShowState::Minimized;
        break;
    case 3: {
        // Maximised on the monitor that holds the middle of the restored rectangle.
        PointT middle(placement.normal.left + placement.normal.width / 2,
                      placement.normal.top + placement.normal.height / 2);
        target = monitors_.front();
        for (RectT const& m : monitors_) {
            if (m.Contains(middle)) {
                target = m;
            }
        }
        record->shown = true;
        record->showState = ShowState::Maximized;
        break;
    }
    default:
        record->shown = true;
        record->showState = ShowState::Normal;
        break;
    }
    SetDirty(*record, true);
    if (record->rect != target) {
        record->rect = target;
        if (record->object) {
            record->object->NativeRectChanged();
        }
    }
    if (record->object && record->object->UI_IsShown() != record->shown) {
        record->object->UI_Node::UI_Show(record->shown);
    }
}

bool Desktop::IsZoomed(NativeWindow w) const {
    NativeWindowRecord const* record = Find(w);
    return record && record->showState == ShowState::Maximized;
}

bool Desktop::IsIconic(NativeWindow w) const {
    NativeWindowRecord const* record = Find(w);
    return record && record->showState == ShowState::Minimized;
}

// --- Messages ---

std::intptr_t Desktop::SendMessage(NativeWindow w, unsigned msg, std::uintptr_t wParam,
                                   std::intptr_t lParam) {
    OS_Window* object = GetObject(w);
    if (!object) {
        return 0;
    }
    boost::intrusive_ptr<UI_Node> keep(object->IsReferenced() ? object : nullptr);
    OS_Event event;
    event.window = w;
    event.message = msg;
    event.wParam = wParam;
    event.lParam = lParam;
    if (OS_Window::EventFunction hook = object->UI_GetEventFunction()) {
        hook(&event);
    }
    object->UI_HandleOSEvent(event);
    return event.result;
}

void Desktop::Beep(unsigned) {
    ++beeps_;
}

} // namespace orvui::ui
