// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: a GUI program has no console, so the last words go into a message
// box, which Windows shows even when the program's own memory has run out.
#include "lastwords.h"

#include "identity.h"

#include <array>
#include <cstdlib>

#include <windows.h>

namespace setkovid {

namespace {

// `text` in UTF-16 in a buffer of its own: nothing is allocated.
template<std::size_t Size>
void widen(std::string_view text, std::array<wchar_t, Size> &wide)
{
    const int n
        = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), int(Size - 1));
    wide[std::size_t(n > 0 ? n : 0)] = L'\0';
}

} // namespace

void exitWithLine(std::string_view line, const std::function<void()> &andThen)
{
    static std::array<wchar_t, 512> text;
    static std::array<wchar_t, 64> title;
    widen(line, text);
    widen(ProgramName, title);
    if (andThen)
        andThen();
    MessageBoxW(nullptr, text.data(), title.data(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
    std::_Exit(1);
}

void exitForLackOfMemory()
{
    exitWithLine("не хватает памяти, программа остановлена.\n");
}

} // namespace setkovid
