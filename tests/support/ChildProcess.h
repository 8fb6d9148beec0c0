#pragma once

// A test may start its own executable again as a child that runs one registered routine instead
// of the tests: work that is killed at random moments without taking the test with it.
//
//     ZANT_CHILD_MODE(AceptarSinFin) { ...; return 0; }   // at namespace scope
//     QProcess hijo;
//     startChild(hijo, "AceptarSinFin", {carpeta});      // the routine gets {carpeta}

#include <QProcess>
#include <QStringList>

#include <optional>

namespace zant::test {

using ChildMain = int (*)(const QStringList& arguments);

bool registerChildMode(const char* name, ChildMain routine);

// The test main calls it once the application object exists: in a child, runs the routine the
// child was started for and gives its exit code; in the test process itself, nothing.
std::optional<int> runChildMode(int argc, char** argv);

// Starts this executable as a child in the named mode (stdout and stderr kept apart).
void startChild(QProcess& child, const char* mode, const QStringList& arguments);

// In a child: one line to the parent on stdout, flushed at once (the parent may kill the child
// right after reading it).
void tellParent(const char* line);

// In the parent: waits for `lines` lines of the started child (each a step it finished), lets it
// run `microseconds` more, kills it and waits until it is gone; false when it would not end.
bool killAfterLines(QProcess& child, int lines, int microseconds);

} // namespace zant::test

#define ZANT_CHILD_MODE(name)                                                                      \
    static int name(const QStringList& arguments);                                                 \
    [[maybe_unused]] static const bool name##Registrado =                                          \
        ::zant::test::registerChildMode(#name, &name);                                             \
    static int name(const QStringList& arguments)
