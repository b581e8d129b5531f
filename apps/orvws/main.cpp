// orvws: looks into saved workspaces without starting an application, for support engineers, host
// developers and CI.
//
//   orvws dump FILE [--json]        the document as an outline (or JSON)
//   orvws validate FILE... [-v]     version and structure, one line per file; -v lists the findings
//   orvws diff A B [--tolerance T]  what changed from one arrangement to the other
//   orvws manager FOLDER [--check]  what a preferences folder holds for the workspace manager
//   orvws render FILE -o OUT.png    the picture the user would have seen, with stand-in panels
//   orvws --help | orvws help COMMAND
//
// Exit status: 0 done (validate: every file valid), 1 a file invalid, 2 a file unreadable or a
// wrong command line.
#include "Examine.h"
#include "Render.h"

#include "host/core/Error.h"
#include "host/core/PropList.h"
#include "host/core/PropListUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Printed on stdout with status 0 when help is asked for without a known command, and on the error
// stream with status 2 when no command is given or the command is unknown.
char const* const Usage =
    "usage: orvws COMMAND ARGUMENTS\n"
    "\n"
    "commands:\n"
    "  dump FILE [--json]       the workspace document as an indented outline, or JSON\n"
    "  validate FILE... [-v]    check each document's version and structure; one line per\n"
    "                           file, -v lists what was found; exit status 0 all valid,\n"
    "                           1 one invalid, 2 one unreadable\n"
    "  diff A B [--tolerance T] what changed from arrangement A to B; exit status 0 the\n"
    "                           same, 1 different, 2 unreadable\n"
    "  render FILE -o OUT.png [--size WxH | --monitors L,T,W,H;...]\n"
    "                           the picture the user would have seen, panels as labelled stand-ins\n"
    "  manager FOLDER [--check] the workspaces a preferences folder holds; --check reads every\n"
    "                           file and names those the manager would skip\n"
    "  help [COMMAND]           this text, or a command's\n";

// Each command's help is shown on stdout when asked for, and on the error stream when that
// command's arguments are wrong.
char const* const ManagerHelp =
    "usage: orvws manager FOLDER [--check]\n"
    "\n"
    "Reports what a preferences folder holds for the workspace manager: the settings document\n"
    "(WSMgrCfg: its version, whether its cached records still match the files, the built-in\n"
    "workspaces still offered, the system workspaces), the user's workspaces (SavedWorkspaces)\n"
    "and their archives (ArchivedWorkspaces) by name and file. --check reads every file and\n"
    "names those the manager would skip, and why. Exit status: 0, 1 when --check found such a\n"
    "file, 2 when the folder is missing.\n";

char const* const RenderHelp =
    "usage: orvws render FILE -o OUT.png [--size WxH | --monitors L,T,W,H;...] [--menu A,B] [--bar N]\n"
    "\n"
    "Restores the document on the headless toolkit, every panel type it names shown by a\n"
    "labelled stand-in (a colour of its own and its type's name), and writes the screen: every\n"
    "window where it stands, floating ones included. The screen is the monitors the document\n"
    "was saved on, or one of W x H pixels (--size), or the monitors given (--monitors, each as\n"
    "left,top,width,height, separated by ;). What the document does not hold is the host's:\n"
    "--menu gives the main window a menu bar with these titles, --bar the thickness of static\n"
    "bars (30 by default). The document itself is never written.\n";

char const* const DiffHelp =
    "usage: orvws diff A B [--tolerance T]\n"
    "\n"
    "Prints what changed from the arrangement in A to the one in B, one line each: windows\n"
    "added or removed, panels added, removed or moved to another frame or window, a window's\n"
    "layout changed (frames split or merged), split values that moved by more than T (a\n"
    "fraction of the splitter, 0.01 by default), and the maximised frame. Exit status: 0 the\n"
    "same arrangement, 1 different, 2 a file unreadable.\n";

char const* const DumpHelp =
    "usage: orvws dump FILE [--json]\n"
    "\n"
    "Prints the document as an outline: its name and version, the monitors it was saved\n"
    "on, each window (main or floating, place, show state), its layout in one line\n"
    "(V side by side, H one over the other, tabs joined with +, _ a closed frame) and its\n"
    "tree with split values, frames and their tabs (front, hidden and closed ones), static\n"
    "bars and the maximised frame. --json prints the windows as JSON.\n";

char const* const ValidateHelp =
    "usage: orvws validate FILE... [-v]\n"
    "\n"
    "Checks each document: errors are what makes a restore refuse it or lose part of it (no or\n"
    "another version, a window without its place, a malformed tree, a tree too deep); warnings\n"
    "are what a restore forgives (split values or front tabs out of range, empty frames, a panel\n"
    "shown twice, a maximised-frame path leading nowhere, unknown keys). Prints one line per\n"
    "file; -v adds the findings. Exit status: 0 all valid, 1 one invalid, 2 one unreadable.\n";

// The reader names the byte where a document went wrong; a person looks for the line.
std::string WithLine(std::string why, std::string const& file) {
    // The reader's message may carry a marker such as "(at byte 57)". The last one in the text is
    // taken, and without one the message is returned unchanged.
    std::size_t at = why.rfind("(at byte ");
    if (at == std::string::npos) {
        return why;
    }
    // The marker "(at byte " is 9 characters long, so parsing starts at its first digit and stops
    // at the closing parenthesis.
    std::size_t offset = std::strtoul(why.c_str() + at + 9, nullptr, 10);
    // The file is reread in binary mode, so the bytes counted match the reader's offsets without
    // any newline translation.
    std::ifstream in(file, std::ios::binary);
    std::size_t line = 1;
    for (char c; offset > 0 && in.get(c); --offset) {
        line += c == '\n';
    }
    return why + " (line " + std::to_string(line) + ")";
}

// Reads a document; on failure says why (the file, and for malformed XML its line) and returns false.
bool Read(std::string const& file, orvcore::proplist::PropList& document, std::string& why) {
    try {
        orvcore::proplist::utils::LoadPropList(std::filesystem::path(file).u16string(), document, true);
        return true;
    } catch (orvcore::config::Error const& error) {
        why = WithLine(error.what(), file);
    } catch (std::exception const& error) {
        why = error.what();
    }
    return false;
}

// Read, with the reason it could not be said on the error stream, naming the file.
bool ReadOrSay(std::string const& file, orvcore::proplist::PropList& document) {
    // Dump, diff and render stop at the first unreadable file through this. Validate calls Read
    // itself, so it can report on stdout and go on to the next file.
    std::string why;
    if (!Read(file, document, why)) {
        std::cerr << "orvws: " << file << ": " << why << "\n";
        return false;
    }
    return true;
}

// The arguments of a command that takes one name and one optional flag; false, with the command's
// help shown, for anything else.
bool NameAndFlag(std::vector<std::string> const& args, char const* flag, std::string& name, bool& set,
                 char const* help) {
    // The flag may come before or after the name and may be repeated. A second bare argument, or
    // any other argument starting with a dash, is rejected. For example, "a.xml --json" is
    // accepted, while "a.xml b.xml" shows the help.
    for (std::string const& arg : args) {
        if (arg == flag) {
            set = true;
        } else if (name.empty() && arg.rfind("-", 0) != 0) {
            name = arg;
        } else {
            std::cerr << help;
            return false;
        }
    }
    if (name.empty()) {
        std::cerr << help;
        return false;
    }
    return true;
}

// Exit status is 2 for a wrong command line or an unreadable file, otherwise 0.
int Dump(std::vector<std::string> const& args) {
    bool json = false;
    std::string file;
    if (!NameAndFlag(args, "--json", file, json, DumpHelp)) {
        return 2;
    }
    orvcore::proplist::PropList document;
    if (!ReadOrSay(file, document)) {
        return 2;
    }
    if (json) {
        orvws::DumpJson(document, std::cout);
    } else {
        orvws::Dump(document, std::cout);
    }
    return 0;
}

int Diff(std::vector<std::string> const& args) {
    std::vector<std::string> files;
    float tolerance = 0.01f;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A "--tolerance" with nothing after it falls to the dash branch below and is rejected as
        // a wrong command line.
        if (args[i] == "--tolerance" && i + 1 < args.size()) {
            char* end = nullptr;
            // strtof leaves end at the first character it did not use. Trailing text such as
            // "0.1x" leaves *end nonzero and is refused, and so is any negative tolerance.
            tolerance = std::strtof(args[++i].c_str(), &end);
            if (!end || *end || tolerance < 0) {
                std::cerr << DiffHelp;
                return 2;
            }
        } else if (args[i].rfind("-", 0) == 0) {
            std::cerr << DiffHelp;
            return 2;
        } else {
            files.push_back(args[i]);
        }
    }
    // Exactly two files are needed, in the order A then B. The changes are listed as going from
    // the first to the second.
    if (files.size() != 2) {
        std::cerr << DiffHelp;
        return 2;
    }
    orvcore::proplist::PropList documents[2];
    for (int i = 0; i < 2; ++i) {
        if (!ReadOrSay(files[std::size_t(i)], documents[i])) {
            return 2;
        }
    }
    std::vector<std::string> changes = orvws::Diff(documents[0], documents[1], tolerance);
    for (std::string const& change : changes) {
        std::cout << change << "\n";
    }
    // An empty list of changes means the same arrangement.
    return changes.empty() ? 0 : 1;
}

// "1920x1080", or "0,0,1920,1080;1920,0,1280,1024"; false when the text is neither.
bool ParseMonitors(std::string const& text, bool size, std::vector<orvui::ui::RectT>& out) {
    // Each part separated by ';' is one monitor, and the rectangles are appended to out.
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ';');) {
        int v[4] = {0, 0, 0, 0};
        char a = 0, b = 0, c = 0;
        std::istringstream fields(part);
        // In size mode only width and height are read, so the single monitor stands at 0,0. For
        // example, "1920x1080" gives 0,0,1920,1080. Otherwise all four numbers must be separated
        // by commas.
        bool read = size ? bool(fields >> v[2] >> a >> v[3]) && a == 'x'
                         : bool(fields >> v[0] >> a >> v[1] >> b >> v[2] >> c >> v[3]) && a == ',' &&
                               b == ',' && c == ',';
        // The eof test refuses anything left after the last number, trailing spaces included.
        // Width and height must be 1 to 16384, and left and top must lie within 100000 of zero
        // either way.
        if (!read || !fields.eof() || v[2] <= 0 || v[3] <= 0 || v[2] > 16384 || v[3] > 16384 ||
            std::abs(v[0]) > 100000 || std::abs(v[1]) > 100000) {
            return false;
        }
        out.emplace_back(v[0], v[1], v[2], v[3]);
    }
    // Empty text yields no part and so returns false. A --size value holding several parts, such
    // as "800x600;800x600", is also refused.
    return !out.empty() && (!size || out.size() == 1);
}

int Render(std::vector<std::string> const& args) {
    std::string file, output;
    std::vector<orvui::ui::RectT> monitors;
    std::vector<std::u16string> menu;
    int bar = 30;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option that needs a value but stands last fails its test. It then reaches the final
        // else, since it starts with a dash, and the help is shown.
        bool value = i + 1 < args.size();
        if (args[i] == "-o" && value) {
            output = args[++i];
        } else if ((args[i] == "--size" || args[i] == "--monitors") && value && monitors.empty()) {
            bool size = args[i] == "--size";
            if (!ParseMonitors(args[++i], size, monitors)) {
                // The value was already consumed, so args[i - 1] is the option's own name.
                std::cerr << "orvws: " << args[i - 1] << " " << args[i] << ": not "
                          << (size ? "WxH" : "L,T,W,H;...") << "\n";
                return 2;
            }
        } else if (args[i] == "--menu" && value) {
            // The host's menu bar: its titles, separated by commas.
            std::istringstream titles(args[++i]);
            // getline splits on commas. "File,,Edit" gives an empty middle title, while a trailing
            // comma adds no title.
            for (std::string title; std::getline(titles, title, ',');) {
                // The title is widened byte by byte, so each byte of the argument becomes one
                // char16_t.
                menu.push_back(std::u16string(title.begin(), title.end()));
            }
        } else if (args[i] == "--bar" && value) {
            // atoi gives 0 for text that is not a number, so "--bar abc" is refused along with
            // zero and negative values.
            bar = std::atoi(args[++i].c_str());
            if (bar <= 0) {
                std::cerr << RenderHelp;
                return 2;
            }
        } else if (file.empty() && args[i].rfind("-", 0) != 0) {
            file = args[i];
        } else {
            std::cerr << RenderHelp;
            return 2;
        }
    }
    if (file.empty() || output.empty()) {
        std::cerr << RenderHelp;
        return 2;
    }
    orvcore::proplist::PropList document;
    if (!ReadOrSay(file, document)) {
        return 2;
    }
    // A document the restore refuses exits with 1, like an invalid file. An output that cannot be
    // written exits with 2.
    try {
        orvws::RenderOptions options;
        options.monitors = monitors;
        options.menuTitles = menu;
        options.barThickness = bar;
        // No frame list is asked for, so only the screen image is kept.
        canvasor::Image screen = orvws::Render(document, options);
        if (!screen.WritePNG(output)) {
            std::cerr << "orvws: " << output << ": cannot be written\n";
            return 2;
        }
    } catch (std::exception const& error) {
        std::cerr << "orvws: " << file << ": " << error.what() << "\n";
        return 1;
    }
    // On success, the path written is printed on stdout.
    std::cout << output << "\n";
    return 0;
}

int Manager(std::vector<std::string> const& args) {
    bool check = false;
    std::string folder;
    if (!NameAndFlag(args, "--check", folder, check, ManagerHelp)) {
        return 2;
    }
    // The status of the report is returned as it stands. Following the manager's help, that is 0,
    // 1 when --check found a file the manager would skip, or 2 for a missing folder.
    return orvws::ManagerReport(folder, check, std::cout);
}

int Validate(std::vector<std::string> const& args) {
    bool verbose = false;
    std::vector<std::string> files;
    for (std::string const& arg : args) {
        if (arg == "-v" || arg == "--verbose") {
            verbose = true;
        } else if (arg.rfind("-", 0) == 0) {
            std::cerr << ValidateHelp;
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        std::cerr << ValidateHelp;
        return 2;
    }
    // Once a file is unreadable, the status stays 2, and an invalid file only raises 0 to 1. For
    // example, an unreadable file followed by an invalid one ends with 2, and an invalid file
    // followed by an unreadable one also ends with 2.
    int status = 0;
    for (std::string const& file : files) {
        orvcore::proplist::PropList document;
        std::string why;
        // An unreadable file is reported on stdout as one line, like the others, and checking goes
        // on with the next file.
        if (!Read(file, document, why)) {
            std::cout << file << ": unreadable: " << why << "\n";
            status = 2;
            continue;
        }
        std::vector<orvws::Finding> findings = orvws::Validate(document);
        std::size_t errors = 0;
        for (orvws::Finding const& f : findings) {
            // The comparison adds 1 for each error finding. Every other finding is counted as a
            // warning below.
            errors += f.severity == orvws::Finding::Severity::Error;
        }
        std::size_t warnings = findings.size() - errors;
        std::cout << file << ": " << (errors ? "invalid" : "valid");
        if (errors) {
            std::cout << ", " << errors << (errors == 1 ? " error" : " errors");
        }
        if (warnings) {
            std::cout << ", " << warnings << (warnings == 1 ? " warning" : " warnings");
        }
        std::cout << "\n";
        if (verbose) {
            for (orvws::Finding const& f : findings) {
                std::cout << "  " << (f.severity == orvws::Finding::Severity::Error ? "error" : "warning")
                          << " at " << (f.where.empty() ? std::string("the top") : f.where) << ": " << f.what
                          << "\n";
            }
        }
        if (errors && status == 0) {
            status = 1;
        }
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // The program's own name is dropped, so the arguments start with the command.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << Usage;
        return 2;
    }
    std::string command = args.front();
    args.erase(args.begin());
    // A help request anywhere after the command turns into help for that command. For example,
    // "render x.xml -h" becomes "help render".
    bool help = command == "--help" || command == "-h" || command == "help";
    for (std::string const& arg : args) {
        if (arg == "--help" || arg == "-h") {
            args = {command};
            command = "help";
            help = true;
            break;
        }
    }
    if (help) {
        // With no topic, or a topic that names no command, the general usage is printed. Both
        // "help" and "--help diff" lead here, the latter showing the diff help.
        std::string about = args.empty() ? std::string() : args.front();
        std::cout << (about == "dump"       ? DumpHelp
                      : about == "validate" ? ValidateHelp
                      : about == "diff"     ? DiffHelp
                      : about == "manager"  ? ManagerHelp
                      : about == "render"   ? RenderHelp
                                            : Usage);
        return 0;
    }
    if (command == "dump") {
        return Dump(args);
    }
    if (command == "validate") {
        return Validate(args);
    }
    if (command == "diff") {
        return Diff(args);
    }
    if (command == "manager") {
        return Manager(args);
    }
    if (command == "render") {
        return Render(args);
    }
    // An unknown command exits with 2, the status for a wrong command line.
    std::cerr << "orvws: unknown command '" << command << "'\n\n" << Usage;
    return 2;
}
