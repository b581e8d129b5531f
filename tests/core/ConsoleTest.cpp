// The console as a host and a user meet it: commands registered, listed and run with their
// argument text; unknown commands, bad arguments and commands that throw reported without harm;
// batch files that go on past their bad lines and say where they were; the output, its listeners
// and its log; debug settings and trace volumes set from the console.
#include "host/core/Console.h"
#include "host/core/DebugDatabase.h"
#include "host/core/Trace.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace orvcore::console;
using orvtest::TempDir;

namespace {

// Records what it was run with; throws when told to.
class Recorder : public Command {
public:
    // Recorder keeps a reference to the fixture's runs vector, so the fixture must outlive every
    // Recorder that the registered factory makes.
    explicit Recorder(std::vector<std::u16string>& runs)
        : runs_(runs) {}
    // Only arguments that get past both checks are recorded. "boom" and "odd" throw before
    // push_back, which is how the tests see that a failed command left runs untouched.
    void Execute(std::u16string const& arguments) override {
        if (arguments == u"boom") {
            throw std::invalid_argument("cannot go boom");
        }
        if (arguments == u"odd") {
            // An int is thrown instead of a std::exception, so the console's failure path is
            // tested with something that has no what() message.
            throw 42; // not even an exception
        }
        runs_.push_back(arguments);
    }

private:
    std::vector<std::u16string>& runs_;
};

// Noop does nothing, so the thread test exercises only registration, unregistration and the
// console itself.
class Noop : public Command {
public:
    void Execute(std::u16string const&) override {}
};

class ConsoleTest : public ::testing::Test {
protected:
    // Console is a process-wide singleton whose output lasts across tests, so it is cleared first.
    // "record" is registered with a factory that captures this, so each test's Recorders append to
    // that test's runs.
    void SetUp() override {
        Console::Get().ClearOutput();
        CommandRegistry::RegisterCommand("record", u"Keeps its text.",
                                         [this] { return std::make_unique<Recorder>(runs); });
    }
    // An ASSERT failure ends the test body early, but TearDown still runs. Unregistering both
    // names here keeps "record.more" from leaking into the next test.
    void TearDown() override {
        CommandRegistry::UnregisterCommand("record");
        CommandRegistry::UnregisterCommand("record.more");
        Console::Get().ClearOutput();
    }
    static std::u16string Output() { return Console::Get().GetOutput(); }

    std::vector<std::u16string> runs;
};

} // namespace

TEST_F(ConsoleTest, CommandsAreListedInOrderAndRunWithTheirArgumentText) {
    CommandRegistry::RegisterCommand("record.more", "More \xC3\xA9.",
                                     [this] { return std::make_unique<Recorder>(runs); });
    // Matching is by prefix, so both names come back, "record" before "record.more".
    auto names = CommandRegistry::ListCommands("record");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].first, "record");
    EXPECT_EQ(names[1].first, "record.more");
    EXPECT_EQ(names[1].second, u"More \u00e9.") << "a narrow description is UTF-8";
    // Registering again replaces the description in place.
    CommandRegistry::RegisterCommand("record", u"Keeps it.",
                                     [this] { return std::make_unique<Recorder>(runs); });
    EXPECT_EQ(CommandRegistry::ListCommands("record")[0].second, u"Keeps it.");

    // Spaces around the name and at the ends are trimmed. The argument text keeps its inner
    // spacing, so the Recorder sees "two words".
    EXPECT_TRUE(Console::Get().ProcessCommand(u"  record   two words  "));
    // A bare name still runs, with an empty argument string.
    EXPECT_TRUE(Console::Get().ProcessCommand(u"record"));
    EXPECT_EQ(runs, (std::vector<std::u16string>{u"two words", u""}));
    CommandRegistry::UnregisterCommand("record.more");
    EXPECT_FALSE(CommandRegistry::HasCommand("record.more"));

    // The built-ins: help lists by prefix, echo prints.
    EXPECT_TRUE(Console::Get().ProcessCommand(u"help rec"));
    // Only "record" is listed because "record.more" was unregistered just above. Each entry is
    // written as "name - description" on its own line.
    EXPECT_EQ(Output(), u"record - Keeps it.\n");
    Console::Get().ProcessCommand(u"echo hello there");
    EXPECT_EQ(Output(), u"record - Keeps it.\nhello there\n");
    Console::Get().ProcessCommand(u"clear");
    EXPECT_EQ(Output(), u"");
}

TEST_F(ConsoleTest, UnknownCommandsAndFailuresAreReportedAndChangeNothing) {
    // The report quotes only the first word, the name that failed to resolve.
    EXPECT_FALSE(Console::Get().ProcessCommand(u"recrod x"));
    EXPECT_EQ(Output(), u"Unknown command \"recrod\"; \"help\" lists the commands.\n");
    Console::Get().ClearOutput();
    EXPECT_FALSE(Console::Get().ProcessCommand(u"record boom"));
    EXPECT_EQ(Output(), u"record: cannot go boom\n");
    // The int throw is also reported as a failure. runs stays empty because both throwing calls
    // left before push_back.
    EXPECT_FALSE(Console::Get().ProcessCommand(u"record odd"));
    EXPECT_TRUE(runs.empty());
    Console::Get().ClearOutput();
    EXPECT_FALSE(Console::Get().ProcessCommand(u"trace channel loud"));
    EXPECT_NE(Output().find(u"usage: trace CHANNEL VOLUME"), std::u16string::npos);
    EXPECT_EQ(orvcore::debug::GetTraceVolume("channel"), 0);
    // A blank line and a line starting with "#" both succeed without running anything.
    EXPECT_TRUE(Console::Get().ProcessCommand(u"   ")) << "an empty line is no command";
    EXPECT_TRUE(Console::Get().ProcessCommand(u"# a comment"));
    // A host's factory that throws is the command failing, not an exception out of the console.
    CommandRegistry::RegisterCommand("unmakeable", "Cannot be made", []() -> std::unique_ptr<Command> {
        throw std::runtime_error("no memory left");
    });
    Console::Get().ClearOutput();
    // A throw from the factory is reported like a throw from Execute: the command name, a colon,
    // then the exception's message.
    EXPECT_FALSE(Console::Get().ProcessCommand(u"unmakeable now"));
    EXPECT_EQ(Output(), u"unmakeable: no memory left\n");
    CommandRegistry::UnregisterCommand("unmakeable");
}

TEST_F(ConsoleTest, ABatchFileGoesOnPastItsBadLinesAndSaysWhereTheyWere) {
    TempDir folder;
    std::u16string path = folder.U16("setup.txt");
    {
        // The nested scope closes the ofstream, so the file is flushed before ExecuteBatchFile
        // reads it.
        std::ofstream out(folder.Path() / "setup.txt");
        out << "\xEF\xBB\xBF# set things up (an editor put a byte-order mark first)\n"
               "record first\n"
               "nonsense here\n"
               "\n"
               "record boom\n"
               "record last\n";
    }
    // The batch returns false because some lines failed, yet it goes on to the end, so runs holds
    // both "first" and "last".
    EXPECT_FALSE(Console::Get().ExecuteBatchFile(path));
    EXPECT_EQ(runs, (std::vector<std::u16string>{u"first", u"last"}));
    std::u16string said = Output();
    EXPECT_NE(said.find(path + u", line 3: Unknown command \"nonsense\""), std::u16string::npos) << "line 3";
    EXPECT_NE(said.find(path + u", line 5: record: cannot go boom"), std::u16string::npos) << "line 5";

    // exec runs a batch too; a missing file is said so; a batch that runs itself stops in time.
    Console::Get().ClearOutput();
    EXPECT_FALSE(Console::Get().ProcessCommand(u"exec " + folder.U16("missing.txt")));
    EXPECT_NE(Output().find(u"Cannot read the batch file"), std::u16string::npos);
    {
        std::ofstream out(folder.Path() / "loop.txt");
        // loop.txt records once and then execs itself. Each level of nesting adds one run until
        // the depth limit stops it.
        out << "record again\nexec " << (folder.Path() / "loop.txt").string() << "\n";
    }
    runs.clear();
    EXPECT_FALSE(Console::Get().ExecuteBatchFile(folder.U16("loop.txt")));
    // With MaxBatchDepth levels allowed, exactly MaxBatchDepth runs of "again" are recorded before
    // the recursion is refused.
    EXPECT_EQ(runs.size(), std::size_t(Console::MaxBatchDepth));
}

TEST_F(ConsoleTest, ListenersAndTheLogSeeEverythingWritten) {
    std::u16string heard;
    int clears = 0;
    std::size_t id = Console::Get().AddListener([&](std::u16string const& text) {
        if (text.empty()) {
            ++clears;
        }
        heard += text;
    });
    TempDir folder;
    ASSERT_TRUE(Console::Get().OpenLog(folder.U16("console.log")));
    // Echo appends a newline, so listeners hear "café\n". PostBuffer text already ends in one and
    // is passed through as it is.
    Console::Get().Echo(u"caf\u00e9");
    Console::Get().PostBuffer("from a worker\n");
    Console::Get().CloseLog();
    Console::Get().Echo(u"after the log");
    // Clearing calls each listener with empty text, which is what the clears counter counts:
    // exactly one clear here.
    Console::Get().ClearOutput();
    Console::Get().RemoveListener(id);
    Console::Get().Echo(u"unheard");
    EXPECT_EQ(heard, u"caf\u00e9\nfrom a worker\nafter the log\n");
    EXPECT_EQ(clears, 1);
    std::ifstream log(folder.Path() / "console.log", std::ios::binary);
    std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // CloseLog came before "after the log", so the file holds only the first two lines. The é is
    // stored in UTF-8 as two bytes.
    EXPECT_EQ(logged, "caf\xC3\xA9\nfrom a worker\n");
    // Opening a log in a folder that does not exist fails and returns false.
    EXPECT_FALSE(Console::Get().OpenLog(folder.U16("no/such/folder/x.log")));
}

TEST_F(ConsoleTest, TheScrollbackKeepsTheNewestLinesWithinItsBound) {
    // A chatty job writes far more than the console keeps: the oldest lines go, whole.
    std::string line(99, 'x');
    // Each pass writes 100 characters (99 'x' plus a newline), about three times MaxOutput in all,
    // so the scrollback must be trimmed.
    for (std::size_t written = 0; written < 3 * Console::MaxOutput; written += 100) {
        Console::Get().PostBuffer(line + "\n");
    }
    Console::Get().PostBuffer("the newest\n");
    // Both the visible output and the posted-output buffer are held to the same bound.
    for (std::u16string const& kept : {Console::Get().GetOutput(), Console::Get().GetPostedOutput()}) {
        EXPECT_LE(kept.size(), Console::MaxOutput);
        // Trimming keeps at least half of the bound, so it never throws everything away.
        EXPECT_GE(kept.size(), Console::MaxOutput / 2);
        // "the newest\n" is 11 characters, and trimming drops whole 100-character lines, so the
        // size modulo 100 is 11. A cut in the middle of a line would leave some other remainder.
        EXPECT_EQ(kept.size() % 100, 11u) << "whole lines of 100, then the newest one";
        EXPECT_EQ(kept.substr(kept.size() - 11), u"the newest\n");
    }
    Console::Get().ClearOutput();
    // ClearOutput empties the posted buffer as well as the visible output.
    EXPECT_TRUE(Console::Get().GetPostedOutput().empty());
}

TEST_F(ConsoleTest, DebugSettingsAndTraceVolumesAreSetFromTheConsole) {
    auto& settings = orvcore::debug::DebugDatabase::Instance();
    EXPECT_TRUE(Console::Get().ProcessCommand(u"debug Windows ORV_syncWindowEnablement 1"));
    EXPECT_EQ(settings.GetEntry("Windows", "ORV_syncWindowEnablement"), "1");
    EXPECT_TRUE(Console::Get().ProcessCommand(u"debug Windows ORV_syncWindowEnablement"));
    EXPECT_EQ(settings.GetEntry("Windows", "ORV_syncWindowEnablement"), "");
    EXPECT_FALSE(Console::Get().ProcessCommand(u"debug Windows"));
    EXPECT_EQ(Output(), u"debug: usage: debug SECTION KEY [VALUE]\n");
    Console::Get().ClearOutput();

    // Trace returns whether the message went out. At the default volume 0, even level 1 is
    // dropped.
    EXPECT_FALSE(orvcore::debug::Trace("layout", 1, "unheard"));
    EXPECT_TRUE(Console::Get().ProcessCommand(u"trace layout 2"));
    // At volume 2, levels up to 2 are emitted and level 3 is not. Emitted text goes to the console
    // prefixed with "[channel]".
    EXPECT_TRUE(orvcore::debug::Trace("layout", 2, "relayout of 12 frames"));
    EXPECT_FALSE(orvcore::debug::Trace("layout", 3, "too detailed"));
    EXPECT_EQ(Output(), u"[layout] relayout of 12 frames\n");
    // Volumes are process-wide, so "layout" is put back to 0 for later tests.
    Console::Get().ProcessCommand(u"trace layout 0");
}

TEST_F(ConsoleTest, CommandsRegisterAndRunFromManyThreadsAtOnce) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each thread registers under its own name, so the threads race only on the shared
        // registry and console, never on one command.
        threads.emplace_back([t] {
            std::string name = "thread" + std::to_string(t);
            for (int i = 0; i < 200; ++i) {
                CommandRegistry::RegisterCommand(name, u"", [] { return std::make_unique<Noop>(); });
                Console::Get().ProcessCommand(u"echo x");
                CommandRegistry::UnregisterCommand(name);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Each "echo x" writes "x\n", 2 characters. 4 threads × 200 echoes × 2 gives 1600, and any
    // lost or torn write changes that size.
    EXPECT_EQ(Output().size(), 4u * 200u * 2u);
}
