// The modal loop.
#include "host/ui/Modal.h"

#include "host/ui/Desktop.h"
#include "host/ui/NodeManager.h"

namespace orvui::ui {

namespace {
// One process-wide driver, shared by every modal loop; empty means no driver.
ModalDriver driver;
// A driver that never ends its modal would hang a headless run; this many turns is plenty for any
// scripted answer.
constexpr int MaxTurns = 10000;
bool driverBounded = true;
} // namespace

// Returns the previous driver so that a caller such as ScopedModalDriver can put it back.
ModalDriver SetModalDriver(ModalDriver next, bool bounded) {
    ModalDriver previous = std::move(driver);
    driver = std::move(next);
    driverBounded = bounded;
    return previous;
}

bool HasModalDriver() {
    return static_cast<bool>(driver);
}

bool IsModalDriverBounded() {
    return driverBounded;
}

void UI_ModalWindow::UI_HandleOSEvent(OS_Event& event) {
    if (event.message == message::Close) {
        CancelModal();
        event.result = 1;
        return;
    }
    OS_Window::UI_HandleOSEvent(event);
}

// The first result wins: once done_ is set, later EndModal or CancelModal calls are ignored.
void UI_ModalWindow::EndModal(int result) {
    if (!done_) {
        done_ = true;
        result_ = result;
    }
}

int UI_ModalWindow::RunModal() {
    // When the window is reference-counted, this keeps it alive even if a driver or event releases
    // it during the loop.
    boost::intrusive_ptr<UI_Node> keep(IsReferenced() ? this : nullptr);
    Desktop& desktop = Desktop::Get();
    UI_NodeManager* manager = UI_NodeManager::Get();
    done_ = false;
    NativeWindow self = GetPlatformWindow();
    NativeWindow owner = desktop.GetOwner(self);
    // Remembers whether the owner was enabled, so that only an owner this call disabled is enabled
    // again.
    bool ownerWasEnabled = owner && desktop.IsEnabled(owner);
    if (ownerWasEnabled) {
        desktop.EnableWindow(owner, false);
    }
    OS_Window* previousModal = manager->GetModalWindow();
    UI_Node* previousFocus = manager->GetFocusLeaf();
    // Held, so that the focus can go back to it even when something released it meanwhile.
    boost::intrusive_ptr<UI_Node> keepPrevious(previousFocus && previousFocus->IsReferenced() ? previousFocus
                                                                                              : nullptr);
    manager->SetModalWindow(this);
    UI_Show(true);
    desktop.Activate(self);
    (initialFocus_ && IsAncestorOf(initialFocus_) ? initialFocus_ : this)
        ->UI_GainKeyboardFocus(FocusByProgram);
    // Each turn calls the driver, then runs pending desktop work. With no driver the modal is
    // cancelled on the first turn; a bounded driver's modal is cancelled at turn MaxTurns.
    for (int turn = 0; !done_; ++turn) {
        if (!driver || (driverBounded && turn >= MaxTurns)) {
            CancelModal();
            break;
        }
        // Called through a copy because the driver may call SetModalDriver, which would destroy
        // the function while it runs.
        ModalDriver current = driver; // the driver may replace itself
        current(*this);
        desktop.ProcessPendingWork();
    }
    UI_Show(false);
    manager->SetModalWindow(previousModal);
    // The owner may have been destroyed during the loop, so it is checked before it is enabled and
    // activated again.
    if (ownerWasEnabled && desktop.IsWindow(owner)) {
        desktop.EnableWindow(owner, true);
        desktop.Activate(owner);
    }
    // Focus goes back only if it is still on this window or inside it, so a focus moved elsewhere
    // during the loop is kept.
    if (manager->GetFocusLeaf() == this || UI_HasKeyboardFocus(true)) {
        manager->SetFocusLeaf(previousFocus, FocusByProgram);
    }
    return result_;
}

} // namespace orvui::ui
