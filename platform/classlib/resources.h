// Resources carried inside a module: typed, named blocks of bytes placed there at build time.
// Names and types are matched ignoring letter case, as resource look-ups of the platform are.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/classlib/streams.h"

namespace classlib {

// Resource types the system uses.
inline constexpr std::string_view RT_RCDATA = "RCDATA";
inline constexpr std::string_view RT_GROUP_ICON = "GROUP_ICON";
inline constexpr std::string_view RT_BITMAP = "BITMAP";
inline constexpr std::string_view RT_VERSION = "VERSION";

struct TResourceEntry {
    std::string_view Type;
    std::string_view Name;
    std::string_view Data;
};

// A module (a library or program file) and the resources built into it. The table is not
// copied: it must outlive the module object, as a table compiled into the module does.
class TResourceModule {
  public:
    TResourceModule(std::string fileName, std::span<const TResourceEntry> resources)
        : fileName_(std::move(fileName)), resources_(resources) {}

    const std::string& FileName() const { return fileName_; }
    // The resource of that type and name, or null.
    const TResourceEntry* FindResource(std::string_view name, std::string_view type) const;

  private:
    std::string fileName_;
    std::span<const TResourceEntry> resources_;
};

// An icon loaded from a module: the bytes of its icon file, valid as long as the module's
// resources are. Nothing needs destroying.
using HICON = const TResourceEntry*;

// The icon group resource of that name, or null when the module has none.
HICON LoadIcon(const TResourceModule& module, std::string_view name);

// A read-only copy of one resource; raises EResNotFound when the module has no such resource.
class TResourceStream : public TMemoryStream {
  public:
    TResourceStream(const TResourceModule& module, std::string_view name, std::string_view type);
    std::size_t Write(const void* buffer, std::size_t count) override;
};

}  // namespace classlib
