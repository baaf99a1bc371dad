/*
 * Pins down byte order, sign handling and tolerance of wrong lengths for the encoder and the three
 * decoders.
 */
#include "fileio/little_endian.hpp"

#include <gtest/gtest.h>

namespace murvo {
namespace {

using namespace std::string_literals;

TEST(LittleEndianTest, LowByteComesFirst) {
  EXPECT_EQ(EncodeLittleEndian(1000, 2), "\xE8\x03");
  EXPECT_EQ(EncodeLittleEndian(-2, 2), "\xFE\xFF");
  // The s suffix keeps the zero byte at the end, which a plain literal would lose.
  EXPECT_EQ(EncodeLittleEndian(132774, 4), "\xA6\x06\x02\x00"s);
  EXPECT_EQ(DecodeInt16Le("\x00\x80"s), -32768);
  EXPECT_EQ(DecodeInt32Le("\xFF\xFF\xFF\x7F"), 2147483647);
  EXPECT_EQ(DecodeUint32Le("\xFF\xFF\xFF\xFF"), 4294967295U);
}

TEST(LittleEndianTest, MissingBytesAreZeroExtraBytesIgnored) {
  EXPECT_EQ(DecodeInt16Le("\x7F"), 127);
  EXPECT_EQ(DecodeInt16Le(""), 0);
  EXPECT_EQ(DecodeInt32Le("\x01\x02"), 0x0201);
  // Bytes 3 and 4 must not leak into the 16-bit result.
  EXPECT_EQ(DecodeInt16Le("\x01\x02\x03\x04"), 0x0201);
  EXPECT_EQ(DecodeUint32Le("\x01\x02\x03\x04\x05"), 0x04030201U);
}

}  // namespace
}  // namespace murvo
