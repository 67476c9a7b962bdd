/*
 * Turns the targets and the instruction into a flat list of shapes, in drawing order. One radius,
 * taken from the window size, scales the marks of every target, while the state picks colour and
 * form. The small helpers fill in Shape records, addTarget assembles one target from them, and
 * targetPicture decides the order. Nothing is drawn here and no state is kept between calls.
 */
#include "TargetPicture.h"

#include <algorithm>

namespace holvek::common::detail
{

namespace
{

using platform::Shape;

unsigned int colourOf(TargetWindow::TargetState state)
{
    switch (state)
    {
    case TargetWindow::TARGET_STATE_CURRENT:
        return TargetWindow::COLOUR_CURRENT;
    case TargetWindow::TARGET_STATE_TOUCHED:
        return TargetWindow::COLOUR_TOUCHED;
    case TargetWindow::TARGET_STATE_SKIPPED:
        return TargetWindow::COLOUR_SKIPPED;
    // Any state without a case of its own counts as waiting; addTarget's default branch draws it
    // to match.
    default:
        return TargetWindow::COLOUR_WAITING;
    }
}

// Sets only what all kinds share; the caller adds end points, radius, line width or text as its
// kind needs.
Shape shape(platform::ShapeKind kind, unsigned int colour, int x, int y)
{
    Shape s;
    s.kind = kind;
    s.colour = colour;
    s.x = x;
    s.y = y;
    return s;
}

Shape line(unsigned int colour, int x, int y, int x1, int y1, int width)
{
    Shape s = shape(platform::SHAPE_LINE, colour, x, y);
    s.x1 = x1;
    s.y1 = y1;
    s.lineWidth = width;
    return s;
}

Shape circle(platform::ShapeKind kind, unsigned int colour, int x, int y, int radius, int width)
{
    Shape s = shape(kind, colour, x, y);
    s.radius = radius;
    s.lineWidth = width;
    return s;
}

// A cross of the given half size through the pixel; GDI leaves a line's last pixel out, so each
// line runs one pixel further.
void cross(std::vector<Shape>& shapes, unsigned int colour, int x, int y, int half)
{
    shapes.push_back(line(colour, x - half, y, x + half + 1, y, 1));
    shapes.push_back(line(colour, x, y - half, x, y + half + 1, 1));
}

void addTarget(std::vector<Shape>& shapes, const PictureTarget& target, int number, int radius)
{
    const unsigned int colour = colourOf(target.state);
    const int x = target.x;
    const int y = target.y;
    // Distance from the centre to the outer edge of the mark, used to place the label; the current
    // target doubles it for its larger ring.
    int labelOffset = radius;
    switch (target.state)
    {
    case TargetWindow::TARGET_STATE_CURRENT:
        shapes.push_back(circle(platform::SHAPE_RING, colour, x, y, radius, 3));
        shapes.push_back(circle(platform::SHAPE_RING, colour, x, y, 2 * radius, 1));
        cross(shapes, colour, x, y, 2 * radius);
        labelOffset = 2 * radius;
        break;
    case TargetWindow::TARGET_STATE_TOUCHED:
        shapes.push_back(circle(platform::SHAPE_RING, colour, x, y, radius, 2));
        shapes.push_back(circle(platform::SHAPE_DISC, colour, x, y, radius / 2, 1));
        break;
    case TargetWindow::TARGET_STATE_SKIPPED:
    {
        shapes.push_back(circle(platform::SHAPE_RING, colour, x, y, radius, 2));
        // About radius / sqrt(2), so the diagonals end just inside the ring: radius 27 gives 18,
        // whose corner lies about 25 pixels from the centre.
        const int d = radius * 7 / 10;
        shapes.push_back(line(colour, x - d, y - d, x + d + 1, y + d + 1, 2));
        // This stroke runs upward, so the extra pixel at its end is subtracted from y instead of
        // added.
        shapes.push_back(line(colour, x - d, y + d, x + d + 1, y - d - 1, 2));
        break;
    }
    default:
        shapes.push_back(circle(platform::SHAPE_RING, colour, x, y, radius, 2));
        cross(shapes, colour, x, y, radius);
        break;
    }
    // The far edges are exclusive, as in GDI, so x - 1 to x + 2 makes a dot three pixels wide
    // centred on the target.
    Shape centre = shape(platform::SHAPE_RECTANGLE, colour, x - 1, y - 1);
    centre.x1 = x + 2;
    centre.y1 = y + 2;
    shapes.push_back(centre);
    // Up and to the right, clear of the rings: with radius 27 the label starts at x + 33, y - 29,
    // or at x + 60, y - 56 for the current target.
    Shape label = shape(platform::SHAPE_TEXT, colour, x + labelOffset + 6, y - labelOffset - 2);
    label.text = std::to_string(number);
    shapes.push_back(label);
}

} // namespace

std::vector<platform::Shape> targetPicture(int width, int height, const std::vector<PictureTarget>& targets,
                                           const std::string& instruction)
{
    // A fortieth of the shorter side, but at least 12: 1920 x 1080 gives 27, while 640 x 400 would
    // give 10 and is raised to 12.
    const int radius = std::max(12, std::min(width, height) / 40);
    std::vector<Shape> shapes;
    // The current target last, so that nothing covers it.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < targets.size(); ++i)
            if ((targets[i].state == TargetWindow::TARGET_STATE_CURRENT) == (pass == 1))
                addTarget(shapes, targets[i], static_cast<int>(i) + 1, radius);
    if (!instruction.empty())
    {
        Shape text = shape(platform::SHAPE_TEXT, TargetWindow::COLOUR_TEXT, width / 2, height * 3 / 10);
        text.centred = true;
        text.text = instruction;
        shapes.push_back(text);
    }
    return shapes;
}

} // namespace holvek::common::detail
