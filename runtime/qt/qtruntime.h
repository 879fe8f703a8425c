// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtimeport.h"

class QWidget;

namespace setkovid {

// The message box and the end of the program, as Qt gives them.
class QtRuntime final : public RuntimePort
{
public:
    explicit QtRuntime(QWidget *window)
        : m_window(window)
    {}

    void messageBox(std::string_view prompt, int buttons, std::string_view title) override;
    void EndProgram() override;

private:
    QWidget *m_window;
};

} // namespace setkovid
