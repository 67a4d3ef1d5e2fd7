#include "bridge/files/download.h"

#include <memory>

#include "bridge/files/detail/url.h"
#include "bridge/files/staged_file.h"

namespace {
constexpr int kHttpOk = 200;
}  // namespace

std::int32_t DownloadFile(std::u16string_view url, std::u16string_view target,
                          HttpTransport& transport) {
  if (url.empty()) return kDownloadNoUrl;
  if (target.empty()) return kDownloadNoPath;
  // Read as a C string, a URL holding a NUL would be fetched cut short.
  if (url.find(u'\0') != std::u16string_view::npos) return kDownloadBadUrl;
  std::optional<HttpTarget> where = transport.SplitUrl(url);
  if (!where) return kDownloadBadUrl;
  // A browser's canonicalisation leaves the query as written; a movie's blank,
  // CR or LF there must not reach the request line raw.
  where->object = EncodeBlanksAndControls(where->object);

  // Declared in the order of acquisition, so every return releases the file,
  // the buffer, the request, the connection and the session, in that order.
  std::unique_ptr<HttpSession> session = transport.OpenSession();
  std::unique_ptr<HttpConnection> connection = session->Connect(*where);
  if (!connection) return kDownloadNoConnection;
  std::unique_ptr<HttpRequest> request = connection->OpenRequest(*where);
  if (!request) return kDownloadNoRequest;
  request->Send();
  if (request->QueryStatusCode() != kHttpOk) return kDownloadBadStatus;

  const std::uint32_t chunkSize = request->QueryDataAvailable();
  std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[chunkSize]);
  StagedFile file;
  if (!file.Open(target)) return kDownloadFileError;
  while (std::size_t got = request->Read(buffer.get(), chunkSize)) {
    if (!file.Write(buffer.get(), got)) return kDownloadFileError;
  }
  if (!file.Commit()) return kDownloadFileError;
  return kDownloadOk;
}
