/*
 * Collects run times while the console report is printed, then divides each routine's time by its
 * reference's. ReportRuns() files the times under a key of function name and arguments, and
 * Finalize() looks up both keys of a pair through time(). The keys in the pairs must therefore
 * match the registered run names exactly.
 */
#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace wk {

std::vector<RatioReporter::Pair> RatioReporter::perEngine(const std::vector<Routine> &routines)
{
    static const char *const engineNames[] = {"sqlite", "postgres"};
    std::vector<Pair> pairs;
    for (int engine = 0; engine < 2; ++engine) {
        // "Closing/Raw" would become "Closing/Raw/0" and then "Closing/Raw/1".
        const std::string suffix = '/' + std::to_string(engine);
        for (const Routine &r : routines)
            pairs.push_back({engineNames[engine] + (' ' + r.label), r.routine + suffix, r.reference + suffix, r.target});
    }
    return pairs;
}

RatioReporter::RatioReporter(std::string heading, std::vector<Pair> pairs)
    : m_heading(std::move(heading)), m_pairs(std::move(pairs))
{
}

void RatioReporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        if (run.error_occurred)
            continue;
        // Built from these two parts alone, the key lacks suffixes such as "/real_time" that the
        // library's full run name carries.
        std::string key = run.run_name.function_name;
        if (!run.run_name.args.empty())
            key += '/' + run.run_name.args;
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name == "median")
                m_medians[key] = run.GetAdjustedRealTime();
        } else {
            m_single[key].push_back(run.GetAdjustedRealTime());
        }
    }
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\n%s (by the clock):\n", m_heading.c_str());
    for (const Pair &pair : m_pairs) {
        const double routine = time(pair.routine);
        const double reference = time(pair.reference);
        // time() gives 0 for a run that was filtered out or failed, so its pair is left out of the
        // table.
        if (routine <= 0 || reference <= 0)
            continue;
        const double ratio = routine / reference;
        std::printf("  %-32s %5.2fx  (target %.1fx: %s)\n", pair.label.c_str(), ratio, pair.target,
                    ratio <= pair.target ? "met" : "MISSED");
    }
}

double RatioReporter::time(const std::string &key) const
{
    if (const auto median = m_medians.find(key); median != m_medians.end())
        return median->second;
    const auto single = m_single.find(key);
    if (single == m_single.end() || single->second.empty())
        return 0;
    std::vector<double> values = single->second;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // Times 3, 1, 2 give 2; times 1, 2, 3, 10 give (2 + 3) / 2 = 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace wk
