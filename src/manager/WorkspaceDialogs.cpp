// The new, delete and reset dialogs on the toolkit's message boxes.
#include "manager/WorkspaceDialogs.h"

#include "host/core/Localizer.h"
#include "host/core/StringUtils.h"
#include "host/ui/Dialogs.h"
#include "host/ui/controls/Popup.h"
#include "manager/ManagerBase.h"
#include "manager/internal/TellUser.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"

#include <algorithm>

namespace orvworkspace::workspaceutils {

using orvcore::config::Localized;
using orvcore::utility::TruncateUIStringInMiddle;
using orvui::ui::OS_Window;
using orvworkspace::workspace::RunOrTellUser;

namespace {

// Names are shown at most this long, shortened in the middle where they are longest alike.
std::u16string Shown(std::u16string const& name) {
    // The same shortened form is used for the delete list and the reset question, while the full
    // name is what gets acted on.
    return TruncateUIStringInMiddle(name, 100, 0.25);
}

// A null parent gives no owner window, and the dialogs are then shown without one.
OS_Window* WindowOf(DialogParent const& parent) {
    return parent ? parent->UI_GetContainingWindow() : nullptr;
}

} // namespace

bool RequestCreateNewWorkspace(canvasor::SupplierInterface* drawSupplier, DialogParent const& parent,
                               orvworkspace::workspace::ManagerBase& manager) {
    // The default name is pre-filled. SimpleInputBox edits name in place and returns false when
    // the user cancels.
    std::u16string name = Localized("$$$/orvworkspace/workspaceutils/NewWSDefName=Untitled Workspace");
    if (!orvui::ui::SimpleInputBox(
            drawSupplier, Localized("$$$/orvworkspace/workspaceutils/NewWSTitle=New Workspace"),
            Localized("$$$/orvworkspace/workspaceutils/NewWSLabel=Name:"), name, true, WindowOf(parent),
            false, 0, 0, orvui::ui::ButtonOK, orvui::ui::ButtonCancel)) {
        return false;
    }
    // A name already in use needs the user's consent first; both placeholders in the question
    // receive the full, unshortened name.
    if (manager.HasNamedWorkspace(name)) {
        std::u16string question = orvcore::utility::ReplaceInString(
            Localized(
                "$$$/orvworkspace/workspaceutils/ReplaceWSPrompt=A workspace called \"@0\" already exists.  "
                "Would you like to replace \"@1\"?"),
            name, name);
        if (!orvui::ui::SimpleConfirmationBox(
                drawSupplier, Localized("$$$/orvworkspace/workspaceutils/ReplaceWSTitle=New Workspace"),
                question, WindowOf(parent))) {
            return false;
        }
        // Delete and create run in a single RunOrTellUser call. A failure in either step stops
        // what follows, is reported to the user, and is returned as its result.
        return RunOrTellUser(drawSupplier, WindowOf(parent), [&] {
            manager.DeleteUserWorkspace(name);
            manager.CreateUserWorkspace(name);
        });
    }
    return RunOrTellUser(drawSupplier, WindowOf(parent), [&] { manager.CreateUserWorkspace(name); });
}

bool ChooseDeleteWorkspace(canvasor::SupplierInterface* drawSupplier, DialogParent const& parent,
                           orvworkspace::workspace::ManagerBase& manager) {
    std::vector<std::u16string> names;
    manager.GetWorkspaces(names);
    // The current workspace is removed from the choices, so it can never be picked for deletion.
    if (manager.HasCurrentWorkspace()) {
        names.erase(std::remove(names.begin(), names.end(), manager.GetCurrentWorkspace()), names.end());
    }
    // With only the current workspace, or none at all, a note is shown instead of the picker and
    // the function returns false.
    if (names.empty()) {
        orvui::ui::messagebox::ShowNote(
            drawSupplier, Localized("$$$/orvworkspace/workspaceutils/NewWSError=Error"),
            Localized("$$$/orvworkspace/workspaceutils/NewWSNoWS=No User workspaces Defined"),
            WindowOf(parent));
        return false;
    }
    std::u16string name;
    if (!GetWorkspaceNameForDelete(drawSupplier, parent, names, name)) {
        return false;
    }
    return RunOrTellUser(drawSupplier, WindowOf(parent), [&] { manager.DeleteUserWorkspace(name); });
}

bool GetWorkspaceNameForDelete(canvasor::SupplierInterface* drawSupplier, DialogParent const& parent,
                               std::vector<std::u16string> const& names, std::u16string& name) {
    boost::intrusive_ptr<orvui::ui::UI_MessageBox> box(new orvui::ui::UI_MessageBox(
        drawSupplier, Localized("$$$/orvworkspace/workspaceutils/DeleteWSTitle=Delete Workspace"),
        Localized("$$$/orvworkspace/workspaceutils/DeleteWSLabel=Name:"),
        orvui::ui::ButtonOK | orvui::ui::ButtonCancel, orvui::ui::ButtonCancel, 0, WindowOf(parent)));
    boost::intrusive_ptr<orvui::controls::UI_Popup> popup(new orvui::controls::UI_Popup);
    popup->UI_SetNodeID("Workspaces Popup");
    std::vector<orvui::controls::PopupItem> items;
    for (std::u16string const& n : names) {
        // Each item shows the shortened text and holds the full name as its value, which
        // GetValueString later returns.
        items.emplace_back(Shown(n), n);
    }
    popup->SetItems(std::move(items));
    // An empty list gets no selection (-1), so the check below rejects it even when OK is pressed.
    popup->SetValue(names.empty() ? -1 : 0);
    popup->UI_SetRect(orvui::ui::RectF(0, 0, 300, 22));
    box->GetPreButtonLayoutDecorator()->ChildPushBack(popup);
    // Cancel or no selection returns false and leaves name untouched.
    if (box->Run() != int(orvui::ui::ButtonOK) || popup->GetValue() < 0) {
        return false;
    }
    name = popup->GetValueString();
    return true;
}

bool GetWorkspaceNameForDelete(orvworkspace::workspace::Workspace& workspace,
                               std::vector<std::u16string> const& names, std::u16string& name) {
    // This overload takes the draw supplier and the parent window from the workspace, then defers
    // to the overload above.
    return GetWorkspaceNameForDelete(workspace.GetDrawSupplier(),
                                     DialogParent(workspace.GetMainTopLevelWindow()), names, name);
}

bool ConfirmRevertCurrWorkspace(canvasor::SupplierInterface* drawSupplier, DialogParent const& parent,
                                orvworkspace::workspace::ManagerBase& manager) {
    // With no current workspace there is nothing to reset, so it returns false without asking the
    // user.
    if (!manager.HasCurrentWorkspace()) {
        return false;
    }
    // The name is copied before the dialog runs, so the reset applies to the same workspace the
    // question named.
    std::u16string current = manager.GetCurrentWorkspace();
    // The question shows the shortened name, while RevertWorkspace receives the full one.
    std::u16string question = orvcore::utility::ReplaceInString(
        Localized("$$$/orvworkspace/workspaceutils/RestoreWSText=Are you sure "
                  "you want to reset '@0' to its original "
                  "layout?"),
        Shown(current));
    if (!orvui::ui::SimpleConfirmationBox(
            drawSupplier, Localized("$$$/orvworkspace/workspaceutils/RestoreWSTitle=Reset Workspace"),
            question, WindowOf(parent), Localized("$$$/orvworkspace/workspaceutils/ResetWSConfirmBtn=&Yes"),
            Localized("$$$/orvworkspace/workspaceutils/ResetWSCancelBtn=&No"))) {
        return false;
    }
    // The result of RunOrTellUser is returned, so a reset the manager refuses is reported to the
    // user and not counted as done.
    return RunOrTellUser(drawSupplier, WindowOf(parent), [&] { manager.RevertWorkspace(current); });
}

} // namespace orvworkspace::workspaceutils
