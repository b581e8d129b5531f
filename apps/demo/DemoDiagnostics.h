// The demo's diagnostic side: the console, progress and thread panels and the theme colour editor
// registered with the workspace (the editor's file dialog opening on the demo's dark and light
// theme files), and two console commands of the demo's own that start real background jobs — preview
// renders and audio conforms — which report to the progress panel (with cancel) and keep the
// workers busy for the thread panel to show.
//
//   render.previews [N]   N preview renders (3 when not said), two at a time, 40 frames each
//   audio.conform [N]     N audio conforms (2 when not said), one at a time; each first scans
//                         without knowing how long it takes, then conforms 30 blocks
#pragma once

#include "workspace/Workspace.h"

#include <string>
#include <vector>

namespace orvdemo {

// The panels' tab types, in the order of the Window menu, and their menu names.
std::vector<std::string> const& DiagnosticPanelTypes();
std::u16string DiagnosticPanelName(std::string const& type);
void RegisterDiagnosticPanels(orvworkspace::workspace::Workspace& workspace);

// The demo's commands; jobs check their cancel request at every step.
void RegisterDemoCommands();
// Asks every running job to stop (the demo quitting), so that no job holds the exit up.
void CancelRunningJobs();
// How long one frame or block of a job takes, in milliseconds (tests shorten it).
void SetJobStepMilliseconds(int milliseconds);

} // namespace orvdemo
