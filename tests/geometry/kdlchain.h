#pragma once

#include "geometry/dhparam.h"

#include <QVector>
#include <cmath>
#include <kdl/chain.hpp>

// The same link table as a KDL chain (rotate alpha about x, move a along x, then the joint:
// rotate theta about z, move d along z), the independent model the six-axis solver is checked
// and measured against.
inline KDL::Chain kdlChainOf(const QVector<DhParam>& table)
{
    constexpr double deg = M_PI / 180.0;
    KDL::Chain chain;
    for (const DhParam& row : table) {
        chain.addSegment(KDL::Segment(KDL::Joint(KDL::Joint::None),
                                      KDL::Frame(KDL::Rotation::RotX(double(row.alpha) * deg),
                                                 KDL::Vector(double(row.a), 0, 0))));
        chain.addSegment(KDL::Segment(KDL::Joint(KDL::Joint::RotZ),
                                      KDL::Frame(KDL::Rotation::RotZ(double(row.theta) * deg),
                                                 KDL::Vector(0, 0, double(row.d)))));
    }
    return chain;
}
