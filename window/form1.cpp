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

#include <QLabel>

#include <tuple>
#include <utility>

namespace setkovid {

namespace {

// The widget each kind of control is made as, in the order of ControlKind.
using Widgets = std::tuple<FaceButton, QLabel, AnswerBox, CoordinatePicture>;
// createControl and control() both take their widget type from here, so the object made for a row
// and the cast that later reads it agree. A kind whose value is past the end of the tuple does not
// compile.
template<ControlKind kind>
using WidgetFor = std::tuple_element_t<static_cast<std::size_t>(kind), Widgets>;

// The window description gives the pictures the size they have of their own.
constexpr bool picturesAsLaidOut()
{
    // Compared in pixels, after the same conversion that pixelRect uses to place the control.
    for (const ControlRow &row : Form1Layout)
        if (row.kind == ControlKind::Picture
            && (twipsToPixels(row.width) != CoordinatePicture::OuterSize
                || twipsToPixels(row.height) != CoordinatePicture::OuterSize))
            return false;
    return true;
}
static_assert(picturesAsLaidOut(), "a picture's row in Form1Layout is the picture's own size");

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
    // Reached for Align::None, which sets no alignment flag at all.
    return {};
}

QRect pixelRect(const ControlRow &row)
{
    // Position and size are converted separately, so the right edge is the converted left plus the
    // converted width, not a conversion of their sum.
    return QRect(twipsToPixels(row.left),
                 twipsToPixels(row.top),
                 twipsToPixels(row.width),
                 twipsToPixels(row.height));
}

} // namespace

QWidget *Form1::controlAt(ControlId id) const
{
    // A ControlId is used as an index, so the table's rows must stand in the order of the ids. An
    // id whose control has not been made yet makes at() throw.
    return m_controls.at(static_cast<std::size_t>(id));
}

template<ControlId id>
auto *Form1::control() const
{
    // The cast is unchecked at run time; the row's kind, looked up at compile time, picks the
    // type.
    return static_cast<WidgetFor<rowOf(id).kind> *>(controlAt(id));
}

// The fixed-size dialog hint gives the window Windows' thin frame, which its
// edges cannot resize; elsewhere Qt ignores it.
Form1::Form1(QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_runtime(this)
    , m_canvas(*this, Form1Window::Background, Form1Window::Foreground)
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
    // Qt no longer clears the window before a paint, so paintEvent has to cover every exposed
    // pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    new SizeKeeper(*this);

    {
        const OnlyShownFacesLoaded boxFaceOnly(*this, rowOf(ControlId::t1).font);
        QWidget *previous = nullptr;
        for (const ControlRow &row : Form1Layout) {
            // Every row adds exactly one entry, labels included; skipping one would shift the
            // index of all the controls after it.
            QWidget *w = createControl(row);
            m_controls.push_back(w);
            // Tab order follows the table's rows. With a button, a label and a box in turn, the
            // label is passed over and the button is linked straight to the box.
            if (w->focusPolicy() != Qt::NoFocus) {
                if (previous)
                    setTabOrder(previous, w);
                previous = w;
            }
        }
    }
    // control() needs the finished m_controls, and the click handlers dereference m_ports without
    // a check, so this stands after the loop and before the connections.
    m_ports.emplace(ExercisePorts{*control<ControlId::p1>(),
                                  *control<ControlId::p2>(),
                                  *control<ControlId::t1>(),
                                  *control<ControlId::t2>(),
                                  m_canvas,
                                  m_runtime});
    // A second pass, so that a label may stand before its box in the table. The buddy is the
    // control that a label's shortcut moves the focus to.
    for (const BoxLabel &pair : BoxLabels)
        static_cast<WidgetFor<ControlKind::Label> *>(controlAt(pair.label))
            ->setBuddy(controlAt(pair.box));

    connect(control<ControlId::Command2>(), &QPushButton::clicked, this, &Form1::runStart);
    connect(control<ControlId::Command3>(), &QPushButton::clicked, this, &Form1::runAccept);
    connect(control<ControlId::Command5>(), &QPushButton::clicked, this, &Form1::runNext);
    connect(control<ControlId::Command7>(), &QPushButton::clicked, this, &Form1::runExit);

    const QSize client(twipsToPixels(Form1Window::Width), twipsToPixels(Form1Window::Height));
    setFixedSize(client);
    setGeometry(
        QRect(QPoint(twipsToPixels(Form1Window::Left), twipsToPixels(Form1Window::Top)), client));
    describePictures();
    // The window's own font, for Print only. Set once the controls, which
    // carry fonts of their own, exist: set before, a text box would lay out
    // its text in it and load, at start, a face that only the last Next uses.
    setFont(makeFont(CaptionFont));
    control<ControlId::Command2>()->setFocus(Qt::OtherFocusReason);
}

// The controls are children of the window and are deleted by QWidget's destructor, after m_ports
// and the plain pointers in m_controls are gone.
Form1::~Form1() = default;

// Makes the widget of a row's kind, then applies what all kinds share: names, font, colours and
// place. The window owns the result as its parent. Each kind needs a case that sets w, since the
// shared part uses it unchecked.
QWidget *Form1::createControl(const ControlRow &row)
{
    QWidget *w = nullptr;
    const QString caption = toQString(row.caption);
    switch (row.kind) {
    case ControlKind::Button: {
        // The face colour goes in through the constructor because FaceButton fills itself with
        // that colour and not with the palette's Button role set further down.
        auto *button = new WidgetFor<ControlKind::Button>(caption,
                                                          row.background.value_or(ButtonFace),
                                                          this);
        button->setFocusPolicy(Qt::StrongFocus);
        w = button;
        break;
    }
    case ControlKind::Label: {
        auto *label = new WidgetFor<ControlKind::Label>(caption, this);
        label->setWordWrap(true);
        label->setAlignment(toQt(row.align));
        // A label paints no background of its own accord; this fills it with the palette's Window
        // colour.
        label->setAutoFillBackground(true);
        label->setFocusPolicy(Qt::NoFocus);
        w = label;
        break;
    }
    case ControlKind::TextBox: {
        auto *box = new WidgetFor<ControlKind::TextBox>(this);
        box->setAlignment(toQt(row.align));
        w = box;
        break;
    }
    case ControlKind::Picture: {
        w = new WidgetFor<ControlKind::Picture>(row.id == ControlId::p1 ? TargetPicture
                                                                        : AnswerPicture,
                                                this);
        break;
    }
    }
    w->setObjectName(toQString(row.name));
    // A row without an accessible name of its own is announced by its caption.
    w->setAccessibleName(toQString(row.accessibleName.empty() ? row.caption : row.accessibleName));
    w->setFont(makeFont(row.font));
    QPalette pal = w->palette();
    // Kinds of widget read different roles: a label fills with Window, a text box with Base. A row
    // without a colour keeps what the widget already has.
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

// The handler runs first, since the descriptions are worked out from the state it leaves behind.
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
    CoordinatePicture *p1 = control<ControlId::p1>();
    CoordinatePicture *p2 = control<ControlId::p2>();
    // Read before the loop, which fills the descriptions in; read after it, the first call would
    // already count as a press.
    const bool pressed = !p1->accessibleDescription().isEmpty();
    QStringList changed;
    for (const auto &[picture, description] :
         {std::pair{p1, describeTarget(m_state)}, std::pair{p2, describeAnswer(m_state)}}) {
        const QString text = toQString(description);
        // Only a text that differs is set and said. If a press changes p2's alone, only that one
        // is announced; if both change, p1's comes first, with a space between.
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
