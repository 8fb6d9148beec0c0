#pragma once

// The smoke run of the benchmarks (ZANT_BENCH_SMOKE=1, as `scripts/bench --smoke` runs them):
// each benchmark once, on small data, to show that it still works. Its times mean nothing and no
// target is judged.

#include <QtGlobal>

#include <algorithm>

inline bool CorridaDeHumo()
{
    static const bool humo = qEnvironmentVariableIntValue("ZANT_BENCH_SMOKE") == 1;
    return humo;
}

// A size, count or number of repetitions of a benchmark: its own, or `deHumo` in the smoke run.
inline int Medida(int propia, int deHumo)
{
    return CorridaDeHumo() ? std::min(propia, deHumo) : propia;
}
