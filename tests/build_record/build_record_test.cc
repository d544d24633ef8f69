// SPDX-License-Identifier: MIT
// The build identification record, read the way outside programs read it: the shared library
// is loaded by path and the records found by name, and the file itself is searched the way
// what(1)-style tools search it. The test does not link the library and does not use its
// header's record type: every field is found at its byte offset, so a layout fault in the
// header shows up here too.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "civil_time.h"

namespace {

// Counts the whole record: 10 header bytes, the ten text fields and one closing byte at index
// 1859, the last that HeaderBytes reads.
constexpr std::size_t kRecordSize = 1860;
constexpr const char* kFilled = "morva_fc97fc89_libmorva_time_sw_version";
// This name is also the tail of kFilled, so a lookup has to compare whole names; a suffix match
// would confuse the two records.
constexpr const char* kEmpty = "sw_version";

// Where one text lies in the record, in bytes from its start. The width includes the terminating
// NUL, so a 16-byte field holds at most 15 characters. The name serves failure messages only.
struct Field {
  const char* name;
  std::size_t offset;
  std::size_t width;
};

// The fields lie end to end without padding: each offset plus its width is the next offset. Here
// 10 + 128 = 138, where image_type begins, and at the far end 1794 + 65 = 1859. Changing one width
// therefore moves every later offset and kRecordSize with it.
constexpr Field kRelease{"release", 10, 128};
constexpr Field kImageType{"image_type", 138, 32};
constexpr Field kBuildUser{"build_user", 170, 16};
constexpr Field kBuildDate{"build_date", 186, 32};
constexpr Field kWhatString{"what_string", 218, 260};
constexpr Field kBanner{"banner", 478, 512};
constexpr Field kHostWhatString{"host_what_string", 990, 516};
constexpr Field kBuildHost{"build_host", 1506, 32};
constexpr Field kBuildDir{"build_dir", 1538, 256};
constexpr Field kLabel{"label", 1794, 65};
constexpr Field kTextFields[] = {kRelease, kImageType,      kBuildUser, kBuildDate, kWhatString,
                                 kBanner,  kHostWhatString, kBuildHost, kBuildDir,  kLabel};

// One dynamic symbol of the library file, with the section that holds it.
struct ElfSymbol {
  bool found = false;
  // For a shared library this is an address relative to where the library is loaded, not a file
  // position; file_offset is worked out from it.
  std::uint64_t value = 0;
  std::uint64_t size = 0;
  unsigned type = 0;
  unsigned binding = 0;
  unsigned visibility = 0;
  std::string section;
  std::uint32_t section_type = 0;
  std::uint64_t section_flags = 0;
  std::uint64_t file_offset = 0;  // meaningful for sections with file contents only
};

std::vector<unsigned char> read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies a T out of the file image and returns false when it would run past the end. The offset is
// compared first so that the subtraction cannot wrap, and memcpy is used because the offset need
// not be aligned for T.
template <typename T>
bool read_at(const std::vector<unsigned char>& file, std::uint64_t offset, T* out) {
  if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
  std::memcpy(out, file.data() + offset, sizeof(T));
  return true;
}

// Reads up to the NUL or the end of the file, whichever comes first; an offset past the end gives
// an empty string.
std::string c_string_at(const std::vector<unsigned char>& file, std::uint64_t offset) {
  std::string s;
  for (std::uint64_t i = offset; i < file.size() && file[i] != 0; ++i)
    s.push_back(static_cast<char>(file[i]));
  return s;
}

// Looks a name up in the file's dynamic symbol table (.dynsym), which is what the dynamic
// linker and readelf --dyn-syms read.
ElfSymbol find_dynamic_symbol(const std::vector<unsigned char>& file, const char* name) {
  // Every early return hands back this object with found still false, so a file that is not 64-bit
  // ELF, or is cut short, looks to the tests like a missing symbol.
  ElfSymbol result;
  Elf64_Ehdr eh{};
  if (!read_at(file, 0, &eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
      eh.e_ident[EI_CLASS] != ELFCLASS64)
    return result;
  // All section headers are read before the search because the symbol table refers to others by
  // index: its string table through sh_link, and the section holding each symbol through st_shndx.
  std::vector<Elf64_Shdr> sections(eh.e_shnum);
  for (std::size_t i = 0; i < sections.size(); ++i)
    if (!read_at(file, eh.e_shoff + i * sizeof(Elf64_Shdr), &sections[i])) return result;
  if (eh.e_shstrndx >= sections.size()) return result;
  const Elf64_Shdr& names = sections[eh.e_shstrndx];
  for (const Elf64_Shdr& dynsym : sections) {
    // For a symbol table, sh_link is the index of the string table with its names, so it is
    // checked before it is used as an index.
    if (dynsym.sh_type != SHT_DYNSYM || dynsym.sh_link >= sections.size()) continue;
    const Elf64_Shdr& strtab = sections[dynsym.sh_link];
    for (std::uint64_t off = 0; off + sizeof(Elf64_Sym) <= dynsym.sh_size;
         off += sizeof(Elf64_Sym)) {
      Elf64_Sym sym{};
      if (!read_at(file, dynsym.sh_offset + off, &sym)) return result;
      if (c_string_at(file, strtab.sh_offset + sym.st_name) != name) continue;
      result.found = true;
      result.value = sym.st_value;
      result.size = sym.st_size;
      result.type = ELF64_ST_TYPE(sym.st_info);
      result.binding = ELF64_ST_BIND(sym.st_info);
      result.visibility = ELF64_ST_VISIBILITY(sym.st_other);
      // An undefined symbol has no section, and reserved indices such as SHN_ABS lie beyond the
      // table. Both leave the section name empty and file_offset at 0.
      if (sym.st_shndx != SHN_UNDEF && sym.st_shndx < sections.size()) {
        const Elf64_Shdr& sec = sections[sym.st_shndx];
        result.section = c_string_at(file, names.sh_offset + sec.sh_name);
        result.section_type = sec.sh_type;
        result.section_flags = sec.sh_flags;
        // The symbol's distance from its section's address is also its distance from the section's
        // start in the file. With a section at address 0x4000 and file offset 0x3000, a symbol at
        // 0x4020 is found at 0x3020.
        result.file_offset = sec.sh_offset + (sym.st_value - sec.sh_addr);
      }
      return result;
    }
  }
  return result;
}

// The width bounds the scan, so a field without a NUL yields exactly its own bytes and does not
// run into the next field.
std::string text_of(const unsigned char* record, const Field& f) {
  const char* p = reinterpret_cast<const char*>(record + f.offset);
  return std::string(p, strnlen(p, f.width));
}

// Converts to a time and back and compares every part. gmtime_r yields only dates that exist, so
// 30 February or hour 24 cannot come back unchanged.
bool is_valid_utc(int year, int month, int day, int hour, int minute, int second) {
  const auto t = static_cast<std::time_t>(utc(year, month, day, hour, minute, second));
  std::tm back{};
  return gmtime_r(&t, &back) != nullptr && back.tm_year == year - 1900 &&
         back.tm_mon == month - 1 && back.tm_mday == day && back.tm_hour == hour &&
         back.tm_min == minute && back.tm_sec == second;
}

// Loads the library and reads its file once for the whole suite. The tests share the results
// through static members and only read them; filled_ and empty_ point into the loaded library and
// are valid only until dlclose.
class BuildRecord : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // RTLD_LOCAL keeps the library's symbols out of the global scope, so they are looked up
    // through this handle.
    handle_ = dlopen(MORVA_TIME_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    filled_ = static_cast<const unsigned char*>(dlsym(handle_, kFilled));
    empty_ = static_cast<const unsigned char*>(dlsym(handle_, kEmpty));
    file_ = new std::vector<unsigned char>(read_file(MORVA_TIME_LIBRARY));
  }
  static void TearDownTestSuite() {
    delete file_;
    file_ = nullptr;
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
  }
  void SetUp() override {
    // The order matters: when dlopen fails, filled_ and file_ both stay null, and this check stops
    // the test before file_ is dereferenced below.
    ASSERT_NE(filled_, nullptr) << kFilled << " not found by dlsym";
    ASSERT_NE(empty_, nullptr) << kEmpty << " not found by dlsym";
    ASSERT_FALSE(file_->empty()) << "cannot read " << MORVA_TIME_LIBRARY;
  }
  std::string text(const Field& f) const { return text_of(filled_, f); }

  static void* handle_;
  static const unsigned char* filled_;
  static const unsigned char* empty_;
  static std::vector<unsigned char>* file_;
};

void* BuildRecord::handle_ = nullptr;
const unsigned char* BuildRecord::filled_ = nullptr;
const unsigned char* BuildRecord::empty_ = nullptr;
std::vector<unsigned char>* BuildRecord::file_ = nullptr;

TEST_F(BuildRecord, BothAreGlobalObjectsOfTheRecordSizeInWritableData) {
  struct Case {
    const char* name;
    const unsigned char* loaded;
    const char* section;
    std::uint32_t section_type;
  };
  // A .data object has its bytes stored in the file, while a .bss object takes no file space and
  // is zeroed at load. That is why only the filled record can be compared with the file.
  const Case cases[] = {{kFilled, filled_, ".data", SHT_PROGBITS},
                        {kEmpty, empty_, ".bss", SHT_NOBITS}};
  for (const Case& c : cases) {
    const ElfSymbol sym = find_dynamic_symbol(*file_, c.name);
    ASSERT_TRUE(sym.found) << c.name << " is not in the dynamic symbol table";
    EXPECT_EQ(sym.size, kRecordSize) << c.name;
    EXPECT_EQ(sym.type, unsigned{STT_OBJECT}) << c.name;
    EXPECT_EQ(sym.binding, unsigned{STB_GLOBAL}) << c.name;
    EXPECT_EQ(sym.visibility, unsigned{STV_DEFAULT}) << c.name;
    EXPECT_EQ(sym.section, c.section) << c.name;
    EXPECT_EQ(sym.section_type, c.section_type) << c.name;
    // Masking tests that both bits are set and tolerates other flags on the section.
    EXPECT_EQ(sym.section_flags & (SHF_WRITE | SHF_ALLOC), std::uint64_t{SHF_WRITE | SHF_ALLOC})
        << c.name;
    // dlsym found the object that the table describes, not some other copy.
    Dl_info info{};
    ASSERT_NE(dladdr(c.loaded, &info), 0) << c.name;
    // dli_fbase is where the library was mapped, so the difference is the load-relative address
    // that the symbol table records.
    EXPECT_EQ(
        static_cast<std::uint64_t>(c.loaded - static_cast<const unsigned char*>(info.dli_fbase)),
        sym.value)
        << c.name;
  }
  EXPECT_NE(filled_, empty_);
}

TEST_F(BuildRecord, LoadedRecordIsTheOneInTheFile) {
  const ElfSymbol sym = find_dynamic_symbol(*file_, kFilled);
  ASSERT_TRUE(sym.found);
  // Keeps the comparison below inside the file image.
  ASSERT_LE(sym.file_offset + kRecordSize, file_->size());
  EXPECT_EQ(std::memcmp(file_->data() + sym.file_offset, filled_, kRecordSize), 0)
      << "the loaded record differs from the bytes in " << MORVA_TIME_LIBRARY;
}

TEST_F(BuildRecord, EmptyRecordHoldsOnlyZeroBytes) {
  // ASSERT stops at the first nonzero byte rather than reporting up to 1860 of them.
  for (std::size_t i = 0; i < kRecordSize; ++i) ASSERT_EQ(empty_[i], 0) << "byte " << i;
}

TEST_F(BuildRecord, HeaderBytes) {
  EXPECT_EQ(std::memcmp(filled_, "@QVM", 4), 0);
  const unsigned char letter = filled_[4];
  EXPECT_TRUE((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))
      << "release letter " << int{letter};
  EXPECT_EQ(filled_[5], MORVA_TIME_EXPECT_MAJOR);
  EXPECT_EQ(filled_[6], 0);
  EXPECT_EQ(filled_[7], MORVA_TIME_EXPECT_MINOR);
  EXPECT_EQ(filled_[8], 0);
  EXPECT_EQ(filled_[9], 0);
  EXPECT_EQ(filled_[1859], 5);
}

TEST_F(BuildRecord, TextFieldsAreAsciiPaddedWithNulToTheirEnd) {
  for (const Field& f : kTextFields) {
    const unsigned char* p = filled_ + f.offset;
    std::size_t length = 0;
    while (length < f.width && p[length] != 0) ++length;
    // Reaching the full width means no NUL was found; the checks below need a real end of text.
    ASSERT_LT(length, f.width) << f.name << " has no NUL";
    EXPECT_GT(length, 0u) << f.name << " is empty";
    for (std::size_t i = 0; i < length; ++i) {
      // The banner is the one text of several lines; a field is recognised by its offset, which is
      // unique.
      const bool line_feed_allowed = f.offset == kBanner.offset;
      EXPECT_TRUE((p[i] >= 0x20 && p[i] <= 0x7e) || (line_feed_allowed && p[i] == '\n'))
          << f.name << " byte " << i << " is " << int{p[i]};
    }
    // text_of stops at the first NUL, so stray bytes behind it would go unnoticed by the other
    // tests.
    for (std::size_t i = length; i < f.width; ++i)
      ASSERT_EQ(p[i], 0) << f.name << " byte " << i << " after the text";
  }
}

TEST_F(BuildRecord, MarkerBeginsExactlyTheTwoIdentificationStrings) {
  const ElfSymbol sym = find_dynamic_symbol(*file_, kFilled);
  ASSERT_TRUE(sym.found);
  std::vector<std::uint64_t> found;
  // Scans the whole file, so the marker appearing anywhere else, even in an unrelated string
  // constant, fails the test. Positions are collected in ascending order, as the expected list is.
  for (std::size_t i = 0; i + 4 <= file_->size(); ++i)
    if (std::memcmp(file_->data() + i, "@(#)", 4) == 0) found.push_back(i);
  const std::vector<std::uint64_t> expected = {sym.file_offset + 218, sym.file_offset + 990};
  EXPECT_EQ(found, expected) << "record at file offset " << sym.file_offset;
}

TEST_F(BuildRecord, CompositeTextsRepeatTheFields) {
  const std::string label = text(kLabel);
  const std::string release = text(kRelease);
  const std::string user = text(kBuildUser);
  const std::string date = text(kBuildDate);
  const std::string dir = text(kBuildDir);
  const std::string host = text(kBuildHost);
  EXPECT_EQ(label, "LIBMORVA-TIME");
  EXPECT_EQ(text(kWhatString),
            "@(#)" + label + " release " + release + " built by " + user + " on " + date);

  const std::string banner = text(kBanner);
  const std::string first_two =
      label + " release " + release + "\nBuilt by " + user + " on " + date + "\n";
  ASSERT_EQ(banner.substr(0, first_two.size()), first_two);
  const std::string rights = banner.substr(first_two.size());
  const std::size_t end3 = rights.find('\n');
  ASSERT_NE(end3, std::string::npos) << "banner has no third line: " << banner;
  EXPECT_GT(end3, 0u) << "empty third line";
  const std::string line4 = rights.substr(end3 + 1);
  ASSERT_FALSE(line4.empty()) << "banner has no fourth line";
  // The first line feed of the fourth line must be its last character, which rules out a fifth
  // line as well as a missing final line feed.
  EXPECT_EQ(line4.find('\n'), line4.size() - 1) << "fourth line must end the banner";
  EXPECT_GT(line4.size(), 1u) << "empty fourth line";

  const std::string hws = text(kHostWhatString);
  ASSERT_EQ(hws.rfind("@(#)", 0), 0u) << hws;
  // Ensures there is room for the colon and the directory, so the position computed next does not
  // wrap below zero.
  ASSERT_GT(hws.size(), dir.size() + 1) << hws;
  EXPECT_EQ(hws.substr(hws.size() - dir.size() - 1), ":" + dir);
  // What remains between the marker and the colon. For "@(#)box.lan:/b/libmorva-time" the sizes
  // are 28 in all and 16 for the directory, so 28 - 4 - 16 - 1 = 7 characters are taken:
  // "box.lan".
  const std::string full_host = hws.substr(4, hws.size() - 4 - dir.size() - 1);
  EXPECT_EQ(host.find('.'), std::string::npos) << host;
  // The added dot makes the short name end at a label boundary: "box" fits "box.lan" but not
  // "boxer.lan".
  EXPECT_TRUE(full_host == host || full_host.rfind(host + ".", 0) == 0)
      << "full name " << full_host << " does not begin with the host " << host;

  ASSERT_EQ(dir.front(), '/') << dir;
  EXPECT_EQ(dir.substr(dir.rfind('/') + 1), "libmorva-time") << dir;
}

TEST_F(BuildRecord, DateAndReleaseForms) {
  const std::string date = text(kBuildDate);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      date, m, std::regex(R"((\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2}) UTC)")))
      << date;
  EXPECT_EQ(date.size(), 23u);
  const auto n = [&m](std::size_t i) { return std::stoi(m[i].str()); };
  // The pattern checks only the number of digits, so a month of 13 would pass it and is caught
  // here.
  EXPECT_TRUE(is_valid_utc(n(1), n(2), n(3), n(4), n(5), n(6))) << date;

  const std::string release = text(kRelease);
  std::smatch r;
  // Group 3 takes digits only, so the first underscore ends it and a user name may itself contain
  // underscores: "7_a_b.r12" gives 7, "a_b" and 12.
  ASSERT_TRUE(std::regex_match(release, r, std::regex(R"((\d{8})\.(\d{6})\.(\d+)_(.+)\.r(\d+))")))
      << release;
  EXPECT_EQ(r[4].str(), text(kBuildUser));
  // The build reads its clock once, so the release stamp is the build date.
  const std::string stamp = date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2) + "." +
                            date.substr(11, 2) + date.substr(14, 2) + date.substr(17, 2);
  // The stamp is the date with its separators dropped and a dot between day and hour, so
  // "03:04:05" becomes "030405".
  EXPECT_EQ(r[1].str() + "." + r[2].str(), stamp);
}

TEST_F(BuildRecord, NamesTheDirectoryAndHostOfThisBuild) {
  if (MORVA_TIME_EXPECT_DETECTED == 0)
    GTEST_SKIP() << "build directory or host set by the configure step's settings";
  char buf[PATH_MAX];
  ASSERT_NE(realpath(MORVA_TIME_EXPECT_BUILD_DIR, buf), nullptr);
  // Copied because the next realpath call overwrites buf. Resolving both paths lets them differ in
  // symbolic links and still match.
  const std::string expected_dir = buf;
  ASSERT_NE(realpath(text(kBuildDir).c_str(), buf), nullptr) << text(kBuildDir);
  EXPECT_EQ(std::string(buf), expected_dir);

  char host[256] = {};
  // One byte is held back from the zeroed array, so the name stays terminated even if it is cut
  // short.
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  std::string short_host = host;
  // Without a dot, find returns npos and the whole name is kept.
  short_host = short_host.substr(0, short_host.find('.'));
  EXPECT_EQ(text(kBuildHost), short_host);
}

}  // namespace
