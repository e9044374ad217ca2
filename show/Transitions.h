#pragma once

#include <string>

#include "show/TransitionHost.h"

namespace tavorine {

// Each transition brings the picture in when it finds it off screen and
// takes it out when it finds it on screen. What is always "pic"; only the
// slide reads Where: "left", "right", "top", "down" or "rand".
void MoveIt(TransitionHost& host, const std::string& What, const std::string& Where);
void WipeTIt(TransitionHost& host, const std::string& What, const std::string& Where);
void WipeLIt(TransitionHost& host, const std::string& What, const std::string& Where);
void WipeBRIt(TransitionHost& host, const std::string& What, const std::string& Where);
void CenterIt(TransitionHost& host, const std::string& What, const std::string& Where);

}  // namespace tavorine
