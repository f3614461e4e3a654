/*
 * Compares MD5, HMAC-SHA-256 and SHA-256 with published digests, and checks the hex writer that
 * the comparisons lean on. Expected values are hex literals: either the result is turned into hex
 * by ToHex, or the literal into bytes by FromHex. The letter case matters, since Md5Hex gives
 * upper case while the SHA-256 literals are lower case.
 */
#include "platform/codec/Digest.h"

#include <gtest/gtest.h>

#include "platform/codec/HexBytes.h"

namespace Platform {
namespace {

using Testing::FromHex;
using Testing::Repeat;

TEST(Md5, Rfc1321TestSuiteGivesUpperCaseHex) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const auto& [text, hex] : cases) {
    SCOPED_TRACE(text);
    auto r = Md5Hex(text);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(*r, hex);
    // The raw digest is held against the same literal, so the bytes and their hex form can't drift
    // apart. FromHex reads either letter case.
    auto raw = Md5(AsBytes(text));
    ASSERT_TRUE(raw);
    EXPECT_EQ(Bytes(raw->begin(), raw->end()), FromHex(hex));
  }
}

TEST(HmacSha256, Rfc4231TestCases) {
  struct Case {
    const char* name;
    Bytes key;
    Bytes data;
    const char* mac;  // may be a prefix (test case 5 is truncated to 128 bits)
  };
  // The 131-byte keys are longer than the 64-byte block of SHA-256, so HMAC hashes them first; the
  // keys of 20 and 25 bytes are padded with zeros instead.
  const Case cases[] = {
      {"1", Repeat(0x0b, 20), Testing::BytesOf("Hi There"), "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"2", Testing::BytesOf("Jefe"), Testing::BytesOf("what do ya want for nothing?"),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"3", Repeat(0xaa, 20), Repeat(0xdd, 50), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {"4", FromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), Repeat(0xcd, 50),
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {"5", Repeat(0x0c, 20), Testing::BytesOf("Test With Truncation"), "a3b6167473100ee06e0c796c2955552b"},
      {"6", Repeat(0xaa, 131), Testing::BytesOf("Test Using Larger Than Block-Size Key - Hash Key First"),
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {"7", Repeat(0xaa, 131),
       Testing::BytesOf("This is a test using a larger than block-size key and a larger than block-size data. The "
                        "key needs to be hashed before being used by the HMAC algorithm."),
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
      // Not in RFC 4231: an empty key must be a key of zero bytes, not "no key".
      {"empty key and data", {}, {}, "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto mac = HmacSha256(c.key, c.data);
    ASSERT_TRUE(mac) << mac.error;
    // Compares as many digits as the case lists: 32 for case 5, which is 16 of the 32 bytes, and
    // all 64 for the others.
    EXPECT_EQ(ToHex(*mac, false).substr(0, std::string_view(c.mac).size()), c.mac);
  }
}

TEST(Sha256, KnownDigestsOfFips180) {
  EXPECT_EQ(ToHex(*Sha256(AsBytes("abc")), false), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Empty input is valid and has a digest of its own.
  EXPECT_EQ(ToHex(*Sha256({}), false), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(ToHex, CaseAndEveryNibble) {
  // The first eight bytes hold each of the 16 nibble values once; 00 and ff add a byte whose
  // leading zero must be kept and the highest byte.
  const Bytes bytes = FromHex("0123456789abcdef00ff");
  EXPECT_EQ(ToHex(bytes), "0123456789ABCDEF00FF");
  EXPECT_EQ(ToHex(bytes, false), "0123456789abcdef00ff");
  EXPECT_EQ(ToHex({}), "");
}

}  // namespace
}  // namespace Platform
