// A target's filter: none, the adaptive averaging TrackerFilter or the 1€ filter, with parameters.

#include "Wrappers.h"

#include "holvek/tracker/OneEuroTrackerFilter.h"
#include "holvek/tracker/TrackerFilter.h"

#include <cmath>
#include <string>

using holvek::capi::Call;
using holvek::capi::finite;
using holvek::capi::guarded;
using holvek::capi::readValue;
using holvek::tracker::OneEuroTrackerFilter;
using holvek::tracker::TrackerFilter;

namespace
{

// The target's filter when it is the 1€ filter, else null.
OneEuroTrackerFilter* oneEuro(TrackerFilter* filter)
{
    // The kinds are told apart by run-time type, not by a stored number. A dynamic_cast of null
    // gives null, so callers may pass the filter of a target that has none.
    return dynamic_cast<OneEuroTrackerFilter*>(filter);
}

// A disabled filter counts as HV_FILTER_NONE whatever its type, because hvTrackerTargetSetFilter
// switches a filter off without taking it from the target. The test for null and for enabled must
// therefore come before the test of the type.
int kindOf(TrackerFilter* filter)
{
    if (!filter || !filter->isEnabled())
        return HV_FILTER_NONE;
    return oneEuro(filter) ? HV_FILTER_ONE_EURO : HV_FILTER_ADAPTIVE;
}

// Hands the target a new filter and lets the creator's reference go (the target keeps its own).
void replace(holvek::tracker::TrackerTarget& target, TrackerFilter* filter)
{
    // The order matters: the creator's reference keeps the new filter alive until the target has
    // taken its own. Released first, the filter could be gone before the target sees it. After
    // this call the caller should no longer use a pointer to the target's former filter, as the
    // target may have held its last reference.
    target.setTrackerFilter(filter);
    filter->removeReference();
}

// The target's adaptive filter, or null with HV_ERROR_NOT_AVAILABLE when it filters with the 1€ filter.
TrackerFilter* adaptiveFilter(Call& call, const HvTrackerTarget& t)
{
    // Only the type is looked at, not whether the filter is enabled, so the parameters of an
    // adaptive filter stay within reach while hvTrackerTargetGetFilter reports HV_FILTER_NONE. A
    // target with no filter object is refused as well.
    TrackerFilter* filter = t.target->getTrackerFilter();
    if (filter && !oneEuro(filter))
        return filter;
    // The failure is recorded here, with the target's name, so the entry points only have to
    // return call.result() when they get null.
    call.fail(HV_ERROR_NOT_AVAILABLE, std::string("the target \"") + t.target->getName() +
                                          "\" filters with the 1€ filter: choose HV_FILTER_ADAPTIVE first");
    return nullptr;
}

// The target's 1€ filter, or null with HV_ERROR_NOT_AVAILABLE when it has another.
OneEuroTrackerFilter* oneEuroFilter(Call& call, const HvTrackerTarget& t)
{
    // A missing filter and an adaptive one both come back from oneEuro as null and end in the same
    // refusal. A 1€ filter that is switched off is still returned.
    OneEuroTrackerFilter* filter = oneEuro(t.target->getTrackerFilter());
    if (!filter)
        call.fail(HV_ERROR_NOT_AVAILABLE, std::string("the target \"") + t.target->getName() +
                                              "\" has no 1€ filter: choose HV_FILTER_ONE_EURO first");
    return filter;
}

} // namespace

// Reuses the target's filter object when it already has the wanted type and makes a new one
// otherwise. Going from HV_FILTER_ONE_EURO to HV_FILTER_NONE and back enables the same object
// again, while going by way of HV_FILTER_ADAPTIVE ends with a freshly built 1€ filter, so
// parameters set on the first one have to be set again.
HV_C_API int HV_CALL hvTrackerTargetSetFilter(HvTrackerTarget* target, int kind)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerTarget* t = call.handle(target, "target");
                       if (!t)
                           return call.result();
                       TrackerFilter* filter = t->target->getTrackerFilter();
                       switch (kind)
                       {
                       case HV_FILTER_NONE:
                           // The filter is switched off but stays with the target, ready for a
                           // later call to enable it. A target without a filter is already in the
                           // wanted state, so the call succeeds with nothing to do.
                           if (filter)
                               filter->setEnabled(false);
                           break;
                       case HV_FILTER_ADAPTIVE:
                           // A null filter has to be tested apart from the type, since oneEuro
                           // gives null both for no filter and for an adaptive one. Without that
                           // test, setEnabled would be called through null.
                           if (filter && !oneEuro(filter))
                               filter->setEnabled(true);
                           else
                           {
                               auto* adaptive = new TrackerFilter;
                               // Enabled before the target gets it, because kindOf reports a
                               // disabled filter as HV_FILTER_NONE and the choice just made would
                               // not read back.
                               adaptive->setEnabled(true);
                               replace(*t->target, adaptive);
                           }
                           break;
                       case HV_FILTER_ONE_EURO:
                           // No separate null test is needed in this case: oneEuro(nullptr) is
                           // null, so a target without a filter goes to the branch that makes one.
                           if (oneEuro(filter))
                               filter->setEnabled(true);
                           else
                               replace(*t->target, new OneEuroTrackerFilter);
                           break;
                       // An unknown kind is refused before anything is changed, so the target goes
                       // on with the filter it had.
                       default:
                           return call.fail(HV_ERROR_INVALID_ARGUMENT,
                                            "filter kind " + std::to_string(kind) +
                                                " is none of HV_FILTER_NONE, _ADAPTIVE, _ONE_EURO");
                       }
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvTrackerTargetGetFilter(HvTrackerTarget* target, int* outKind)
{
    return readValue(__func__, target, "target", outKind, "outKind",
                     [](const HvTrackerTarget& t) { return kindOf(t.target->getTrackerFilter()); });
}

HV_C_API int HV_CALL hvTrackerTargetSetAdaptiveFilterParameters(HvTrackerTarget* target,
                                                                const HvAdaptiveFilterParameters* parameters)
{
    return guarded(
        __func__,
        [&](Call& call)
        {
            HvTrackerTarget* t = call.handle(target, "target");
            if (!t || !call.pointer(parameters, "parameters"))
                return call.result();
            // The kind of filter is checked before the numbers, so a call on a target with the 1€
            // filter gets HV_ERROR_NOT_AVAILABLE even when its parameters hold a NaN as well.
            TrackerFilter* filter = adaptiveFilter(call, *t);
            if (!filter)
                return call.result();
            // All four values pass before the first setter runs. Checked one by one between the
            // setters, a NaN in stopRate would leave the other three already changed. The chain
            // stops at the first value that fails, and that one's error is returned.
            if (!finite(call, parameters->threshold, "threshold") || !finite(call, parameters->level, "level") ||
                !finite(call, parameters->startRate, "startRate") || !finite(call, parameters->stopRate, "stopRate"))
                return call.result();
            filter->setThreshold(parameters->threshold);
            filter->setLevel(parameters->level);
            filter->setStartRate(parameters->startRate);
            filter->setStopRate(parameters->stopRate);
            return call.ok();
        });
}

HV_C_API int HV_CALL hvTrackerTargetGetAdaptiveFilterParameters(HvTrackerTarget* target,
                                                                HvAdaptiveFilterParameters* outParameters)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerTarget* t = call.handle(target, "target");
                       if (!t || !call.pointer(outParameters, "outParameters"))
                           return call.result();
                       // Reading needs the adaptive filter to be the target's own, enabled or not.
                       // On a refusal outParameters is left untouched, so the caller must look at
                       // the returned code before using it.
                       TrackerFilter* filter = adaptiveFilter(call, *t);
                       if (!filter)
                           return call.result();
                       outParameters->threshold = filter->getThreshold();
                       outParameters->level = filter->getLevel();
                       outParameters->startRate = filter->getStartRate();
                       outParameters->stopRate = filter->getStopRate();
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvTrackerTargetSetOneEuroFilterParameters(HvTrackerTarget* target,
                                                               const HvOneEuroFilterParameters* parameters)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerTarget* t = call.handle(target, "target");
                       if (!t || !call.pointer(parameters, "parameters"))
                           return call.result();
                       OneEuroTrackerFilter* filter = oneEuroFilter(call, *t);
                       if (!filter)
                           return call.result();
                       // Checked as the filter checks them, before any is set, so that a refusal changes nothing.
                       if (!(std::isfinite(parameters->minCutoff) && parameters->minCutoff > 0.0f))
                           return call.fail(HV_ERROR_INVALID_ARGUMENT,
                                            "minCutoff " + std::to_string(parameters->minCutoff) +
                                                " Hz refused: it must be finite and above 0");
                       // Unlike the two cutoffs, beta may be 0: the 1€ filter adds beta times the
                       // speed to minCutoff, so 0 simply gives a cutoff that does not change with
                       // speed. A beta of -0.1 is refused, and so are NaN and infinity.
                       if (!(std::isfinite(parameters->beta) && parameters->beta >= 0.0f))
                           return call.fail(HV_ERROR_INVALID_ARGUMENT, "beta " + std::to_string(parameters->beta) +
                                                                           " refused: it must be finite and 0 or more");
                       if (!(std::isfinite(parameters->derivativeCutoff) && parameters->derivativeCutoff > 0.0f))
                           return call.fail(HV_ERROR_INVALID_ARGUMENT,
                                            "derivativeCutoff " + std::to_string(parameters->derivativeCutoff) +
                                                " Hz refused: it must be finite and above 0");
                       // The setters run in this order and stop at the first refusal. The checks
                       // above are meant to match the filter's own, so a refusal here means that
                       // the two have drifted apart, which is why it is reported as internal and
                       // not as the caller's mistake. Whoever changes the filter's ranges must
                       // change those checks too.
                       if (!filter->setMinCutoff(parameters->minCutoff) || !filter->setBeta(parameters->beta) ||
                           !filter->setDerivativeCutoff(parameters->derivativeCutoff))
                           return call.fail(HV_ERROR_INTERNAL, "the 1€ filter refused parameters it should take");
                       return call.ok();
                   });
}

HV_C_API int HV_CALL hvTrackerTargetGetOneEuroFilterParameters(HvTrackerTarget* target,
                                                               HvOneEuroFilterParameters* outParameters)
{
    return guarded(__func__,
                   [&](Call& call)
                   {
                       HvTrackerTarget* t = call.handle(target, "target");
                       if (!t || !call.pointer(outParameters, "outParameters"))
                           return call.result();
                       OneEuroTrackerFilter* filter = oneEuroFilter(call, *t);
                       // A target with another filter fails here, before the first write, so the
                       // three outputs are filled together or not at all.
                       if (!filter)
                           return call.result();
                       outParameters->minCutoff = filter->getMinCutoff();
                       outParameters->beta = filter->getBeta();
                       outParameters->derivativeCutoff = filter->getDerivativeCutoff();
                       return call.ok();
                   });
}
