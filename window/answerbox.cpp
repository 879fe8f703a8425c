#include "answerbox.h"

#include "qtcolour.h"
#include "sunkenframe.h"

#include <QPainter>

namespace setkovid {

AnswerBox::AnswerBox(QWidget *parent) : QLineEdit(parent)
{
    // The sunken border is ours; the text keeps clear of it.
    setFrame(false);
    constexpr int Border = 2;
    setContentsMargins(Border, Border, Border, Border);
}

std::string AnswerBox::Text() const
{
    return text().toStdString();
}

void AnswerBox::SetText(std::string_view value)
{
    setText(toQString(value));
}

void AnswerBox::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter p(this);
    PaintSunkenFrame(p, rect());
}

} // namespace setkovid
