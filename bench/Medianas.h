#pragma once

// The console reporter of the benchmarks that print their figures at the end: it keeps the median
// of each benchmark run with repetitions, by its name ("Finder/UnaPalabra"), and hands them over
// once every run has been reported.

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using Medianas = std::map<std::string, double>;

class TReporteDeMedianas : public benchmark::ConsoleReporter
{
public:
    explicit TReporteDeMedianas(std::function<void(const Medianas&)> alFinal)
        : alFinal_(std::move(alFinal))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                medianas_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        alFinal_(medianas_);
    }

private:
    std::function<void(const Medianas&)> alFinal_;
    Medianas medianas_;
};
