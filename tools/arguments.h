// bezier-replay's command line:
//   bezier-replay [-o OUT] [--] [EVENTS]
// read into what the run is asked to do, or the problem with it.
#pragma once

#include <string>

enum class Format { Png, Ppm };

// What the command line asks for; a problem is a message for standard error.
enum class Request { Replay, Usage, Version, Bad };

struct Arguments {
  std::string out;  // the image file, when haveOut
  bool haveOut = false;
  std::string events = "-";  // "-" is standard input
  bool haveEvents = false;
  Format format = Format::Ppm;  // of out, or of standard output
  std::string problem;          // when Bad
};

// The usage line: printed for --help (and /? on Windows) and quoted in the
// messages of a command line the tool cannot run. The tests read it here.
inline constexpr char Usage[] = "usage: bezier-replay [-o OUT.png|OUT.ppm] [--] [EVENTS|-]";

Request ReadArguments(int argc, char** argv, Arguments& arguments);
