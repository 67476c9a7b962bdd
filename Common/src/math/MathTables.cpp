#include "holvek/common/Math.h"

#include <climits>
#include <new>

namespace holvek::common
{

int Math::mTrigTableSize = 0;
float Math::mTrigTableFactor = 0.0f;
float* Math::mSinTable = nullptr;
float* Math::mTanTable = nullptr;

namespace
{

// The object whose construction built the current tables. Destroying an older object, whose tables
// were already replaced, must not free the newer ones.
const Math* s_tableOwner = nullptr;

// Index of angle in a table of size entries with factor entries per radian; negative angles count
// back from the last entry. The reduction uses fmod so that large angles cannot overflow an integer.
// False for an angle without a place in the table (infinite, NaN) and for an empty table.
bool tableIndex(float angle, float factor, int size, int& index)
{
    const float scaled = std::fabs(angle) * factor;
    if (!std::isfinite(scaled) || size <= 0)
        return false;
    const int steps = static_cast<int>(std::fmod(scaled, static_cast<float>(size)));
    index = angle >= 0.0f ? steps : size - steps - 1;
    return true;
}

} // namespace

Math::Math(unsigned int trigTableSize)
{
    delete[] mSinTable;
    delete[] mTanTable;
    s_tableOwner = this;
    if (trigTableSize > static_cast<unsigned int>(INT_MAX))
        trigTableSize = 0;
    // Without memory the tables stay empty and their lookups answer not-a-number.
    mSinTable = new (std::nothrow) float[trigTableSize];
    mTanTable = new (std::nothrow) float[trigTableSize];
    if (mSinTable == nullptr || mTanTable == nullptr)
    {
        delete[] mSinTable;
        delete[] mTanTable;
        mSinTable = nullptr;
        mTanTable = nullptr;
        trigTableSize = 0;
    }
    mTrigTableSize = static_cast<int>(trigTableSize);
    mTrigTableFactor = static_cast<float>(mTrigTableSize) / TWO_PI();
    buildTrigTables();
}

Math::~Math()
{
    if (s_tableOwner != this)
        return;
    delete[] mSinTable;
    delete[] mTanTable;
    mSinTable = nullptr;
    mTanTable = nullptr;
    mTrigTableSize = 0;
    mTrigTableFactor = 0.0f;
    s_tableOwner = nullptr;
}

void Math::buildTrigTables()
{
    for (int i = 0; i < mTrigTableSize; ++i)
    {
        const float angle = TWO_PI() * static_cast<float>(i) / static_cast<float>(mTrigTableSize);
        mSinTable[i] = std::sin(angle);
        mTanTable[i] = std::tan(angle);
    }
}

float Math::SinTable(float angle)
{
    int index = 0;
    if (mSinTable == nullptr || !tableIndex(angle, mTrigTableFactor, mTrigTableSize, index))
        return std::numeric_limits<float>::quiet_NaN();
    return mSinTable[index];
}

float Math::TanTable(float angle)
{
    int index = 0;
    if (mTanTable == nullptr || !tableIndex(angle, mTrigTableFactor, mTrigTableSize, index))
        return std::numeric_limits<float>::quiet_NaN();
    return mTanTable[index];
}

} // namespace holvek::common
