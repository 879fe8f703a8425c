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
    QWidget *controlAt(ControlId id) const;
    // The control, as the widget that its row's kind makes.
    template<ControlId id>
    auto *control() const;
    // Brings the pictures' descriptions up to date and, after a press, says
    // those that changed.
    void describePictures();

    ExerciseState m_state;
    QtRuntime m_runtime;
    WindowCanvas m_canvas;
    Announcer m_announcer;
    std::vector<QWidget *> m_controls; // one a row of the layout table, by ControlId

    std::optional<ExercisePorts> m_ports; // made once the controls exist
};

} // namespace setkovid
