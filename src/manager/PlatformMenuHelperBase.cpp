// Workspace commands in a menu: rebuilding, checking, handling.
#include "manager/PlatformMenuHelperBase.h"

#include "host/core/StringUtils.h"
#include "host/ui/Menu.h"
#include "manager/ManagerBase.h"
#include "manager/PlatformMenuHelper.h"
#include "manager/internal/TellUser.h"
#include "workspace/Workspace.h"
#include "workspace/WorkspaceUtils.h"

#include <algorithm>
#include <mutex>

namespace orvworkspace::workspace {

namespace {

// The map is a function-local static, so it is built on first use and exists before any caller
// reaches it, even during static start-up; a command never set reads as not radio.
std::map<unsigned long, bool>& CheckStyles() {
    static std::map<unsigned long, bool> styles;
    return styles;
}

// Both accessors take this lock for every read and write, so they can be called from more than one
// thread.
std::mutex& CheckStylesLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

void SetCommandCheckStyle(unsigned long command, bool radio) {
    std::lock_guard<std::mutex> guard(CheckStylesLock());
    CheckStyles()[command] = radio;
}

bool IsCommandCheckStyleRadio(unsigned long command) {
    std::lock_guard<std::mutex> guard(CheckStylesLock());
    auto found = CheckStyles().find(command);
    // find rather than operator[] so a query never adds an entry; an unknown command yields false.
    return found != CheckStyles().end() && found->second;
}

PlatformMenuHelperBase::PlatformMenuHelperBase(orvui::utility::OS_Menu* menu, ManagerBase& manager,
                                               std::pair<unsigned long, unsigned long> const& idRange,
                                               bool hostFlag)
    : menu_(menu)
    , hostFlag_(hostFlag)
    , manager_(manager) {
    // With no menu given, the helper makes one and points menu_ at it, so the rest of the code
    // works the same either way.
    if (!menu_) {
        ownMenu_ = std::make_shared<orvui::utility::OS_Menu>();
        menu_ = ownMenu_.get();
    }
    // idRange.second is a count, not an end: {5000, 3} gives IDs 5000, 5001 and 5002, and a count
    // of 0 leaves the pool empty.
    for (unsigned long i = 0; i < idRange.second; ++i) {
        commandIds_.push_back(idRange.first + i);
    }
}

PlatformMenuHelperBase::~PlatformMenuHelperBase() = default;

// The pool starts empty here; RebuildMenu fills it from the allocator as names need IDs.
PlatformMenuHelperBase::PlatformMenuHelperBase(orvui::utility::OS_Menu* menu, ManagerBase& manager,
                                               IdAllocator& idAllocator, bool hostFlag)
    : menu_(menu)
    , hostFlag_(hostFlag)
    , manager_(manager)
    , idAllocator_(idAllocator) {
    if (!menu_) {
        ownMenu_ = std::make_shared<orvui::utility::OS_Menu>();
        menu_ = ownMenu_.get();
    }
}

std::unique_ptr<PlatformMenuHelperBase>
PlatformMenuHelperBase::NewPlatformMenuHelper(orvui::utility::OS_Menu* menu, ManagerBase& manager,
                                              std::pair<unsigned long, unsigned long> const& idRange,
                                              bool hostFlag) {
    // Init runs after construction has finished, so GetNumberMenuItems reaches the derived
    // override; it could not do so from the base constructor.
    auto helper = std::make_unique<PlatformMenuHelper>(menu, manager, idRange, hostFlag);
    helper->Init();
    return helper;
}

std::unique_ptr<PlatformMenuHelperBase>
PlatformMenuHelperBase::NewPlatformMenuHelper(orvui::utility::OS_Menu* menu, ManagerBase& manager,
                                              IdAllocator& idAllocator, bool hostFlag) {
    auto helper = std::make_unique<PlatformMenuHelper>(menu, manager, idAllocator, hostFlag);
    helper->Init();
    return helper;
}

void PlatformMenuHelperBase::Init() {
    // The item count at this moment marks the host's items; ClearWorkspaceMenu deletes items until
    // the menu is back to this count.
    initialItemCount_ = GetNumberMenuItems();
    initialised_ = true;
}

void PlatformMenuHelperBase::ClearWorkspaceMenu() {
    // Deleting from the front removes only workspace items, because the commands and their
    // separator sit above the host's items.
    while (GetNumberMenuItems() > initialItemCount_) {
        DeleteFirstItem();
    }
}

void PlatformMenuHelperBase::RebuildMenu() {
    // Cleared first, so no stale ID maps to a name and no check mark points at a removed item.
    ClearWorkspaceMenu();
    commandNames_.clear();
    checkedCommand_ = 0;
    std::vector<std::u16string> names;
    manager_.GetUISortedWorkspaceNames(names); // descending: inserted at the top, they read ascending
    std::size_t n = names.size();
    if (n > 0) {
        // Only the shortfall is requested: with 2 pooled IDs and 5 names, the allocator is called
        // with 3 and its result x adds x, x+1 and x+2.
        if (commandIds_.size() < n && idAllocator_ && *idAllocator_) {
            unsigned long missing = static_cast<unsigned long>(n - commandIds_.size());
            unsigned long first = (*idAllocator_)(missing);
            for (unsigned long i = 0; i < missing; ++i) {
                commandIds_.push_back(first + i);
            }
        }
        // The separator goes in before the commands, so it ends up below them and above the host's
        // items.
        InsertSeparator();
        // With an empty pool the menu shows only the separator, and no command is checked.
        if (commandIds_.empty()) {
            return;
        }
        // The names take IDs from the pool downwards, so the top command has the pool's first ID.
        std::size_t cursor = std::min(commandIds_.size(), n);
        for (std::u16string const& name : names) {
            if (cursor == 0) {
                return; // a pool too small: the rest get no command, and nothing is checked
            }
            --cursor;
            // Trace: pool {10,11,12}, names {C,B,A}. The cursor starts at 3, so C gets 12, B gets
            // 11 and A gets 10; A is inserted last, at the top.
            unsigned long id = commandIds_[cursor];
            // The menu shows a shortened text, while commandNames_ keeps the full name for
            // switching and lookups.
            InsertMenuW(orvcore::utility::TruncateUIStringInMiddle(name, 100, 0.25), id);
            commandNames_[id] = name;
        }
    }
    // checkedCommand_ was reset above, so the current workspace's command is looked up and checked
    // again.
    if (manager_.HasCurrentWorkspace()) {
        NewActiveWorkspace(manager_.GetCurrentWorkspace());
    }
}

void PlatformMenuHelperBase::NewActiveWorkspace(std::u16string const& name) {
    // The old mark is cleared before searching, so at most one command is checked. A name with no
    // command leaves none checked.
    if (checkedCommand_ != 0) {
        SetMenuCheck(checkedCommand_, false);
    }
    checkedCommand_ = 0;
    for (auto const& [id, commandName] : commandNames_) {
        if (commandName == name) {
            checkedCommand_ = id;
            break;
        }
    }
    if (checkedCommand_ != 0) {
        SetMenuCheck(checkedCommand_, true);
    }
}

bool PlatformMenuHelperBase::HandleCommand(unsigned long command) {
    auto found = commandNames_.find(command);
    if (found == commandNames_.end()) {
        return false;
    }
    std::u16string name = found->second; // the switch rebuilds the menu under us
    // The result of RunOrTellUser is not used: the command counts as handled whether or not the
    // switch succeeded.
    RunOrTellUser(manager_.GetWorkspace().GetOSDrawSupplier(), WorkspaceUtils::GetModalDialogParentNode(),
                  [&] { manager_.SetCurrentWorkspace(name); });
    return true;
}

bool PlatformMenuHelperBase::WorkspaceNameForCmd(unsigned long command, std::u16string& name) const {
    auto found = commandNames_.find(command);
    if (found == commandNames_.end()) {
        return false;
    }
    name = found->second;
    return true;
}

bool PlatformMenuHelperBase::WorkspaceCmdForName(std::u16string const& name, unsigned long& command) const {
    // 0 means not found, so the result is false when no command carries the name.
    command = 0;
    for (auto const& [id, commandName] : commandNames_) {
        if (commandName == name) {
            command = id;
            break;
        }
    }
    return command != 0;
}

} // namespace orvworkspace::workspace
