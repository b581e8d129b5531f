// Running a manager step from where the host's event loop called the library (a menu command, a
// dialog, a popup choice): the loop has nowhere to take an exception, so an error the manager
// raises (it has left everything as it was) is shown to the user in a note instead.
#pragma once

#include <functional>

namespace canvasor {
class SupplierInterface;
}
namespace orvui::ui {
class OS_Window;
}

namespace orvworkspace::workspace {

// Runs step; true when it raised nothing. A library error it raises is shown in a note over parent
// (the error's own message) and false returned. Other exceptions pass, as faults of the program.
bool RunOrTellUser(canvasor::SupplierInterface* drawSupplier, orvui::ui::OS_Window* parent,
                   std::function<void()> const& step);

} // namespace orvworkspace::workspace
