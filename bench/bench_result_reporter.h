#pragma once

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

// The usual console table, and at the end one machine-readable line per case, the form bench/run
// reads: "RESULT <case>_<unit>=<value>". `value` gives a run's figure, or nothing to leave the run
// out; failed runs and aggregates are never reported.
class BenchResultReporter final : public benchmark::ConsoleReporter {
public:
    using Value = std::function<std::optional<double>(const Run&)>;

    BenchResultReporter(std::string unit, Value value)
        : m_unit(std::move(unit))
        , m_value(std::move(value))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) {
                continue;
            }
            if (const auto figure = m_value(run)) {
                m_results[run.benchmark_name()] = *figure;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, figure] : m_results) {
            // "BM_AppendOne/10000/min_time:2.000" is the case "BM_AppendOne/10000".
            std::string key;
            for (const char c : name.substr(0, name.find("/min_time"))) {
                key += std::isalnum(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : '_';
            }
            std::printf("RESULT %s_%s=%.6g\n", key.c_str(), m_unit.c_str(), figure);
        }
        std::fflush(stdout);
    }

private:
    std::string m_unit;
    Value m_value;
    std::map<std::string, double> m_results;
};
