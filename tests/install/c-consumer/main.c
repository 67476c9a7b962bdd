/* A C application against the installed kit: <holvek/holvek.h> and Holvek::C, nothing else. */
#include <holvek/holvek.h>

#include <stdio.h>

int main(void)
{
    HvStereoWindow* window = NULL;
    HvStereoViewport* viewport = NULL;
    HvStereoFrustum* frustum = NULL;
    float projection[16];
    if (hvStereoWindowCreate(0, 0, 1920, 1080, &window) != HV_OK ||
        hvStereoViewportCreate(window, 0, 0, 1, 1, 1, &viewport) != HV_OK ||
        hvStereoViewportGetFrustum(viewport, &frustum) != HV_OK ||
        hvStereoFrustumGetProjectionMatrix(frustum, HV_EYE_LEFT, projection) != HV_OK)
    {
        printf("the C interface failed: %s\n", hvGetLastErrorText());
        return 1;
    }
    /* A foreign handle is refused, not followed. */
    if (hvTrackerSystemCaptureTargets((HvTrackerSystem*)window) != HV_ERROR_INVALID_HANDLE)
        return 1;
    printf("left projection [0][0] %.3f\n", projection[0]);
    return hvStereoWindowDestroy(window) == HV_OK ? 0 : 1;
}
