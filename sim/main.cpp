// logger-sim: a Logger in software on a pseudo-terminal.
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/WireTrace.h"
#include "sim/GenerateCommand.h"
#include "sim/LoggerSim.h"
#include "sim/PublishedLink.h"
#include "sim/ScenarioFile.h"
#include "sim/SimOptions.h"
#include "sim/TraceReplay.h"

using namespace varelo::sim;

namespace {

// Prints the message with the program prefix to stderr and returns the status as the exit code: 2
// for bad arguments or unreadable input files, 1 for failures while starting, publishing or
// opening the log.
int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "logger-sim: %s\n", message.c_str());
    return status;
}

// Runs a server (the simulated Logger or a replay) until SIGINT or SIGTERM.
template <typename Server>
int ServeUntilStopped(Server& server, const SimOptions& options) {
    // Blocked before the serving thread starts, so that only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string error;
    if (!server.Start(error)) return Fail(error, 1);
    PublishedLink link;
    if (!options.link.empty() && !link.Publish(options.link, server.SlavePath(), error))
        return Fail(error, 1);

    std::printf("logger-sim: serving on %s%s%s\n", server.SlavePath().c_str(),
                options.link.empty() ? "" : " as ", options.link.c_str());
    // Flushed so that a process reading stdout through a pipe sees the line at once.
    std::fflush(stdout);

    int signal = 0;
    // Either signal ends serving; which one arrived is not used.
    sigwait(&stopSignals, &signal);
    server.Stop();
    return 0;
}

int Serve(const SimOptions& options) {
    Scenario scenario;
    FaultSettings faults;
    std::string error;
    if (!options.scenarioFile.empty() &&
        !LoadScenarioFile(options.scenarioFile, scenario, faults, error))
        return Fail(error, 2);
    // The scenario file is loaded first so that the command line's settings override it.
    options.ApplyTo(scenario, faults);

    LoggerSim sim(scenario, faults);
    // Without --baud this is 0.
    sim.SetBaud(options.baud);
    if (!options.logFile.empty() && !sim.Log().OpenFile(options.logFile, error))
        return Fail(error, 1);
    return ServeUntilStopped(sim, options);
}

int Replay(const SimOptions& options) {
    varelo::WireTrace trace;
    varelo::WireTraceError error;
    if (!varelo::WireTrace::Read(options.replayFile, trace, error))
        return Fail(options.replayFile +
                        (error.line ? ", line " + std::to_string(error.line) : "") + ": " +
                        error.text,
                    2);
    ReplayPlan plan = ReplayPlan::FromTrace(trace, options.replayTiming);
    // Only a warning: the replay still runs, with those answers sent unaltered.
    if (plan.lineErrors > 0)
        std::fprintf(stderr,
                     "logger-sim: replay: %zu line errors of the trace cannot be made on a "
                     "pseudo-terminal; their answers come clean\n",
                     plan.lineErrors);
    TraceReplay replay(std::move(plan));
    return ServeUntilStopped(replay, options);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Handled before ParseSimOptions, whose command check accepts only "serve".
    if (!args.empty() && args[0] == "generate")
        return RunGenerateCommand(std::span(args).subspan(1));
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(args, options, error))
        return Fail(error + "\nTry 'logger-sim --help'.", 2);
    if (options.help) {
        std::fputs(SimUsage().c_str(), stdout);
        return 0;
    }
    // With --replay, the scenario, fault, baud and log options are not used.
    return options.replayFile.empty() ? Serve(options) : Replay(options);
}
