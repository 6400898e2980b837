// Options first or anywhere, "--" ends them, one events file at most; the
// output's format is named by its suffix.
#include "tools/arguments.h"

#include <cstring>

const char Usage[] = "usage: bezier-replay [-o OUT.png|OUT.ppm] [--] [EVENTS|-]";

static bool EndsWith(const std::string& text, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

static Request Bad(Arguments& arguments, const std::string& problem) {
  arguments.problem = problem;
  return Request::Bad;
}

Request ReadArguments(int argc, char** argv, Arguments& arguments) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (argument == "-h" || argument == "--help")) {
      return Request::Usage;
    } else if (!optionsEnded && argument == "--version") {
      return Request::Version;
    } else if (!optionsEnded && argument == "-o") {
      if (i + 1 == argc) return Bad(arguments, std::string("-o needs a file name (") + Usage + ")");
      if (arguments.haveOut) return Bad(arguments, "-o given twice");
      arguments.out = argv[++i];
      arguments.haveOut = true;
    } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      return Bad(arguments, "unknown option '" + argument + "' (" + Usage + ")");
    } else if (arguments.haveEvents) {
      return Bad(arguments,
                 "more than one events file ('" + arguments.events + "', '" + argument + "')");
    } else {
      arguments.events = argument;
      arguments.haveEvents = true;
    }
  }
  if (arguments.haveOut) {
    if (EndsWith(arguments.out, ".png")) {
      arguments.format = Format::Png;
    } else if (!EndsWith(arguments.out, ".ppm")) {
      return Bad(arguments, "'" + arguments.out + "': the output name must end in .png or .ppm");
    }
  }
  return Request::Replay;
}
