// Where a link a movie opens goes outside the player: a web address to the
// desktop's browser, a document on a disc to the application the desktop
// opens its kind with (copied out of a disc image first), anything else
// nowhere. Each decision is a line of the call log, kind "link".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/linux/call_log.h"
#include "base/linux/main_loop.h"
#include "flashhost/linux/serving/served_files.h"

namespace flashhost {

class DesktopLinks {
 public:
  // Told, in plain words, of a link that nothing on this computer opens,
  // once for each kind of file.
  using NothingOpensHandler = std::function<void(const std::string& text)>;

  // Documents are the files `roots` serves from a disc. Copies out of disc
  // images go to a folder of this run's in the program's cache, removed
  // with this object; a run that ended without removing its own has it
  // removed here.
  DesktopLinks(const ServedRoots& roots, calllog::Sink& log);
  ~DesktopLinks();
  DesktopLinks(const DesktopLinks&) = delete;
  DesktopLinks& operator=(const DesktopLinks&) = delete;

  void SetNothingOpensHandler(NothingOpensHandler handler) { m_nothingOpens = std::move(handler); }

  // Opens what `uri`, the address the web view was asked to go to, names.
  void Open(std::string_view uri);

 private:
  struct CopyOut;
  void OpenWebAddress(const std::string& address);
  void OpenDiscFile(const std::string& discPath);
  // Hands the local file `path` (the disc's, or a copy) to the desktop as
  // `named`, once it is judged a document.
  void OpenDocument(const std::string& path, const std::string& named, bool executable);
  void CopyOutAndOpen(const disc::ServedFile& file, const std::string& discPath);
  void Say(const std::string& text);
  void SayNothingOpens(const std::string& kind, const std::string& text);

  const ServedRoots& m_roots;
  calllog::Sink& m_log;
  NothingOpensHandler m_nothingOpens;
  calllog::ToldOnce m_toldNothingOpens;  // by kind
  std::string m_copiesParent;            // the cache's folder of copies; "" without a cache
  std::string m_copies;                  // this run's folder of copies, once made
  mainloop::Token m_alive = mainloop::NewToken();
};

}  // namespace flashhost
