// The scripted tour: a small command language that drives the demo through the desktop's real
// input (presses, moves and releases on tabs and drop zones) and the host's menu commands, with a
// PNG snapshot of the screen after every step. One command per line; '#' starts a comment.
//
//   switch NAME            make the named workspace current (as picking it in the Window menu)
//   drag TYPE onto TYPE ZONE
//                          drag the tab of a panel type onto the frame showing another type and
//                          drop it in a zone: left, right, top, bottom or center
//   float TYPE X Y         tear the tab off and drop it at a desktop point: a floating window
//   maximize TYPE          maximise the frame showing the type, or restore the layout when one
//                          is maximised (the pointer is moved over it first)
//   toggle TYPE            the Window-menu item of a panel type: close it, or bring it back
//   menu ITEM              open the Window menu on the menu bar and click the item of that text
//                          (a workspace, a panel kind; a dialog it opens goes unanswered)
//   new NAME               keep the arrangement as a new user workspace
//   reset                  reset the current workspace to its original layout
//   tool NAME              pick a tool of the palette by its name ("Razor", "Rolling Edit") with
//                          real clicks: its button, and the sub-tool from the button's menu (with
//                          a snapshot of the menu open before the choice)
//   console TEXT           type a command line into the console panel with real input: a click
//                          into its command line, the keys, Enter; then up to two seconds for the
//                          jobs it starts to show in the progress and thread panels
//   theme FILE             load a theme file with the theme colour editor: its tab, its Load button,
//                          a double click on the file in the file dialog, its Reload button
//   release captions       from now on the built-in Editing workspace has a Captions panel, as
//                          after an update (a user's copy takes it when next loaded)
//   snapshot NAME          an extra snapshot under that name
#pragma once

#include <filesystem>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvdemo {

class DemoApp;

class TourError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Tour {
public:
    Tour(DemoApp& app, std::filesystem::path outFolder);

    // Runs one line; throws TourError naming what is wrong with it.
    void Run(std::string const& line);
    // Runs every line, stopping at the first error (reported with its line number).
    void RunScript(std::istream& script);
    // The tour the demo takes when given no script.
    static char const* BuiltInScript();

    // The snapshots written so far, in order.
    std::vector<std::filesystem::path> const& GetSnapshots() const { return snapshots_; }
    // Writes the current arrangement as a document and as a Graphviz graph of its layout trees.
    void WriteFinalDocuments();
    // Keeps a description of where each tab and frame is (DemoApp::Describe) in a file, written
    // again after every step.
    void SetDescribeFile(std::filesystem::path file);

private:
    void Snapshot(std::string const& name);
    void LetJobsRun();

    DemoApp& app_;
    std::filesystem::path out_;
    std::vector<std::filesystem::path> snapshots_;
    std::filesystem::path describe_;
    int step_ = 0;
    // Whether the Window menu has been shown once (and its snapshot taken).
    bool menuShown_ = false;
};

} // namespace orvdemo
