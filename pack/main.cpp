/*
 * Hands the command line to runPackTool and returns its result as the exit status.
 */
#include "pack/PackTool.h"

int main(int argc, char** argv)
{
    return tavorine::runPackTool(argc, argv);
}
