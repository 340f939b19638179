#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "devices/recording_console.h"
#include "driver/loader.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// A scratch directory of script files; expansion starts from "main.tvk" as
// typed on the command line (its directory given explicitly).
class ImportTest : public ::testing::Test {
 protected:
  // Import keys are lower-cased paths, so the scratch path is kept lower-case.
  void SetUp() override {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : test) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    dir_ = fs::temp_directory_path() / ("tarvik_import_" + std::to_string(::getpid()) + "_" + test);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string base() const { return dir_.string() + "/"; }

  void write(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }

  std::string expand(const std::string& mainText) {
    write("main.tvk", mainText);
    ImportList imports;
    imports.add(base() + "main.tvk");
    return expandImports(mainText, base(), imports, console);
  }

  fs::path dir_;
  RecordingConsole console;
};

TEST_F(ImportTest, RecognisesImportLinesLoosely) {
  write("lib.tvk", "L\n");
  write("two.tvk", "T\n");
  write("three.tvk", "3\n");
  EXPECT_EQ(expand("a\n   IMPORT \"lib.tvk\"\nImport\"two.tvk\"\niMpOrT  \"three.tvk\"  \nz\n"),
            "a\nL\n\nT\n\n3\n\nz\n");
}

TEST_F(ImportTest, MalformedOrLookalikeLinesStayOrdinary) {
  write("lib.tvk", "L\n");
  const char* lines[] = {
      "\timport \"lib.tvk\"",  // a tab is not trimmed
      "imports \"lib.tvk\"",   // a longer word
      "import2 \"lib.tvk\"",   //
      "import lib.tvk",        // no quotes
      "import \"lib.tvk",      // one quote
      "import \"",             // a single quote character
      "import",                //
  };
  for (const char* line : lines) {
    std::string text = std::string(line) + "\n";
    ImportList imports;
    EXPECT_EQ(expandImports(text, base(), imports, console), text) << line;
  }
  EXPECT_EQ(console.output, "");
}

TEST_F(ImportTest, CrLfBecomesLfAndLastLineGetsALineFeed) {
  write("lib.tvk", "x\r\ny");
  EXPECT_EQ(expand("a\r\nimport \"lib.tvk\"\r\nb"), "a\nx\ny\n\nb\n");
  EXPECT_EQ(expand(""), "");
  EXPECT_EQ(expand("\n\n"), "\n\n");
}

TEST_F(ImportTest, MutualImportsIncludeEachFileOnce) {
  write("a.tvk", "A\nimport \"b.tvk\"\n");
  write("b.tvk", "B\nimport \"a.tvk\"\nimport \"MAIN.tvk\"\n");
  EXPECT_EQ(expand("M\nimport \"a.tvk\"\nimport \"b.tvk\"\n"), "M\nA\nB\n\n\n");
  EXPECT_EQ(console.output, "");  // the main script's own key stops MAIN.tvk silently
}

TEST_F(ImportTest, SameFileByCaseOnceByOtherRelativeFormTwice) {
  write("lib.tvk", "L\n");
  EXPECT_EQ(expand("import \"lib.tvk\"\nimport \"LIB.TVK\"\nimport \"./lib.tvk\"\n"), "L\n\nL\n\n");
}

TEST_F(ImportTest, NestedImportsResolveAgainstTheImportingFile) {
  write("sub/inner.tvk", "import \"leaf.tvk\"\n");
  write("sub/leaf.tvk", "LEAF\n");
  write("leaf.tvk", "WRONG\n");
  EXPECT_EQ(expand("import \"sub/inner.tvk\"\n"), "LEAF\n\n\n");
}

TEST_F(ImportTest, AbsoluteNamesAreUsedUnchanged) {
  write("sub/abs.tvk", "ABS\n");
  std::string absolute = (dir_ / "sub" / "abs.tvk").string();
  ImportList imports;
  imports.add("main.tvk");
  EXPECT_EQ(expandImports("import \"" + absolute + "\"\n", "nowhere/", imports, console), "ABS\n\n");
  EXPECT_EQ(imports.paths[1], absolute);
}

TEST_F(ImportTest, UnreadableImportIsReportedOnceAndSkipped) {
  write("empty.tvk", "");
  EXPECT_EQ(expand("a\nimport \"gone.tvk\"\nimport \"empty.tvk\"\nimport \"GONE.tvk\"\nb\n"), "a\nb\n");
  EXPECT_EQ(console.output, "Import error: Could not read file \"" + base() +
                                "gone.tvk\"\nImport error: Could not read file \"" + base() +
                                "empty.tvk\"\n");
}

// Past the 128 recorded paths, a cycle between late files must still end.
TEST_F(ImportTest, CycleBeyondTheFixedTableEnds) {
  const int files = 140;
  for (int i = 1; i <= files; ++i) {
    std::string next = "f" + std::to_string(i + 1) + ".tvk";
    std::string text = "line" + std::to_string(i) + "\n";
    if (i < files) text += "import \"" + next + "\"\n";
    else text += "import \"f" + std::to_string(files - 1) + ".tvk\"\n";
    write("f" + std::to_string(i) + ".tvk", text);
  }
  ImportList imports;
  imports.add(base() + "main.tvk");
  std::string out = expandImports("import \"f1.tvk\"\n", base(), imports, console);
  EXPECT_EQ(imports.count, ImportList::kCapacity);
  EXPECT_EQ(imports.overflow.size(), static_cast<size_t>(files + 1 - ImportList::kCapacity));
  EXPECT_NE(out.find("line140\n"), std::string::npos);
  EXPECT_EQ(out.find("line139\n"), out.rfind("line139\n"));
}

TEST(Loader, DirPartAndLoadFile) {
  EXPECT_EQ(dirPart("a/b\\c.tvk"), "a/b\\");
  EXPECT_EQ(dirPart("dir/x"), "dir/");
  EXPECT_EQ(dirPart("x.tvk"), "");
  EXPECT_EQ(loadFile("/nonexistent/tarvik/file"), "");
  EXPECT_EQ(loadFile(fs::temp_directory_path().string()), "");  // a directory reads as empty

  fs::path p = fs::temp_directory_path() / ("tarvik_load_" + std::to_string(::getpid()));
  std::string bytes("a\r\nb\0c\xff", 7);
  std::ofstream(p, std::ios::binary) << bytes;
  EXPECT_EQ(loadFile(p.string()), bytes);
  fs::remove(p);
}

}  // namespace
}  // namespace tarvik
