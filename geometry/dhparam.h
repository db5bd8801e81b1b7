#pragma once

// One row of an arm's link table: alpha in degrees, a, d (in the arm's Cartesian length unit)
// and the joint angle offset theta in degrees.
struct DhParam
{
    float alpha;
    float a;
    float d;
    float theta;
};
