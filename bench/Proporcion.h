#pragma once

// A ratio a benchmark is held to, on a line of its own in the one form every benchmark prints,
// so that one reader checks them all:
//     proporción <what>: <value> (objetivo <= <target>)

#include <cstdio>
#include <string>

inline void ImprimirProporcion(const std::string& que, double valor, double objetivo)
{
    std::printf("proporción %s: %.2f (objetivo <= %g)\n", que.c_str(), valor, objetivo);
}
