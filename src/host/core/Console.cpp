// Registering and running console commands, and the console's output.
#include "host/core/Console.h"

#include "host/core/DebugDatabase.h"
#include "host/core/Error.h"
#include "host/core/FileUtils.h"
#include "host/core/Localizer.h"
#include "host/core/StringUtils.h"
#include "host/core/TextConversion.h"
#include "host/core/Trace.h"

#include <algorithm>
#include <sstream>

namespace orvcore::console {

using config::Localized;
using utility::ReplaceInString;
using utility::UTF16to8;
using utility::UTF8to16;

namespace {

bool IsSpace(char16_t c) {
    // Only these four ASCII characters count as spaces for trimming and splitting.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

std::u16string Trimmed(std::u16string const& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && IsSpace(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Splits a line into the command's name and its argument text.
std::pair<std::u16string, std::u16string> NameAndArguments(std::u16string const& line) {
    // Example: "  trace  ui 3 " gives the name "trace" and the arguments "ui 3".
    std::u16string text = Trimmed(line);
    std::size_t space = 0;
    while (space < text.size() && !IsSpace(text[space])) {
        ++space;
    }
    return {text.substr(0, space), Trimmed(text.substr(space))};
}

std::vector<std::u16string> Words(std::u16string const& text) {
    std::vector<std::u16string> words;
    std::u16string word;
    // Runs of spaces count as one break, so empty words never appear.
    for (char16_t c : text) {
        if (IsSpace(c)) {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

// A command's bad argument: the console prints the usage it names.
[[noreturn]] void Usage(char const* key) {
    // The localized usage text becomes the exception text, which RunLine prints after the
    // command's name.
    throw std::invalid_argument(UTF16to8(Localized(key)));
}

// Per thread, how many batch files are running inside each other.
thread_local int batchDepth = 0;

// --- The built-in commands ---

class HelpCommand : public Command {
public:
    void Execute(std::u16string const& arguments) override {
        // The arguments are a name prefix; an empty prefix lists every command.
        for (auto const& [name, description] : CommandRegistry::ListCommands(UTF16to8(arguments))) {
            Console::Get().Echo(UTF8to16(name) + (description.empty() ? u"" : u" - " + description));
        }
    }
};

class EchoCommand : public Command {
public:
    void Execute(std::u16string const& arguments) override { Console::Get().Echo(arguments); }
};

class ClearCommand : public Command {
public:
    void Execute(std::u16string const&) override { Console::Get().ClearOutput(); }
};

class ExecCommand : public Command {
public:
    void Execute(std::u16string const& arguments) override {
        // The file path is the whole argument text, spaces included.
        if (arguments.empty()) {
            Usage("$$$/orvcore/console/Usage/Exec=usage: exec FILE");
        }
        // ExecuteBatchFile has already printed each bad line; this adds one failure for the exec
        // line itself.
        if (!Console::Get().ExecuteBatchFile(arguments)) {
            throw std::runtime_error(UTF16to8(ReplaceInString(
                Localized("$$$/orvcore/console/BatchFailed=the batch file \"@0\" did not run cleanly"),
                arguments)));
        }
    }
};

class DebugSetting : public Command {
public:
    void Execute(std::u16string const& arguments) override {
        std::vector<std::u16string> words = Words(arguments);
        if (words.size() < 2) {
            Usage("$$$/orvcore/console/Usage/Debug=usage: debug SECTION KEY [VALUE]");
        }
        std::string value;
        // Words after the key are joined with single spaces: "debug ui scale 1  5" stores "1 5".
        for (std::size_t i = 2; i < words.size(); ++i) {
            value += (i > 2 ? " " : "") + UTF16to8(words[i]);
        }
        auto& settings = debug::DebugDatabase::Instance();
        // With exactly a section and key, the entry is removed instead of set.
        if (words.size() == 2) {
            settings.RemoveEntry(UTF16to8(words[0]), UTF16to8(words[1]));
        } else {
            settings.SetEntry(UTF16to8(words[0]), UTF16to8(words[1]), value);
        }
    }
};

class TraceVolume : public Command {
public:
    void Execute(std::u16string const& arguments) override {
        std::vector<std::u16string> words = Words(arguments);
        if (words.empty()) {
            for (auto const& [channel, volume] : debug::ListTraceChannels()) {
                Console::Get().Echo(UTF8to16(channel + " " + std::to_string(volume)));
            }
            return;
        }
        int volume = 0;
        std::string number = words.size() == 2 ? UTF16to8(words[1]) : std::string();
        std::istringstream in(number);
        // The number must be the whole word and not negative: "3x" fails the end-of-input check
        // and "-1" fails the range check.
        if (words.size() != 2 || !(in >> volume) || !in.eof() || volume < 0) {
            Usage("$$$/orvcore/console/Usage/Trace=usage: trace CHANNEL VOLUME (a whole number from 0)");
        }
        debug::SetTraceVolume(UTF16to8(words[0]), volume);
    }
};

template <typename T> CommandFactory Make() {
    return [] { return std::make_unique<T>(); };
}

} // namespace

// --- The registry ---

std::mutex& CommandRegistry::Mutex() {
    // The registry's lock and list are made on first use and never freed.
    static auto* mutex = new std::mutex; // never destroyed: threads may run at exit
    return *mutex;
}

std::vector<CommandRegistry::Entry>& CommandRegistry::Entries() {
    static auto* entries = new std::vector<Entry>;
    return *entries;
}

void CommandRegistry::RegisterCommand(std::string const& name, std::u16string const& description,
                                      CommandFactory factory) {
    if (name.empty() || !factory) {
        return;
    }
    std::lock_guard<std::mutex> lock(Mutex());
    auto& entries = Entries();
    // A name already registered has its description and factory replaced, so each name appears at
    // most once.
    auto found = std::find_if(entries.begin(), entries.end(), [&](Entry const& e) { return e.name == name; });
    if (found != entries.end()) {
        found->description = description;
        found->factory = std::move(factory);
    } else {
        entries.push_back(Entry{name, description, std::move(factory)});
    }
}

void CommandRegistry::RegisterCommand(std::string const& name, std::string const& description,
                                      CommandFactory factory) {
    RegisterCommand(name, UTF8to16(description), std::move(factory));
}

void CommandRegistry::UnregisterCommand(std::string const& name) {
    std::lock_guard<std::mutex> lock(Mutex());
    auto& entries = Entries();
    // Removing a name that is not registered does nothing.
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [&](Entry const& e) { return e.name == name; }),
        entries.end());
}

bool CommandRegistry::HasCommand(std::string const& name) {
    std::lock_guard<std::mutex> lock(Mutex());
    auto const& entries = Entries();
    return std::any_of(entries.begin(), entries.end(), [&](Entry const& e) { return e.name == name; });
}

std::vector<std::pair<std::string, std::u16string>> CommandRegistry::ListCommands(std::string const& prefix) {
    std::lock_guard<std::mutex> lock(Mutex());
    std::vector<std::pair<std::string, std::u16string>> list;
    for (Entry const& e : Entries()) {
        // A name shorter than the prefix compares unequal, so it is not listed.
        if (e.name.compare(0, prefix.size(), prefix) == 0) {
            list.emplace_back(e.name, e.description);
        }
    }
    return list;
}

std::unique_ptr<Command> CommandRegistry::CreateCommand(std::string const& name) {
    CommandFactory factory;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        for (Entry const& e : Entries()) {
            if (e.name == name) {
                factory = e.factory;
            }
        }
    }
    return factory ? factory() : nullptr; // made outside the lock: a factory may register commands
}

// --- The console ---

Console::Console() {
    // The built-ins are registered when the console is first made, so they exist once Get has been
    // called.
    CommandRegistry::RegisterCommand("help", u"Lists the commands (those starting with the text given).",
                                     Make<HelpCommand>());
    CommandRegistry::RegisterCommand("echo", u"Prints its text.", Make<EchoCommand>());
    CommandRegistry::RegisterCommand("clear", u"Clears the output.", Make<ClearCommand>());
    CommandRegistry::RegisterCommand("exec", u"Runs a batch file of commands.", Make<ExecCommand>());
    CommandRegistry::RegisterCommand(
        "debug", u"Sets a debug setting: SECTION KEY VALUE (no value removes it).", Make<DebugSetting>());
    CommandRegistry::RegisterCommand(
        "trace", u"Sets a trace channel's volume: CHANNEL VOLUME (none lists them).", Make<TraceVolume>());
}

Console& Console::Get() {
    // Never destroyed: tasks still running at exit write to it.
    static auto* console = new Console;
    return *console;
}

bool Console::ProcessCommand(std::u16string const& line) {
    return RunLine(line, {});
}

bool Console::RunLine(std::u16string const& line, std::u16string const& where) {
    // Named variables, not a structured binding: the lambda below captures the name, which C++17
    // allows only for variables (GCC accepts it anyway; clang does not).
    std::pair<std::u16string, std::u16string> const parsed = NameAndArguments(line);
    std::u16string const& name = parsed.first;
    std::u16string const& arguments = parsed.second;
    // Empty lines and lines starting with '#' count as success, so batch files can hold comments.
    if (name.empty() || name[0] == u'#') {
        return true;
    }
    std::u16string problem;
    auto failed = [&](std::u16string const& why) {
        problem = ReplaceInString(Localized("$$$/orvcore/console/CommandFailed=@0: @1"), name, why);
    };
    // A host's factory may throw as well as its command: both are the command failing.
    try {
        std::unique_ptr<Command> command = CommandRegistry::CreateCommand(UTF16to8(name));
        if (!command) {
            problem = ReplaceInString(Localized("$$$/orvcore/console/UnknownCommand=Unknown command \"@0\"; "
                                                "\"help\" lists the commands."),
                                      name);
        } else {
            command->Execute(arguments);
            return true;
        }
    } catch (config::Error const& e) {
        failed(e.Message());
    } catch (std::exception const& e) {
        failed(UTF8to16(e.what()));
    } catch (...) {
        failed(u"failed");
    }
    // Inside a batch file the problem is prefixed by the file and line.
    Echo(where.empty() ? problem : where + u": " + problem);
    return false;
}

bool Console::ExecuteBatchFile(std::u16string const& path) {
    // Nested exec commands stop at MaxBatchDepth on this thread instead of recursing without end.
    if (batchDepth >= MaxBatchDepth) {
        Echo(ReplaceInString(
            Localized(
                "$$$/orvcore/console/BatchTooDeep=\"@0\" is not run: batch files run each other too deeply."),
            path));
        return false;
    }
    std::string text;
    try {
        text = utility::FileUtils::ReadWholeFile(path, 16 << 20);
    } catch (config::Error const&) {
        Echo(ReplaceInString(
            Localized("$$$/orvcore/console/CannotReadBatch=Cannot read the batch file \"@0\"."), path));
        return false;
    }
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        text.erase(0, 3); // an editor's byte-order mark is not part of the first command
    }
    // The guard lowers the depth on every way out of the function, exceptions included.
    ++batchDepth;
    struct Leave {
        ~Leave() { --batchDepth; }
    } leave;
    bool clean = true;
    std::istringstream lines(text);
    int number = 0;
    // Lines are split at '\n'; a trailing '\r' is removed when RunLine trims the line. Numbering
    // starts at 1.
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::u16string where = ReplaceInString(Localized("$$$/orvcore/console/BatchLine=@0, line @1"), path,
                                               UTF8to16(std::to_string(number)));
        // RunLine comes first in the expression so every line runs even after an earlier one
        // failed; the result is false if any line failed.
        clean = RunLine(UTF8to16(line), where) && clean;
    }
    return clean;
}

void Console::Echo(std::u16string const& text) {
    Write(text + u"\n");
}

void Console::PostBuffer(std::string const& utf8) {
    Append(UTF8to16(utf8), true);
}

void Console::Write(std::u16string const& text) {
    Append(text, false);
}

namespace {

// Keeps a text within the limit by dropping whole lines from its front (to three quarters of the
// limit, so that trimming is rare).
void Bound(std::u16string& text) {
    if (text.size() <= Console::MaxOutput) {
        return;
    }
    // Example: with a limit of 1000 and a text of 1200, the cut is at 1200 - 750 = 450, moved
    // forward to just past the next newline, leaving at most 750 characters; with no newline after
    // that point, exactly 450 are dropped.
    std::size_t cut = text.size() - Console::MaxOutput * 3 / 4;
    std::size_t lineEnd = text.find(u'\n', cut);
    text.erase(0, lineEnd == std::u16string::npos ? cut : lineEnd + 1);
}

// Posted wide text, gathered per thread and sent on at each line's end and at a flush.
class PostingBuffer : public std::wstreambuf {
public:
    ~PostingBuffer() override { Send(); }

protected:
    int_type overflow(int_type ch) override {
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            // With no put area, each character comes through overflow one at a time.
            Put(char32_t(ch));
            if (ch == L'\n') {
                Send();
            }
        }
        // Returning not-eof tells the stream the write worked, including for an eof argument.
        return traits_type::not_eof(ch);
    }
    int sync() override {
        Send();
        return 0;
    }

private:
    void Put(char32_t c) {
        // Values past U+10FFFF and lone surrogate values become the replacement character.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            c = 0xFFFD;
        }
        // Example: U+1F600 less 0x10000 is 0xF600, giving the pair 0xD83D, 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            pending_.push_back(char16_t(0xD800 + (c >> 10)));
            pending_.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            pending_.push_back(char16_t(c));
        }
    }
    void Send() {
        if (!pending_.empty()) {
            std::u16string text;
            // Swapping leaves the buffer empty before the console is called.
            text.swap(pending_);
            Console::Get().PostBuffer(UTF16to8(text));
        }
    }
    std::u16string pending_;
};

} // namespace

std::wostream& Console::Out() {
    // Each thread has its own buffer and stream, so lines from different threads are not
    // interleaved within a line; what is left is sent when the thread ends.
    thread_local PostingBuffer buffer;
    thread_local std::wostream stream(&buffer);
    return stream;
}

void Console::Append(std::u16string const& text, bool posted) {
    // Listeners are copied under the lock and called after it is released, so a listener may call
    // back into the console without blocking on the same mutex.
    std::map<std::size_t, Listener> listeners;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        output_ += text;
        // The posted text is also kept in its own bounded copy, which GetPostedOutput returns.
        Bound(output_);
        if (posted) {
            posted_ += text;
            Bound(posted_);
        }
        if (log_.is_open()) {
            log_ << UTF16to8(text);
            // Flushing each write keeps the log complete up to the last line written.
            log_.flush();
        }
        listeners = listeners_;
    }
    for (auto const& [id, listener] : listeners) {
        listener(text);
    }
}

std::u16string Console::GetOutput() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
}

std::u16string Console::GetPostedOutput() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return posted_;
}

void Console::ClearOutput() {
    std::map<std::size_t, Listener> listeners;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        output_.clear();
        posted_.clear();
        listeners = listeners_;
    }
    for (auto const& [id, listener] : listeners) {
        // An empty text tells listeners the output was cleared.
        listener(std::u16string());
    }
}

bool Console::OpenLog(std::u16string const& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.close();
    // Clearing the stream's error flags keeps a failure from an earlier open from affecting this
    // one; the log is appended to, not truncated.
    log_.clear();
    log_.open(UTF16to8(path), std::ios::binary | std::ios::app);
    return log_.is_open();
}

void Console::CloseLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.close();
}

std::size_t Console::AddListener(Listener listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    listeners_[nextListener_] = std::move(listener);
    // Ids only grow, so a removed listener's id is never given out again.
    return nextListener_++;
}

void Console::RemoveListener(std::size_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An unknown id is ignored.
    listeners_.erase(id);
}

} // namespace orvcore::console
