// What bezier-replay asks of the system about its streams and files, which POSIX
// and Windows answer differently. The build picks one of system_files_posix.cpp,
// system_files_windows.cpp and, for the WebAssembly tool under Node,
// system_files_node.cpp. The tool holds every name and message in UTF-8; the
// system file turns them into what the system takes (UTF-16 on Windows).
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// The tool itself (replay.cpp), with its arguments in UTF-8. Each system file
// holds the program's entry, which hands them over: main, or on Windows wmain,
// which gets every name as it was typed, in UTF-16.
int ReplayMain(int argc, char** argv);

// The three standard streams as plain bytes, so that the tool reads and writes
// the same bytes on every system, and every line of text it writes ends in
// LineEnd on either stream. Called once, before anything is read or written.
void UseBinaryStdio();

// How a line of text ends on this system: CR LF on Windows, LF elsewhere.
extern const char LineEnd[];

// Writes text (UTF-8) to stream: as it is into a file or a pipe, and to a
// Windows console in UTF-16, so that every name shows as it was given.
void WriteText(std::FILE* stream, const std::string& text);

// A name the tool was given (UTF-8), as the system's file functions take it.
std::filesystem::path PathOf(const std::string& name);

// fopen for a path from PathOf.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

// How the temporary file beside the output begins: a hidden name on POSIX
// systems; on Windows a plain one, since Wine hides a name that starts with a
// dot, and the renamed file would stay hidden.
extern const char TemporaryPrefix[];

// The file at path is there and may not be replaced (Windows' read-only
// attribute; a POSIX system replaces what the folder lets it, so never).
bool IsReadOnly(const std::filesystem::path& path);

// The argument is the system's own way to ask a command for its usage (/? on
// Windows), besides -h and --help.
bool IsSystemHelpOption(const char* argument);

// The system refuses name as a name for a new file, or would write another file
// than the one it names, whatever is or is not there. On Windows: < > | " ? *
// or a control character in it, a ':' but a drive letter's (a hidden stream of
// another file), a part ending in a dot or a space (which Windows drops), a
// device's name (CON, NUL, COM1 and the rest) with any extension, in any case.
// On POSIX systems every name is a valid one.
bool IsInvalidName(const std::string& name);

// The stream is a terminal (a console on Windows), where a person types and
// reads, not a file or a pipe.
bool IsTerminal(std::FILE* stream);

// The open stream and the file at path are one and the same file, however it
// is named (a hard link, a symbolic link, another path to it). False when path
// names no file.
bool IsSameFile(std::FILE* stream, const std::filesystem::path& path);
