#pragma once

#include "exercise/exercise.h"
#include "runtime/qt/qtruntime.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QLabel;

namespace setkovid {

class AnswerBox;
class CoordinatePicture;
class FaceButton;
struct ControlRow;
enum class ControlId;

// The program's only window: its controls come from the layout table, each
// button runs its handler, and what the exercise writes on the window stays.
class Form1 final : public QWidget, public WindowPort {
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
    void Command7_Click();

    void PSet(float x, float y) override;
    void Print(std::string_view text) override;

    const ExerciseState &state() const { return m_state; }
    QWidget *control(ControlId id) const;

    FaceButton *Command2 = nullptr;
    FaceButton *Command3 = nullptr;
    FaceButton *Command5 = nullptr;
    FaceButton *Command7 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    AnswerBox *t1 = nullptr;
    AnswerBox *t2 = nullptr;
    CoordinatePicture *p1 = nullptr;
    CoordinatePicture *p2 = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // What PSet and Print put on the window, kept so that the canvas can be
    // made again for another screen density.
    struct Mark {
        QPoint at; // pixels of the client area
        std::string text; // empty for a PSet point
    };

    QWidget *createControl(const ControlRow &row);
    template <typename T> T *controlAs(ControlId id) const { return static_cast<T *>(control(id)); }
    void prepareCanvas();
    void describePictures();
    void drawMark(const Mark &mark);

    ExerciseState m_state;
    QtRuntime m_runtime;
    std::vector<QWidget *> m_controls; // in layout order
    QImage m_canvas;                   // backdrop and the marks, at device resolution
    std::vector<Mark> m_marks;
    QPoint m_current;
    std::optional<ExercisePorts> m_ports; // made once the controls exist
};

} // namespace setkovid
