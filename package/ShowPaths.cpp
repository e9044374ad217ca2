/*
 * Builds paths by joining strings alone, without looking at the disk: for folder "d" and show "s",
 * picture 3 is d/s/s.3 and tune 3 is d/s/s3.mid.
 */
#include "package/ShowPaths.h"

namespace tavorine {

std::string showFolder(const std::string& tvrDir, const std::string& ssName)
{
    return tvrDir + kPathSeparator + ssName;
}

std::string picturePath(const std::string& tvrDir, const std::string& ssName, int number)
{
    return showFolder(tvrDir, ssName) + kPathSeparator + ssName + "." + std::to_string(number);
}

std::string tunePath(const std::string& tvrDir, const std::string& ssName, int number)
{
    return showFolder(tvrDir, ssName) + kPathSeparator + ssName + std::to_string(number) + ".mid";
}

}  // namespace tavorine
