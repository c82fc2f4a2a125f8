// Draws the sample boot logo, a clock face showing ten past ten inside a hatched frame, and writes
// it as a logo text file: 64 x 64 pixels at one bit each (leftmost pixel in the high bit, rows top
// to bottom), 512 bytes spelled as 32 lines of 32 upper-case hexadecimal digits ending in CR LF.

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

namespace {

constexpr int Side = 64;
constexpr int BytesPerRow = Side / 8;
constexpr int BytesPerLine = 16;
constexpr int ImageBytes = Side * BytesPerRow;
constexpr double Centre = Side / 2.0;

constexpr double RimRadius = 27.0;
constexpr double RimHalfWidth = 1.2;
constexpr double HatchOutsideRadius = 30.5;
constexpr int HatchSpacing = 4;

constexpr int HourMarks = 12;
constexpr double MarkOuterRadius = 24.0;
constexpr double MinorMarkInnerRadius = 21.0;
constexpr double MajorMarkInnerRadius = 18.0;
constexpr double MinorMarkHalfWidth = 0.7;
constexpr double MajorMarkHalfWidth = 1.3;

constexpr double HourHandPosition = 10.0 + 10.0 / 60.0;
constexpr double MinuteHandPosition = 2.0;
constexpr double HourHandLength = 13.0;
constexpr double MinuteHandLength = 20.0;
constexpr double HourHandHalfWidth = 1.8;
constexpr double MinuteHandHalfWidth = 1.1;
constexpr double HubRadius = 2.6;

struct Point
{
    double x;
    double y;
};

// A point on the dial at the given hour (0 to 12, clockwise from the top) and radius.
Point onDial(double hour, double radius)
{
    const double angle = hour / HourMarks * 2.0 * std::numbers::pi;
    return {Centre + radius * std::sin(angle), Centre - radius * std::cos(angle)};
}

double distanceToSegment(Point p, Point a, Point b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool isInk(int column, int row)
{
    if (column == 0 || row == 0 || column == Side - 1 || row == Side - 1)
        return true;

    const Point p{column + 0.5, row + 0.5};
    const double radius = std::hypot(p.x - Centre, p.y - Centre);
    if (radius > HatchOutsideRadius)
        return (column + row) % HatchSpacing == 0;
    if (std::fabs(radius - RimRadius) <= RimHalfWidth || radius <= HubRadius)
        return true;

    for (int mark = 0; mark < HourMarks; ++mark) {
        const bool major = mark % 3 == 0;
        const Point inner = onDial(mark, major ? MajorMarkInnerRadius : MinorMarkInnerRadius);
        const Point outer = onDial(mark, MarkOuterRadius);
        if (distanceToSegment(p, inner, outer) <= (major ? MajorMarkHalfWidth : MinorMarkHalfWidth))
            return true;
    }

    const Point centre{Centre, Centre};
    return distanceToSegment(p, centre, onDial(HourHandPosition, HourHandLength)) <=
               HourHandHalfWidth ||
           distanceToSegment(p, centre, onDial(MinuteHandPosition, MinuteHandLength)) <=
               MinuteHandHalfWidth;
}

std::array<unsigned char, ImageBytes> drawImage()
{
    std::array<unsigned char, ImageBytes> image{};
    for (int row = 0; row < Side; ++row)
        for (int column = 0; column < Side; ++column)
            if (isInk(column, row))
                image[row * BytesPerRow + column / 8] |= 0x80 >> (column % 8);
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    // Binary mode, so that the CR LF line ends are written exactly as given on every platform.
    std::ofstream out(argv[1], std::ios::binary);
    const auto image = drawImage();
    for (int i = 0; i < ImageBytes; ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", image[i]);
        out << digits;
        if (i % BytesPerLine == BytesPerLine - 1)
            out << "\r\n";
    }
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
