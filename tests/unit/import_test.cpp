/*
 * Checks how import lines are replaced by the text of the files they name, and how a source file
 * is read from disk. Most tests write library files into a scratch folder and pass the main text
 * to expandSource, which saves it as main.tvk and expands it. The result is compared as exact
 * text, and in places by line origin or by the messages on the fixture's console, which add up
 * over the calls of one test. In the expected texts an import that brings in a file is followed by
 * an empty line, the rest of the import line itself.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "devices/recording_console.h"
#include "driver/loader.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// A scratch directory of script files; expansion starts from "main.tvk" in it.
class ImportTest : public ::testing::Test {
 protected:
  // Import keys are lower-cased paths, so the scratch path is kept lower-case.
  void SetUp() override {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // tolower is undefined for negative values, which a plain char can have, hence the cast to
    // unsigned char.
    for (char& c : test) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    dir_ = fs::temp_directory_path() / ("tarvik_import_" + std::to_string(::getpid()) + "_" + test);
    // A folder left by an earlier process with the same id would bring in stale files.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string base() const { return dir_.string() + "/"; }

  void write(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }

  // The text is handed over directly; the copy on disk is for libraries that import main.tvk back.
  SourceText expandSource(const std::string& mainText) {
    write("main.tvk", mainText);
    return expandImports(mainText, base() + "main.tvk", console);
  }
  std::string expand(const std::string& mainText) { return expandSource(mainText).text; }

  std::string importError(const std::string& name) {
    return "Import error: Could not read file \"" + base() + name + "\"\n";
  }

  fs::path dir_;
  RecordingConsole console;
};

TEST_F(ImportTest, RecognisesImportLinesLoosely) {
  write("lib.tvk", "L\n");
  write("two.tvk", "T\n");
  write("three.tvk", "3\n");
  // Blanks before the word and after the closing quote are accepted, and so is no blank at all
  // before the opening quote.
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
  // A line that is not quite an import passes through unchanged and without a message.
  for (const char* line : lines) {
    std::string text = std::string(line) + "\n";
    EXPECT_EQ(expand(text), text) << line;
  }
  EXPECT_EQ(console.output, "");
}

TEST_F(ImportTest, CrLfBecomesLfAndLastLineGetsALineFeed) {
  write("lib.tvk", "x\r\ny");
  // The library's last line "y" gets a line feed of its own, and the import line adds the empty
  // line after it. Without this "y" would run into the text that follows.
  EXPECT_EQ(expand("a\r\nimport \"lib.tvk\"\r\nb"), "a\nx\ny\n\nb\n");
  EXPECT_EQ(expand(""), "");
  EXPECT_EQ(expand("\n\n"), "\n\n");
}

TEST_F(ImportTest, ByteOrderMarksAreSkipped) {
  write("lib.tvk", "\xEF\xBB\xBFL\n");
  // The mark stands directly before the word import; if it were kept, the line would not begin
  // with that word.
  write("main.tvk", "\xEF\xBB\xBFimport \"lib.tvk\"\n");
  std::string problem;
  std::string script = loadSource(base() + "main.tvk", kMaxSourceBytes, false, problem);
  EXPECT_EQ(expandImports(script, base() + "main.tvk", console).text, "L\n\n");
}

TEST_F(ImportTest, EveryLineKnowsItsFileAndLine) {
  write("sub/lib.tvk", "x = 1\n\nPRINT x\n");
  SourceText source = expandSource("' main\nimport \"sub/lib.tvk\"\n  PRINT 2\n");
  ASSERT_EQ(source.text, "' main\nx = 1\n\nPRINT x\n\n  PRINT 2\n");
  const char* where[] = {"main.tvk 1", "lib.tvk 1", "lib.tvk 2", "lib.tvk 3", "main.tvk 2", "main.tvk 3"};
  // fileOf and numberOf are asked with lines counted from 0, but the numbers they give start at 1.
  // The empty line after the library's text belongs to the import line, main.tvk 2.
  for (uint32_t line = 0; line < 6; ++line)
    EXPECT_EQ(fs::path(source.fileOf(line)).filename().string() + " " + std::to_string(source.numberOf(line)),
              where[line]);
  EXPECT_EQ(source.files[1], base() + "sub/lib.tvk");  // as the user would open it
  EXPECT_EQ(source.textOf(5), "  PRINT 2");
  EXPECT_EQ(source.textOf(99), "  PRINT 2");  // the end of input is on the last line
}

TEST_F(ImportTest, MutualImportsIncludeEachFileOnce) {
  write("a.tvk", "A\nimport \"b.tvk\"\n");
  write("b.tvk", "B\nimport \"a.tvk\"\nimport \"MAIN.tvk\"\nimport \"./main.tvk\"\n");
  // The three imports inside b.tvk name files already taken and leave nothing, not even an empty
  // line. The two empty lines come from the import of b in a and of a in main; main's own import
  // of b is then a repeat.
  EXPECT_EQ(expand("M\nimport \"a.tvk\"\nimport \"b.tvk\"\n"), "M\nA\nB\n\n\n");
  EXPECT_EQ(console.output, "");
}

// However a file is named (letter case, "./", "//", "..", a link), it is one file.
TEST_F(ImportTest, SameFileByAnySpellingOnce) {
  write("lib.tvk", "L\n");
  write("one.tvk", "ONE\nimport \"./one.tvk\"\n");
  fs::create_symlink(dir_ / "lib.tvk", dir_ / "link.tvk");
  // Only the first of the six spellings of lib.tvk brings in text, and one.tvk's import of itself
  // is dropped.
  EXPECT_EQ(expand("import \"lib.tvk\"\nimport \"LIB.TVK\"\nimport \"./lib.tvk\"\nimport \".//lib.tvk\"\n"
                   "import \"sub/../lib.tvk\"\nimport \"link.tvk\"\nimport \"one.tvk\"\n"),
            "L\n\nONE\n\n");
}

TEST_F(ImportTest, NestedImportsResolveAgainstTheImportingFile) {
  write("sub/inner.tvk", "import \"leaf.tvk\"\n");
  write("sub/leaf.tvk", "LEAF\n");
  write("leaf.tvk", "WRONG\n");
  // Both folders hold a leaf.tvk, so the text shows which one was taken. Two nested imports leave
  // two empty lines.
  EXPECT_EQ(expand("import \"sub/inner.tvk\"\n"), "LEAF\n\n\n");
}

TEST_F(ImportTest, AbsoluteNamesAreUsedUnchanged) {
  write("sub/abs.tvk", "ABS\n");
  std::string absolute = (dir_ / "sub" / "abs.tvk").string();
  // The script's path need not exist here: an absolute name is not joined to its folder.
  SourceText source = expandImports("import \"" + absolute + "\"\n", "nowhere/main.tvk", console);
  EXPECT_EQ(source.text, "ABS\n\n");
  EXPECT_EQ(source.files[1], absolute);
}

TEST_F(ImportTest, UnreadableImportIsReportedOnceAndSkipped) {
  write("empty.tvk", "");
  EXPECT_EQ(expand("a\nimport \"gone.tvk\"\nimport \"empty.tvk\"\nimport \"GONE.tvk\"\nb\n"), "a\nb\n");
  // An empty file is treated like a missing one. A failed import leaves no empty line, and
  // "GONE.tvk" counts as the name already tried, so it gets no second message.
  EXPECT_EQ(console.output, importError("gone.tvk") + importError("empty.tvk"));
}

// A FIFO would block the load, a device would never end, a folder has no text.
TEST_F(ImportTest, OnlyRegularFilesAreImported) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(expand("import \"fifo\"\nimport \"sub\"\nimport \"/dev/zero\"\nok\n"), "ok\n");
  EXPECT_EQ(console.output, importError("fifo") + importError("sub") +
                                "Import error: Could not read file \"/dev/zero\"\n");
}

TEST_F(ImportTest, ScriptAndImportsTogetherAreCapped) {
  // Just over half the limit: each file fits alone, but the two together do not.
  std::string half(kMaxSourceBytes / 2 + 1, 'x');
  write("big.tvk", half);
  SourceText source = expandSource(half + "\nimport \"big.tvk\"\nok\n");
  // The import line vanishes, leaving the long line, its line feed and "ok" with its own: 1 + 3 =
  // 4 more bytes.
  EXPECT_EQ(source.text.size(), half.size() + 4);
  EXPECT_EQ(console.output, importError("big.tvk"));
}

// The expansion runs on a stack far smaller than a chain this long would
// need if each import nested a call.
TEST_F(ImportTest, LongChainsOfImportsNeedNoDeepRecursion) {
  const int files = 3000;
  for (int i = 1; i <= files; ++i) {
    std::string text = i < files ? "import \"f" + std::to_string(i + 1) + ".tvk\"\n" : "last\n";
    write("f" + std::to_string(i) + ".tvk", text);
  }
  // A pthread start function takes a single pointer, so its inputs and its result travel in one
  // struct. It lives on this stack, which is fine because the thread is joined before the test
  // goes on.
  struct Job {
    std::string scriptPath;
    RecordingConsole* console;
    std::string expanded;
  } job{base() + "main.tvk", &console, {}};
  auto expandOnSmallStack = [](void* data) -> void* {
    Job* job = static_cast<Job*>(data);
    job->expanded = expandImports("import \"f1.tvk\"\n", job->scriptPath, *job->console).text;
    return nullptr;
  };
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // 256 KiB over 3000 imports leaves about 87 bytes for each, too little for a nested call per
  // file.
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, expandOnSmallStack, &job), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(job.expanded.substr(0, 5), "last\n");
  // "last" and its line feed are 5 bytes; the 3000 import lines, one in the main text and one in
  // each file but the last, add an empty line each.
  EXPECT_EQ(job.expanded.size(), 5u + files);
}

TEST(Loader, DirPartAndLoadSource) {
  // The folder part ends after the last separator, whether slash or backslash, and keeps it, so a
  // file name can be appended directly.
  EXPECT_EQ(dirPart("a/b\\c.tvk"), "a/b\\");
  EXPECT_EQ(dirPart("dir/x"), "dir/");
  EXPECT_EQ(dirPart("x.tvk"), "");

  std::string problem;
  EXPECT_EQ(loadSource("/nonexistent/tarvik/file", kMaxSourceBytes, false, problem), "");
  // The returned text is empty for every failure; the reason is found in problem.
  EXPECT_EQ(problem, "No such file or directory");
  EXPECT_EQ(loadSource(fs::temp_directory_path().string(), kMaxSourceBytes, false, problem), "");
  EXPECT_EQ(problem, "it is a folder, not a file");

  fs::path p = fs::temp_directory_path() / ("tarvik_load_" + std::to_string(::getpid()));
  // The length is given because the text holds a NUL byte, at which the constructor would
  // otherwise stop.
  std::string bytes("a\r\nb\0c\xff", 7);
  std::ofstream(p, std::ios::binary) << bytes;
  EXPECT_EQ(loadSource(p.string(), kMaxSourceBytes, true, problem), bytes);
  // The file has 7 bytes; with a limit of 6 it is refused as a whole and not cut short.
  EXPECT_EQ(loadSource(p.string(), 6, true, problem), "");  // one byte over the limit
  fs::remove(p);
}

}  // namespace
}  // namespace tarvik
