// Tells what the writes of a run made of each file, against the file that was there before
// the first of them: so that a run over the disk and a dry run over the same disk tell the same.
#pragma once

#include <optional>
#include <unordered_map>

#include "platform/os/file_system.h"

namespace os {

// What the writes of a run made of a file, against the file on disk before the first of them.
enum class TWriteOutcome { Create, Overwrite, Identical };
// "create", "overwrite" or "identical".
std::string_view WriteOutcomeName(TWriteOutcome outcome);

struct TFileChange {
    std::string Path;  // the file written, a link followed
    TWriteOutcome Outcome;
};

class TComparingFileSystem : public TForwardingFileSystem {
  public:
    using TForwardingFileSystem::TForwardingFileSystem;

    // Every file put in place whole, in the order first written, once each.
    std::vector<TFileChange> Changes() const;

    // What a file held is kept at its first write; one larger than this counts as differing
    // from whatever is written, rather than be held in memory whole.
    static constexpr std::size_t kKeptLimit = std::size_t{256} << 20;

    void BeforeWrite(const std::string& target) override;
    void AfterWrite(const std::string& target, std::string_view bytes) override;

  private:
    struct TWritten {
        std::string Path;
        bool Existed = false;               // there was a file before the first write
        std::optional<std::string> Before;  // what it held, when it was a file it could read
        bool Done = false;                  // put in place at least once
        TWriteOutcome Outcome = TWriteOutcome::Create;
    };
    std::vector<TWritten> written_;
    std::unordered_map<std::string, std::size_t> index_;  // into written_, by path
};

}  // namespace os
