/*
 * Reports the X server as unavailable: m_display stays empty, so isRunning() is false, and both
 * setup calls fail.
 */
#include "holvek/test/VirtualXServer.h"

namespace holvek::test
{

VirtualXServer::VirtualXServer(int, int) : m_problem("Windows has no X server") {}

VirtualXServer::~VirtualXServer() = default;

bool VirtualXServer::setOutputEdid(const std::vector<unsigned char>&)
{
    return false;
}

bool VirtualXServer::defineMonitors(const std::vector<Monitor>&)
{
    return false;
}

} // namespace holvek::test
