// `dressup check` on hostile and malformed scene files: each gives exactly one clear line (and
// nothing on standard error, so a sanitizer report fails the test), exit status 1, no crash.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/quoted.hpp"
#include "platform/scene/scene_check.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct CheckRun {
  int status = -1;
  std::string output;  // standard output and standard error together
};

CheckRun runCheck(const std::string& args) {
  CheckRun run;
  const std::string command = std::string(DRESSUP_BIN) + " check " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string hostile(const std::string& name) {
  return std::string(DRESSUP_FIXTURES) + "/hostile/" + name;
}

struct Row {
  const char* file;
  int line;  // 0: no line applies
  const char* message;
};

const Row kRows[] = {
    {"broken_xml.svg", 5, "malformed XML"},
    {"garbage_text.svg", 1, "malformed XML"},
    {"not_svg.svg", 2, "the root element is \"html\", not svg"},
    {"two_roots.svg", 6, "more than one root element"},
    {"empty.svg", 0, "the file is empty"},
    {"binary.svg", 1, "NUL byte"},
    {"billion_laughs.svg", 2, "a DOCTYPE is not allowed"},
    {"external_entity.svg", 2, "a DOCTYPE is not allowed"},
    {"stylesheet_pi.svg", 2, "xml-stylesheet is not allowed"},
    {"bad_number.svg", 5, "malformed length \"1O\" in width"},
    {"nan_number.svg", 5, "malformed length \"NaN\" in x"},
    {"negative_size.svg", 5, "negative width"},
    {"odd_points.svg", 5, "malformed points"},
    {"bad_colour.svg", 5, "malformed colour \"#12345\" in fill"},
    {"current_colour.svg", 5, "currentColor is not supported"},
    {"bad_path.svg", 5, "malformed path data in d"},
    {"bad_transform.svg", 5, "malformed transform \"rotate(10,20)\""},
    {"bad_style.svg", 5, "malformed style"},
    {"bad_viewbox.svg", 2, "malformed viewBox"},
    {"bad_fps.svg", 2, "malformed dressup:fps"},
    {"sound_traversal.svg", 5, "unsafe sound file \"../../etc/passwd.wav\" in dressup:sound"},
    {"music_traversal.svg", 2, "unsafe sound file \"../outside/theme.wav\" in dressup:music"},
    {"url_missing.svg", 5, "url(#nowhere) names nothing in this file"},
    {"external_href.svg", 5, "external reference \"http://evil.example/g.svg#g\""},
    {"external_url.svg", 5, "external reference \"file:///etc/passwd#x\""},
    {"gradient_cycle.svg", 5, "gradient reference cycle"},
    {"unknown_element.svg", 5, "unsupported element \"foreignObject\" skipped"},
    {"script.svg", 5, "unsupported element \"script\" skipped"},
    {"missing_class.svg", 2, "missing root class"},
    {"unknown_class.svg", 2, "unknown root class Nonesuch"},
    {"frame_gap.svg", 5, "frame 2 is missing"},
    {"frame_duplicate.svg", 8, "frame 2 appears twice"},
    {"frame_zero.svg", 5, "malformed dressup:frame \"0\""},
    {"state_outside_button.svg", 5, "dressup:state on a group that is not in a button or a clip"},
    {"state_unknown.svg", 5, "malformed dressup:state \"pressed\""},
    {"state_duplicate.svg", 7, "state up appears twice"},
};

void expectOneLine(const CheckRun& run, const std::string& file, int line,
                   const std::string& message) {
  const std::string prefix = file + (line ? ":" + std::to_string(line) : "") + ": ";
  EXPECT_EQ(run.status, 1) << file;
  ASSERT_FALSE(run.output.empty()) << file;
  EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "more than one line:\n" << run.output;
  EXPECT_EQ(run.output.rfind(prefix, 0), 0u) << run.output;
  EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
}

TEST(CheckCommand, EachHostileFileGivesOneClearLine) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.file);
    expectOneLine(runCheck(hostile(row.file)), hostile(row.file), row.line, row.message);
  }
}

TEST(CheckCommand, TheBaseOfTheHostileFilesIsValid) {
  const CheckRun run = runCheck(hostile("valid.svg"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "");
}

class GeneratedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("dressup_check_" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  static std::string open(const std::string& extra = "") {
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:dressup='urn:dressup:scene:1' "
           "viewBox='0 0 10 10' dressup:class='HouseAd'" +
           extra + "><g id='close'/>";
  }
  fs::path dir;
};

TEST_F(GeneratedFiles, HugeFile) {
  std::string bytes = open() + "<!--";
  bytes.append((8u << 20) + 16, 'x');
  bytes += "--></svg>";
  const std::string file = write("huge.svg", bytes);
  expectOneLine(runCheck(file), file, 0, "larger than the 8388608 bytes");
}

TEST_F(GeneratedFiles, DeeplyNested) {
  std::string bytes = open();
  for (int i = 0; i < 100000; ++i) bytes += "<g>";
  for (int i = 0; i < 100000; ++i) bytes += "</g>";
  bytes += "</svg>";
  const std::string file = write("deep.svg", bytes);
  expectOneLine(runCheck(file), file, 1, "elements nest more than 64 deep");
}

TEST_F(GeneratedFiles, TooManyElements) {
  std::string bytes = open() + "\n";
  for (int i = 0; i < 200000; ++i) bytes += "<rect/>";
  bytes += "\n</svg>";
  const std::string file = write("many.svg", bytes);
  expectOneLine(runCheck(file), file, 2, "more than 200000 elements");
}

TEST_F(GeneratedFiles, EveryByteValueInAttributes) {
  // Control characters in a value reach the message only as `?`, so the line stays one line.
  std::string bytes = open() + "<rect width='";
  for (int c = 1; c < 256; ++c) {
    if (c != '\'' && c != '<' && c != '&') bytes += static_cast<char>(c);
  }
  bytes += "'/></svg>";
  const std::string file = write("bytes.svg", bytes);
  expectOneLine(runCheck(file), file, 1, "malformed length");
}

TEST_F(GeneratedFiles, FoldersAreSearchedInOrder) {
  fs::create_directories(dir / "sub");
  write("b.svg", open() + "<text/></svg>");
  write("sub/a.svg", "");
  write("notes.txt", "not a scene");
  const CheckRun run = runCheck(dir.string());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, (dir / "b.svg").string() + ":1: unsupported element \"text\" skipped\n" +
                            (dir / "sub/a.svg").string() + ": the file is empty\n");
}

TEST(CheckCommand, Usage) {
  EXPECT_EQ(runCheck("").status, 2);
  EXPECT_EQ(runCheck("--frobnicate").status, 2);
  const CheckRun missing = runCheck(hostile("no_such_file.svg"));
  expectOneLine(missing, hostile("no_such_file.svg"), 0, "no such file or folder");
  const CheckRun two = runCheck(hostile("valid.svg") + " " + hostile("empty.svg"));
  EXPECT_EQ(two.status, 1);
  EXPECT_EQ(two.output, hostile("empty.svg") + ": the file is empty\n");
  EXPECT_EQ(runCheck("/dev/null").output, "/dev/null: not a regular file\n");
}

TEST(CheckScene, RootClassChecksRunOnlyOnReadableFiles) {
  RootClassRegistry classes;
  int validated = 0;
  classes.add("T", {[&](const Node&, const SceneInfo&) {
                      ++validated;
                      return std::vector<std::string>{"missing node body"};
                    },
                    nullptr});
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:dressup='urn:dressup:scene:1' "
      "viewBox='0 0 1 1' dressup:class='T'>";
  auto problems = checkScene(svg + "</svg>", classes);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(formatProblem("f.svg", problems[0]), "f.svg:1: missing node body");
  problems = checkScene(svg + "<rect fill='bogus'/></svg>", classes);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(validated, 1);
  EXPECT_EQ(formatProblem("f.svg", {0, "a\nb", true}), "f.svg: a?b");
}

// Outside text in a message, whoever quotes it: one line, and nothing in it can close the quotes.
TEST(Messages, QuoteOutsideTextOneWay) {
  EXPECT_EQ(platform::quoted("a\"b\\"), "\"a\\\"b\\\\\"");
  EXPECT_EQ(platform::quoted("\n\x1b[2J\xc3"), "\"\\x0a\\x1b[2J\\xc3\"");
  EXPECT_EQ(platform::quoted(std::string(45, 'x')),
            "\"" + std::string(40, 'x') + "...\" (45 characters)");
  EXPECT_EQ(platform::quoted("abcdef", 3), "\"abc...\" (6 characters)");
}

}  // namespace
}  // namespace platform
