// Makes real disc images for tests with genisoimage, as a course author's
// mastering tool makes them.
#pragma once

#include <filesystem>
#include <string>

enum class DiscNames { kJolietAndRockRidge, kJolietOnly, kPlainIso9660 };

// Writes an image of the folder `tree` to `image`; false when it fails.
bool MakeDiscImage(const std::filesystem::path& tree, const std::filesystem::path& image,
                   DiscNames names = DiscNames::kJolietAndRockRidge);
