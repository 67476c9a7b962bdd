# cmake -DRESULTS=<benchmark json> -P Ratios.cmake
# The table of make bench: each of the kit's per-frame paths and math rows beside its peer, as the
# ratio kit / peer of the two rows of the same run (below 1: the kit is faster).
cmake_minimum_required(VERSION 3.19)

# path|kit row|peer row
set(PAIRS
    "stereo frame: setHeadPose, three eyes' view and projection|BM_StereoFrustumFrame_Holvek|BM_StereoFrustumFrame_GlmPrecomputed"
    "tracking frame, adaptive averaging filter|BM_TrackingFrameAveraging_Holvek|BM_TrackingFrameAveraging_Glm"
    "tracking frame, 1€ filter|BM_TrackingFrameOneEuro_Holvek|BM_TrackingFrameOneEuro_Glm"
    "tracking frame, head by getPredictedPose(0.016)|BM_TrackingFramePredicted_Holvek|BM_TrackingFramePredicted_Glm"
    "buffered-pose lookup, 50 ms back|trackerBufferedPoseHolvek/50|trackerBufferedPoseGlm/50"
    "buffered-pose lookup, 500 ms back|trackerBufferedPoseHolvek/500|trackerBufferedPoseGlm/500"
    "1€ filter, one pose|BM_OneEuroFilterPose_Holvek|BM_OneEuroFilterPose_Glm"
    "Vector3::normalise|BM_Vector3Normalise_Holvek|BM_Vector3Normalise_Glm"
    "Matrix4 inverse|BM_Matrix4Inverse_Holvek|BM_Matrix4Inverse_Glm"
    "Quaternion Slerp|BM_QuaternionSlerp_Holvek|BM_QuaternionSlerp_Glm"
    "ray-sphere|BM_RaySphere_Holvek|BM_RaySphere_Glm"
    "Transform inverse|BM_TransformInverse_Holvek|BM_TransformInverse_Glm"
    "tracker-to-world transform|BM_TrackerToWorld_Holvek|BM_TrackerToWorld_Glm"
    "log entry vs fprintf and fflush|BM_LogEntry_Holvek|BM_LogEntry_Fprintf"
    "profiler sample vs a clock pair|BM_ProfileSampleScope_Holvek|BM_ProfileSampleScope_SteadyClockPair"
    "profiler sample vs a clock pair, 4 threads|BM_ProfileSampleScope_Holvek/threads:4|BM_ProfileSampleScope_SteadyClockPair/threads:4")

# A time as the JSON reader renders it ("2.8131609144192384", "1.5e-05") in thousandths, as an
# integer (CMake's math knows integers only).
function(thousandths text out)
    if(NOT text MATCHES "^([0-9]+)(\\.([0-9]*))?([eE]([+-]?[0-9]+))?$")
        message(FATAL_ERROR "unexpected time ${text}")
    endif()
    set(exponent 0)
    if(CMAKE_MATCH_5)
        set(exponent ${CMAKE_MATCH_5})
    endif()
    string(LENGTH "${CMAKE_MATCH_1}" integerDigits)
    set(digits "${CMAKE_MATCH_1}${CMAKE_MATCH_3}000000000000000000")
    math(EXPR keep "${integerDigits} + ${exponent} + 3")
    if(keep LESS 1)
        set(${out} 0 PARENT_SCOPE)
        return()
    endif()
    string(SUBSTRING "${digits}" 0 ${keep} whole)
    math(EXPR whole "${whole}")
    set(${out} ${whole} PARENT_SCOPE)
endfunction()

file(READ "${RESULTS}" json)
string(JSON count LENGTH "${json}" benchmarks)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON name GET "${json}" benchmarks ${i} name)
    string(JSON text GET "${json}" benchmarks ${i} real_time)
    thousandths("${text}" time)
    string(MAKE_C_IDENTIFIER "${name}" key)
    set(time_${key} ${time})
endforeach()

message("")
message("kit / peer, this run (real time):")
foreach(pair IN LISTS PAIRS)
    string(REPLACE "|" ";" fields "${pair}")
    list(GET fields 0 path)
    list(GET fields 1 kit)
    list(GET fields 2 peer)
    string(MAKE_C_IDENTIFIER "${kit}" kitKey)
    string(MAKE_C_IDENTIFIER "${peer}" peerKey)
    # A benchmark stopped with an error (its peer disagreed) has no time.
    if(NOT time_${kitKey} OR NOT time_${peerKey})
        message("  ${path}: not run (skipped, or its peer disagreed)")
        continue()
    endif()
    # The ratio in thousandths, rounded.
    math(EXPR ratio "(${time_${kitKey}} * 1000 + ${time_${peerKey}} / 2) / ${time_${peerKey}}")
    math(EXPR whole "${ratio} / 1000")
    math(EXPR part "${ratio} % 1000")
    string(LENGTH "${part}" digits)
    if(digits EQUAL 1)
        set(part "00${part}")
    elseif(digits EQUAL 2)
        set(part "0${part}")
    endif()
    message("  ${whole}.${part}  ${path}")
endforeach()
