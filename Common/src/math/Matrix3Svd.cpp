// The singular value decomposition M = L * diag(S) * R of Matrix3: Householder bidiagonalisation, then
// implicit-shift QR (Golub-Kahan) steps until a superdiagonal element is negligible.
#include "holvek/common/Matrix3.h"

#include <cmath>
#include <limits>

namespace holvek::common
{

namespace
{

// A plane rotation (c, s) that maps the pair (p, q) to (c p + s q, -s p + c q).
struct Rotation
{
    float c;
    float s;

    // The rotation that sends (a, b) to (r, 0).
    static Rotation zeroing(float a, float b)
    {
        const float r = std::hypot(a, b);
        if (r == 0.0f)
            return Rotation{1.0f, 0.0f};
        return Rotation{a / r, b / r};
    }

    void apply(float& p, float& q) const
    {
        const float newP = c * p + s * q;
        q = -s * p + c * q;
        p = newP;
    }
};

// A = A * G on columns i, j; R = G^T * R on rows i, j, so that A * R stays the same.
void rotateColumns(Matrix3& A, Matrix3& R, std::size_t i, std::size_t j, const Rotation& g)
{
    for (std::size_t k = 0; k < 3; ++k)
    {
        g.apply(A.m[k][i], A.m[k][j]);
        g.apply(R.m[i][k], R.m[j][k]);
    }
}

// A = G^T * A on rows i, j; L = L * G on columns i, j, so that L * A stays the same.
void rotateRows(Matrix3& L, Matrix3& A, std::size_t i, std::size_t j, const Rotation& g)
{
    for (std::size_t k = 0; k < 3; ++k)
    {
        g.apply(A.m[i][k], A.m[j][k]);
        g.apply(L.m[k][i], L.m[k][j]);
    }
}

// The Householder vector v (entries first to 2 of the 3) with (I - beta v v^T) x = (alpha, 0, ...).
// Returns beta = 2 / (v . v), or 0 when x is zero and the reflection is replaced by the identity.
float householder(const float x[3], std::size_t first, float v[3])
{
    float squaredLength = 0.0f;
    for (std::size_t i = first; i < 3; ++i)
        squaredLength += x[i] * x[i];
    const float length = std::sqrt(squaredLength);
    // The sign that avoids cancellation in v[first].
    const float alpha = x[first] >= 0.0f ? -length : length;
    for (std::size_t i = first; i < 3; ++i)
        v[i] = x[i];
    v[first] -= alpha;
    float vv = 0.0f;
    for (std::size_t i = first; i < 3; ++i)
        vv += v[i] * v[i];
    return vv > 0.0f ? 2.0f / vv : 0.0f;
}

// M = H * M on rows first to 2, or M = M * H on columns first to 2, with H = I - beta v v^T.
void reflectRows(Matrix3& M, std::size_t first, const float v[3], float beta)
{
    for (std::size_t c = 0; c < 3; ++c)
    {
        float dot = 0.0f;
        for (std::size_t r = first; r < 3; ++r)
            dot += v[r] * M.m[r][c];
        const float factor = beta * dot;
        for (std::size_t r = first; r < 3; ++r)
            M.m[r][c] -= factor * v[r];
    }
}

void reflectColumns(Matrix3& M, std::size_t first, const float v[3], float beta)
{
    for (std::size_t r = 0; r < 3; ++r)
    {
        float dot = 0.0f;
        for (std::size_t c = first; c < 3; ++c)
            dot += M.m[r][c] * v[c];
        const float factor = beta * dot;
        for (std::size_t c = first; c < 3; ++c)
            M.m[r][c] -= factor * v[c];
    }
}

// Clears column k of A below the diagonal with a reflection from the left, accumulated in L.
void clearColumn(Matrix3& A, Matrix3& L, std::size_t k)
{
    const float x[3] = {A.m[0][k], A.m[1][k], A.m[2][k]};
    float v[3];
    const float beta = householder(x, k, v);
    if (beta != 0.0f)
    {
        reflectRows(A, k, v, beta);
        reflectColumns(L, k, v, beta);
    }
}

// Clears row k of A right of the superdiagonal with a reflection from the right, accumulated in R.
void clearRow(Matrix3& A, Matrix3& R, std::size_t k)
{
    const float x[3] = {A.m[k][0], A.m[k][1], A.m[k][2]};
    float v[3];
    const float beta = householder(x, k + 1, v);
    if (beta != 0.0f)
    {
        reflectColumns(A, k + 1, v, beta);
        reflectRows(R, k + 1, v, beta);
    }
}

// Diagonalises the upper triangular block (i, i + 1) of A in closed form: a right rotation that
// diagonalises the block's B^T B makes its columns orthogonal, and a left rotation then turns the
// longer of the two columns onto its axis, which turns the other one onto the other axis. (Turning
// always the first column would leave the block as it was when that column is zero.)
void diagonaliseBlock(Matrix3& A, Matrix3& L, Matrix3& R, std::size_t i)
{
    const std::size_t j = i + 1;
    const float a = A.m[i][i];
    const float b = A.m[i][j];
    const float d = A.m[j][j];
    const float s01 = a * b;
    if (s01 != 0.0f)
    {
        // tan(phi) is the smaller root of t^2 - 2 zeta t - 1 = 0.
        const float zeta = ((b * b + d * d) - a * a) / (2.0f * s01);
        const float root = std::hypot(zeta, 1.0f);
        const float t = -1.0f / (zeta >= 0.0f ? zeta + root : zeta - root);
        const float c = 1.0f / std::sqrt(1.0f + t * t);
        rotateColumns(A, R, i, j, Rotation{c, t * c});
    }
    const float first = A.m[i][i] * A.m[i][i] + A.m[j][i] * A.m[j][i];
    const float second = A.m[i][j] * A.m[i][j] + A.m[j][j] * A.m[j][j];
    if (first >= second)
    {
        rotateRows(L, A, i, j, Rotation::zeroing(A.m[i][i], A.m[j][i]));
    }
    else
    {
        const Rotation toAxis = Rotation::zeroing(A.m[j][j], A.m[i][j]);
        rotateRows(L, A, i, j, Rotation{toAxis.c, -toAxis.s});
    }
    A.m[i][j] = 0.0f;
    A.m[j][i] = 0.0f;
}

// For a diagonal element that is zero within float rounding of the bidiagonal A: sets it to zero and
// rotates the superdiagonal element of its row (for the last one, of its column) into the zero rows or
// columns, so that the convergence test finds it negligible. Returns false when there is none.
bool splitAtZeroDiagonal(Matrix3& A, Matrix3& L, Matrix3& R)
{
    const float size = Math::Abs(A.m[0][0]) + Math::Abs(A.m[1][1]) + Math::Abs(A.m[2][2]) + Math::Abs(A.m[0][1]) +
                       Math::Abs(A.m[1][2]);
    const float zero = std::numeric_limits<float>::epsilon() * size;
    for (std::size_t k = 0; k < 2; ++k)
    {
        if (Math::Abs(A.m[k][k]) > zero)
            continue;
        // Row k: each element right of the diagonal is rotated into the row that has its column's
        // diagonal element, moving the fill one column to the right until the row is empty.
        A.m[k][k] = 0.0f;
        for (std::size_t row = k + 1; row < 3; ++row)
            rotateRows(L, A, row, k, Rotation::zeroing(A.m[row][row], A.m[k][row]));
        A.m[k][1] = 0.0f;
        A.m[k][2] = 0.0f;
        return true;
    }
    if (Math::Abs(A.m[2][2]) > zero)
        return false;
    // Column 2: the element above the diagonal is rotated into column 1, the fill into column 0.
    A.m[2][2] = 0.0f;
    rotateColumns(A, R, 1, 2, Rotation::zeroing(A.m[1][1], A.m[1][2]));
    rotateColumns(A, R, 0, 2, Rotation::zeroing(A.m[0][0], A.m[0][2]));
    A.m[0][2] = 0.0f;
    A.m[1][2] = 0.0f;
    return true;
}

} // namespace

void Matrix3::Bidiagonalize(Matrix3& A, Matrix3& L, Matrix3& R)
{
    L = IDENTITY();
    R = IDENTITY();
    clearColumn(A, L, 0);
    clearRow(A, R, 0);
    clearColumn(A, L, 1);

    // What is left below the bidiagonal is rounding.
    A.m[1][0] = 0.0f;
    A.m[2][0] = 0.0f;
    A.m[2][1] = 0.0f;
    A.m[0][2] = 0.0f;
}

void Matrix3::GolubKahanStep(Matrix3& A, Matrix3& L, Matrix3& R)
{
    // A zero on the diagonal stalls the shifted step (it then converges only linearly, often beyond
    // the iteration limit); rotating its superdiagonal neighbour away splits the matrix at once.
    if (splitAtZeroDiagonal(A, L, R))
        return;

    const float d0 = A.m[0][0];
    const float f0 = A.m[0][1];
    const float d1 = A.m[1][1];
    const float f1 = A.m[1][2];
    const float d2 = A.m[2][2];

    // The eigenvalue of the trailing 2x2 of A^T A nearer to its last diagonal element.
    const float t11 = d1 * d1 + f0 * f0;
    const float t12 = d1 * f1;
    const float t22 = d2 * d2 + f1 * f1;
    const float delta = 0.5f * (t11 - t22);
    const float root = std::hypot(delta, t12);
    const float denominator = delta >= 0.0f ? delta + root : delta - root;
    const float shift = denominator != 0.0f ? t22 - t12 * t12 / denominator : t22;

    // The first rotation comes from the shifted first column of A^T A; the bulge it makes below the
    // diagonal is chased down and off the matrix.
    rotateColumns(A, R, 0, 1, Rotation::zeroing(d0 * d0 - shift, d0 * f0));
    rotateRows(L, A, 0, 1, Rotation::zeroing(A.m[0][0], A.m[1][0]));
    rotateColumns(A, R, 1, 2, Rotation::zeroing(A.m[0][1], A.m[0][2]));
    rotateRows(L, A, 1, 2, Rotation::zeroing(A.m[1][1], A.m[2][1]));

    A.m[1][0] = 0.0f;
    A.m[0][2] = 0.0f;
    A.m[2][1] = 0.0f;
}

void Matrix3::SingularValueDecomposition(Matrix3& L, Vector3& S, Matrix3& R) const
{
    Matrix3 A = *this;
    Bidiagonalize(A, L, R);

    for (unsigned int iteration = 0; iteration < ms_iSvdMaxIterations; ++iteration)
    {
        const bool test1 = Math::Abs(A.m[0][1]) <= ms_fSvdEpsilon * (Math::Abs(A.m[0][0]) + Math::Abs(A.m[1][1]));
        const bool test2 = Math::Abs(A.m[1][2]) <= ms_fSvdEpsilon * (Math::Abs(A.m[1][1]) + Math::Abs(A.m[2][2]));
        if (test1 && test2)
        {
            S = Vector3(A.m[0][0], A.m[1][1], A.m[2][2]);
            break;
        }
        if (test1)
        {
            diagonaliseBlock(A, L, R, 1);
            S = Vector3(A.m[0][0], A.m[1][1], A.m[2][2]);
            break;
        }
        if (test2)
        {
            diagonaliseBlock(A, L, R, 0);
            S = Vector3(A.m[0][0], A.m[1][1], A.m[2][2]);
            break;
        }
        GolubKahanStep(A, L, R);
    }

    // Singular values are non-negative: a negative one takes its sign into its row of R.
    for (std::size_t i = 0; i < 3; ++i)
    {
        if (S[i] < 0.0f)
        {
            S[i] = -S[i];
            R.m[i][0] = -R.m[i][0];
            R.m[i][1] = -R.m[i][1];
            R.m[i][2] = -R.m[i][2];
        }
    }
}

void Matrix3::SingularValueComposition(const Matrix3& L, const Vector3& S, const Matrix3& R)
{
    // (L * diag(S)) * R: column k of L scaled by S[k].
    Matrix3 scaled;
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t k = 0; k < 3; ++k)
            scaled.m[r][k] = L.m[r][k] * S[k];
    *this = scaled * R;
}

} // namespace holvek::common
