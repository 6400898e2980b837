/* Runs a command line exactly as Windows hands it to a program, and waits for
 * that process, as a script does with an uninstall entry's
 * QuietUninstallString. From a Unix shell, Wine would quote an argument with a
 * space in it ("_?=C:\Program Files\bezier"), which the uninstaller must get
 * unquoted; CreateProcess takes the line as it is.
 *
 * usage: e2e-run-command-line.exe KEY VALUE
 * Runs the command line in HKEY_LOCAL_MACHINE\KEY's string VALUE, waits for
 * the process to end and exits with its exit code; 125 when the value cannot
 * be read or the process cannot be started. */
#include <stdio.h>
#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: e2e-run-command-line.exe KEY VALUE\n");
    return 125;
  }
  char line[4096];
  DWORD size = sizeof line;
  if (RegGetValueA(HKEY_LOCAL_MACHINE, argv[1], argv[2], RRF_RT_REG_SZ, NULL, line, &size) !=
      ERROR_SUCCESS) {
    fprintf(stderr, "e2e-run-command-line: no string %s in HKLM\\%s\n", argv[2], argv[1]);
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
