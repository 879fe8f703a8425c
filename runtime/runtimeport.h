// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace setkovid {

// The buttons value of an information message with a single OK button.
inline constexpr int MessageInformationOk = 64;

// What the exercise needs of the run time beyond the window: the modal
// message box and the end of the program.
class RuntimePort
{
public:
    virtual ~RuntimePort() = default;
    // Returns when the pupil has closed the box.
    virtual void messageBox(std::string_view prompt, int buttons, std::string_view title) = 0;
    virtual void EndProgram() = 0;
};

} // namespace setkovid
