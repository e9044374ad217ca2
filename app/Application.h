#pragma once

namespace tavorine {

// Runs the program: everything main() does.
int runApplication(int argc, char** argv);

}  // namespace tavorine
