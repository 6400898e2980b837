// What bezier-replay asks of the system about its streams and files, which POSIX
// and Windows answer differently. The build picks one of system_files_posix.cpp,
// system_files_windows.cpp and, for the WebAssembly tool under Node,
// system_files_node.cpp.
#pragma once

#include <cstdio>

// The three standard streams as plain bytes, so that the tool reads and writes
// the same bytes on every system, and every line of text it writes ends in
// LineEnd on either stream. Called once, before anything is read or written.
void UseBinaryStdio();

// How a line of text ends on this system: CR LF on Windows, LF elsewhere.
extern const char LineEnd[];

// The argument is the system's own way to ask a command for its usage (/? on
// Windows), besides -h and --help.
bool IsSystemHelpOption(const char* argument);

// The system refuses path as a file name, whatever is or is not there (on
// Windows a name with < > | " ? * or a control character; on POSIX systems
// every name is a valid one).
bool IsInvalidName(const char* path);

// The stream is a terminal (a console on Windows), where a person types and
// reads, not a file or a pipe.
bool IsTerminal(std::FILE* stream);

// The open stream and the file at path are one and the same file, however it
// is named (a hard link, a symbolic link, another path to it). False when path
// names no file.
bool IsSameFile(std::FILE* stream, const char* path);
