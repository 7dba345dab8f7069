/*
 * Lays out small files and archives in a temporary directory, points the file layer at them and
 * checks which one an open answers with, how it is stored and what its reads and writes return.
 * The fixture resets the layer's global state around each test, then sets a two-entry ROM path
 * ("a" before "ROMS") and the fixed directories. Candidates that compete for one name hold
 * different bytes, so the text read back tells which form won. The layer remembers path look-ups,
 * so a test often has to create its files before the first open that would look for them.
 */
#include "core/host/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include "platform/config_file.h"
#include "temp_dir.h"

namespace {

// Takes the CRC from zlib directly, as a reference worked out apart from the handles under test.
uint32_t crc_of(const std::string& s) {
  return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(s.data()), uInt(s.size())));
}

// Reads from the handle's present position without rewinding, in blocks of up to 256 bytes, until
// a read gives nothing. A handle that an open left somewhere else than the start would therefore
// give a shortened text, which the tests rely on.
std::string contents(OsdFile* f) {
  std::string s;
  char buf[256];
  int n;
  while ((n = osd_fgetbytes(f, buf, sizeof buf)) > 0) s.append(buf, size_t(n));
  return s;
}

// Opens, reads whole and releases; "<none>" when nothing opened.
std::string open_read(const char* sys, const char* file, int kind) {
  OsdFile* f = osd_fopen(sys, file, kind, 0);
  // A marker rather than an empty string, so that a file that opens but holds nothing stays
  // distinct from one that did not open.
  if (!f) return "<none>";
  std::string s = contents(f);
  osd_frelease(f);
  return s;
}

// A file of a fixed-directory kind and where it lands.
struct FixedFile {
  // Depending on the kind, either the system or the file name carries the base name and the other
  // is null. The path is relative to the test's temporary directory and includes the extension
  // that the layer adds.
  int kind;
  const char* sys;
  const char* file;
  const char* path;
};

class FileIoTest : public ::testing::Test {
 protected:
  // Writes "data" as the file and checks it landed at its path.
  void write_data(const FixedFile& c) {
    SCOPED_TRACE(c.path);
    OsdFile* f = osd_fopen(c.sys, c.file, c.kind, 1);
    // A fatal assertion in a helper leaves only the helper, so the test goes on with its next row
    // after a failure here.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(osd_fputbytes(f, "data", 4), 4);
    // The release has to come before the read back: a buffered or replaced file need not show its
    // bytes at the path until then.
    osd_frelease(f);
    EXPECT_EQ(dir.read(c.path), "data");
  }
  void SetUp() override {
    // The layer's settings are globals, so whatever ran before in this process must be cleared
    // before the new paths are set.
    fileio_reset();
    a = dir / "a";
    roms = dir / "ROMS";
    dir.mkdir("a");
    dir.mkdir("ROMS");
    // The order matters to the precedence tests: "a" is searched before "ROMS".
    paths(a + ";" + roms);
    // These directories are only named here, not created. Tests that need one make it themselves,
    // and the test of missing directories depends on their absence.
    file_dirs.hi = dir / "HI";
    file_dirs.cfg = dir / "CFG";
    file_dirs.sta = dir / "STA";
    file_dirs.inp = dir / "INP";
    file_dirs.snap = dir / "SNAP";
    file_dirs.memcard = dir / "MEMCARD";
    file_dirs.artwork = dir / "ARTWORK";
    file_dirs.crc = dir / "CRC";
  }
  void TearDown() override { fileio_reset(); }
  // Can be called again within a test to change the ROM path; the sample path stays SAMPLES. The
  // fixed directories are carried across the reset, so the values from SetUp survive.
  void paths(const std::string& rompath) {
    // The stat cache is sized once per run: start each test afresh.
    FileDirectories keep = file_dirs;
    fileio_reset();
    file_dirs = keep;
    decompose_rom_sample_path(rompath.c_str(), (dir / "SAMPLES").c_str());
  }
  TempDir dir;
  std::string a, roms;
};

TEST_F(FileIoTest, SearchListsAndCacheSize) {
  // Splitting at the semicolons gives five pieces, of which the two empty ones are dropped,
  // leaving three entries.
  paths("x;;y;z;");
  EXPECT_EQ(fileio_rom_path(), (std::vector<std::string>{"x", "y", "z"}));
  // Six slots for each of the three entries and six more make 24. The list rebuilt below has one
  // entry, for which the same sum would give 12, but the size stays at 24 because it was fixed by
  // the first call.
  EXPECT_EQ(fileio_stat_cache_size(), 6 * 3 + 6);
  decompose_rom_sample_path("p", "q;r");  // rebuilt lists, same cache
  EXPECT_EQ(fileio_rom_path(), (std::vector<std::string>{"p"}));
  EXPECT_EQ(fileio_sample_path(), (std::vector<std::string>{"q", "r"}));
  EXPECT_EQ(fileio_stat_cache_size(), 24);
}

TEST_F(FileIoTest, RomNameForms) {
  dir.write("ROMS/coleco/game.rom", std::string("from-dir"));
  OsdFile* f = osd_fopen("coleco", "game.rom", FILEKIND_ROM, 0);
  ASSERT_NE(f, nullptr);
  // A ROM from a directory is read into memory as it opens, while the zipped one below gets a
  // storage type of its own. Both must give the same length, CRC and read interface.
  EXPECT_EQ(f->storage, FILESTORE_MEMORY);
  EXPECT_EQ(osd_flength(f), 8);
  EXPECT_EQ(osd_fcrc32(f), crc_of("from-dir"));
  osd_frelease(f);

  ASSERT_TRUE(dir.zip("a/nes.zip", {{"prg.bin", "zipped"}}));
  // The member is stored as "prg.bin", so this also shows that member names match without regard
  // to case.
  f = osd_fopen("nes", "PRG.BIN", FILEKIND_ROM, 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->storage, FILESTORE_ZIP_MEMBER);
  EXPECT_EQ(osd_fcrc32(f), crc_of("zipped"));
  EXPECT_EQ(contents(f), "zipped");
  osd_frelease(f);

  // A directory whose name ends in .zip is searched as a directory, not opened as an archive.
  dir.write("ROMS/sms.zip/bios.rom", std::string("zipdir"));
  EXPECT_EQ(open_read("sms", "bios.rom", FILEKIND_ROM), "zipdir");
  EXPECT_EQ(open_read("sms", "none.rom", FILEKIND_ROM), "<none>");
  EXPECT_EQ(osd_fopen("coleco", "game.rom", FILEKIND_ROM, 1), nullptr);  // reading only
}

// Three candidates compete for f.rom. The plain directory beats the archive within the first
// entry, and both come before anything in the second entry.
TEST_F(FileIoTest, DirectoryBeatsZipAndEarlierEntryWins) {
  dir.write("a/sys/f.rom", std::string("dir"));
  ASSERT_TRUE(dir.zip("a/sys.zip", {{"f.rom", "zip"}}));
  dir.write("ROMS/sys/f.rom", std::string("second"));
  EXPECT_EQ(open_read("sys", "f.rom", FILEKIND_ROM), "dir");
}

TEST_F(FileIoTest, DamagedZipIsPassedOver) {
  // The bytes start like a zip file, so the archive is tried and fails. The search must then go on
  // to the next entry instead of giving up, and the printed message must name the bad archive.
  dir.write("a/sys.zip", std::string("PK\3\4 broken"));
  dir.write("ROMS/sys/f.rom", std::string("good"));
  testing::internal::CaptureStdout();
  EXPECT_EQ(open_read("sys", "f.rom", FILEKIND_ROM), "good");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("sys.zip"), std::string::npos);
}

TEST_F(FileIoTest, SamplesAreStreams) {
  paths(a);
  dir.write("SAMPLES/sys/boom.wav", std::string("RIFF"));
  OsdFile* f = osd_fopen("sys", "boom.wav", FILEKIND_SAMPLE, 0);
  ASSERT_NE(f, nullptr);
  // Unlike a ROM, a sample stays a stdio stream and is not loaded into memory.
  EXPECT_EQ(f->storage, FILESTORE_STDIO);
  EXPECT_EQ(osd_flength(f), 4);
  osd_frelease(f);
}

TEST_F(FileIoTest, ImageReadForms) {
  // Second entry's system directory, after the first entry's forms fail.
  dir.write("ROMS/coleco/game.rom", std::string("cart"));
  OsdFile* f = osd_fopen("coleco", "game.rom", FILEKIND_IMAGE_READ, 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->storage, FILESTORE_STDIO);
  // The CRC and length are already filled in by the open, which has to read the file through once;
  // the stream must be rewound after that or the caller would read nothing.
  EXPECT_EQ(f->crc, crc_of("cart"));
  EXPECT_EQ(f->length, 4u);
  EXPECT_EQ(contents(f), "cart");  // positioned at the start after the CRC pass
  osd_frelease(f);
  // Zipped alone beside where it would be.
  ASSERT_TRUE(dir.zip("ROMS/nes/zelda.zip", {{"zelda.nes", "zz"}}));
  // The archive takes the image's name with its extension replaced: zelda.nes is looked for in
  // zelda.zip.
  EXPECT_EQ(open_read("nes", "zelda.nes", FILEKIND_IMAGE_READ), "zz");
  // A plain file in a search directory.
  dir.write("a/loose.bin", std::string("loose"));
  // There is no directory or archive for the system "any", so only the search directory itself can
  // answer.
  EXPECT_EQ(open_read("any", "loose.bin", FILEKIND_IMAGE_READ), "loose");
  // Inside the system's archive.
  ASSERT_TRUE(dir.zip("ROMS/vic20.zip", {{"tape.tap", "tap"}}));
  EXPECT_EQ(open_read("vic20", "tape.tap", FILEKIND_IMAGE_READ), "tap");
  // A path the user gave is taken as it is, absolute or relative.
  dir.write("elsewhere/x.rom", std::string("abs"));
  EXPECT_EQ(open_read("coleco", (dir / "elsewhere/x.rom").c_str(), FILEKIND_IMAGE_READ), "abs");
  // Starting from either search entry, "../elsewhere" leads to the directory beside it. An image's
  // file name may climb like this, while a ROM's file name may not.
  EXPECT_EQ(open_read("coleco", "../elsewhere/x.rom", FILEKIND_IMAGE_READ), "abs");
  // This kind is for reading only; a write request is refused even though the file exists.
  EXPECT_EQ(osd_fopen("coleco", "game.rom", FILEKIND_IMAGE_READ, 1), nullptr);
}

TEST_F(FileIoTest, ImageNamesMatchInAnyCaseWhenTheirOwnIsMissing) {
  // Needs a case-sensitive file system, since SPACEWAR.BIN and spacewar.bin must exist side by
  // side further down.
  dir.write("ROMS/pdp1/SPACEWAR.BIN", std::string("upper"));
  EXPECT_EQ(open_read("pdp1", "spacewar.bin", FILEKIND_IMAGE_READ), "upper");
  EXPECT_EQ(open_read("pdp1", "SpaceWar.Bin", FILEKIND_IMAGE_READ), "upper");
  // The name as given comes first, in every directory of the search list.
  dir.write("ROMS/pdp1/spacewar.bin", std::string("lower"));
  // With both spellings present the exact one wins, so the look-up in any case is only a fallback.
  EXPECT_EQ(open_read("pdp1", "spacewar.bin", FILEKIND_IMAGE_READ), "lower");
  dir.write("a/Loose.Bin", std::string("first entry"));
  EXPECT_EQ(open_read("pdp1", "loose.bin", FILEKIND_IMAGE_READ), "first entry");
  // Only plain names are looked up so; paths stay exact.
  dir.write("elsewhere/X.ROM", std::string("abs"));
  EXPECT_EQ(open_read("pdp1", (dir / "elsewhere/x.rom").c_str(), FILEKIND_IMAGE_READ), "<none>");
  EXPECT_EQ(open_read("pdp1", "nothing.bin", FILEKIND_IMAGE_READ), "<none>");
}

// Guards against cutting at the last dot of the whole path. For "./coleco" that dot is the
// directory's own and the result would be ".zip"; for "../r/S" it would be "..zip". Looking only
// at the last component gives "./coleco.zip" and "../r/S.zip".
TEST_F(FileIoTest, ArchiveNameReplacesTheLastComponentsExtension) {
  // With the entry "." and no directory ./S the archive form is ./S.zip.
  ChangeDir cd(dir.path());
  paths(".");
  ASSERT_TRUE(dir.zip("coleco.zip", {{"game.rom", "dot"}}));
  EXPECT_EQ(open_read("coleco", "game.rom", FILEKIND_IMAGE_READ), "dot");
  ASSERT_TRUE(dir.zip("up/r/S.zip", {{"f.bin", "up"}}));
  ChangeDir cd2(dir / "up/r");
  // The entry is relative, so it has to be resolved from up/r, the directory entered just above.
  paths("../r");
  EXPECT_EQ(open_read("S", "f.bin", FILEKIND_IMAGE_READ), "up");
}

TEST_F(FileIoTest, ImageUpdatePasses) {
  ASSERT_TRUE(dir.zip("ROMS/sys.zip", {{"z.dsk", "z"}}));  // before the stat cache looks
  dir.write("a/disk", std::string("bare"));
  // The name given does not exist. It is tried again with extensions taken off, down to the bare
  // "disk"; once disk.dsk exists, the next open finds that first, as fewer extensions are removed.
  EXPECT_EQ(open_read("sys", "disk.dsk.gz", FILEKIND_IMAGE_UPDATE), "bare");
  dir.write("a/disk.dsk", std::string("dsk"));
  EXPECT_EQ(open_read("sys", "disk.dsk.gz", FILEKIND_IMAGE_UPDATE), "dsk");
  // Writing opens for update: never created, never from an archive.
  EXPECT_EQ(open_read("sys", "z.dsk", FILEKIND_IMAGE_UPDATE), "z");
  // The same member was just read successfully, so the refusal is due to the write request, not to
  // a failed search.
  EXPECT_EQ(osd_fopen("sys", "z.dsk", FILEKIND_IMAGE_UPDATE, 1), nullptr);
  EXPECT_EQ(osd_fopen("sys", "new.dsk", FILEKIND_IMAGE_UPDATE, 1), nullptr);
  EXPECT_FALSE(std::filesystem::exists(a + "/new.dsk"));
  OsdFile* f = osd_fopen("sys", "disk.dsk", FILEKIND_IMAGE_UPDATE, 1);
  ASSERT_NE(f, nullptr);
  // Only two of the three bytes are overwritten. The result "DSk" shows that the open did not
  // truncate the file, and reading it before the release shows that the write is not held back in
  // a buffer.
  EXPECT_EQ(osd_fputbytes(f, "DS", 2), 2);
  EXPECT_EQ(dir.read("a/disk.dsk"), "DSk") << "in the file before the release";
  osd_frelease(f);
  EXPECT_EQ(dir.read("a/disk.dsk"), "DSk");
}

TEST_F(FileIoTest, RemainingNameForms) {
  // Each row: files laid out, then one open that only that form can answer.
  struct Case {
    const char* what;
    // Pairs of path and contents, relative to the temporary directory. Either this or the archive
    // below is used in a row, never both.
    std::vector<std::pair<std::string, std::string>> files;
    std::string zip;  // an archive with member "m.bin" = "zipped", or ""
    const char* sys;
    const char* file;
    int kind;
    const char* expect;
  } cases[] = {
      {"sample in the set's archive", {}, "SAMPLES/s1.zip", "s1", "m.bin", FILEKIND_SAMPLE, "zipped"},
      {"sample in a .zip directory", {{"SAMPLES/s2.zip/m.bin", "zdir"}}, "", "s2", "m.bin", FILEKIND_SAMPLE, "zdir"},
      {"update in the system directory", {{"ROMS/u1/d.dsk", "sysdir"}}, "", "u1", "d.dsk", FILEKIND_IMAGE_UPDATE, "sysdir"},
      {"update in a .zip directory", {{"ROMS/u2.zip/d.dsk", "zdir"}}, "", "u2", "d.dsk", FILEKIND_IMAGE_UPDATE, "zdir"},
      {"update zipped alone", {}, "ROMS/u3/m.zip", "u3", "m.bin", FILEKIND_IMAGE_UPDATE, "zipped"},
      {"hiscore in HI.zip/", {{"HI.zip/h1.hi", "hz"}}, "", "h1", nullptr, FILEKIND_HISCORE, "hz"},
      {"state in STA.zif/", {{"STA.zif/s.sta", "sz"}}, "", "s", nullptr, FILEKIND_SAVESTATE, "sz"},
      {"input log in INP.zip/", {{"INP.zip/r.inp", "iz"}}, "", "r", nullptr, FILEKIND_INPUT_LOG, "iz"},
      {"artwork in ARTWORK.zif/", {{"ARTWORK.zif/a.png", "az"}}, "", nullptr, "a.png", FILEKIND_ARTWORK, "az"},
  };
  // Leaves ROMS as the only entry, so "a" cannot answer. The cache is kept from SetUp, and the
  // rows use different base names so that a remembered miss from one cannot spoil another.
  decompose_rom_sample_path(roms.c_str(), (dir / "SAMPLES").c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [path, bytes] : c.files) dir.write(path, bytes);
    if (!c.zip.empty()) {
      ASSERT_TRUE(dir.zip(c.zip, {{"m.bin", "zipped"}}));
    }
    EXPECT_EQ(open_read(c.sys, c.file, c.kind), c.expect);
  }
}

TEST_F(FileIoTest, FixedDirectoryKinds) {
  // Made beforehand so that this test depends only on the name forms, not on the creation of
  // missing directories.
  for (auto* d : {"HI", "CFG", "STA", "INP", "SNAP", "MEMCARD", "ARTWORK"}) dir.mkdir(d);
  const FixedFile cases[] = {
      {FILEKIND_HISCORE, "coleco", nullptr, "HI/coleco.hi"},
      {FILEKIND_MACHINE_CFG, "coleco", nullptr, "CFG/coleco.cfg"},
      {FILEKIND_SAVESTATE, "coleco", nullptr, "STA/coleco.sta"},
      {FILEKIND_SAVESTATE, nullptr, "slot1", "STA/slot1.sta"},
      {FILEKIND_INPUT_LOG, "rec", nullptr, "INP/rec.inp"},
      {FILEKIND_MEMCARD, nullptr, "card0", "MEMCARD/card0"},
  };
  // Writes each file through the layer and reads it back through the same names, so both
  // directions must agree on the path.
  for (const FixedFile& c : cases) {
    write_data(c);
    EXPECT_EQ(open_read(c.sys, c.file, c.kind), "data");
  }
  // Snapshots are written only.
  OsdFile* f = osd_fopen(nullptr, "coleco", FILEKIND_SNAPSHOT, 1);
  ASSERT_NE(f, nullptr);
  osd_frelease(f);
  EXPECT_TRUE(std::filesystem::exists(dir / "SNAP/coleco.png"));
  EXPECT_EQ(osd_fopen(nullptr, "coleco", FILEKIND_SNAPSHOT, 0), nullptr);
  // The second and third forms: dir.zip/ and dir.zif/ as directories.
  dir.write("CFG.zif/nes.cfg", std::string("zif"));
  // CFG itself holds no nes.cfg, so the search has to go past it to the .zif directory.
  EXPECT_EQ(open_read("nes", nullptr, FILEKIND_MACHINE_CFG), "zif");
  // An input log inside the archive INP/S.zip.
  ASSERT_TRUE(dir.zip("INP/game.zip", {{"game.inp", "log"}}));
  EXPECT_EQ(open_read("game", nullptr, FILEKIND_INPUT_LOG), "log");
  // Artwork: a file, then the archive named after it.
  dir.write("ARTWORK/back.png", std::string("art"));
  EXPECT_EQ(open_read(nullptr, "back.png", FILEKIND_ARTWORK), "art");
  ASSERT_TRUE(dir.zip("ARTWORK/over.zip", {{"over.png", "zart"}}));
  // No loose over.png exists; the name with its extension replaced leads to over.zip.
  EXPECT_EQ(open_read(nullptr, "over.png", FILEKIND_ARTWORK), "zart");
  EXPECT_EQ(osd_fopen(nullptr, "back.png", FILEKIND_ARTWORK, 1), nullptr);
  EXPECT_EQ(osd_fopen("x", "y", 12, 0), nullptr);
}

// A write into a fixed directory that does not exist yet creates it (one
// level); reads never do, and a path that cannot be made writes nothing.
TEST_F(FileIoTest, WritesCreateTheirMissingDirectory) {
  const FixedFile cases[] = {
      {FILEKIND_MACHINE_CFG, "coleco", nullptr, "CFG/coleco.cfg"},
      {FILEKIND_SAVESTATE, "coleco", nullptr, "STA/coleco.sta"},
      {FILEKIND_INPUT_LOG, "rec", nullptr, "INP/rec.inp"},
      {FILEKIND_MEMCARD, nullptr, "card0", "MEMCARD/card0"},
      {FILEKIND_SNAPSHOT, nullptr, "coleco", "SNAP/coleco.png"},
  };
  // The read must come before the writes: once a write has made CFG, its absence could no longer
  // be checked.
  EXPECT_EQ(osd_fopen("coleco", nullptr, FILEKIND_MACHINE_CFG, 0), nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir / "CFG"));
  for (const FixedFile& c : cases) write_data(c);
  dir.write("plain", std::string("x"));
  // "plain" is a regular file, so no directory can be made beneath it and the open must fail.
  file_dirs.cfg = dir / "plain/CFG";
  EXPECT_EQ(osd_fopen("coleco", nullptr, FILEKIND_MACHINE_CFG, 1), nullptr);
}

TEST_F(FileIoTest, EscapingNamesAreRefused) {
  dir.mkdir("CFG");
  dir.mkdir("SNAP");
  // Lies exactly where "../secret" would lead from CFG, so an unconfined read would find a real
  // file and return a handle.
  dir.write("secret.cfg", std::string("s"));
  // Covers climbing, going down into a subdirectory, an absolute path, the bare parent and a
  // backslash. A separator is refused even where the path would stay inside the directory.
  const char* bad[] = {"../secret", "sub/x", "/etc/passwd", "..", "a\\b"};
  for (const char* name : bad) {
    SCOPED_TRACE(name);
    for (int kind : {FILEKIND_HISCORE, FILEKIND_MACHINE_CFG, FILEKIND_SAVESTATE, FILEKIND_INPUT_LOG}) {
      EXPECT_EQ(osd_fopen(name, nullptr, kind, 0), nullptr);
      EXPECT_EQ(osd_fopen(name, nullptr, kind, 1), nullptr);
    }
    for (int kind : {FILEKIND_SAVESTATE, FILEKIND_MEMCARD, FILEKIND_ARTWORK, FILEKIND_SNAPSHOT})
      EXPECT_EQ(osd_fopen(nullptr, name, kind, 1), nullptr);
    EXPECT_EQ(osd_fopen(name, "f.rom", FILEKIND_ROM, 0), nullptr);
    EXPECT_EQ(osd_fopen("coleco", name, FILEKIND_ROM, 0), nullptr);
    // Only the system name is tested for images, because their file name may be a path.
    EXPECT_EQ(osd_fopen(name, "f.rom", FILEKIND_IMAGE_READ, 0), nullptr);
  }
  // The snapshot name "../secret" would have landed here if it had been joined to SNAP unchecked.
  EXPECT_FALSE(std::filesystem::exists(dir / "secret.png"));
  // Far longer than a path component may be; the open must give null, neither cutting the name
  // short nor overrunning a buffer.
  const std::string longname(2048, 'x');
  EXPECT_EQ(osd_fopen(longname.c_str(), nullptr, FILEKIND_MACHINE_CFG, 1), nullptr);
  EXPECT_EQ(osd_fopen("coleco", longname.c_str(), FILEKIND_IMAGE_READ, 0), nullptr);
  // -romdir stands for the system name and is confined like it.
  fileio_romdir = "../x";
  EXPECT_EQ(osd_fopen("coleco", nullptr, FILEKIND_MACHINE_CFG, 1), nullptr);
}

TEST_F(FileIoTest, RomdirReplacesTheSystemName) {
  dir.write("ROMS/other/f.rom", std::string("other"));
  fileio_romdir = "other";
  // The file exists only under "other", so asking for "coleco" succeeds only through the
  // replacement. The probe below follows the same rule.
  EXPECT_EQ(open_read("coleco", "f.rom", FILEKIND_ROM), "other");
  int len = 0;
  uint32_t crc = 0;
  EXPECT_EQ(osd_fprobe("coleco", "f.rom", &len, &crc), 0);
  EXPECT_EQ(osd_fexists("coleco", FILEKIND_ROM), 0);  // not for osd_fexists
}

TEST_F(FileIoTest, ExistsAndProbe) {
  dir.mkdir("a/coleco");
  // The contents are no valid archive, which does not matter here: the existence check goes by the
  // entry's presence.
  dir.write("ROMS/coleco.zip", std::string("x"));
  EXPECT_EQ(osd_fexists("coleco", FILEKIND_ROM), 1);
  // A null name continues the previous search. "coleco" matches in the first entry as a directory
  // and in the second as an archive, giving 1, then 2, then 0 when nothing is left. The position
  // is kept between calls, so these three must stay together and in order.
  EXPECT_EQ(osd_fexists(nullptr, FILEKIND_ROM), 2);
  EXPECT_EQ(osd_fexists(nullptr, FILEKIND_ROM), 0);
  EXPECT_EQ(osd_fexists("nothing", FILEKIND_IMAGE_READ), 0);
  EXPECT_EQ(osd_fexists("coleco", FILEKIND_MACHINE_CFG), 0);
  dir.write("SNAP/shot.png", std::string("p"));
  EXPECT_EQ(osd_fexists("shot", FILEKIND_SNAPSHOT), 1);
  EXPECT_EQ(osd_fexists("shot2", FILEKIND_SNAPSHOT), 0);

  dir.write("a/nes/a.rom", std::string("abc"));
  ASSERT_TRUE(dir.zip("ROMS/sms.zip", {{"b.rom", "defg"}}));
  int len = 0;
  uint32_t crc = 0;
  // Length and CRC come back without a handle, and in the same way for a loose file and for a zip
  // member.
  EXPECT_EQ(osd_fprobe("nes", "a.rom", &len, &crc), 0);
  EXPECT_EQ(len, 3);
  EXPECT_EQ(crc, crc_of("abc"));
  EXPECT_EQ(osd_fprobe("sms", "b.rom", &len, &crc), 0);
  EXPECT_EQ(len, 4);
  EXPECT_EQ(crc, crc_of("defg"));
  EXPECT_EQ(osd_fprobe("sms", "c.rom", &len, &crc), -1);
}

TEST_F(FileIoTest, StatCacheRemembersMissingPaths) {
  struct stat st;
  const std::string p = dir / "later";
  // This first look-up stores the miss that the rest of the test depends on, so it must come
  // before the directory is made.
  EXPECT_NE(fileio_stat_cached(p.c_str(), &st), 0);
  dir.mkdir("later");
  EXPECT_NE(fileio_stat_cached(p.c_str(), &st), 0);  // still the cached answer
  // The plain system call sees the new directory, which proves that the miss above came from the
  // cache.
  EXPECT_EQ(stat(p.c_str(), &st), 0);
  // Enough other look-ups push it out of the cache.
  for (int i = 0; i < fileio_stat_cache_size(); i++) fileio_stat_cached((dir / std::to_string(i)).c_str(), &st);
  // With the fixture's two ROM entries the cache has 6 * 2 + 6 = 18 slots, so 18 other paths are
  // enough to displace the old answer and force a fresh look.
  EXPECT_EQ(fileio_stat_cached(p.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(FileIoTest, MemoryHandleReads) {
  dir.write("a/m/d.bin", std::string("0123456789"));
  OsdFile* f = osd_fopen("m", "d.bin", FILEKIND_ROM, 0);
  ASSERT_NE(f, nullptr);
  uint8_t buf[20] = {};
  // Three bytes are placed two apart, at 0, 2 and 4. The gaps are left alone, which is why the
  // buffer starts zeroed and buf[1] is checked.
  EXPECT_EQ(osd_fgetbytes_strided(f, buf, 3, 2), 3);
  EXPECT_EQ(buf[0], '0');
  EXPECT_EQ(buf[2], '1');
  EXPECT_EQ(buf[4], '2');
  EXPECT_EQ(buf[1], 0);
  // Continues at offset 3, as the strided read consumed three file bytes, not six. The bytes
  // "3456" are exchanged in pairs to "4365".
  EXPECT_EQ(osd_fgetbytes_swapped(f, buf, 4), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), "4365");
  EXPECT_EQ(osd_fputbytes(f, "x", 1), 0);  // memory storage takes no writes
  // Origin 2 counts from the end. The offset is not clamped: 10 bytes past a 10-byte file is 20,
  // and a read from there gives 0.
  EXPECT_EQ(osd_fseek(f, 10, 2), 0);
  EXPECT_EQ(f->offset, 20u);
  EXPECT_EQ(osd_fgetbytes(f, buf, 5), 0);
  // Moves back to offset 7, where only three of the five bytes asked for remain; a short read
  // returns the true count.
  osd_fseek(f, -3, 2);
  EXPECT_EQ(osd_fgetbytes(f, buf, 5), 3);
  osd_frelease(f);
}

TEST_F(FileIoTest, StreamWritesAndStridedReads) {
  dir.mkdir("MEMCARD");
  OsdFile* f = osd_fopen(nullptr, "c", FILEKIND_MEMCARD, 1);
  ASSERT_NE(f, nullptr);
  uint8_t data[4] = {1, 2, 3, 4};
  // The swap happens on the way to the file: 1, 2, 3, 4 is stored as 2, 1, 4, 3.
  EXPECT_EQ(osd_fputbytes_swapped(f, data, 4), 4);
  EXPECT_EQ(data[0], 1);  // the caller's buffer is unchanged
  osd_frelease(f);
  EXPECT_EQ(dir.read("MEMCARD/c"), std::string("\2\1\4\3", 4));
  std::string big(10000, '\0');
  for (size_t i = 0; i < big.size(); i++) big[i] = char(i);
  dir.write("MEMCARD/big", big);
  f = osd_fopen(nullptr, "big", FILEKIND_MEMCARD, 0);
  std::vector<uint8_t> out(20000);
  // The last byte lands at 2 * 9999 = 19998, within the 20000 allotted. Its value is 9999 modulo
  // 256, which is 15, so a slip in position anywhere in the long read would show.
  EXPECT_EQ(osd_fgetbytes_strided(f, out.data(), 10000, 2), 10000);
  EXPECT_EQ(out[2 * 9999], uint8_t(9999));
  osd_frelease(f);
}

TEST_F(FileIoTest, CrcDatabase) {
  const std::string cfg = dir / "orvo.cfg";
  // Selected before the database is read, so that the check further down can tell whether reading
  // it redirects later settings.
  config_file_select(cfg.c_str());
  // Keys are matched as hexadecimal without leading zeros: 0xabcd finds "abcd", and the padded
  // "0000abcd" is never reached.
  dir.write("CRC/coleco.crc", std::string("[coleco]\nabcd = Short Key Game\n"
                                          "0000abcd = Never Found\n"
                                          "deadbeef = Beef Game\n"));
  EXPECT_EQ(fileio_describe_image_crc(0xdeadbeef, 100, "coleco"), 1);
  EXPECT_EQ(image_crc_info.description, "Beef Game");
  EXPECT_EQ(image_crc_info.length, 100u);
  EXPECT_EQ(fileio_describe_image_crc(0xabcd, 7, "coleco"), 1);
  EXPECT_EQ(image_crc_info.description, "Short Key Game");
  // With a database but no match the result is 0, yet the record is still filled in with a fixed
  // description.
  EXPECT_EQ(fileio_describe_image_crc(0x1234, 7, "coleco"), 0);
  EXPECT_EQ(image_crc_info.description, "Unknown - No CRC Match");
  // Later writes still land in orvo.cfg, never in the database.
  const std::string db = dir.read("CRC/coleco.crc");
  // The write comes after several database look-ups and must reach orvo.cfg; the database is
  // compared with the copy taken just before.
  config_set_string("config", "probe", "1");
  config_file_release();
  EXPECT_EQ(dir.read("CRC/coleco.crc"), db);
  EXPECT_NE(dir.read("orvo.cfg").find("probe"), std::string::npos);
  // An image opened for reading is described by its CRC.
  dir.write("a/x.rom", std::string("Beef"));
  dir.write("CRC/sys.crc", "[sys]\n" + [] {
    char k[16];
    // "%x" writes no leading zeros, matching the key form above. Eight digits and the terminator
    // fit easily in 16 bytes.
    std::snprintf(k, sizeof k, "%x", crc_of("Beef"));
    return std::string(k);
  }() + " = Known\n");
  OsdFile* f = osd_fopen("sys", "x.rom", FILEKIND_IMAGE_READ, 0);
  ASSERT_NE(f, nullptr);
  // The open itself did the look-up, using the CRC of the four bytes it read.
  EXPECT_EQ(image_crc_info.description, "Known");
  osd_frelease(f);
  // Without a database directory the call returns 0 and leaves the record untouched, unlike the
  // failed match above; the CRC therefore stays at the zero set here.
  file_dirs.crc.clear();
  image_crc_info = {};
  EXPECT_EQ(fileio_describe_image_crc(0xdeadbeef, 1, "coleco"), 0);
  EXPECT_EQ(image_crc_info.crc, 0u);
}

}  // namespace
