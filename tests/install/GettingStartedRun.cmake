# holvek_run_getting_started(<program> <work folder>) runs a getting-started program built against
# some install of the kit on a machine of the test's own (one DRM monitor, a settings file placing
# it, no X display) and checks that it followed the simulated head and stylus.
function(holvek_run_getting_started program work)
    # One connected 1920 x 1080 monitor, a settings file that places display 1 and names the simulated
    # tracker (its frame moved to the display centre), and a script of three frames for it.
    set(machine ${work}/machine)
    file(WRITE ${machine}/drm/card0-DP-1/status "connected\n")
    file(WRITE ${machine}/drm/card0-DP-1/enabled "enabled\n")
    file(WRITE ${machine}/drm/card0-DP-1/modes "1920x1080\n")
    file(WRITE ${machine}/user/Holvek/Settings.xml [[
<Settings>
    <Hardware>
        <Displays primary_id="1">
            <Display id="1" name="desk">
                <Angle x="-30.000000" y="0.000000" />
                <Offset x="0.000000" y="-0.250000" z="-0.300000" />
                <Size width="0.520000" height="0.290000" />
            </Display>
        </Displays>
        <Tracker>
            <Default>
                <Target type="HEAD" name="Head" device_name="Simulated" />
                <Target type="PRIMARY" name="Stylus" device_name="Simulated" />
            </Default>
            <Devices>
                <Device name="Simulated">
                    <Position x="0.000000" y="-0.250000" z="-0.300000" />
                    <Plugin platform="Win32" debug_name="HVTP_Simulated" release_name="HVTP_Simulated" />
                    <Target name="Head" id="0" type="HEAD" />
                    <Target name="Stylus" id="1" type="PRIMARY" />
                </Device>
            </Devices>
        </Tracker>
    </Hardware>
</Settings>
]])
    file(WRITE ${machine}/script.txt [[
0.00  0  -0.05  0.05  0.55  1  0  0  0
0.00  1   0.02 -0.05  0.15  1  0  0  0
0.02  0   0.00  0.05  0.55  1  0  0  0
0.02  1   0.03 -0.05  0.15  1  0  0  0
0.04  0   0.05  0.05  0.55  1  0  0  0
0.04  1   0.04 -0.05  0.15  1  0  0  0
]])
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY HOLVEK_DRM_ROOT=${machine}/drm
            UserProfile=${machine}/user AllUsersProfile=${machine}/all-users
            HOLVEK_SIMULATED_TRACKER_SCRIPT=${machine}/script.txt ${program}
        WORKING_DIRECTORY ${work}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    message(STATUS "${output}${errors}")
    if(result)
        message(FATAL_ERROR "the getting-started program failed: ${result}")
    endif()
    # The third frame's head, 5 cm right of the display centre's normal, seen from the viewport centre;
    # the stylus in the world.
    if(NOT output MATCHES "frame 2: left eye \\(0\\.020, -?0\\.[0-9]+, 0\\.[0-9]+\\) m from the viewport centre\n *stylus at")
        message(FATAL_ERROR "the getting-started program did not follow the simulated head and stylus")
    endif()
endfunction()
