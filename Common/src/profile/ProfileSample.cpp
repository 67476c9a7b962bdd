/*
 * Opens a profile scope on construction and closes it on destruction, even during exception
 * unwinding.
 */
#include "holvek/common/ProfileSample.h"

#include "holvek/common/ProfileManager.h"

namespace holvek::common
{

ProfileSample::ProfileSample(const char* name)
{
    ProfileManager::startProfile(name);
}

ProfileSample::~ProfileSample()
{
    ProfileManager::stopProfile();
}

} // namespace holvek::common
