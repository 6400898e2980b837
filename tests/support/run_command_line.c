/* Runs a command line exactly as Windows hands it to a program, and waits for
 * that process, as a script does with an uninstall entry's
 * QuietUninstallString. From a Unix shell, Wine would quote an argument with a
 * space in it ("_?=C:\Program Files\bezier"), which the uninstaller must get
 * unquoted; CreateProcess takes the line as it is.
 *
 * usage: e2e-run-command-line.exe KEY VALUE
 *        e2e-run-command-line.exe -- WORD...
 * Runs the command line in HKEY_LOCAL_MACHINE\KEY's string VALUE, or the
 * WORDs joined by single spaces as they are (quote a word yourself where the
 * line needs quotes), waits for the process to end and exits with its exit
 * code; 125 when the line cannot be had or the process cannot be started. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

// The words joined by single spaces, unquoted; false when they do not fit.
static int JoinWords(int count, char** words, char* line, size_t size) {
  size_t used = 0;
  for (int i = 0; i < count; ++i) {
    size_t length = strlen(words[i]);
    if (used + length + 2 > size) return 0;
    if (i > 0) line[used++] = ' ';
    memcpy(line + used, words[i], length);
    used += length;
  }
  line[used] = 0;
  return count > 0;
}

int main(int argc, char** argv) {
  char line[4096];
  if (argc >= 3 && strcmp(argv[1], "--") == 0) {
    if (!JoinWords(argc - 2, argv + 2, line, sizeof line)) {
      fprintf(stderr, "e2e-run-command-line: the command line is too long\n");
      return 125;
    }
  } else if (argc == 3) {
    DWORD size = sizeof line;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, argv[1], argv[2], RRF_RT_REG_SZ, NULL, line, &size) !=
        ERROR_SUCCESS) {
      fprintf(stderr, "e2e-run-command-line: no string %s in HKLM\\%s\n", argv[2], argv[1]);
      return 125;
    }
  } else {
    fprintf(stderr, "usage: e2e-run-command-line.exe KEY VALUE | -- WORD...\n");
    return 125;
  }
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  if (!CreateProcessA(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
    fprintf(stderr, "e2e-run-command-line: cannot start %s (error %lu)\n", line,
            (unsigned long)GetLastError());
    return 125;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 125;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return (int)code;
}
