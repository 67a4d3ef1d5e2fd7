/*
 * Turns movie paths into local ones: the drive map converts the path, the disc files then adjust
 * it, and folder requests build on that result.
 */
#include "player/linux/drive_mapped_files.h"

#include <glib.h>

#include "base/text.h"

DriveMappedFiles::DriveMappedFiles(const DriveMap& drives, const disc::DiscFiles& discs,
                                   std::unique_ptr<CurlTransport> transport)
    : DriveMappedFiles(drives, discs, *transport, std::move(transport)) {}

// The reference is bound before the base takes the pointer; after that move, dereferencing the
// emptied pointer would be undefined.
DriveMappedFiles::DriveMappedFiles(const DriveMap& drives, const disc::DiscFiles& discs,
                                   CurlTransport& transport, std::unique_ptr<CurlTransport>&& owned)
    : FileServices(MakeProcessLauncher(), std::move(owned)),
      m_drives(drives),
      m_discs(discs),
      m_transport(transport) {}

std::u16string DriveMappedFiles::LocalFile(std::u16string_view path) const {
  auto local = m_drives.ToLocalPath(path);
  return local ? text::Utf8ToUtf16(m_discs.OnDisc(*local)) : std::u16string(path);
}

std::u16string DriveMappedFiles::LocalFolder(std::u16string_view path) const {
  std::u16string local = LocalFile(path);
  if (disc::DiscImage* image = m_discs.ImageOf(text::Utf16ToUtf8(local)).first) {
    // For an image at /isos/a.iso this gives /isos, in a string GLib allocates and the caller
    // frees.
    gchar* folder = g_path_get_dirname(image->Path().c_str());
    local = text::Utf8ToUtf16(folder);
    g_free(folder);
  }
  return local;
}
