#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace wk {

// The console report, then each routine's time over its reference's (by the
// clock; medians with repetitions, else the median of the single runs)
// against its target. A run is named by its function name, followed by "/"
// and its arguments when it has any.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    struct Pair
    {
        std::string label;
        std::string routine;
        std::string reference;
        double target = 2.0;
    };

    // A routine timed on each engine: run names end in "/0" (SQLite) and "/1"
    // (PostgreSQL), labels begin with the engine's name.
    struct Routine
    {
        std::string label;
        std::string routine;
        std::string reference;
        double target = 2.0;
    };
    // The pairs of each routine on both engines, SQLite's first.
    static std::vector<Pair> perEngine(const std::vector<Routine> &routines);

    RatioReporter(std::string heading, std::vector<Pair> pairs);

    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

private:
    double time(const std::string &key) const;

    std::string m_heading;
    std::vector<Pair> m_pairs;
    std::map<std::string, double> m_medians;
    std::map<std::string, std::vector<double>> m_single;
};

} // namespace wk
