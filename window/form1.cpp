// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"

#include "answerbox.h"
#include "bakedimages.h"
#include "coordinatepicture.h"
#include "description.h"
#include "facebutton.h"
#include "fonts.h"
#include "layout.h"
#include "qtconvert.h"
#include "sizekeeper.h"
#include "x11sizehints.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <utility>

namespace setkovid {

namespace {

Qt::Alignment toQt(Align align)
{
    switch (align) {
    case Align::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case Align::Right:
        return Qt::AlignRight | Qt::AlignTop;
    case Align::Centre:
        return Qt::AlignHCenter | Qt::AlignTop;
    case Align::None:
        break;
    }
    return {};
}

QRect pixelRect(const ControlRow &row)
{
    return QRect(twipsToPixels(row.left),
                 twipsToPixels(row.top),
                 twipsToPixels(row.width),
                 twipsToPixels(row.height));
}

} // namespace

Form1::Form1(QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
    , m_runtime(this)
    , m_canvas(*this)
    , m_announcer(*this)
{
    // Before any control exists: Qt asks for a control's role as soon as
    // the control is named.
    installAccessibleRoles({{Form1::staticMetaObject, QAccessible::Window},
                            {CoordinatePicture::staticMetaObject, QAccessible::Graphic}});
    setWindowTitle(toQString(Form1Window::Caption));
    setAccessibleDescription(toQString(Form1Window::Description));
    setWindowIcon(programIcon());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(Form1Window::Background));
    setPalette(pal);
    setAttribute(Qt::WA_OpaquePaintEvent);
    new SizeKeeper(*this);

    // A text box lays out its empty text twice while it is made, before it
    // has a font of its own: in the application's font and in the window's.
    // For that moment both are the boxes' own face, so that no face that
    // nothing shows is loaded (about 6 % of the start-up's instructions).
    const QFont applicationFont = QApplication::font();
    const QFont boxFont = makeFont(SansLarge);
    QApplication::setFont(boxFont);
    setFont(boxFont);
    QWidget *previous = nullptr;
    for (const ControlRow &row : Form1Layout) {
        QWidget *w = createControl(row);
        m_controls.push_back(w);
        if (w->focusPolicy() != Qt::NoFocus) {
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }
    }
    QApplication::setFont(applicationFont);
    Command2 = controlAs<FaceButton>(ControlId::Command2);
    Command3 = controlAs<FaceButton>(ControlId::Command3);
    Command5 = controlAs<FaceButton>(ControlId::Command5);
    Command7 = controlAs<FaceButton>(ControlId::Command7);
    t1 = controlAs<AnswerBox>(ControlId::t1);
    t2 = controlAs<AnswerBox>(ControlId::t2);
    p1 = controlAs<CoordinatePicture>(ControlId::p1);
    p2 = controlAs<CoordinatePicture>(ControlId::p2);
    m_ports.emplace(ExercisePorts{*p1, *p2, *t1, *t2, m_canvas, m_runtime});
    for (const BoxLabel &pair : BoxLabels)
        controlAs<QLabel>(pair.label)->setBuddy(control(pair.box));

    connect(Command2, &QPushButton::clicked, this, &Form1::runStart);
    connect(Command3, &QPushButton::clicked, this, &Form1::runAccept);
    connect(Command5, &QPushButton::clicked, this, &Form1::runNext);
    connect(Command7, &QPushButton::clicked, this, &Form1::runExit);

    const QSize client(twipsToPixels(Form1Window::Width), twipsToPixels(Form1Window::Height));
    setFixedSize(client);
    setGeometry(
        QRect(QPoint(twipsToPixels(Form1Window::Left), twipsToPixels(Form1Window::Top)), client));
    describePictures();
    // The window's own font, for Print only. Set once the controls, which
    // carry fonts of their own, exist: set before, a text box would lay out
    // its text in it and load, at start, a face that only the last Next uses.
    setFont(makeFont(CaptionFont));
    Command2->setFocus(Qt::OtherFocusReason);
}

Form1::~Form1() = default;

void Form1::setVisible(bool visible)
{
    if (!visible || isVisible()) {
        QWidget::setVisible(visible);
        return;
    }
    const SizeStepsCorrection fixedSize(*this);
    QWidget::setVisible(true);
}

QWidget *Form1::createControl(const ControlRow &row)
{
    QWidget *w = nullptr;
    const QString caption = toQString(row.caption);
    switch (row.kind) {
    case ControlKind::Button: {
        auto *button = new FaceButton(caption, row.background.value_or(ButtonFace), this);
        button->setFocusPolicy(Qt::StrongFocus);
        w = button;
        break;
    }
    case ControlKind::Label: {
        auto *label = new QLabel(caption, this);
        label->setWordWrap(true);
        label->setAlignment(toQt(row.align));
        label->setAutoFillBackground(true);
        label->setFocusPolicy(Qt::NoFocus);
        w = label;
        break;
    }
    case ControlKind::TextBox: {
        auto *box = new AnswerBox(this);
        box->setAlignment(toQt(row.align));
        w = box;
        break;
    }
    case ControlKind::Picture: {
        w = new CoordinatePicture(row.id == ControlId::p1 ? TargetPicture : AnswerPicture, this);
        break;
    }
    }
    w->setObjectName(toQString(row.name));
    w->setAccessibleName(toQString(row.accessibleName.empty() ? row.caption : row.accessibleName));
    w->setFont(makeFont(row.font));
    QPalette pal = w->palette();
    if (row.background) {
        pal.setColor(QPalette::Window, toQColor(*row.background));
        pal.setColor(QPalette::Base, toQColor(*row.background));
        pal.setColor(QPalette::Button, toQColor(*row.background));
    }
    if (row.foreground) {
        pal.setColor(QPalette::WindowText, toQColor(*row.foreground));
        pal.setColor(QPalette::Text, toQColor(*row.foreground));
    }
    w->setPalette(pal);
    w->setGeometry(pixelRect(row));
    return w;
}

QWidget *Form1::control(ControlId id) const
{
    const auto at = std::find_if(Form1Layout.begin(), Form1Layout.end(), [&](const ControlRow &r) {
        return r.id == id;
    });
    return m_controls.at(static_cast<std::size_t>(at - Form1Layout.begin()));
}

void Form1::runStart()
{
    Command2_Click(m_state, *m_ports);
    describePictures();
}

void Form1::runAccept()
{
    Command3_Click(m_state, *m_ports);
    describePictures();
}

void Form1::runNext()
{
    Command5_Click(m_state, *m_ports);
    describePictures();
}

void Form1::runExit()
{
    Command7_Click(m_state, *m_ports);
}

void Form1::describePictures()
{
    // Only the first time, from the constructor, has no picture a
    // description yet; nothing is said then.
    const bool pressed = !p1->accessibleDescription().isEmpty();
    QStringList changed;
    for (const auto &[picture, description] :
         {std::pair{p1, describeTarget(m_state)}, std::pair{p2, describeAnswer(m_state)}}) {
        const QString text = toQString(description);
        if (picture->accessibleDescription() != text) {
            picture->setAccessibleDescription(text);
            changed << text;
        }
    }
    if (pressed)
        m_announcer.announce(changed.join(u' '));
}

void Form1::paintEvent(QPaintEvent *event)
{
    m_canvas.paint(event);
}

} // namespace setkovid
