/*
 * Draws the viewer's eyes and viewing frusta from above as an SVG picture. Eye positions gathered
 * along the path and one optional set of frusta are stored first; writing then sizes the canvas to
 * the path, maps display-space x and z to pixels and emits the shapes from back to front. Height
 * above or below the display's centre plays no part.
 */
#include "TopView.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

using holvek::common::Vector3;
using holvek::stereo::StereoFrustum;

namespace demo
{
namespace
{

// The caption promises 1 px = 1 mm, so it has to change along with this scale.
constexpr double PIXELS_PER_METER = 1000.0;
constexpr double MARGIN = 60.0;
// How far the frustum lines run on behind the display, metres.
constexpr double BEYOND_DISPLAY = 0.12;

// Both tables are indexed left, right, centre, the order the eye and bounds arrays must follow
// too.
const char* const EYE_COLOURS[] = {"#d1495b", "#00798c", "#6c757d"};
const char* const EYE_LABELS[] = {"left eye", "right eye", "centre eye"};

// Below the title: the space behind the display at the top, the viewer's side further down.
constexpr double TITLE = 50.0;

// Maps metres to pixels. SVG y grows downwards, so a larger z, nearer the viewer, lands lower in
// the picture. With minZ = -0.17 the display at z = 0 is drawn at y = 60 + 50 + 170 = 280.
struct Canvas
{
    double minX, minZ;
    double x(double metres) const { return MARGIN + (metres - minX) * PIXELS_PER_METER; }
    double y(double metres) const { return MARGIN + TITLE + (metres - minZ) * PIXELS_PER_METER; }
};

} // namespace

TopView::TopView(float viewportWidth) : m_viewportWidth(viewportWidth), m_eyes{}, m_bounds{} {}

void TopView::addEyes(const Vector3 (&eyes)[3])
{
    // Eyes are appended in threes, which lets write() recover the eye, and so its colour, from the
    // index modulo 3.
    for (const Vector3& eye : eyes)
        m_path.push_back(eye);
}

void TopView::setFrusta(const Vector3 (&eyes)[3], const StereoFrustum::Bounds (&bounds)[3])
{
    // The arrays are copied, and a later call replaces the earlier frusta.
    std::copy(std::begin(eyes), std::end(eyes), m_eyes);
    std::copy(std::begin(bounds), std::end(bounds), m_bounds);
    m_hasFrusta = true;
}

bool TopView::write(const std::string& path) const
{
    const double half = m_viewportWidth * 0.5;
    // The extent starts at the viewport plus 10 cm and grows so that each path eye keeps 10 cm
    // around it.
    double minX = -half - 0.1, maxX = half + 0.1, maxZ = 0.1;
    for (const Vector3& eye : m_path)
    {
        minX = std::min(minX, static_cast<double>(eye.x) - 0.1);
        maxX = std::max(maxX, static_cast<double>(eye.x) + 0.1);
        maxZ = std::max(maxZ, static_cast<double>(eye.z) + 0.1);
    }
    // This leaves 5 cm beyond the far end of the frustum lines.
    const double minZ = -BEYOND_DISPLAY - 0.05;
    const Canvas c{minX, minZ};
    // A 0.5 m viewport with no path eyes spans 0.7 m, giving 700 + 120 = 820 pixels.
    const double width = (maxX - minX) * PIXELS_PER_METER + 2 * MARGIN;
    const double height = (maxZ - minZ) * PIXELS_PER_METER + 2 * MARGIN + TITLE;

    std::ostringstream svg;
    svg.precision(2);
    svg << std::fixed;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"13\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"#fcfcfa\"/>\n";
    svg << "<text x=\"" << MARGIN << "\" y=\"28\" font-size=\"16\">Top view of the viewport's frusta "
        << "(display space, 1 px = 1 mm)</text>\n";
    svg << "<text x=\"" << MARGIN << "\" y=\"50\" fill=\"#555\">Small marks: the eyes along the head path.</text>\n";
    svg << "<text x=\"" << MARGIN << "\" y=\"68\" fill=\"#555\">Frusta: the middle step, from each eye through "
        << "the viewport's edges; thick: the near plane.</text>\n";

    // Every 10 cm a faint line across the depth, labelled with its distance from the display.
    for (int cm = -10; cm <= static_cast<int>(maxZ * 100); cm += 10)
    {
        // The lines start at -10 because that is the first multiple of ten inside the top edge at
        // -17 cm; with maxZ at 0.65 the last one is at 60.
        const double y = c.y(cm / 100.0);
        svg << "<line x1=\"" << MARGIN << "\" y1=\"" << y << "\" x2=\"" << width - MARGIN << "\" y2=\"" << y
            << "\" stroke=\"#e6e6e6\"/>\n";
        svg << "<text x=\"" << width - MARGIN + 6 << "\" y=\"" << y + 4 << "\" fill=\"#999\">" << cm << " cm</text>\n";
    }

    // The display (the viewport covers it) and its label.
    svg << "<line x1=\"" << c.x(-half) << "\" y1=\"" << c.y(0) << "\" x2=\"" << c.x(half) << "\" y2=\"" << c.y(0)
        << "\" stroke=\"#222\" stroke-width=\"5\"/>\n";
    svg << "<text x=\"" << c.x(half) + 8 << "\" y=\"" << c.y(0) - 8 << "\">display</text>\n";

    if (m_hasFrusta)
        for (int e = 0; e < 3; ++e)
        {
            const Vector3& eye = m_eyes[e];
            const StereoFrustum::Bounds& b = m_bounds[e];
            // From the eye along the frustum's side planes to a little behind the display.
            const double reach = (eye.z + BEYOND_DISPLAY) / b.nearClip;
            // The bounds are offsets from the eye at the near plane, so similar triangles scale
            // them to the line's end. An eye at z = 0.55 with a near plane at 0.1 has a reach of
            // 6.7, which turns a left bound of -0.05 into -0.335.
            const double leftX = eye.x + b.left * reach, rightX = eye.x + b.right * reach;
            // The centre eye's outline is dashed to set it apart from the two real eyes.
            svg << "<polygon points=\"" << c.x(eye.x) << "," << c.y(eye.z) << " " << c.x(leftX) << ","
                << c.y(-BEYOND_DISPLAY) << " " << c.x(rightX) << "," << c.y(-BEYOND_DISPLAY) << "\" fill=\""
                << EYE_COLOURS[e] << "\" fill-opacity=\"0.08\" stroke=\"" << EYE_COLOURS[e] << "\" stroke-width=\"1.5\""
                << (e == 2 ? " stroke-dasharray=\"6 4\"" : "") << "/>\n";
            // The near plane.
            const double nearZ = eye.z - b.nearClip;
            // At the near plane itself the bounds apply unscaled.
            svg << "<line x1=\"" << c.x(eye.x + b.left) << "\" y1=\"" << c.y(nearZ) << "\" x2=\""
                << c.x(eye.x + b.right) << "\" y2=\"" << c.y(nearZ) << "\" stroke=\"" << EYE_COLOURS[e]
                << "\" stroke-width=\"3\"/>\n";
        }

    for (std::size_t i = 0; i < m_path.size(); ++i)
        svg << "<circle cx=\"" << c.x(m_path[i].x) << "\" cy=\"" << c.y(m_path[i].z) << "\" r=\"3\" fill=\""
            << EYE_COLOURS[i % 3] << "\"/>\n";
    // These larger circles come after the path marks so that they lie on top.
    if (m_hasFrusta)
        for (int e = 0; e < 3; ++e)
            svg << "<circle cx=\"" << c.x(m_eyes[e].x) << "\" cy=\"" << c.y(m_eyes[e].z) << "\" r=\"6\" fill=\""
                << EYE_COLOURS[e] << "\" stroke=\"white\" stroke-width=\"1.5\"/>\n";

    // Legend.
    for (int e = 0; e < 3; ++e)
    {
        const double y = height - 24;
        // Entries are 150 pixels apart, at x = 60, 210 and 360.
        const double x = MARGIN + e * 150;
        svg << "<circle cx=\"" << x << "\" cy=\"" << y - 4 << "\" r=\"6\" fill=\"" << EYE_COLOURS[e] << "\"/>\n";
        svg << "<text x=\"" << x + 12 << "\" y=\"" << y << "\">" << EYE_LABELS[e] << "</text>\n";
    }
    svg << "</svg>\n";

    std::ofstream file(path, std::ios::binary);
    file << svg.str();
    // Writing to a stream that did not open fails as well, so this one test also covers a bad
    // path.
    return static_cast<bool>(file);
}

} // namespace demo
