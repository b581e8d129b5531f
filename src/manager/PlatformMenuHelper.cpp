// The five menu operations on the toolkit's menus.
#include "manager/PlatformMenuHelper.h"

#include "host/ui/Menu.h"

namespace orvworkspace::workspace {

// Both constructors only forward their arguments to PlatformMenuHelperBase, whose menu_ the
// methods below work on.
PlatformMenuHelper::PlatformMenuHelper(orvui::utility::OS_Menu* menu, ManagerBase& manager,
                                       std::pair<unsigned long, unsigned long> const& idRange, bool hostFlag)
    : PlatformMenuHelperBase(menu, manager, idRange, hostFlag) {}

PlatformMenuHelper::PlatformMenuHelper(orvui::utility::OS_Menu* menu, ManagerBase& manager,
                                       IdAllocator& idAllocator, bool hostFlag)
    : PlatformMenuHelperBase(menu, manager, idAllocator, hostFlag) {}

unsigned long PlatformMenuHelper::GetNumberMenuItems() {
    return static_cast<unsigned long>(menu_->GetItemCount());
}

// Each item goes in at index 0, so the last one inserted ends up on top; names fed in descending
// order therefore read ascending from the top.
void PlatformMenuHelper::InsertMenuW(std::u16string const& text, unsigned long command) {
    menu_->InsertItem(0, text, command);
    SetCommandCheckStyle(command, false);
}

void PlatformMenuHelper::InsertSeparator() {
    menu_->InsertSeparator(0);
}

// Index 0 is the item or separator inserted most recently.
void PlatformMenuHelper::DeleteFirstItem() {
    menu_->RemoveItem(0);
}

// The check mark is found by command id, not by position, so it stays right as items are inserted
// above.
void PlatformMenuHelper::SetMenuCheck(unsigned long command, bool checked) {
    menu_->CheckItem(command, checked);
}

} // namespace orvworkspace::workspace
