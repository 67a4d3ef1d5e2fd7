/*
 * Installs a native function in a page's script context that resolves a path against the served
 * roots, maps the file and returns a copy of its bytes.
 */
#include "flashhost/linux/extension/host_file_reader.h"

#include <cstring>
#include <optional>

#include "flashhost/linux/page/host_protocol.h"
#include "flashhost/linux/serving/served_files.h"

namespace flashhost {

namespace {

// Empty until the first GiveHostFileReader; until then each read gives null.
std::optional<ServedRoots> g_hostFiles;

// Read into memory the engine allocates itself: it refuses to wrap other
// memory.
JSCValue* ReadHostFile(const char* path, gpointer) {
  JSCContext* js = jsc_context_get_current();
  std::optional<disc::ServedFile> file;
  if (path && g_hostFiles) file = g_hostFiles->Resolve(path);
  GMappedFile* mapped =
      file && !file->image ? g_mapped_file_new(file->path.c_str(), FALSE, nullptr) : nullptr;
  // An unresolved path, a file with an image and a failed mapping all end here, as null without
  // the cause.
  if (!mapped) return jsc_value_new_null(js);
  const gsize size = g_mapped_file_get_length(mapped);
  JSCValue* bytes = jsc_value_new_typed_array(js, JSC_TYPED_ARRAY_UINT8, size);
  // An empty file has null contents, which memcpy must not be given; the page gets a zero-length
  // array.
  if (size > 0) {
    std::memcpy(jsc_value_typed_array_get_data(bytes, nullptr), g_mapped_file_get_contents(mapped),
                size);
  }
  g_mapped_file_unref(mapped);
  return bytes;
}

}  // namespace

void GiveHostFileReader(JSCContext* page, const std::string& hostDir,
                        const std::string& ruffleDir) {
  // The first call's folders stay for the life of the process; later calls' are ignored.
  if (!g_hostFiles) g_hostFiles.emplace(hostDir, ruffleDir);
  GType parameter = G_TYPE_STRING;
  JSCValue* function =
      jsc_value_new_functionv(page, kHostFileFunctionName, G_CALLBACK(ReadHostFile), nullptr,
                              nullptr, JSC_TYPE_VALUE, 1, &parameter);
  jsc_context_set_value(page, kHostFileFunctionName, function);
  g_object_unref(function);
}

}  // namespace flashhost
