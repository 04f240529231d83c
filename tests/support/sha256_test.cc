// The tests' own SHA-256 against known answers: the standard's examples, a
// million bytes, and the lengths on either side of each padding boundary
// (from coreutils' sha256sum).
#include "tests/support/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// n bytes "abc...zabc...", the alphabet over and over.
std::string alphabet_run(std::size_t n) {
  std::string bytes;
  for (std::size_t k = 0; k < n; ++k) bytes += static_cast<char>('a' + k % 26);
  return bytes;
}

TEST(Sha256, GivesTheKnownAnswers) {
  const struct {
    const char* what;
    std::string bytes;
    const char* hash;
  } cases[] = {
      {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"896 bits",
       "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmn"
       "opqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {"a million a", std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      // The length fits in the last block up to 55 bytes; from 56 it takes
      // one more.
      {"55 bytes", alphabet_run(55),
       "595615dbe4f0f407ae397d08b4c2cb870cb9b0e11937416f950c5160acf9c005"},
      {"56 bytes", alphabet_run(56),
       "784f623b787495078e93ff28a25b581df0584055a7e71d8cd90c454716b92f51"},
      {"63 bytes", alphabet_run(63),
       "5ca3e1ef5207490eac01a795e5cc94d59582a5118bf9534665c8668d87aa647c"},
      {"64 bytes", alphabet_run(64),
       "2fcd5a0d60e4c941381fcc4e00a4bf8be422c3ddfafb93c809e8d1e2bfffae8e"},
      {"119 bytes", alphabet_run(119),
       "faef67da856d6fd9c8d12f9ed0a4fefd3cf0ce085ab43e2907418d457e3c354b"},
      {"120 bytes", alphabet_run(120),
       "c9512b08619c19fbb503c7da6b46ef20301e5f7a7a5f43989182398536f5c5c8"},
  };
  for (const auto& c : cases) EXPECT_EQ(sha256_hex(c.bytes), c.hash) << c.what;
}

}  // namespace
