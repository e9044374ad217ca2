#pragma once

namespace tavorine::fakes {

// While it lives, a test run as root acts as the user nobody, for whom
// permissions hold; a test run by another user is left as it is. Whatever
// it must reach then must be open to all.
class WithoutPrivileges {
public:
    WithoutPrivileges();
    ~WithoutPrivileges();
    WithoutPrivileges(const WithoutPrivileges&) = delete;
    WithoutPrivileges& operator=(const WithoutPrivileges&) = delete;

private:
    bool changed_ = false;
};

}  // namespace tavorine::fakes
