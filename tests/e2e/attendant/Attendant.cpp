// Sits in front of a GUI program for a person who has no display to see its windows on: starts
// the program, writes each window it shows to standard output, answers it, and ends with the
// program's exit code. With --watch, for a person who sees the windows, it leaves each window to
// that person and waits as long as the program runs; it only says how the program ended, when
// that is not plain from what it showed.
//
//   e2e_attendant [--watch] PROGRAM [ARGUMENT...]
//
// What it writes, window after window, in UTF-8 (or straight to the console when it has one):
//
//   CAPTION: TEXT                       a message box, answered with OK; every further line of
//     more of TEXT                      a text of several lines follows, indented by two spaces
//
//   TITLE: open-file dialog, file types:
//     FILE TYPE                         each entry of its file-type list, indented by two spaces
//   Choosing a file needs a display, or the file given as an argument; the dialog is cancelled.
//
// A program that ends without showing a window gets a line that says so, with its exit code:
//
//   PROGRAM showed nothing and ended with exit code N.
//
// A crash, an exception that the program leaves unhandled, is told at once on standard error with
// the exception's code, and the attendant exits with kCrashed. It is told by the exit code, which
// Windows sets to the exception's code, so where nobody watches, the Wine prefix must start no
// debugger that would keep the program (its AeDebug Debugger value is empty); with --watch, Wine's
// crash window is the person's to close first. Nor is the attendant a debugger: under Wine 8
// an exception that a debugged program raises comes back to it with a wrong frame pointer, and the
// catch of a C++ exception can crash the program on it. When the attendant cannot do its part, it
// says why on standard error, ends the program if it runs, and exits with kTimedOut (the program
// neither showed a dialog nor ended in time) or kFailed (anything else), as timeout(1) does.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "Dialog.h"
#include "Process.h"
#include "framework/Utf.h"

namespace {

using namespace e2e;

constexpr int kTimedOut = 124;
constexpr int kFailed = 125;
// 128 + SIGABRT: what a shell reports for a program that ended abnormally.
constexpr int kCrashed = 134;

void Write(DWORD stream, std::wstring_view text) {
    const HANDLE handle = ::GetStdHandle(stream);
    DWORD mode = 0;
    DWORD written = 0;
    if (::GetConsoleMode(handle, &mode)) {
        ::WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    // A pipe or a file: bytes go out as they are, with no line-end translation on the way.
    const std::string bytes = fw::ToUtf8(text);
    ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void Say(std::wstring_view line) {
    Write(STD_OUTPUT_HANDLE, std::wstring(line) + L"\n");
}

void Complain(std::wstring_view line) {
    Write(STD_ERROR_HANDLE, std::wstring(line) + L"\n");
}

// The lines of a window's text, whichever line ends it uses.
std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(L'\n', start);
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        if (end == std::wstring::npos) {
            return lines;
        }
        start = end + 1;
    }
}

void Indented(const std::wstring& line) {
    Say(line.empty() ? line : L"  " + line);
}

void ReportBox(const Dialog& box) {
    const std::vector<std::wstring> lines = Lines(box.Text());
    Say(box.Title() + L": " + lines.front());
    for (std::size_t i = 1; i < lines.size(); ++i) {
        Indented(lines[i]);
    }
}

void ReportFileDialog(const Dialog& dialog) {
    Say(dialog.Title() + L": open-file dialog, file types:");
    for (const std::wstring& type : dialog.ComboEntries(kFileTypeComboId)) {
        Indented(type);
    }
    Say(L"Choosing a file needs a display, or the file given as an argument; the dialog is "
        L"cancelled.");
}

std::wstring Seconds(milliseconds time) {
    return std::to_wstring(std::chrono::duration_cast<std::chrono::seconds>(time).count()) + L" s";
}

// An exit code as Windows writes it: small ones in decimal, status codes in hexadecimal.
std::wstring Code(DWORD code) {
    if (code <= 0xFFFF) {
        return std::to_wstring(code);
    }
    wchar_t text[11];
    std::swprintf(text, std::size(text), L"0x%08lX", static_cast<unsigned long>(code));
    return text;
}

// Whether an exit code is the code of an exception that ended the program: a status code of
// warning or error severity, as Windows raises for a fault. Its reserved bit is clear, which tells
// it from a small negative number that a program returns, such as -1.
bool IsExceptionCode(DWORD code) {
    return (code & 0x80000000) != 0 && (code & 0x10000000) == 0;
}

// How the program ended: said when it crashed or showed nothing, and given back as the
// attendant's exit code.
int Ending(const Process& program, DWORD code, bool shown) {
    if (IsExceptionCode(code)) {
        Complain(program.Name() + L" crashed with exception " + Code(code) + L".");
        return kCrashed;
    }
    if (!shown) {
        Say(program.Name() + L" showed nothing and ended with exit code " + Code(code) + L".");
    }
    return static_cast<int>(code);
}

int Answer(const Process& program) {
    bool shown = false;
    // A program may show several windows in turn: one box for each file it was handed, say.
    while (const std::optional<Dialog> window = WaitForDialog(program)) {
        shown = true;
        const bool fileDialog = window->IsFileDialog();
        if (fileDialog) {
            ReportFileDialog(*window);
        } else {
            ReportBox(*window);
        }
        if (!window->PressAndWaitUntilClosed(fileDialog ? IDCANCEL : IDOK)) {
            Complain(program.Name() + L" kept its window open after it was answered; ending it.");
            program.Kill();
            return kFailed;
        }
    }
    const std::optional<DWORD> code = program.WaitForExit(0ms);
    if (!code) {
        Complain(program.Name() + L" neither showed a dialog nor ended within " +
                 Seconds(kTimeout) + L"; ending it.");
        program.Kill();
        return kTimedOut;
    }
    return Ending(program, *code, shown);
}

// A person answers the windows, and may take all the time they need.
int Watch(const Process& program) {
    bool shown = false;
    std::optional<DWORD> code;
    while (!(code = program.WaitForExit(kPollInterval))) {
        shown = shown || !VisibleDialogs(program.Id()).empty();
    }
    return Ending(program, *code, shown);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const bool watch = argc > 1 && argv[1] == std::wstring_view(L"--watch");
    const int first = watch ? 2 : 1;
    if (argc <= first) {
        Complain(L"usage: e2e_attendant [--watch] PROGRAM [ARGUMENT...]");
        return kFailed;
    }
    try {
        const Process program = Process::Start(argv[first], {argv + first + 1, argv + argc});
        return watch ? Watch(program) : Answer(program);
    } catch (const std::exception& error) {
        Complain(fw::ToWide(error.what()));
        return kFailed;
    }
}
