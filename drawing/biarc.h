#pragma once

#include <QByteArray>
#include <QPointF>

#include <complex>
#include <iostream>
#include <utility>
#include <vector>

// Approximation of cubic Bezier curves by chains of biarcs (two tangent-continuous circular arcs).
// Drawing coordinates with y growing downwards; angles are atan2(dy, dx) in radians, so a
// positive sweep turns clockwise on the screen.

class Bezier
{
public:
    Bezier() = default;
    Bezier(QPointF start, QPointF control1, QPointF control2, QPointF end)
        : p1(start), p2(end), c1(control1), c2(control2) {}

    QPointF pointAt(float t) const;
    // The same point by repeated linear interpolation (de Casteljau).
    QPointF pointAtByInterpolation(float t) const;
    std::pair<Bezier, Bezier> split(float t) const;
    std::pair<std::complex<float>, std::complex<float>> inflectionPoints() const;
    // "cubic" and the four points: the comment line that precedes a flattened curve.
    QByteArray describe() const;

    QPointF p1; // start
    QPointF p2; // end
    QPointF c1;
    QPointF c2;
};

class Arc
{
public:
    Arc() = default;
    Arc(QPointF center, float radius, float startAngle, float sweepAngle, bool clockwise,
        QPointF p1, QPointF p2)
        : center(center), radius(radius), startAngle(startAngle), sweepAngle(sweepAngle),
          clockwise(clockwise), p1(p1), p2(p2) {}
    // A straight segment from p1 to p2, where no finite circle fits.
    static Arc straight(QPointF p1, QPointF p2);

    float length() const;
    QPointF pointAt(float t) const;
    // "start x<TAB>start y<TAB>end x<TAB>end y" and a line feed.
    void print(std::ostream& out = std::cout) const;

    QPointF center;
    float radius = 0;
    float startAngle = 0;
    float sweepAngle = 0;
    bool clockwise = false;
    QPointF p1;
    QPointF p2;
    bool isStraight = false;
};

class Biarc
{
public:
    Biarc() = default;
    Biarc(QPointF p1, QPointF tangent1, QPointF p2, QPointF tangent2, QPointF joint);
    // A straight segment as two halves: the fallback for a piece that no biarc fits.
    static Biarc straight(QPointF p1, QPointF p2);

    float length() const;
    QPointF pointAt(float t) const;
    // Every number of both arcs finite and the length above 0.
    bool isFinite() const;

    Arc a1;
    Arc a2;
};

class Line
{
public:
    Line(QPointF point, float slope) : point(point), slope(slope) {}
    static Line throughPoints(QPointF a, QPointF b);
    static Line perpendicularBisector(QPointF a, QPointF b);
    // Non-finite for parallel lines.
    QPointF intersection(const Line& other) const;
    bool isVertical() const;

    QPointF point;
    float slope; // NaN for a vertical line
};

class BiarcApproximator
{
public:
    // Pieces are split at most this often; at the last level a piece that misses the tolerance
    // keeps its biarc or its chord, whichever lies closer, so fitting always ends.
    static constexpr int kMaxDepth = 12;
    // Bounds the deviation sampling of a piece that is huge compared with the sampling step.
    static constexpr float kMaxSamples = 1000;

    std::vector<Biarc> approximate(const Bezier& curve, float samplingStep, float tolerance) const;
    bool isBetween(double value, double a, double b) const;

    double tolerance = 0.01;
};
