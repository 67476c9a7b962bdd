// The solvers of holvek-calibrate beside Eigen: the rigid fit of nine display touches (Kabsch
// through the kit's single-precision SVD, and Eigen's umeyama without scaling in double) and the
// pivot of 200 stylus poses (the 3 x 3 equations left once the pivot is eliminated, through the
// kit's eigen solver, and the stacked 6-unknown least squares through Eigen's normal equations and
// LDLT). Each pair is checked to give the same answer before it is timed.
#include "holvek/calibration/PivotFit.h"
#include "holvek/calibration/RigidFit.h"

#include <Eigen/Dense>
#include <Eigen/Geometry>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{

using namespace holvek::calibration;

constexpr double PI = 3.14159265358979323846;

Matrix3d turn(double x, double y, double z)
{
    const Eigen::Matrix3d m = (Eigen::AngleAxisd(z * PI / 180.0, Eigen::Vector3d::UnitZ()) *
                               Eigen::AngleAxisd(y * PI / 180.0, Eigen::Vector3d::UnitY()) *
                               Eigen::AngleAxisd(x * PI / 180.0, Eigen::Vector3d::UnitX()))
                                  .toRotationMatrix();
    Matrix3d r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m(i, j);
    return r;
}

Eigen::Vector3d toEigen(const Vector3d& v)
{
    return {v.x, v.y, v.z};
}

// Nine targets of a 0.52 x 0.29 m display, touched on a desk placement with 1 mm of noise.
struct Touches
{
    std::vector<Vector3d> display;
    std::vector<Vector3d> touched;
    Eigen::Matrix<double, 3, 9> eigenDisplay;
    Eigen::Matrix<double, 3, 9> eigenTouched;
};

const Touches& touches()
{
    static const Touches data = []
    {
        Touches t;
        std::mt19937 generator(3);
        std::normal_distribution<double> noise(0.0, 0.001);
        const Matrix3d r = turn(-55.0, 6.0, 0.0);
        for (double u : {-0.4, 0.0, 0.4})
            for (double v : {-0.4, 0.0, 0.4})
            {
                const Vector3d d{u * 0.52, v * 0.29, 0.0};
                t.display.push_back(d);
                t.touched.push_back(r * d + Vector3d{0.01, -0.32, -0.2} +
                                    Vector3d{noise(generator), noise(generator), noise(generator)});
            }
        for (int i = 0; i < 9; ++i)
        {
            t.eigenDisplay.col(i) = toEigen(t.display[i]);
            t.eigenTouched.col(i) = toEigen(t.touched[i]);
        }
        return t;
    }();
    return data;
}

// 200 poses pivoting up to 30 degrees about a tip 0.135 m from the stylus origin, 0.5 mm of noise.
struct Pivot
{
    std::vector<RigidPose> poses;
    std::vector<Eigen::Matrix3d> rotations;
    std::vector<Eigen::Vector3d> positions;
};

const Pivot& pivot()
{
    static const Pivot data = []
    {
        Pivot p;
        std::mt19937 generator(5);
        std::uniform_real_distribution<double> angle(-30.0, 30.0);
        std::normal_distribution<double> noise(0.0, 0.0005);
        const Vector3d tip{0.0015, -0.002, -0.135};
        for (int i = 0; i < 200; ++i)
        {
            RigidPose pose;
            pose.rotation = turn(angle(generator), angle(generator), 0.0);
            pose.position = Vector3d{0.04, -0.28, -0.12} - pose.rotation * tip +
                            Vector3d{noise(generator), noise(generator), noise(generator)};
            p.poses.push_back(pose);
            Eigen::Matrix3d r;
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    r(a, b) = pose.rotation.m[a][b];
            p.rotations.push_back(r);
            p.positions.push_back(toEigen(pose.position));
        }
        return p;
    }();
    return data;
}

// The peer: R * tip + p = pivot for every pose, stacked as [R | -I] (tip, pivot) = -p and solved
// through the 6 x 6 normal equations, accumulated pose by pose.
Eigen::Matrix<double, 6, 1> eigenPivot(const Pivot& p)
{
    Eigen::Matrix<double, 6, 6> normal = Eigen::Matrix<double, 6, 6>::Zero();
    Eigen::Matrix<double, 6, 1> right = Eigen::Matrix<double, 6, 1>::Zero();
    Eigen::Matrix<double, 3, 6> row;
    for (std::size_t i = 0; i < p.rotations.size(); ++i)
    {
        row << p.rotations[i], -Eigen::Matrix3d::Identity();
        normal.noalias() += row.transpose() * row;
        right.noalias() -= row.transpose() * p.positions[i];
    }
    return normal.ldlt().solve(right);
}

void BM_KabschNineTouches_Holvek(benchmark::State& state)
{
    const Touches& t = touches();
    RigidFit fit;
    fitRigidTransform(t.display, t.touched, fit);
    const Eigen::Matrix4d peer = Eigen::umeyama(t.eigenDisplay, t.eigenTouched, false);
    double rotationDifference = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rotationDifference = std::max(rotationDifference, std::fabs(fit.rotation.m[i][j] - peer(i, j)));
    // The kit's SVD is single precision with a stopping rule of 1e-4: its rotation agrees to 1e-3.
    if (rotationDifference > 1e-3 || (toEigen(fit.translation) - peer.block<3, 1>(0, 3)).norm() > 1e-4)
    {
        state.SkipWithError("the Kabsch fits of the kit and of Eigen differ");
        return;
    }
    for (auto _ : state)
    {
        fitRigidTransform(t.display, t.touched, fit);
        benchmark::DoNotOptimize(fit);
    }
}
BENCHMARK(BM_KabschNineTouches_Holvek);

void BM_KabschNineTouches_Eigen(benchmark::State& state)
{
    const Touches& t = touches();
    for (auto _ : state)
    {
        Eigen::Matrix4d transform = Eigen::umeyama(t.eigenDisplay, t.eigenTouched, false);
        // The residuals, as the kit's fit computes them too.
        const Eigen::Matrix<double, 3, 9> moved =
            (transform.block<3, 3>(0, 0) * t.eigenDisplay).colwise() + transform.block<3, 1>(0, 3);
        const Eigen::Matrix<double, 1, 9> residuals = (moved - t.eigenTouched).colwise().norm();
        benchmark::DoNotOptimize(transform);
        benchmark::DoNotOptimize(residuals);
    }
}
BENCHMARK(BM_KabschNineTouches_Eigen);

void BM_PivotTwoHundredPoses_Holvek(benchmark::State& state)
{
    const Pivot& p = pivot();
    PivotFit fit;
    fitPivot(p.poses, 5.0, fit);
    const Eigen::Matrix<double, 6, 1> peer = eigenPivot(p);
    // Both are the least-squares solution of the same equations: equal to well below a micrometre.
    if ((toEigen(fit.tip) - peer.head<3>()).norm() > 1e-6 || (toEigen(fit.pivot) - peer.tail<3>()).norm() > 1e-6)
    {
        state.SkipWithError("the pivot fits of the kit and of Eigen differ");
        return;
    }
    for (auto _ : state)
    {
        fitPivot(p.poses, 5.0, fit);
        benchmark::DoNotOptimize(fit);
    }
}
BENCHMARK(BM_PivotTwoHundredPoses_Holvek);

void BM_PivotTwoHundredPoses_Eigen(benchmark::State& state)
{
    const Pivot& p = pivot();
    for (auto _ : state)
    {
        Eigen::Matrix<double, 6, 1> solution = eigenPivot(p);
        // The residuals, as the kit's fit computes them too.
        double sum = 0.0;
        for (std::size_t i = 0; i < p.rotations.size(); ++i)
            sum += (p.rotations[i] * solution.head<3>() + p.positions[i] - solution.tail<3>()).squaredNorm();
        benchmark::DoNotOptimize(solution);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PivotTwoHundredPoses_Eigen);

} // namespace
