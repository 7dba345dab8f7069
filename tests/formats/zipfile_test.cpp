#include "formats/zipfile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "temp_dir.h"

namespace {

uint32_t crc_of(const std::string& s) {
  return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(s.data()), uInt(s.size())));
}

class ZipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 5000; i++) big += char(i * 31 % 251);
    ASSERT_TRUE(dir.zip("set.zip", {{"sub/GAME.ROM", big}, {"b.bin", "xyz"}}));
  }
  TempDir dir;
  std::string big;
};

TEST_F(ZipTest, FindsMembersByNameWithoutCaseOrDirectory) {
  auto z = ZipArchive::open(dir / "set.zip");
  ASSERT_TRUE(z);
  EXPECT_EQ(z->count(), 2);
  int64_t i = z->find("game.rom");
  ASSERT_GE(i, 0);
  EXPECT_LT(z->find("missing"), 0);
  uint32_t len = 0, crc = 0;
  ASSERT_TRUE(z->checksum(i, &len, &crc));
  EXPECT_EQ(len, big.size());
  EXPECT_EQ(crc, crc_of(big));
  std::vector<uint8_t> data;
  ASSERT_TRUE(z->load(i, &data));
  EXPECT_EQ(std::string(data.begin(), data.end()), big);
}

TEST_F(ZipTest, ConvenienceCalls) {
  std::vector<uint8_t> data;
  EXPECT_EQ(load_zipped_file((dir / "set.zip").c_str(), "b.bin", &data), 0);
  EXPECT_EQ(std::string(data.begin(), data.end()), "xyz");
  EXPECT_EQ(load_zipped_file((dir / "set.zip").c_str(), "nope", &data), -1);
  uint32_t len = 0, crc = 0;
  EXPECT_EQ(zip_member_checksum((dir / "set.zip").c_str(), "B.BIN", &len, &crc), 0);
  EXPECT_EQ(len, 3u);
  EXPECT_EQ(crc, crc_of("xyz"));
}

TEST_F(ZipTest, DamagedArchivesAreRefused) {
  std::string whole = dir.read("set.zip");
  // Cut short: the central directory is gone.
  dir.write("short.zip", whole.substr(0, whole.size() / 2));
  std::string error;
  EXPECT_FALSE(ZipArchive::open(dir / "short.zip", &error));
  EXPECT_NE(error.find("short.zip"), std::string::npos);
  dir.write("text.zip", std::string("this is no archive"));
  EXPECT_FALSE(ZipArchive::open(dir / "text.zip"));
  EXPECT_FALSE(ZipArchive::open(dir / "absent.zip"));

  // Flip bytes inside the deflated data of the first member: the directory
  // is intact but the member inflates wrong (or not at all).
  std::string bad = whole;
  size_t at = bad.find("GAME.ROM") + 8 + 20;
  for (size_t k = 0; k < 16; k++) bad[at + k] = char(bad[at + k] ^ 0x5a);
  dir.write("bad.zip", bad);
  auto z = ZipArchive::open(dir / "bad.zip");
  ASSERT_TRUE(z);
  std::vector<uint8_t> data;
  EXPECT_FALSE(z->load(z->find("game.rom"), &data, &error));
  EXPECT_TRUE(data.empty());
}

}  // namespace

// A member larger than the room it is loaded into is refused from its
// declared size, before anything is inflated; one that fits loads whole.
TEST_F(ZipTest, MemberLargerThanItsRoomIsRefusedBeforeInflating) {
  const std::string bomb(8 << 20, '\0');  // 8 MB of zeros, a few KB deflated
  ASSERT_TRUE(dir.zip("bomb.zip", {{"bomb.rom", bomb}}));
  auto z = ZipArchive::open(dir / "bomb.zip");
  ASSERT_TRUE(z);
  std::vector<uint8_t> data;
  std::string error;
  EXPECT_FALSE(z->load(z->find("bomb.rom"), &data, &error, 0x4000));
  EXPECT_NE(error.find("member of 8388608 bytes is larger than the 16384 bytes it may fill"), std::string::npos)
      << error;
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(load_zipped_file((dir / "bomb.zip").c_str(), "bomb.rom", &data, 0x4000), -1);
  EXPECT_EQ(load_zipped_file((dir / "bomb.zip").c_str(), "bomb.rom", &data, bomb.size()), 0);
  EXPECT_EQ(data.size(), bomb.size());
}
