// A benchmark program's main(): runs the registered benchmarks with the console output, then prints the
// ratios of pairs of them (ours over the peer doing the same work in the same program) and absolute
// times, each against its aim, so a reader sees at once which aims are met.
//
// Each benchmark's figure is the median over its repetitions (--benchmark_repetitions) of the CPU time
// per iteration, which the other programs sharing the machine disturb less than the wall-clock time.
// Include from exactly one source of a benchmark program.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

struct BenchAim {
    const char* measure;  // what the row compares, as the reader should read it
    const char* ours;     // benchmark name
    const char* peer;     // benchmark name of the peer; null for an absolute time
    double limit;         // the ratio, or the time in nanoseconds when peer is null; 0: no aim, shown only
    bool inclusive;       // "at most" rather than "under"
};

class BenchAimReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    BenchAimReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0)
                continue;
            // A benchmark that times itself (UseManualTime) reports its own measure as the real time.
            const double seconds =
                run.run_name.time_type == "manual_time" ? run.real_accumulated_time : run.cpu_accumulated_time;
            // Named as registered, with the arguments of a family ("Search/100").
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            m_nanoseconds[name].push_back(seconds * 1e9 / static_cast<double>(run.iterations));
        }
    }

    // The median time per iteration in nanoseconds; negative when the benchmark did not run cleanly.
    double Median(const char* name) const
    {
        const auto found = m_nanoseconds.find(name);
        if (found == m_nanoseconds.end() || found->second.empty())
            return -1;
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }

    // The benchmarks that ran cleanly and whose names start with `prefix`, fastest first.
    std::vector<std::string> ByTime(const std::string& prefix) const
    {
        std::vector<std::string> names;
        for (const auto& [name, times] : m_nanoseconds)
            if (name.compare(0, prefix.size(), prefix) == 0 && Median(name.c_str()) >= 0)
                names.push_back(name);
        std::sort(names.begin(), names.end(),
                  [this](const std::string& a, const std::string& b) { return Median(a.c_str()) < Median(b.c_str()); });
        return names;
    }

    void PrintAims(const std::vector<BenchAim>& aims) const
    {
        std::printf("\n%-96s %9s %9s %9s  %-13s\n", "aim", "ours ns", "peer ns", "measured", "limit");
        for (const BenchAim& aim : aims) {
            const double ours = Median(aim.ours);
            const double peer = aim.peer != nullptr ? Median(aim.peer) : 1;
            const char* kind = aim.inclusive ? "at most" : "under";
            char limit[32];
            if (aim.limit == 0)
                std::snprintf(limit, sizeof limit, "-");
            else if (aim.peer != nullptr)
                std::snprintf(limit, sizeof limit, "%s %gx", kind, aim.limit);
            else if (aim.limit < 1000)
                std::snprintf(limit, sizeof limit, "%s %.0f ns", kind, aim.limit);
            else
                std::snprintf(limit, sizeof limit, "%s %.0f us", kind, aim.limit / 1000);
            if (ours < 0 || peer <= 0) {
                std::printf("%-96s %9s %9s %9s  %-13s %s\n", aim.measure, "-", "-", "-", limit, "not run");
                continue;
            }
            const double value = ours / peer;
            const bool met = aim.inclusive ? value <= aim.limit : value < aim.limit;
            const char* verdict = aim.limit == 0 ? "" : met ? "met" : "MISSED";
            char measured[32];
            if (aim.peer != nullptr)
                std::snprintf(measured, sizeof measured, "%.2fx", value);
            else if (value < 1000)
                std::snprintf(measured, sizeof measured, "%.1f ns", value);
            else
                std::snprintf(measured, sizeof measured, "%.0f us", value / 1000);
            char peerTime[32] = "-";
            if (aim.peer != nullptr)
                std::snprintf(peerTime, sizeof peerTime, "%.1f", peer);
            std::printf("%-96s %9.1f %9s %9s  %-13s %s\n", aim.measure, ours, peerTime, measured, limit,
                        verdict);
        }
    }

private:
    std::map<std::string, std::vector<double>> m_nanoseconds;
};

// Runs every benchmark the command line selects, then prints the aims that `aims` gives for what ran (for
// aims over the slowest and fastest of a family, which are known only then).
inline int RunBenchmarksWithAims(int argc, char** argv,
                                 const std::function<std::vector<BenchAim>(const BenchAimReporter&)>& aims)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchAimReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintAims(aims(reporter));
    benchmark::Shutdown();
    return 0;
}

// Runs every benchmark the command line selects, then prints the aims.
inline int RunBenchmarksWithAims(int argc, char** argv, const std::vector<BenchAim>& aims)
{
    return RunBenchmarksWithAims(argc, argv, [&aims](const BenchAimReporter&) { return aims; });
}
