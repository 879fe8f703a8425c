// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colour.h"
#include "pixelpainting.h"
#include "ports.h"

#include <QImage>
#include <QWidget>

#include <optional>
#include <vector>

namespace setkovid {

// How a picture is made: its backdrop, how circles and boxes are filled, and
// the colour under the backdrop.
struct PictureSettings
{
    bool withHouse;
    bool solidFill;
    Colour fillColour;
    Colour background;
};

// p1, on the left: the house to read the vertices from, marked by red discs.
inline constexpr PictureSettings TargetPicture{true, true, rgb(255, 0, 0), rgb(255, 255, 255)};
// p2, on the right: the pupil's dots and edges, outlines only.
inline constexpr PictureSettings AnswerPicture{false, false, rgb(0, 0, 0), rgb(255, 255, 255)};

// One coordinate picture: a sunken frame around a square inner area that
// shows the grid backdrop and whatever the exercise draws on it. What is drawn
// is kept in an image of the inner area, so it survives any repaint until Cls.
// The window sets its place; clicks on it do nothing, and it takes the focus
// by Tab only, showing it on its frame.
class CoordinatePicture final : public QWidget, public PicturePort
{
    Q_OBJECT

public:
    static constexpr int FrameWidth = 2;
    // 4335 twips, the size the window description gives p1 and p2.
    static constexpr int OuterSize = InnerSize + 2 * FrameWidth;

    explicit CoordinatePicture(const PictureSettings &settings, QWidget *parent = nullptr);

    // Nothing is drawn before the first Scale. A scale with a zero extent
    // leaves the picture unscaled.
    void Scale(float x1, float y1, float x2, float y2) override;
    void Circle(float x, float y, float radius, Colour colour) override;
    void Line(float x1, float y1, float x2, float y2, Colour colour, LineShape shape) override;
    void Cls() override;
    // Widths below 1 draw as 1.
    void DrawWidth(std::int16_t width) override;

    // The inner area as it is shown: background, backdrop and drawings, at
    // the picture's device pixel ratio.
    QImage drawing() const { return m_image; }

    QSize sizeHint() const override { return {OuterSize, OuterSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // A drawing as it fell on the pixels when it was made; kept so that the
    // image can be made again for a screen of another density.
    struct Shape
    {
        enum class Kind { Circle, Segment, Box } kind;
        PixelPoint a;
        PixelPoint b;
        double radius;
        int width;
        QRgb colour;
    };

    void paintShape(const Shape &shape);
    void composeFor(qreal ratio);
    qreal screenRatio() const;

    PictureSettings m_settings;
    std::optional<PictureScale> m_scale;
    int m_width = 1;
    std::vector<Shape> m_drawings;
    QImage m_grid; // the backdrop without the house, shared by the pictures of a window
    QImage m_backdrop;
    QImage m_image;
};

} // namespace setkovid
