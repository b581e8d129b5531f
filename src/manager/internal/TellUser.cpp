// The note a refused manager step shows.
#include "manager/internal/TellUser.h"

#include "host/core/Error.h"
#include "host/core/Localizer.h"
#include "host/ui/Dialogs.h"

namespace orvworkspace::workspace {

bool RunOrTellUser(canvasor::SupplierInterface* drawSupplier, orvui::ui::OS_Window* parent,
                   std::function<void()> const& step) {
    try {
        step();
    } catch (orvcore::config::Error const& error) {
        orvui::ui::messagebox::ShowNote(
            drawSupplier,
            orvcore::config::Localized("$$$/orvworkspace/workspaceutils/SwitchWSError=Workspace Not Changed"),
            error.Message(), parent);
        // The step was cut short but the note has been shown; the caller gets false and decides
        // whether to go on.
        return false;
    }
    return true;
}

} // namespace orvworkspace::workspace
