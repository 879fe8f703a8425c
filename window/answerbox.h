// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ports.h"

#include <QLineEdit>

namespace setkovid {

// A one-line answer box with a sunken border and no limit on its length; the
// exercise reads and clears it through TextBoxPort.
class AnswerBox final : public QLineEdit, public TextBoxPort
{
    Q_OBJECT
public:
    explicit AnswerBox(QWidget *parent = nullptr);

    std::string Text() const override;
    void SetText(std::string_view text) override;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace setkovid
