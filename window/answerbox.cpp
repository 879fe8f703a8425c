// SPDX-License-Identifier: GPL-3.0-or-later
#include "answerbox.h"

#include "qtconvert.h"
#include "sunkenframe.h"

#include <QAccessible>
#include <QPainter>

#include <limits>

namespace setkovid {

AnswerBox::AnswerBox(QWidget *parent)
    : QLineEdit(parent)
{
    // The sunken border is ours; the text keeps clear of it.
    setFrame(false);
    constexpr int Border = 2;
    setContentsMargins(Border, Border, Border, Border);
    // The whole text is the answer, however long: QLineEdit's own limit of
    // 32767 characters would cut a long paste and change what it says.
    setMaxLength(std::numeric_limits<int>::max());
}

std::string AnswerBox::Text() const
{
    return text().toStdString();
}

void AnswerBox::SetText(std::string_view value)
{
    setText(toQString(value));
}

void AnswerBox::focusInEvent(QFocusEvent *event)
{
    // QLineEdit moves the caret (it selects the text) as it takes the focus,
    // and Qt tells a screen reader of the focus only afterwards: the reader
    // takes the caret move for the focus change and says nothing of the
    // box. Telling it of the focus first makes it read the box's name and
    // text.
    if (QAccessible::isActive()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
    QLineEdit::focusInEvent(event);
}

void AnswerBox::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter p(this);
    paintSunkenFrame(p, rect());
}

} // namespace setkovid
