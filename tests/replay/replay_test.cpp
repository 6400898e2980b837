// bezier-replay's interface: the images it writes (decoded by libpng and by a
// plain chunk walk) against the editor run in this process on the same events,
// its inputs (file, stdin, comments, line ends, a byte-order mark, large files)
// and its failures: exit code 2, one message naming the line, and no output
// file left behind.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "render/surface.h"
#include "tests/support/core_fixture.h"
#include "tests/support/packed_position.h"
#include "tools/arguments.h"
#include "tools/image_writers.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

struct Event {
  bool press;
  uint32_t x, y;
};

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes ReadBytes(const fs::path& path) {
  const std::string text = ReadText(path);
  return Bytes(text.begin(), text.end());
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The surface as RGB bytes, top row first, after the editor has handled events.
Bytes ExpectedImage(const std::vector<Event>& events) {
  ResetCoreState();
  for (const Event& e : events) {
    const uint32_t position = Pack(e.x, e.y);
    e.press ? OnButtonDown(position) : OnButtonUp(position);
  }
  Bytes rgb(3 * static_cast<size_t>(SurfacePixelCount));
  for (int i = 0; i < SurfacePixelCount; ++i) PixelToRGB(Surface[i], &rgb[3 * size_t(i)]);
  return rgb;
}

// The events of a committed file, read here with the plainest parsing there is.
std::vector<Event> ReadEvents(const fs::path& path) {
  std::istringstream in(ReadText(path));
  std::vector<Event> events;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word;
    Event e;
    if (!(words >> word) || word[0] == '#') continue;
    EXPECT_TRUE(word == "down" || word == "up") << line;
    words >> e.x >> e.y;
    e.press = word == "down";
    events.push_back(e);
  }
  return events;
}

::testing::AssertionResult ImagesEqual(const Bytes& actual, const Bytes& expected) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure()
           << actual.size() << " bytes of RGB, expected " << expected.size();
  }
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i]) {
      const std::size_t pixel = i / 3;
      return ::testing::AssertionFailure()
             << "pixel (" << pixel % SurfaceWidth << "," << pixel / SurfaceWidth << ") channel "
             << i % 3 << " is " << int(actual[i]) << ", expected " << int(expected[i]);
    }
  }
  return ::testing::AssertionSuccess();
}

Bytes DecodePpm(const Bytes& file) {
  static const std::string Header = "P6\n1280 1024\n255\n";
  EXPECT_GE(file.size(), Header.size());
  if (file.size() < Header.size()) return {};
  EXPECT_EQ(std::string(file.begin(), file.begin() + Header.size()), Header);
  return Bytes(file.begin() + Header.size(), file.end());
}

// libpng's reading of the file, as RGB.
Bytes DecodePngWithLibpng(const fs::path& path) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.string().c_str())) {
    ADD_FAILURE() << "libpng cannot read " << path << ": " << image.message;
    return {};
  }
  EXPECT_EQ(image.width, 1280u);
  EXPECT_EQ(image.height, 1024u);
  image.format = PNG_FORMAT_RGB;
  Bytes rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << "libpng cannot decode " << path << ": " << image.message;
    return {};
  }
  return rgb;
}

uint32_t BigEndian32(const unsigned char* at) {
  return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
}

// The file's own structure: signature, IHDR for 8-bit RGB without interlace,
// IDATs, an empty IEND, every CRC right, and rows all of filter type 0. Returns
// the rows' RGB bytes.
Bytes DecodePngChunks(const Bytes& file) {
  static const unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(Signature, Signature + 8, file.begin())) {
    ADD_FAILURE() << "no PNG signature";
    return {};
  }
  std::vector<std::string> types;
  Bytes compressed;
  std::size_t at = 8;
  while (at + 12 <= file.size()) {
    const uint32_t length = BigEndian32(&file[at]);
    if (at + 12 + length > file.size()) break;
    const std::string type(file.begin() + at + 4, file.begin() + at + 8);
    const unsigned char* data = &file[at + 8];
    const uint32_t crc = uint32_t(crc32(crc32(0, Z_NULL, 0), &file[at + 4], 4 + length));
    EXPECT_EQ(BigEndian32(data + length), crc) << "CRC of chunk " << types.size() << " " << type;
    if (type == "IHDR") {
      const Bytes header(data, data + length);
      const Bytes expected = {0, 0, 5, 0, 0, 0, 4, 0, 8, 2, 0, 0, 0};
      EXPECT_EQ(header, expected) << "IHDR: 1280 x 1024, 8-bit RGB, deflate, no interlace";
    }
    if (type == "IDAT") compressed.insert(compressed.end(), data, data + length);
    if (type == "IEND") {
      EXPECT_EQ(length, 0u);
    }
    types.push_back(type);
    at += 12 + length;
  }
  EXPECT_EQ(at, file.size()) << "bytes after the last whole chunk";
  EXPECT_GE(types.size(), 3u);
  if (types.size() < 3) return {};
  EXPECT_EQ(types.front(), "IHDR");
  EXPECT_EQ(types.back(), "IEND");
  for (std::size_t i = 1; i + 1 < types.size(); ++i) EXPECT_EQ(types[i], "IDAT") << "chunk " << i;

  constexpr std::size_t RowSize = 1 + 3 * 1280;
  Bytes raw(RowSize * 1024 + 1);  // one spare byte shows data past the last row
  uLongf rawSize = uLongf(raw.size());
  EXPECT_EQ(uncompress(raw.data(), &rawSize, compressed.data(), uLong(compressed.size())), Z_OK);
  EXPECT_EQ(rawSize, RowSize * 1024);
  Bytes rgb;
  for (std::size_t row = 0; row < 1024 && (row + 1) * RowSize <= rawSize; ++row) {
    EXPECT_EQ(raw[row * RowSize], 0) << "filter type of row " << row;
    rgb.insert(rgb.end(), raw.begin() + row * RowSize + 1, raw.begin() + (row + 1) * RowSize);
  }
  return rgb;
}

struct ToolRun {
  int status;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Each test works in a folder of its own, made empty first.
class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ =
        fs::path(REPLAY_WORK_DIR) / (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }

  fs::path In(const std::string& name) const { return folder_ / name; }

  // The command that starts the tool: in a build for another processor, under
  // the emulator named here, never left to the kernel to find.
  static std::string Tool() {
    const std::string emulator = REPLAY_EMULATOR;
    return (emulator.empty() ? "" : Quoted(emulator) + " ") + Quoted(REPLAY_TOOL);
  }

  // Runs the tool in the test's folder; bounded, so a hang fails the test.
  // limits, when given, are shell commands run before the tool starts.
  ToolRun Replay(const std::string& arguments, const std::string& input = "",
                 const std::string& limits = "") {
    std::string command = limits + " timeout 120 " + Tool() + " " + arguments;
    if (!input.empty()) command += " <" + Quoted(input);
    return Run(command);
  }

  // The tool with a terminal of its own as standard input, output and error
  // (script(1)); what the terminal showed is the run's out.
  ToolRun AtTerminal(const std::string& arguments) {
    return Run("script -qec " + Quoted("timeout 120 " + Tool() + " " + arguments) +
               " /dev/null </dev/null");
  }

  // A shell command in the test's folder, its output kept.
  ToolRun Run(const std::string& shellCommand) {
    const std::string command =
        "cd " + Quoted(folder_.string()) + " && " + shellCommand + " >.stdout 2>.stderr";
    const int status = std::system(command.c_str());
    ToolRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(In(".stdout")),
                ReadText(In(".stderr"))};
    fs::remove(In(".stdout"));
    fs::remove(In(".stderr"));
    return run;
  }

  // Names in the folder besides the given ones.
  std::vector<std::string> OtherFiles(const std::vector<std::string>& known) const {
    std::vector<std::string> others;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
    }
    return others;
  }

  fs::path folder_;
};

// Two cycles, a click, the lower fifth of the window and positions outside it.
const std::vector<Event> SmallEvents = {
    {true, 200, 300},  {false, 260, 120}, {true, 600, 100}, {false, 700, 400},
    {true, 77, 88},    {false, 77, 88},   {true, 0, 1023},  {false, 1279, 1023},
    {true, 1279, 819}, {false, 256, 900}, {true, 65535, 5}, {false, 1280, 1024},
    {true, 10, 10},    {false, 20, 20},
};
const char SmallEventText[] =
    "down 200 300\nup 260 120\ndown 600 100\nup 700 400\ndown 77 88\nup 77 88\n"
    "down 0 1023\nup 1279 1023\ndown 1279 819\nup 256 900\ndown 65535 5\nup 1280 1024\n"
    "down 10 10\nup 20 20\n";

// What some Windows editors put at the start of a UTF-8 file.
const std::string ByteOrderMark = "\xEF\xBB\xBF";

const std::string UsageLine = Usage;  // the tool's own

// The editor writes only white and green, where red and blue agree: the
// writers get an image of their own, with every channel different, and noise
// that compresses so badly the PNG needs many IDAT chunks.
TEST_F(ReplayTest, WritersPutRedGreenBlueInOrder) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{1, 1}, Size{3, 2}, Size{1280, 1024}}) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    std::vector<uint32_t> pixels;
    Bytes rgb;
    uint32_t noise = 12345;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        noise = noise * 1103515245u + 12345u;
        const uint32_t r = (x * 7 + 1) & 0xFF, g = (y * 3 + 2) & 0xFF, b = (noise >> 16) & 0xFF;
        pixels.push_back(0xAB000000u | r << 16 | g << 8 | b);  // bits 24-31 are not shown
        rgb.insert(rgb.end(), {uint8_t(r), uint8_t(g), uint8_t(b)});
      }
    }
    const fs::path png = In("writer.png"), ppm = In("writer.ppm");
    std::FILE* file = std::fopen(png.string().c_str(), "wb");
    ASSERT_TRUE(file);
    EXPECT_TRUE(WritePng(file, pixels.data(), size.width, size.height));
    std::fclose(file);
    file = std::fopen(ppm.string().c_str(), "wb");
    ASSERT_TRUE(file);
    EXPECT_TRUE(WritePpm(file, pixels.data(), size.width, size.height));
    std::fclose(file);

    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, png.string().c_str())) << image.message;
    EXPECT_EQ(image.width, uint32_t(size.width));
    EXPECT_EQ(image.height, uint32_t(size.height));
    image.format = PNG_FORMAT_RGB;
    Bytes decoded(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr))
        << image.message;
    EXPECT_EQ(decoded, rgb);

    const std::string header =
        "P6\n" + std::to_string(size.width) + " " + std::to_string(size.height) + "\n255\n";
    Bytes expectedPpm(header.begin(), header.end());
    expectedPpm.insert(expectedPpm.end(), rgb.begin(), rgb.end());
    EXPECT_EQ(ReadBytes(ppm), expectedPpm);
  }
}

TEST_F(ReplayTest, PngAndPpmHoldTheEditorsSurface) {
  WriteText(In("small.events"), SmallEventText);
  const Bytes expected = ExpectedImage(SmallEvents);

  ASSERT_EQ(Replay("-o small.png small.events").status, 0);
  const Bytes png = ReadBytes(In("small.png"));
  EXPECT_TRUE(ImagesEqual(DecodePngWithLibpng(In("small.png")), expected));
  EXPECT_TRUE(ImagesEqual(DecodePngChunks(png), expected));

  const ToolRun ppm = Replay("small.events -o small.ppm");
  ASSERT_EQ(ppm.status, 0);
  EXPECT_EQ(ppm.out, "");
  EXPECT_EQ(ppm.err, "");
  EXPECT_TRUE(ImagesEqual(DecodePpm(ReadBytes(In("small.ppm"))), expected));
  EXPECT_EQ(OtherFiles({"small.events", "small.png", "small.ppm"}), std::vector<std::string>{});
}

TEST_F(ReplayTest, StandardInputAndStandardOutput) {
  WriteText(In("small.events"), SmallEventText);
  const Bytes expected = ExpectedImage(SmallEvents);

  const ToolRun piped = Replay("", In("small.events").string());
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_TRUE(ImagesEqual(DecodePpm(Bytes(piped.out.begin(), piped.out.end())), expected));

  const ToolRun dash = Replay("-o dash.png -", In("small.events").string());
  ASSERT_EQ(dash.status, 0) << dash.err;
  EXPECT_EQ(dash.out, "");
  EXPECT_TRUE(ImagesEqual(DecodePngWithLibpng(In("dash.png")), expected));

  const ToolRun file = Replay("small.events");
  ASSERT_EQ(file.status, 0) << file.err;
  EXPECT_EQ(file.out, piped.out);
}

TEST_F(ReplayTest, CommentsBlankLinesAndLineEndsChangeNothing) {
  WriteText(In("plain.events"), SmallEventText);
  // The same events, with comments, blank and blank-looking lines, tabs, CR LF
  // line ends and no end of line after the last event.
  std::string decorated = "# recorded by hand\n\n";
  std::istringstream lines(SmallEventText);
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    switch (n++ % 4) {
      case 0:
        decorated += line + "\r\n";
        break;
      case 1:
        decorated += "  \t" + line + "  \n\n";
        break;
      case 2:
        decorated += "#" + line + " (a comment)\n" + line + "\n \t \n";
        break;
      default:
        decorated += "   # indented comment\n" + line + "\n";
        break;
    }
  }
  decorated.pop_back();  // no end of line after the last event
  WriteText(In("decorated.events"), decorated);

  ASSERT_EQ(Replay("-o plain.png plain.events").status, 0);
  const ToolRun run = Replay("-o decorated.png decorated.events");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(In("decorated.png")), ReadBytes(In("plain.png")));
  EXPECT_TRUE(ImagesEqual(DecodePngWithLibpng(In("decorated.png")), ExpectedImage(SmallEvents)));

  WriteText(In("none.events"), "# nothing but comments\n\n   \n");
  ASSERT_EQ(Replay("-o none.ppm none.events").status, 0);
  EXPECT_TRUE(ImagesEqual(DecodePpm(ReadBytes(In("none.ppm"))), Bytes(3 * SurfacePixelCount, 0)));
}

TEST_F(ReplayTest, ByteOrderMarkAtTheStartIsSkipped) {
  std::string crlf;
  for (const char c : std::string(SmallEventText))
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  struct MarkCase {
    const char* what;
    std::string text;
    bool fromStdin;
    bool drawn;  // the small events' image; else nothing drawn
  };
  const std::vector<MarkCase> Cases = {
      {"before the first event", ByteOrderMark + SmallEventText, false, true},
      {"on standard input", ByteOrderMark + SmallEventText, true, true},
      {"before a comment, CR LF line ends", ByteOrderMark + "# saved on Windows\r\n" + crlf, false,
       true},
      {"before a blank line", ByteOrderMark + "\n" + SmallEventText, false, true},
      {"and nothing else", ByteOrderMark, false, false},
  };
  WriteText(In("plain.events"), SmallEventText);
  ASSERT_EQ(Replay("-o plain.png plain.events").status, 0);
  for (const MarkCase& c : Cases) {
    SCOPED_TRACE(c.what);
    WriteText(In("marked.events"), c.text);
    const ToolRun run = c.fromStdin ? Replay("-o marked.png -", In("marked.events").string())
                                    : Replay("-o marked.png marked.events");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    if (c.drawn) {
      EXPECT_EQ(ReadBytes(In("marked.png")), ReadBytes(In("plain.png")));
    }
    EXPECT_TRUE(
        ImagesEqual(DecodePngWithLibpng(In("marked.png")),
                    c.drawn ? ExpectedImage(SmallEvents) : Bytes(3 * SurfacePixelCount, 0)));
  }
}

TEST_F(ReplayTest, CommittedEventFilesRenderAsTheEditorDraws) {
  const std::vector<fs::path> files = {
      fs::path(REPLAY_SOURCE_DIR) / "tools/demo.events",
      fs::path(REPLAY_EVENTS_DIR) / "cycles.events",
      fs::path(REPLAY_EVENTS_DIR) / "clicks.events",
      fs::path(REPLAY_EVENTS_DIR) / "lower-fifth.events",
      fs::path(REPLAY_EVENTS_DIR) / "outside.events",
  };
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    const std::vector<Event> events = ReadEvents(file);
    ASSERT_FALSE(events.empty());
    const ToolRun run = Replay("-o out.png " + Quoted(file.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(ImagesEqual(DecodePngWithLibpng(In("out.png")), ExpectedImage(events)));
  }
  // The demo is for the window: every event inside it, a curve every fourth.
  const std::vector<Event> demo = ReadEvents(files[0]);
  EXPECT_EQ(demo.size() % 4, 0u);
  for (const Event& e : demo) EXPECT_TRUE(e.x < 1280 && e.y < 1024) << e.x << "," << e.y;
}

TEST_F(ReplayTest, LargeFilesAndLongestLines) {
  // 40,000 cycles, each curve drawn, after a comment line and an event line of
  // the longest length there may be, 4096 characters.
  std::vector<Event> events = {{true, 7, 8}};
  std::string text =
      "#" + std::string(4095, 'x') + "\n" + "down 7 8" + std::string(4087, ' ') + "\r\n";
  for (uint32_t i = 0; i < 160000; ++i) {
    const Event e = {i % 2 == 0, (i * 7919) % 1280, (i * 104729) % 1024};
    events.push_back(e);
    text += std::string(e.press ? "down " : "up ") + std::to_string(e.x) + " " +
            std::to_string(e.y) + "\n";
  }
  WriteText(In("large.events"), text);
  const ToolRun run = Replay("-o large.ppm large.events");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(ImagesEqual(DecodePpm(ReadBytes(In("large.ppm"))), ExpectedImage(events)));
}

TEST_F(ReplayTest, BadInputFailsWithExitTwoAndNoOutput) {
  struct BadCase {
    const char* what;
    std::string arguments;
    std::string input;    // written to events.txt
    bool fromStdin;       // events.txt is also given as standard input
    std::string message;  // the whole line on standard error, without its end
  };
  const std::string longLine = "down 1 " + std::string(5000, '1');
  const std::string NoBreakSpace = "\xC2\xA0";
  std::string highBytesShown;  // the first 35 of them, as the message quotes them
  for (int i = 0; i < 35; ++i) highBytesShown += "\\xff";
  const std::vector<BadCase> Cases = {
      {"unknown word", "-o out.png events.txt", "down 1 2\njump 3 4\n", false,
       "bezier-replay: events.txt:2: 'jump 3 4': unknown event 'jump' (expected 'down' or 'up')"},
      {"capitalised word", "-o out.png events.txt", "Down 1 2\n", false,
       "bezier-replay: events.txt:1: 'Down 1 2': unknown event 'Down' (expected 'down' or 'up')"},
      {"missing number", "-o out.png events.txt", "# one\n\nup 12\n", false,
       "bezier-replay: events.txt:3: 'up 12' needs two numbers"},
      {"no numbers", "-o out.ppm events.txt", "down\n", false,
       "bezier-replay: events.txt:1: 'down' needs two numbers"},
      {"extra field", "-o out.png events.txt", "down 1 2 3\n", false,
       "bezier-replay: events.txt:1: 'down 1 2 3' has something after its two numbers"},
      {"trailing comment", "-o out.png events.txt", "down 1 2 # here\n", false,
       "bezier-replay: events.txt:1: 'down 1 2 # here' has something after its two numbers"},
      {"x out of range", "-o out.png events.txt", "down 65536 0\n", false,
       "bezier-replay: events.txt:1: 'down 65536 0': '65536' is out of range (0 to 65535)"},
      {"negative y", "-o out.png events.txt", "up 0 -1\n", false,
       "bezier-replay: events.txt:1: 'up 0 -1': '-1' is out of range (0 to 65535)"},
      {"huge number", "-o out.png events.txt", "up 99999999999999999999999 0\n", false,
       "bezier-replay: events.txt:1: 'up 99999999999999999999999 0': '99999999999999999999999' "
       "is out of range (0 to 65535)"},
      {"hexadecimal", "-o out.png events.txt", "down 0x10 5\n", false,
       "bezier-replay: events.txt:1: 'down 0x10 5': '0x10' is not a decimal number"},
      {"fraction", "-o out.png events.txt", "down 1 2.5\n", false,
       "bezier-replay: events.txt:1: 'down 1 2.5': '2.5' is not a decimal number"},
      {"plus sign", "-o out.png events.txt", "down +1 2\n", false,
       "bezier-replay: events.txt:1: 'down +1 2': '+1' is not a decimal number"},
      {"overlong line", "-o out.png events.txt", "down 1 2\n" + longLine + "\n", false,
       "bezier-replay: events.txt:2: the line is longer than 4096 characters"},
      // The 4097th character ends the line, whatever the line holds.
      {"comment of 4097 characters", "-o out.png events.txt",
       "#" + std::string(4096, 'x') + "\ndown 1 2\n", false,
       "bezier-replay: events.txt:1: the line is longer than 4096 characters"},
      {"event and blanks, 4097 characters", "-o out.png events.txt",
       "down 1 2\n\nup 3 4" + std::string(4091, ' ') + "\n", false,
       "bezier-replay: events.txt:3: the line is longer than 4096 characters"},
      {"4096 characters and a CR", "-o out.png events.txt",
       "up 3 4" + std::string(4090, '\t') + "\r\n", false,
       "bezier-replay: events.txt:1: the line is longer than 4096 characters"},
      {"4097 characters at the end, no end of line", "-o out.png events.txt",
       "down 1 2\n" + std::string(4097, '\0'), false,
       "bezier-replay: events.txt:2: the line is longer than 4096 characters"},
      // An old Mac file ends its lines in CR alone: all of it is one line,
      // and the message shows where its lines end.
      {"CR-only line ends", "-o out.png events.txt", "down 1 2\rup 3 4\r", false,
       "bezier-replay: events.txt:1: 'down 1 2\\rup 3 4' has something after its two numbers"},
      {"bad line on stdin", "-o out.png -", "down 1 2\nup 3\n", true,
       "bezier-replay: stdin:2: 'up 3' needs two numbers"},
      // A byte-order mark is skipped at the very start of the file only.
      // Bytes that are not printable ASCII are quoted as \xNN, so invisible
      // ones show and none reaches the terminal raw.
      {"byte-order mark on line 2", "-o out.png events.txt",
       "down 1 2\n" + ByteOrderMark + "up 3 4\n", false,
       "bezier-replay: events.txt:2: '\\xef\\xbb\\xbfup 3 4': unknown event '\\xef\\xbb\\xbfup' "
       "(expected 'down' or 'up')"},
      {"second byte-order mark", "-o out.png events.txt",
       ByteOrderMark + ByteOrderMark + "down 1 2\n", false,
       "bezier-replay: events.txt:1: '\\xef\\xbb\\xbfdown 1 2': unknown event "
       "'\\xef\\xbb\\xbfdown' "
       "(expected 'down' or 'up')"},
      {"byte-order mark after a blank", "-o out.png events.txt", " " + ByteOrderMark + "down 1 2\n",
       false,
       "bezier-replay: events.txt:1: '\\xef\\xbb\\xbfdown 1 2': unknown event "
       "'\\xef\\xbb\\xbfdown' "
       "(expected 'down' or 'up')"},
      {"part of a byte-order mark", "-o out.png events.txt",
       ByteOrderMark.substr(0, 2) + "down 1 2\n", false,
       "bezier-replay: events.txt:1: '\\xef\\xbbdown 1 2': unknown event '\\xef\\xbbdown' "
       "(expected 'down' or 'up')"},
      {"no-break space", "-o out.png events.txt", "down" + NoBreakSpace + "10 10\n", false,
       "bezier-replay: events.txt:1: 'down\\xc2\\xa010 10': unknown event 'down\\xc2\\xa010' "
       "(expected 'down' or 'up')"},
      {"control bytes, DEL and a NUL", "-o out.png events.txt",
       std::string("up 1\x01 2\x7F\0\n", 10), false,
       "bezier-replay: events.txt:1: 'up 1\\x01 2\\x7f\\x00': '1\\x01' is not a decimal number"},
      {"long line with high bytes, shortened", "-o out.png events.txt",
       "down " + std::string(50, '\xFF') + "\n", false,
       "bezier-replay: events.txt:1: 'down " + highBytesShown + "...' needs two numbers"},
      {"unknown option", "-x -o out.png events.txt", "down 1 2\n", false,
       "bezier-replay: unknown option '-x' (" + UsageLine + ")"},
      {"-o without a name", "events.txt -o", "down 1 2\n", false,
       "bezier-replay: -o needs a file name (" + UsageLine + ")"},
      {"an option after --", "-o out.png -- -o", "down 1 2\n", false,
       "bezier-replay: cannot open '-o': No such file or directory"},
      {"two event files after --", "-o out.png -- events.txt -x", "down 1 2\n", false,
       "bezier-replay: more than one events file ('events.txt', '-x')"},
      {"other suffix", "-o out.bmp events.txt", "down 1 2\n", false,
       "bezier-replay: 'out.bmp': the output name must end in .png or .ppm"},
      {"suffix in another case, not the one asked for", "-o out.PNM events.txt", "down 1 2\n",
       false, "bezier-replay: 'out.PNM': the output name must end in .png or .ppm"},
      {"suffix alone in another case, no dot", "-o outPNG events.txt", "down 1 2\n", false,
       "bezier-replay: 'outPNG': the output name must end in .png or .ppm"},
      // /? asks Windows' tool for its usage; elsewhere it is a file's name.
      {"/? outside Windows", "-o out.png /?", "down 1 2\n", false,
       "bezier-replay: cannot open '/?': No such file or directory"},
      {"two event files", "-o out.png events.txt events.txt", "down 1 2\n", false,
       "bezier-replay: more than one events file ('events.txt', 'events.txt')"},
      {"missing event file", "-o out.png missing.txt", "down 1 2\n", false,
       "bezier-replay: cannot open 'missing.txt': No such file or directory"},
      {"folder that does not exist", "-o missing/out.png events.txt", "down 1 2\n", false,
       "bezier-replay: cannot write 'missing/out.png': No such file or directory"},
  };
  for (const BadCase& c : Cases) {
    SCOPED_TRACE(c.what);
    WriteText(In("events.txt"), c.input);
    const ToolRun run =
        c.fromStdin ? Replay(c.arguments, In("events.txt").string()) : Replay(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.message + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(OtherFiles({"events.txt"}), std::vector<std::string>{});
  }
}

// File names are matched in any case on Windows, and .PNG is common on Linux
// too: the suffix names the format whatever its case.
TEST_F(ReplayTest, OutputSuffixInAnyCaseNamesTheFormat) {
  WriteText(In("small.events"), SmallEventText);
  ASSERT_EQ(Replay("-o lower.png small.events").status, 0);
  ASSERT_EQ(Replay("-o lower.ppm small.events").status, 0);
  struct SuffixCase {
    const char* name;
    const char* sameAs;
  };
  const std::vector<SuffixCase> Cases = {
      {"upper.PNG", "lower.png"}, {"mixed.Png", "lower.png"}, {"other.pNg", "lower.png"},
      {"upper.PPM", "lower.ppm"}, {"mixed.Ppm", "lower.ppm"}, {"other.ppM", "lower.ppm"},
  };
  for (const SuffixCase& c : Cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = Replay(std::string("-o ") + c.name + " small.events");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadBytes(In(c.name)), ReadBytes(In(c.sameAs)));
  }
  EXPECT_TRUE(ImagesEqual(DecodePngWithLibpng(In("upper.PNG")), ExpectedImage(SmallEvents)));
}

// A folder is no events file: said so before anything is read, whether it is
// named plainly, with a slash after it or after --.
TEST_F(ReplayTest, FolderAsTheEventsFileIsADirectory) {
  fs::create_directory(In("folder"));
  for (const std::string arguments :
       {"-o out.png folder", "-o out.png folder/", "folder -o out.ppm", "-o out.png -- folder"}) {
    SCOPED_TRACE(arguments);
    const std::string named = arguments.find("folder/") != std::string::npos ? "folder/" : "folder";
    const ToolRun run = Replay(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "bezier-replay: cannot open '" + named + "': Is a directory\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(OtherFiles({"folder"}), std::vector<std::string>{});
  }
}

TEST_F(ReplayTest, OutputThatCannotBeRenamedIntoPlaceLeavesNothing) {
  // A folder named like the image: the temporary file is written, the rename
  // fails, and the temporary file must go.
  WriteText(In("events.txt"), "down 1 2\nup 3 4\n");
  fs::create_directory(In("taken.png"));
  const ToolRun run = Replay("-o taken.png events.txt");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.rfind("bezier-replay: cannot write 'taken.png': ", 0), 0u) << run.err;
  EXPECT_EQ(OtherFiles({"events.txt", "taken.png"}), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_empty(In("taken.png")));
}

TEST_F(ReplayTest, FailingRunLeavesAnExistingImageAlone) {
  WriteText(In("good.events"), SmallEventText);
  ASSERT_EQ(Replay("-o keep.png good.events").status, 0);
  const Bytes before = ReadBytes(In("keep.png"));
  // A bad line at the very end, after a thousand good ones.
  std::string text;
  for (int i = 0; i < 1000; ++i) text += i % 2 ? "up 5 5\n" : "down 9 9\n";
  WriteText(In("bad.events"), text + "up 5 5 5\n");
  const ToolRun run = Replay("-o keep.png bad.events");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "bezier-replay: bad.events:1001: 'up 5 5 5' has something after its two numbers\n");
  EXPECT_EQ(ReadBytes(In("keep.png")), before);
  EXPECT_EQ(OtherFiles({"good.events", "bad.events", "keep.png"}), std::vector<std::string>{});
}

TEST_F(ReplayTest, WriteErrorPartWayLeavesTheOldImageAndNoTemporaryFile) {
  WriteText(In("good.events"), SmallEventText);
  WriteText(In("keep.ppm"), "old image");
  // Files may grow to 32 KiB only; the PPM is 3.75 MiB. SIGXFSZ is ignored so the
  // write fails instead of killing the tool.
  const ToolRun run = Replay("-o keep.ppm good.events", "", "trap '' XFSZ; ulimit -f 64;");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "bezier-replay: cannot write 'keep.ppm': File too large\n");
  EXPECT_EQ(ReadText(In("keep.ppm")), "old image");
  EXPECT_EQ(OtherFiles({"good.events", "keep.ppm"}), std::vector<std::string>{});
}

TEST_F(ReplayTest, SuccessfulRunReplacesAnExistingImage) {
  WriteText(In("small.events"), SmallEventText);
  WriteText(In("old.ppm"), "not an image");
  ASSERT_EQ(Replay("-o old.ppm small.events").status, 0);
  EXPECT_TRUE(ImagesEqual(DecodePpm(ReadBytes(In("old.ppm"))), ExpectedImage(SmallEvents)));
  EXPECT_EQ(OtherFiles({"small.events", "old.ppm"}), std::vector<std::string>{});
}

TEST_F(ReplayTest, HelpGoesToStandardOutput) {
  const ToolRun run = Replay("--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, UsageLine + "\n");
  EXPECT_EQ(run.err, "");
}

// An endless line is refused at its 4097th character, not read for ever.
TEST_F(ReplayTest, EndlessLineFailsAtOnce) {
  for (const bool fromStdin : {false, true}) {
    SCOPED_TRACE(fromStdin ? "on standard input" : "as the events file");
    const ToolRun run =
        fromStdin ? Replay("-o out.png", "/dev/zero") : Replay("-o out.png /dev/zero");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, std::string("bezier-replay: ") + (fromStdin ? "stdin" : "/dev/zero") +
                           ":1: the line is longer than 4096 characters\n");
    EXPECT_EQ(OtherFiles({}), std::vector<std::string>{});
  }
}

// The output is never the events file, by whatever name: the run is refused and
// the events file stays as it was.
TEST_F(ReplayTest, OutputThatIsTheEventsFileIsRefused) {
  struct SameCase {
    const char* what;
    std::string arguments;
    std::string input;  // standard input, when not empty
  };
  const std::vector<SameCase> Cases = {
      {"the same name", "-o same.png same.png", ""},
      {"another path to it", "-o ./same.png same.png", ""},
      {"a hard link to it", "-o hard.ppm same.png", ""},
      {"a symbolic link to it", "-o link.png same.png", ""},
      {"the events file through a symbolic link", "-o same.png link.png", ""},
      {"standard input from it", "-o same.png", "same.png"},
      {"standard input from it, named -", "-o hard.ppm -", "same.png"},
  };
  const std::string events = "down 1 2\nup 3 4\n";
  for (const SameCase& c : Cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    WriteText(In("same.png"), events);
    fs::create_hard_link(In("same.png"), In("hard.ppm"));
    fs::create_symlink("same.png", In("link.png"));
    const ToolRun run = c.input.empty() ? Replay(c.arguments) : Replay(c.arguments, In(c.input));
    const std::string out = c.arguments.substr(3, c.arguments.find(' ', 3) - 3);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "bezier-replay: '" + out + "' is the events file itself: it is not written over\n");
    EXPECT_EQ(ReadText(In("same.png")), events);
    EXPECT_TRUE(fs::is_symlink(In("link.png")));
    EXPECT_EQ(OtherFiles({"same.png", "hard.ppm", "link.png"}), std::vector<std::string>{});
  }
}

// Started at a terminal with nothing to read, it says how to use it instead of
// waiting; it never writes an image to a terminal. script(1) gives the tool a
// terminal of its own as standard input and output.
TEST_F(ReplayTest, TerminalIsNeitherReadNorWrittenUnasked) {
  struct TerminalCase {
    const char* what;
    std::string arguments;
    int status;
    std::string shown;  // what the terminal shows, CR LF line ends as it gives them
  };
  const std::vector<TerminalCase> Cases = {
      {"no arguments", "", 2,
       "bezier-replay: no events file, and standard input is a terminal (" + UsageLine + ")\r\n"},
      {"no events file", "-o out.png", 2,
       "bezier-replay: no events file, and standard input is a terminal (" + UsageLine + ")\r\n"},
      {"the image to the terminal", "events.txt", 2,
       "bezier-replay: the image is binary: give -o, or send standard output to a file (" +
           UsageLine + ")\r\n"},
      {"an events file and -o", "-o out.png events.txt", 0, ""},
  };
  WriteText(In("events.txt"), SmallEventText);
  for (const TerminalCase& c : Cases) {
    SCOPED_TRACE(c.what);
    const ToolRun run = AtTerminal(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.shown);
    EXPECT_EQ(OtherFiles({"events.txt", "out.png"}), std::vector<std::string>{});
    EXPECT_EQ(fs::exists(In("out.png")), c.status == 0);
    fs::remove(In("out.png"));
  }
}

// --version names the newest entry of the changelog the packages carry.
TEST_F(ReplayTest, VersionIsTheChangelogs) {
  const std::string changelog = ReadText(fs::path(REPLAY_SOURCE_DIR) / "packaging/changelog");
  const std::size_t open = changelog.find(" ("), close = changelog.find(") ");
  ASSERT_EQ(changelog.rfind("bezier (", 0), 0u);
  ASSERT_LT(close, changelog.find('\n'));
  const ToolRun run = Replay("--version");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "bezier-replay " + changelog.substr(open + 2, close - open - 2) + "\n");
  EXPECT_EQ(run.err, "");
}

// -- ends the options: what follows is a file name, even one that starts with -.
TEST_F(ReplayTest, DoubleDashEndsTheOptions) {
  WriteText(In("-o"), SmallEventText);
  const ToolRun run = Replay("-o out.png -- -o");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(ImagesEqual(DecodePngWithLibpng(In("out.png")), ExpectedImage(SmallEvents)));
  const ToolRun dash = Replay("-o dash.png -- -", In("-o").string());
  ASSERT_EQ(dash.status, 0) << dash.err;
  EXPECT_EQ(ReadBytes(In("dash.png")), ReadBytes(In("out.png")));
}

// An existing output is replaced as it is: through a symbolic link the link
// stays and its target gets the image; the permission bits stay; and any name
// the file system takes works, however long.
TEST_F(ReplayTest, ReplacedOutputKeepsItsLinkAndPermissions) {
  WriteText(In("small.events"), SmallEventText);
  const Bytes expected = ExpectedImage(SmallEvents);
  fs::create_directory(In("pictures"));
  WriteText(In("pictures/target.ppm"), "old image");
  fs::create_symlink("pictures/target.ppm", In("link.ppm"));
  ToolRun run = Replay("-o link.ppm small.events");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(In("link.ppm")));
  EXPECT_TRUE(ImagesEqual(DecodePpm(ReadBytes(In("pictures/target.ppm"))), expected));
  EXPECT_EQ(OtherFiles({"small.events", "pictures", "link.ppm"}), std::vector<std::string>{});
  EXPECT_EQ(std::distance(fs::directory_iterator(In("pictures")), fs::directory_iterator()), 1);

  for (const fs::perms bits : {fs::perms(0600), fs::perms(0640), fs::perms(0444)}) {
    SCOPED_TRACE(testing::Message() << std::oct << int(bits));
    WriteText(In("kept.png"), "old image");
    fs::permissions(In("kept.png"), bits);
    run = Replay("-o kept.png small.events");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fs::status(In("kept.png")).permissions(), bits);
    EXPECT_TRUE(ImagesEqual(DecodePngWithLibpng(In("kept.png")), expected));
    fs::remove(In("kept.png"));
  }

  const std::string longest = std::string(255 - 4, 'n') + ".png";  // NAME_MAX bytes
  WriteText(In(longest), "old image");
  run = Replay("-o " + longest + " small.events");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(ImagesEqual(DecodePngWithLibpng(In(longest)), expected));
  EXPECT_EQ(OtherFiles({"small.events", "pictures", "link.ppm", longest}),
            std::vector<std::string>{});
}

}  // namespace
