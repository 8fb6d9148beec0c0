/*
 * Checks that the core library reports its version text as 8.0.
 */
#include <gtest/gtest.h>
#include "core/ZantVersion.h"

TEST(Smoke, VersionText) { EXPECT_EQ(zant::versionText(), QStringLiteral("8.0")); }
