#pragma once

#include <string>

#include "pictures/ExifReader.h"

namespace tavorine {

// What is wrong with the PNG file at path as a file of chunks: cut short
// before its last chunk, or a chunk whose checksum does not match; empty
// when nothing is, or it is no PNG file. Qt's PNG reader has libpng write its error on standard
// error, naming no file, so a damaged PNG is found here before it is read.
std::string pngDamage(const std::string& path);
// The same of the bytes that read gives.
std::string pngDamage(const ReadAt& read);

}  // namespace tavorine
