/*
 * Switches the effective user and group ids for the lifetime of the object, and aborts if a switch
 * fails.
 */
#include "fakes/WithoutPrivileges.h"

#include <cstdlib>
#include <unistd.h>

namespace tavorine::fakes {

namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

WithoutPrivileges::WithoutPrivileges()
{
    if (::geteuid() != 0)
        return;
    // The group goes first, because without root's user id the process may not change it; the
    // destructor takes the user id back first for the same reason.
    if (::setegid(kNobody) != 0 || ::seteuid(kNobody) != 0)
        std::abort();
    changed_ = true;
}

WithoutPrivileges::~WithoutPrivileges()
{
    if (changed_ && (::seteuid(0) != 0 || ::setegid(0) != 0))
        std::abort();
}

}  // namespace tavorine::fakes
