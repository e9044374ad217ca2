/*
 * Ties each transition step to one pump pass, so scripted actions run and the fake clock moves as
 * the transition advances.
 */
#include "fakes/FakeTransitionHost.h"

namespace tavorine::fakes {

FakeTransitionHost::FakeTransitionHost(FakeStage& stage, RandomSource& random) : stage_(stage), random_(random)
{
}

void FakeTransitionHost::step()
{
    ++steps_;
    stage_.pump();
}

}  // namespace tavorine::fakes
