#include "FrustumRecord.h"
#include "StereoDesk.h"
#include "StereoFrustumTestAccess.h"

#include "holvek/platform/Display.h"
#include "holvek/stereo/StereoFrustum.h"
#include "holvek/stereo/StereoViewport.h"
#include "holvek/stereo/StereoWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace holvek::stereo::test
{
namespace
{

using common::Unit;

// Releases the creator's reference at the end of a test.
struct Release
{
    // Drops one reference instead of deleting, so an object that a window still lists outlives its
    // handle.
    void operator()(common::ReferenceObject* object) const { object->removeReference(); }
};
template <typename T> using Held = std::unique_ptr<T, Release>;

// The handle takes over the reference that the new object starts with; nothing else may release
// that one.
Held<StereoWindow> window(int x, int y, unsigned int width, unsigned int height)
{
    return Held<StereoWindow>(new StereoWindow(x, y, width, height));
}

Held<StereoViewport> viewport(int x, int y, unsigned int width, unsigned int height)
{
    return Held<StereoViewport>(new StereoViewport(x, y, width, height));
}

// What a frustum reports when it is fed a display's geometry and a viewport rectangle directly, with
// the same head pose as the frustum under test.
FrustumRecord fedDirectly(const DisplayGeometry& display, const ViewportGeometry& rectangle,
                          const common::Matrix4& pose)
{
    // This reference belongs to the function, so it is given back below, after the record has been
    // copied out.
    StereoFrustum& frustum = *StereoFrustumTestAccess::create();
    FrustumSetup setup{};
    setup.display = display;
    setup.viewport = rectangle;
    apply(frustum, setup);
    // Set after apply, so this pose is the one in force when the record is taken, whatever head
    // values the setup carries.
    frustum.setHeadPose(pose, Unit::METERS);
    const FrustumRecord result = record(frustum);
    frustum.removeReference();
    return result;
}

// Both sides of a comparison get this pose, so a difference between records comes from the display
// or viewport geometry and not from the head.
const common::Matrix4 HEAD = common::Matrix4::getTrans(0.05f, 0.1f, 0.4f);

// Sets the pose again before each record, so records taken before and after a move of the window
// are comparable.
FrustumRecord recordWithHead(StereoViewport& v)
{
    v.getStereoFrustum()->setHeadPose(HEAD, Unit::METERS);
    return record(*v.getStereoFrustum());
}

// The list of viewports and their references need no particular display: these run everywhere,
// with the desk's profile so that no settings of the machine's user are read.
class WindowList : public testing::Test
{
protected:
    // As a fixture member the desk is built before the test body and destroyed after it, so it
    // outlives the windows and viewports that are locals of a test.
    StereoDesk m_desk;
};

// Display geometry comes from the desk's two monitors.
class Window : public WindowList
{
protected:
    // A skip raised in SetUp keeps the test body from running at all.
    void SetUp() override { HOLVEK_SKIP_WITHOUT_DRM(); }
};

// The displays lie side by side, 1920 and 2560 pixels wide. A window 1920 wide has its centre at
// 960 (first display), then 2880 (second), then 4480 + 960 = 5440, past the right edge at 4480.
// Without a display the index is -1 and the pointer null.
TEST_F(Window, TheCurrentDisplayIsTheOneUnderTheWindowCentre)
{
    auto w = window(0, 0, 1920, 1080);
    EXPECT_EQ(w->getCurrentDisplayIndex(), 0);
    ASSERT_NE(w->getCurrentDisplay(), nullptr);
    EXPECT_EQ(w->getCurrentDisplay()->width, 1920);

    w->move(1920, 0);
    EXPECT_EQ(w->getCurrentDisplayIndex(), 1);
    w->setX(1920 + 2560);
    EXPECT_EQ(w->getCurrentDisplayIndex(), -1) << "no display right of the second one";
    EXPECT_EQ(w->getCurrentDisplay(), nullptr);
    // The centre's y is now -2000 + 540 = -1460. Setting x back to 0 afterwards leaves the height
    // as the only reason for finding no display.
    w->setY(-2000);
    w->setX(0);
    EXPECT_EQ(w->getCurrentDisplayIndex(), -1) << "above the displays";
}

// Integer division gives 3 / 2 = 1, so the centre is x + 1. Rounding up would put the first case
// at 1920, on the wrong display.
TEST_F(Window, TheCentreHalvesTheSizeDownwards)
{
    struct Case
    {
        int x;
        int expected;
    } cases[] = {
        {1918, 0}, // a width of 3 tests x + 1 = 1919, the last column of the first display
        {1919, 1}, // 1920: the first column of the second
        {-1, 0},   // 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(window(c.x, 0, 3, 3)->getCurrentDisplayIndex(), c.expected) << "window at x = " << c.x;
}

// The centre starts at 1000 + 500 = 1500. The lookup belongs to moving, not to resizing, so the
// index can be stale until the next move.
TEST_F(Window, AResizeAloneDoesNotChangeTheCurrentDisplay)
{
    auto w = window(1000, 0, 1000, 600);
    ASSERT_EQ(w->getCurrentDisplayIndex(), 0);
    w->resize(2000, 600); // the centre is now at x = 2000, on the second display
    EXPECT_EQ(w->getCurrentDisplayIndex(), 0);
    // The position is the same as before, yet the call must still look the display up; a shortcut
    // for unchanged coordinates would break this.
    w->move(1000, 0);
    EXPECT_EQ(w->getCurrentDisplayIndex(), 1);
}

// A frustum's rectangle is in desktop coordinates: the window's position plus the viewport's
// offset in it. After the move to x = 2200 the right viewport starts at 2200 + 800 = 3000.
TEST_F(Window, MovingToAnotherDisplayHandsItsGeometryToEveryFrustum)
{
    auto w = window(100, 50, 1600, 900);
    auto left = viewport(0, 0, 800, 900);
    auto right = viewport(800, 0, 800, 900);
    w->addStereoViewport(left.get());
    w->addStereoViewport(right.get());
    EXPECT_TRUE(sameFrustum(recordWithHead(*left), fedDirectly(StereoDesk::FIRST, {100, 50, 800, 900}, HEAD)));

    w->move(2200, 300);
    EXPECT_TRUE(sameFrustum(recordWithHead(*left), fedDirectly(StereoDesk::SECOND, {2200, 300, 800, 900}, HEAD)));
    EXPECT_TRUE(sameFrustum(recordWithHead(*right), fedDirectly(StereoDesk::SECOND, {3000, 300, 800, 900}, HEAD)));

    // Off every display the frusta keep the geometry they had.
    const FrustumRecord before = recordWithHead(*right);
    // The centre is at 9000 + 800 = 9800, beyond both displays.
    w->move(9000, 300);
    EXPECT_TRUE(sameFrustum(recordWithHead(*right), before));
}

TEST_F(Window, AWindowNeverOnADisplayPutsTheViewerAtTheTrackerOriginInFrontOfTheScreen)
{
    // Right of both displays from the start, as in a run without any display.
    auto w = window(9000, 0, 1600, 1200);
    ASSERT_EQ(w->getCurrentDisplay(), nullptr);
    auto v = viewport(0, 0, 1600, 1200);
    w->addStereoViewport(v.get());
    StereoFrustum& frustum = *v->getStereoFrustum();
    frustum.setHeadPose(common::Matrix4::IDENTITY(), Unit::METERS);

    // The placement a display without settings entry gets, on the frustum's own default display.
    StereoFrustum& expected = *StereoFrustumTestAccess::create();
    using Placement = common::DefaultDisplayPlacement;
    ASSERT_TRUE(StereoFrustumTestAccess::setDisplayOffset(
        expected, common::Vector3(Placement::OFFSET[0], Placement::OFFSET[1], Placement::OFFSET[2]), Unit::METERS));
    ASSERT_TRUE(
        StereoFrustumTestAccess::setDisplayAngle(expected, common::Vector2(Placement::ANGLE[0], Placement::ANGLE[1])));
    StereoFrustumTestAccess::setViewportPosition(expected, 9000, 0);
    ASSERT_TRUE(StereoFrustumTestAccess::onViewportResize(expected, 1600, 1200));
    expected.setHeadPose(common::Matrix4::IDENTITY(), Unit::METERS);
    EXPECT_TRUE(sameFrustum(record(frustum), record(expected)));
    expected.removeReference();
    // In front of the screen: display space has +z towards the viewer.
    EXPECT_GT(frustum.getEyePosition(StereoFrustum::STEREO_EYE_CENTER).z, 0.3f);
}

// Without a window a viewport only stores its new position, and its frustum stays as it was.
// Adding it to a window pushes the stored position and size at once, with no further move needed.
TEST_F(Window, AViewportMovedWithoutAWindowCatchesUpWhenAdded)
{
    auto w = window(0, 0, 1920, 1080);
    auto moved = viewport(0, 0, 640, 480);
    const FrustumRecord untouched = recordWithHead(*moved);
    moved->move(300, 200);
    EXPECT_EQ(moved->getX(), 300);
    EXPECT_EQ(moved->getY(), 200);
    EXPECT_TRUE(sameFrustum(recordWithHead(*moved), untouched)) << "no window, so no geometry to push";

    w->addStereoViewport(moved.get());
    EXPECT_EQ(moved->getStereoWindow(), w.get());
    EXPECT_TRUE(sameFrustum(recordWithHead(*moved), fedDirectly(StereoDesk::FIRST, {300, 200, 640, 480}, HEAD)));
}

// Following is a setting of each viewport, so two viewports in the same window can differ. A
// followed resize must also reach the frustum, not just the reported width and height.
TEST_F(Window, ViewportsFollowTheWindowSizeOnlyWhenAskedTo)
{
    auto w = window(0, 0, 1920, 1080);
    auto following = viewport(0, 0, 100, 100);
    auto fixed = viewport(0, 0, 100, 100);
    following->setUsingWindowSize(true);
    w->addStereoViewport(following.get());
    w->addStereoViewport(fixed.get());
    EXPECT_EQ(following->getWidth(), 1920u) << "adding a following viewport gives it the window's size";

    w->resize(800, 600);
    EXPECT_EQ(following->getWidth(), 800u);
    EXPECT_EQ(following->getHeight(), 600u);
    EXPECT_EQ(fixed->getWidth(), 100u);
    EXPECT_EQ(fixed->getHeight(), 100u);
    EXPECT_TRUE(sameFrustum(recordWithHead(*following), fedDirectly(StereoDesk::FIRST, {0, 0, 800, 600}, HEAD)));

    // Switching it off keeps the size; switching it on again takes the window's at once.
    following->setUsingWindowSize(false);
    // Only the width changes; the height is still 600 from the resize, which is why the other
    // viewport becomes 1000 x 600 when it starts following.
    w->setWidth(1000);
    EXPECT_EQ(following->getWidth(), 800u);
    fixed->setUsingWindowSize(true);
    EXPECT_EQ(fixed->getWidth(), 1000u);
    EXPECT_EQ(fixed->getHeight(), 600u);
}

// The list goes from first, to second and first, to second, third and first. Adding null changes
// nothing, and reading past the end gives null.
TEST_F(WindowList, AddingInsertsBeforeTheIndexAndAppendsAtTheEnd)
{
    auto w = window(0, 0, 1920, 1080);
    auto first = viewport(0, 0, 10, 10), second = viewport(0, 0, 10, 10), third = viewport(0, 0, 10, 10);
    w->addStereoViewport(first.get(), StereoWindow::INDEX_APPEND);
    w->addStereoViewport(second.get(), 0);
    w->addStereoViewport(third.get(), 1);
    w->addStereoViewport(nullptr);
    ASSERT_EQ(w->getNumStereoViewports(), 3u);
    EXPECT_EQ(w->getStereoViewport(0), second.get());
    EXPECT_EQ(w->getStereoViewport(1), third.get());
    EXPECT_EQ(w->getStereoViewport(2), first.get());
    EXPECT_EQ(w->getStereoViewport(3), nullptr);

    w->removeStereoViewportAtIndex(1);
    EXPECT_EQ(third->getStereoWindow(), nullptr);
    w->removeStereoViewportAtIndex(7); // past the end: nothing
    ASSERT_EQ(w->getNumStereoViewports(), 2u);
    EXPECT_EQ(w->getStereoViewport(1), first.get());
}

TEST_F(WindowList, TheListHoldsOneReferenceAndRemovalReleasesIt)
{
    auto w = window(0, 0, 1920, 1080);
    // A raw pointer, because the test gives up the creator's reference itself; a handle would
    // release it a second time.
    StereoViewport* v = new StereoViewport(0, 0, 200, 100);
    StereoFrustum* frustum = v->getStereoFrustum();
    frustum->addReference(); // to see the viewport let go of its frustum
    w->addStereoViewport(v);
    EXPECT_EQ(v->getReferenceCount(), 2);
    v->removeReference(); // the application lets go: the window's reference keeps it alive
    EXPECT_EQ(v->getReferenceCount(), 1);
    EXPECT_EQ(frustum->getReferenceCount(), 2);
    // The pointer to the viewport dangles from here on, so the checks that follow go through the
    // window and the frustum.
    w->removeStereoViewport(v); // destroys the viewport
    EXPECT_EQ(w->getNumStereoViewports(), 0u);
    EXPECT_EQ(frustum->getReferenceCount(), 1) << "the destroyed viewport released its frustum";
    frustum->removeReference();
}

// The handle and the window's list hold one reference each. The window must release its own and
// clear the pointer back to itself, since the viewport lives on.
TEST_F(WindowList, DestroyingAWindowClearsTheBackPointersOfItsViewports)
{
    auto v = viewport(0, 0, 10, 10);
    auto w = window(0, 0, 1920, 1080);
    w->addStereoViewport(v.get());
    EXPECT_EQ(v->getReferenceCount(), 2);
    w.reset();
    EXPECT_EQ(v->getStereoWindow(), nullptr);
    EXPECT_EQ(v->getReferenceCount(), 1);
    v->move(5, 5); // must not reach the destroyed window
}

// The pointer is cleared even though the viewport is not in this window's list, but no reference
// is released, because this window never took one. The count of 2 is the handle plus the other
// window's list.
TEST_F(WindowList, RemovingAViewportOfAnotherWindowOnlyClearsItsWindowPointer)
{
    auto mine = window(0, 0, 1920, 1080), theirs = window(1920, 0, 800, 600);
    auto v = viewport(0, 0, 10, 10);
    theirs->addStereoViewport(v.get());
    mine->removeStereoViewport(v.get());
    EXPECT_EQ(v->getStereoWindow(), nullptr);
    EXPECT_EQ(theirs->getNumStereoViewports(), 1u);
    EXPECT_EQ(mine->getNumStereoViewports(), 0u);
    EXPECT_EQ(v->getReferenceCount(), 2) << "the other window still holds its reference";
    theirs->removeAllStereoViewports();
    EXPECT_EQ(v->getReferenceCount(), 1);
}

// The same display size is supplied in two ways, through a device context and as metres with
// pixels, and must give equal frusta.
TEST_F(Window, FrustumTakesTheDisplaySizeFromADeviceContext)
{
    auto w = window(0, 0, 1920, 1080);
    ASSERT_NE(w->getCurrentDisplay(), nullptr);
    platform::DeviceContext context = platform::createDisplayContext(w->getCurrentDisplay()->monitorInfoDeviceName);
    ASSERT_NE(context, nullptr);
    StereoFrustum& fromContext = *StereoFrustumTestAccess::create();
    StereoFrustum& fromNumbers = *StereoFrustumTestAccess::create();
    // The EDID of the first display gives an image of 527 x 296 mm.
    EXPECT_TRUE(StereoFrustumTestAccess::setDisplayDimensions(fromContext, context));
    EXPECT_TRUE(StereoFrustumTestAccess::setDisplayDimensions(fromNumbers, 0.527f, 0.296f, 1920, 1080));
    // The context goes before the frusta are resized and recorded, so the dimensions have to be
    // taken during the call above.
    platform::deleteDisplayContext(context);
    for (StereoFrustum* f : {&fromContext, &fromNumbers})
        StereoFrustumTestAccess::onViewportResize(*f, 1920, 1080);
    EXPECT_TRUE(sameFrustum(record(fromContext), record(fromNumbers)));
    fromContext.removeReference();
    fromNumbers.removeReference();
}

} // namespace
} // namespace holvek::stereo::test
