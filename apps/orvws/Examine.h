// What orvws reads out of a workspace document without starting an application: the document as an
// outline (text, or JSON for machines), and a check of its version and structure that says what a
// restore would refuse and what it would quietly forgive.
#pragma once

#include "host/core/Geometry.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace orvcore::proplist {
class PropList;
}

namespace orvws {

// One thing a check found, at a place in the document ("TopLevelFrame-0/Splitter/Sub1/Frame").
struct Finding {
    enum class Severity { Warning, Error };
    Severity severity;
    std::string where;
    std::string what;
};

// The document as an indented outline: its name and version, the monitors it was saved on, each
// window (main or floating, place, show state), its layout in one line and its tree (splitters
// with their values, frames with their tabs: front, hidden and remembered ones; placeholders of
// closed frames), its static bars and maximised frame, and what the workspace remembers of closed
// windows and panels.
void Dump(orvcore::proplist::PropList const& document, std::ostream& out);
// The same as one JSON object: the name, the version, and each window's place, layout line, bars,
// maximised-frame path and tree (splitters with their sides, frames with their tabs, closed frames).
void DumpJson(orvcore::proplist::PropList const& document, std::ostream& out);

// Errors: what makes a restore refuse the document or lose part of it (a missing or other version,
// a window without its place, a child that is neither a splitter, a frame nor a placeholder, a tree
// too deep). Warnings: what a restore forgives (a split value out of range, a front tab out of
// range, an empty frame, a panel type shown twice, a maximised-frame path that leads nowhere, a
// window count that does not match, keys it does not know).
std::vector<Finding> Validate(orvcore::proplist::PropList const& document);

// What changed from one arrangement to another, one line each: windows added or removed, panels
// added, removed or moved to another frame or window, a window's layout changed (frames split or
// merged), split values that moved by more than the tolerance (fractions of the splitter), windows
// moved or resized, static bars changed, and the maximised frame. Empty when they are the same
// arrangement.
std::vector<std::string> Diff(orvcore::proplist::PropList const& before,
                              orvcore::proplist::PropList const& after, float tolerance = 0.01f);

// What a preferences folder holds for the workspace manager, as a report: its settings document
// (version, whether its cache of records still matches the files on disk, the built-ins still
// offered), the user's workspaces and their archives by name and file, and the system workspaces the
// cache names. With check, every workspace file is read, and those the manager would skip are named
// with the reason. Returns 0, 1 when check found a file the manager would skip, 2 when the folder
// is missing.
int ManagerReport(std::string const& folder, bool check, std::ostream& out);

// The monitors the document was saved on, as its monitor list holds them (however many its count
// claims).
std::vector<orvcore::geom::Rect> SavedMonitors(orvcore::proplist::PropList const& document);

// One window's tree in one line: "V(a,H(b+c,d))" (V side by side, H one over the other, a frame by
// its tab types joined with "+", "-" for a frame without tabs, "_" for a placeholder, "0" for a
// missing side).
std::string LayoutLine(orvcore::proplist::PropList const& window);

} // namespace orvws
