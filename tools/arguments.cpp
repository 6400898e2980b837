// Options first or anywhere, "--" ends them, one events file at most; the
// output's format is named by its suffix, in any case.
#include "tools/arguments.h"

#include <cstring>

#include "tools/system_files.h"

// In any case, as Windows matches names: .png, .PNG and .Png are one suffix.
static bool EndsWith(const std::string& text, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char c = text[text.size() - n + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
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
    } else if (!optionsEnded &&
               (argument == "-h" || argument == "--help" || IsSystemHelpOption(argv[i]))) {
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
    // Before its suffix is read: Windows would write another file than the
    // one named (pic.png. is pic.png), so the name is refused as it stands.
    if (IsInvalidName(arguments.out))
      return Bad(arguments, "cannot write '" + arguments.out + "': the name is not valid");
    if (EndsWith(arguments.out, ".png")) {
      arguments.format = Format::Png;
    } else if (!EndsWith(arguments.out, ".ppm")) {
      return Bad(arguments, "'" + arguments.out + "': the output name must end in .png or .ppm");
    }
  }
  return Request::Replay;
}
