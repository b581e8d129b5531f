// The example commands and their simulated work.
#include "sharedui/ThreadCommands.h"

#include "host/core/TextConversion.h"
#include "host/core/Threads.h"

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <sstream>

namespace orvworkspace::sharedui::commands {

using namespace orvcore::threads;
using orvcore::console::CommandRegistry;

namespace {

// Allocated once and never deleted, so the lock stays usable even during static destruction at
// exit; it guards the function Work() holds.
std::mutex& WorkMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

SimulatedWorkFunction& Work() {
    static auto* work = new SimulatedWorkFunction;
    return *work;
}

// Net count of RegisterExampleCommands calls minus UnregisterExampleCommands calls; the commands
// stay registered while it is above zero.
int& Registrations() {
    static int count = 0;
    return count;
}

// Each call of the returned factory makes a fresh T, so each command run gets its own object.
template <typename T> orvcore::console::CommandFactory Make() {
    return [] { return std::unique_ptr<orvcore::console::Command>(new T); };
}

} // namespace

void SetSimulatedWorkFunction(SimulatedWorkFunction work) {
    std::lock_guard<std::mutex> lock(WorkMutex());
    Work() = std::move(work);
}

long SimulatedMilliseconds(double seconds, int randomValue) {
    // The random value is a fraction of RAND_MAX: with the platform's range (not a fixed 32767),
    // the extra stays within a quarter of the time.
    double fraction = double(randomValue) / double(RAND_MAX);
    // For example, 2 seconds with a random value of half RAND_MAX gives 0.5 × 2 × 0.25 × 1000 +
    // 2000 = 2250 ms. The result is truncated toward zero.
    return long(std::trunc(fraction * seconds * 0.25 * 1000 + seconds * 1000));
}

void SimulateWork(double seconds) {
    SimulatedWorkFunction work;
    {
        std::lock_guard<std::mutex> lock(WorkMutex());
        // The function is copied under the lock and called outside it. A long run therefore does
        // not block SetSimulatedWorkFunction or other threads' SimulateWork.
        work = Work();
    }
    if (work) {
        work(seconds);
        return;
    }
    Gate gate(false);
    gate.Close();
    gate.PassThrough(SimulatedMilliseconds(seconds, std::rand())); // never opened: runs to its time-out
}

long CountArgument(std::u16string const& arguments) {
    // Parsing uses the classic locale, so the count reads the same whatever the global locale is.
    // For example, "3" gives 3, "abc" gives 1, "0" gives 1 and "-2" gives -2.
    std::istringstream in(orvcore::utility::UTF16to8(arguments));
    in.imbue(std::locale::classic());
    long count = 0;
    if (!(in >> count) || count == 0) {
        return 1;
    }
    return count;
}

void MainThreadNotifyExample::Execute(std::u16string const& arguments) {
    ExecutorP executor = CreateCPUBoundExecutor();
    // The count is read again on each pass, and a negative count runs nothing. Each pass queues 2
    // s of work on the CPU-bound executor, followed by a 0.1 s completion step.
    for (long i = 0; i < CountArgument(arguments); ++i) {
        CallAsynchronously([] { SimulateWork(2.0); }, [] { SimulateWork(0.1); }, executor);
    }
}

void CPUBoundMainThreadExample::Execute(std::u16string const&) {
    // Blocks the calling thread for 25 to 31.25 s in all.
    for (int i = 0; i < 25; ++i) {
        SimulateWork(1.0);
    }
}

void ExecuteCPUBoundExample::Execute(std::u16string const&) {
    // 25 one-second tasks spread over the processors; the task index is ignored.
    ExecuteCPUBoundTaskOnAllProcessors([](std::size_t) { SimulateWork(1.0); }, 25);
}

void ExecuteCPUBoundAsyncExample::Execute(std::u16string const& arguments) {
    for (long i = 0; i < CountArgument(arguments); ++i) {
        CallAsynchronously(
            [] { ExecuteCPUBoundTaskOnAllProcessors([](std::size_t) { SimulateWork(1.0); }, 25); },
            [] { SimulateWork(0.1); });
    }
}

void SubExecutorExample::Execute(std::u16string const& arguments) {
    long count = CountArgument(arguments);
    // CountArgument never returns 0, so the size passed on below is at least 1.
    if (count < 0) {
        return;
    }
    ExecutorP sub = CreateSubExecutor(CreateCPUBoundExecutor(), std::size_t(count));
    for (int i = 0; i < 25; ++i) {
        sub->Execute([] { SimulateWork(1.0); });
    }
}

void RegisterExampleCommands() {
    // Only the first call registers; later calls just raise the count.
    if (Registrations()++ > 0) {
        return;
    }
    CommandRegistry::RegisterCommand(ExampleCommandNames[0],
                                     "Demonstrates the use of CallAsynchronously and AsyncCallFromMainThread",
                                     Make<MainThreadNotifyExample>());
    CommandRegistry::RegisterCommand(ExampleCommandNames[1],
                                     "Demonstrates the main thread blocking for a lot of work",
                                     Make<CPUBoundMainThreadExample>());
    CommandRegistry::RegisterCommand(ExampleCommandNames[2],
                                     "Demonstrates the use of ExecuteCPUBound on the main thread",
                                     Make<ExecuteCPUBoundExample>());
    CommandRegistry::RegisterCommand(ExampleCommandNames[3],
                                     "Demonstrates the use of ExecuteCPUBound, asynchronously",
                                     Make<ExecuteCPUBoundAsyncExample>());
    CommandRegistry::RegisterCommand(ExampleCommandNames[4], "Demonstrates the use of a SubExecutor",
                                     Make<SubExecutorExample>());
}

void UnregisterExampleCommands() {
    // The count never drops below zero on an unmatched call. With two panels, the first to go
    // takes the count from 2 to 1 and returns, and the second takes it to 0 and unregisters.
    if (Registrations() == 0 || --Registrations() > 0) {
        return;
    }
    for (char const* name : ExampleCommandNames) {
        CommandRegistry::UnregisterCommand(name);
    }
}

} // namespace orvworkspace::sharedui::commands
