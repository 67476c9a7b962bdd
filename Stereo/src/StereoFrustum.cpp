// The stereo frustum arrives here.
namespace holvek::stereo
{
}
