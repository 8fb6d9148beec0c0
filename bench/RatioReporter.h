#pragma once

// The console table of a benchmark program, then each measured benchmark's time against its
// reference: "<measured> / <reference> = <times slower>".

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Each pair: the measured benchmark's name, then its reference's.
    RatioReporter(std::initializer_list<std::pair<const char*, const char*>> pairs)
        : pairs_(pairs.begin(), pairs.end())
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [measured, reference] : pairs_) {
            if (times_.count(measured) && times_.count(reference))
                std::printf("%s / %s = %.2f\n", measured.c_str(), reference.c_str(),
                            times_[measured] / times_[reference]);
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
    std::map<std::string, double> times_;
};
