#pragma once

namespace tavorine {

// The tavorine-pack program: everything main() does. Gives the exit status.
int runPackTool(int argc, char** argv);

}  // namespace tavorine
