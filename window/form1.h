// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "accessibility.h"
#include "exercise.h"
#include "qtruntime.h"
#include "windowcanvas.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace setkovid {

class AnswerBox;
class CoordinatePicture;
class FaceButton;
struct ControlRow;
enum class ControlId;

// The program's only window: it builds its controls from the layout table,
// runs the exercise's handler of each button and holds the ports the
// exercise draws through.
class Form1 final : public QWidget
{
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    const ExerciseState &state() const { return m_state; }

    void setVisible(bool visible) override;

public slots:
    // What the clicks of Command2, Command3, Command5 and Command7 run.
    void runStart();
    void runAccept();
    void runNext();
    void runExit();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *createControl(const ControlRow &row);
    QWidget *control(ControlId id) const;
    template<typename T>
    T *controlAs(ControlId id) const
    {
        return static_cast<T *>(control(id));
    }
    // Brings the pictures' descriptions up to date and, after a press, says
    // those that changed.
    void describePictures();

    ExerciseState m_state;
    QtRuntime m_runtime;
    WindowCanvas m_canvas;
    Announcer m_announcer;
    std::vector<QWidget *> m_controls; // in layout order

    // The controls under the window description's names.
    FaceButton *Command2 = nullptr;  // «Начало»: Start
    FaceButton *Command3 = nullptr;  // «Принять ответ»: Accept
    FaceButton *Command5 = nullptr;  // «Дальше»: Next
    FaceButton *Command7 = nullptr;  // «Выход»: Exit
    AnswerBox *t1 = nullptr;         // the x answer
    AnswerBox *t2 = nullptr;         // the y answer
    CoordinatePicture *p1 = nullptr; // «Образец»: the house with the marked vertex
    CoordinatePicture *p2 = nullptr; // «Ответ»: the pupil's dots and edges

    std::optional<ExercisePorts> m_ports; // made once the controls exist
};

} // namespace setkovid
