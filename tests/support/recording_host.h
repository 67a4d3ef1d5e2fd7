// A CallHost that records what the commands asked of it and the replies the
// calls got, with a real value store and a playlist holding "start", as the
// player window has.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "bridge/call_notification.h"
#include "bridge/dispatcher.h"
#include "bridge/global_store.h"

class RecordingHost : public NotifiedCallHost {
 public:
  std::vector<std::string> calls;  // one line per operation, in order
  // Set through SetReturnValue, or returned and kept with KeepReply.
  std::vector<std::u16string> replies;
  std::vector<std::u16string> playlist{u"start"};
  std::int32_t playlistPos = 0;
  std::optional<std::u16string> currentDirectory = u"C:\\Book";
  std::int32_t downloadResult = 0;
  std::vector<std::u16string> openedFolders;
  std::vector<std::pair<std::u16string, std::u16string>> downloads;
  GlobalStore globals;

  void SetCaptionStyle(bool on) override { calls.push_back(on ? "caption on" : "caption off"); }
  void SendSysCommand(std::uint32_t code) override {
    calls.push_back(code == kScMaximize   ? "maximize"
                    : code == kScMinimize ? "minimize"
                    : code == kScRestore  ? "restore"
                                          : "syscommand " + std::to_string(code));
  }
  void CancelWindow() override { calls.push_back("cancel"); }
  std::optional<std::u16string> QueryCurrentDirectory() override {
    calls.push_back("query directory");
    return currentDirectory;
  }
  void PostCommand(std::uint32_t id) override { calls.push_back("post " + std::to_string(id)); }
  void SetReturnValue(std::u16string_view reply) override { replies.emplace_back(reply); }
  // Keeps a reply DispatchCall or AnswerCall returned, as the window sends it
  // on; hands it back.
  std::optional<std::u16string> KeepReply(std::optional<std::u16string> reply) {
    if (reply) replies.push_back(*reply);
    return reply;
  }
  std::optional<std::int32_t> FindPlaylistEntry(std::u16string_view name) const override {
    auto it = std::find(playlist.begin(), playlist.end(), name);
    if (it == playlist.end()) return std::nullopt;
    return static_cast<std::int32_t>(it - playlist.begin());
  }
  void SetPlaylistPos(std::int32_t pos) override {
    playlistPos = pos;
    calls.push_back("position " + std::to_string(pos));
  }
  void SetGlobal(std::u16string_view argument) override { globals.SetGlobal(argument); }
  std::optional<std::u16string> GetGlobal(std::u16string_view key) const override {
    return globals.GetGlobal(key);
  }
  void OpenFolder(std::u16string_view path) override {
    calls.push_back("open folder");
    openedFolders.emplace_back(path);
  }
  std::int32_t DownloadFile(std::u16string_view url, std::u16string_view target) override {
    calls.push_back("download");
    downloads.emplace_back(url, target);
    return downloadResult;
  }
};
