/*
 * Checks the digest functions against well-known test vectors, and the random byte source for
 * length and variation.
 */
#include "platform/crypto/Digest.h"

#include <gtest/gtest.h>

using namespace zant::crypto;

TEST(Digest, KnownVectors)
{
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The plain variant returns raw bytes, not hex text.
    EXPECT_EQ(sha1("abc"), QByteArray::fromHex("a9993e364706816aba3e25717850c26c9cd0d89d"));
    EXPECT_EQ(sha256("abc").size(), 32);
}

TEST(Digest, RandomBytesHaveTheSizeAskedAndDiffer)
{
    EXPECT_EQ(randomBytes(0), QByteArray());
    // A negative size is treated like zero and gives an empty array.
    EXPECT_EQ(randomBytes(-1), QByteArray());
    const QByteArray a = randomBytes(32);
    EXPECT_EQ(a.size(), 32);
    EXPECT_NE(a, randomBytes(32));
}
