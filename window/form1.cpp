#include "form1.h"

#include "answerbox.h"
#include "bakedimages.h"
#include "coordinatepicture.h"
#include "exercise/description.h"
#include "facebutton.h"
#include "layout.h"
#include "qtcolour.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace setkovid {

namespace {

// The first of the faces named that this machine has, alone; all of them
// when it has none, and Qt's own substitution picks. A missing face named
// first, or faces named after the one found, send Qt to fontconfig for
// substitutes, which costs more than the rest of the window's start-up.
QStringList familiesFor(const FontSpec &wanted)
{
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    for (std::string_view family : wanted.families) {
        const QString name = toQString(family);
        if (installed.contains(name))
            return {name};
        families << name;
    }
    return families;
}

QFont makeFont(const FontSpec &wanted)
{
    QFont font;
    font.setFamilies(familiesFor(wanted));
    font.setPixelSize(wanted.pixelSize);
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    return font;
}

Qt::Alignment toQt(Align align)
{
    switch (align) {
    case Align::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case Align::Right: return Qt::AlignRight | Qt::AlignTop;
    case Align::Centre: return Qt::AlignHCenter | Qt::AlignTop;
    case Align::None: break;
    }
    return {};
}

QRect pixelRect(const ControlRow &row)
{
    return QRect(TwipsToPixels(row.left), TwipsToPixels(row.top), TwipsToPixels(row.width),
                 TwipsToPixels(row.height));
}

} // namespace

Form1::Form1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_runtime(this)
{
    setWindowTitle(toQString(Form1Window::Caption));
    setWindowIcon(WindowIcon());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(Form1Window::Background));
    setPalette(pal);
    setAttribute(Qt::WA_OpaquePaintEvent);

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
    Command2 = controlAs<FaceButton>(ControlId::Command2);
    Command3 = controlAs<FaceButton>(ControlId::Command3);
    Command5 = controlAs<FaceButton>(ControlId::Command5);
    Command7 = controlAs<FaceButton>(ControlId::Command7);
    Label1 = controlAs<QLabel>(ControlId::Label1);
    Label2 = controlAs<QLabel>(ControlId::Label2);
    Label3 = controlAs<QLabel>(ControlId::Label3);
    t1 = controlAs<AnswerBox>(ControlId::t1);
    t2 = controlAs<AnswerBox>(ControlId::t2);
    p1 = controlAs<CoordinatePicture>(ControlId::p1);
    p2 = controlAs<CoordinatePicture>(ControlId::p2);
    m_ports.emplace(ExercisePorts{*p1, *p2, *t1, *t2, *this, m_runtime});

    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);

    const QSize client(TwipsToPixels(Form1Window::Width), TwipsToPixels(Form1Window::Height));
    setFixedSize(client);
    setGeometry(QRect(QPoint(TwipsToPixels(Form1Window::Left), TwipsToPixels(Form1Window::Top)), client));
    describePictures();
    // The window's own font, for Print only. Set once the controls, which
    // carry fonts of their own, exist: set before, a text box would lay out
    // its text in it and load, at start, a face that only the last Next uses.
    setFont(makeFont(CaptionFont));
    Command2->setFocus(Qt::OtherFocusReason);
}

Form1::~Form1() = default;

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
        auto *picture = new CoordinatePicture(row.id == ControlId::p1 ? TargetPicture : AnswerPicture, this);
        picture->setFocusPolicy(Qt::StrongFocus);
        w = picture;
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
    const auto at = std::find_if(Form1Layout.begin(), Form1Layout.end(),
                                 [&](const ControlRow &r) { return r.id == id; });
    return m_controls.at(static_cast<std::size_t>(at - Form1Layout.begin()));
}

void Form1::Command2_Click()
{
    setkovid::Command2_Click(m_state, *m_ports);
    describePictures();
}

void Form1::Command3_Click()
{
    setkovid::Command3_Click(m_state, *m_ports);
    describePictures();
}

void Form1::Command5_Click()
{
    setkovid::Command5_Click(m_state, *m_ports);
    describePictures();
}

void Form1::Command7_Click() { setkovid::Command7_Click(m_state, *m_ports); }

void Form1::describePictures()
{
    const QString target = toQString(DescribeTarget(m_state));
    const QString answer = toQString(DescribeAnswer(m_state));
    if (p1->accessibleDescription() != target)
        p1->setAccessibleDescription(target);
    if (p2->accessibleDescription() != answer)
        p2->setAccessibleDescription(answer);
}

void Form1::prepareCanvas()
{
    const qreal ratio = devicePixelRatioF();
    if (!m_canvas.isNull() && qFuzzyCompare(m_canvas.devicePixelRatio(), ratio))
        return;
    m_canvas = WindowBackdrop(size(), ratio);
    for (const Mark &mark : m_marks)
        drawMark(mark);
}

void Form1::drawMark(const Mark &mark)
{
    QPainter p(&m_canvas);
    p.setPen(toQColor(Form1Window::Foreground));
    if (mark.text.empty()) {
        // One pixel of the window; at a higher density, the block it becomes.
        p.fillRect(QRect(mark.at, QSize(1, 1)), toQColor(Form1Window::Foreground));
        return;
    }
    p.setFont(font());
    p.drawText(QPoint(mark.at.x(), mark.at.y() + fontMetrics().ascent()), toQString(mark.text));
}

void Form1::PSet(float x, float y)
{
    m_current = QPoint(TwipsToPixels(x), TwipsToPixels(y));
    m_marks.push_back({m_current, {}});
    prepareCanvas();
    drawMark(m_marks.back());
    update(QRect(m_current, QSize(1, 1)));
}

void Form1::Print(std::string_view text)
{
    const Mark mark{m_current, std::string(text)};
    m_marks.push_back(mark);
    prepareCanvas();
    drawMark(mark);
    const QFontMetrics metrics = fontMetrics();
    update(QRect(mark.at, QSize(metrics.horizontalAdvance(toQString(mark.text)) + metrics.height(),
                                metrics.height())));
    m_current = QPoint(0, m_current.y() + metrics.height());
}

void Form1::paintEvent(QPaintEvent *event)
{
    prepareCanvas();
    QPainter p(this);
    for (const QRect &r : event->region())
        p.drawImage(r, m_canvas, QRectF(QPointF(r.topLeft()) * m_canvas.devicePixelRatio(),
                                        QSizeF(r.size()) * m_canvas.devicePixelRatio()));
}

} // namespace setkovid
