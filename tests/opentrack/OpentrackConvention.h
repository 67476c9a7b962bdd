#pragma once

#include "OpentrackDatagram.h"

#include <cmath>

// What opentrack's six values mean, stated from opentrack's side and not from the plug-in's
// formula: each case is one thing a user does, the values opentrack sends for it, and where that
// puts the head in tracker space (x to the viewer's right, y up, z towards the viewer; the face
// looks along -z at rest). opentrack: +TX head to the user's left, +TY up, +TZ back; +yaw the face
// turns right, +pitch the chin lifts, +roll the top of the head tips to the user's left.

namespace holvek::opentrack::test
{

struct Direction
{
    double x, y, z;
};

struct ConventionCase
{
    const char* name;
    OpentrackPose sent;
    Direction position; // metres
    Direction forward;  // where the face looks
    Direction up;       // where the top of the head points
};

inline const double C30 = std::sqrt(3.0) / 2.0;
inline const double H = std::sqrt(0.5);

inline const Direction CENTRE{0, 0, 0};
inline const Direction AHEAD{0, 0, -1};
inline const Direction UPRIGHT{0, 1, 0};

inline const ConventionCase CONVENTION_CASES[] = {
    ConventionCase{"Centred", {0, 0, 0, 0, 0, 0}, CENTRE, AHEAD, UPRIGHT},
    // One axis, one sign at a time; 10 cm each.
    ConventionCase{"HeadToTheUsersLeft", {10, 0, 0, 0, 0, 0}, {-0.1, 0, 0}, AHEAD, UPRIGHT},
    ConventionCase{"HeadToTheUsersRight", {-10, 0, 0, 0, 0, 0}, {0.1, 0, 0}, AHEAD, UPRIGHT},
    ConventionCase{"HeadUp", {0, 10, 0, 0, 0, 0}, {0, 0.1, 0}, AHEAD, UPRIGHT},
    ConventionCase{"HeadDown", {0, -10, 0, 0, 0, 0}, {0, -0.1, 0}, AHEAD, UPRIGHT},
    ConventionCase{"HeadBackFromTheScreen", {0, 0, 10, 0, 0, 0}, {0, 0, 0.1}, AHEAD, UPRIGHT},
    ConventionCase{"HeadTowardsTheScreen", {0, 0, -10, 0, 0, 0}, {0, 0, -0.1}, AHEAD, UPRIGHT},
    ConventionCase{"FaceTurnsRight", {0, 0, 0, 30, 0, 0}, CENTRE, {0.5, 0, -C30}, UPRIGHT},
    ConventionCase{"FaceTurnsLeft", {0, 0, 0, -30, 0, 0}, CENTRE, {-0.5, 0, -C30}, UPRIGHT},
    ConventionCase{"ChinUp", {0, 0, 0, 0, 30, 0}, CENTRE, {0, 0.5, -C30}, {0, C30, 0.5}},
    ConventionCase{"ChinDown", {0, 0, 0, 0, -30, 0}, CENTRE, {0, -0.5, -C30}, {0, C30, -0.5}},
    ConventionCase{"TopOfTheHeadToTheUsersLeft", {0, 0, 0, 0, 0, 30}, CENTRE, AHEAD, {-0.5, C30, 0}},
    ConventionCase{"TopOfTheHeadToTheUsersRight", {0, 0, 0, 0, 0, -30}, CENTRE, AHEAD, {0.5, C30, 0}},
    // The README's worked example of a move: 10 cm left, 5 cm down, 20 cm back.
    ConventionCase{"LeftDownAndBack", {10, -5, 20, 0, 0, 0}, {-0.1, -0.05, 0.2}, AHEAD, UPRIGHT},
    // Yaw is outermost: the face first lifts, then the lifted head turns right.
    ConventionCase{"ChinUpThenFaceRight", {0, 0, 0, 90, 45, 0}, CENTRE, {H, H, 0}, {-H, H, 0}},
    // Facing right, the user's left is -z (away from the viewer's side): the top of the head tips there.
    ConventionCase{"FacingRightTopOfTheHeadToTheLeft", {0, 0, 0, 90, 0, 90}, CENTRE, {1, 0, 0}, {0, 0, -1}},
    ConventionCase{"TurnedAround", {0, 0, 0, 180, 0, 0}, CENTRE, {0, 0, 1}, UPRIGHT},
    // opentrack adds its zero offset after its curves: 200 degrees right is 160 degrees left.
    ConventionCase{
        "YawBeyondAHalfTurn", {0, 0, 0, 200, 0, 0}, CENTRE, {-0.342020143325669, 0, 0.939692620785908}, UPRIGHT}};

} // namespace holvek::opentrack::test
