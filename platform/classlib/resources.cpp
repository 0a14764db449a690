/*
 * Searches a module's resource table in order, ignoring letter case, and hands out either a
 * pointer into that table or a private copy behind a read-only stream.
 */
#include "platform/classlib/resources.h"

#include "platform/classlib/exceptions.h"
#include "platform/classlib/strings.h"

namespace classlib {

const TResourceEntry* TResourceModule::FindResource(std::string_view name,
                                                    std::string_view type) const {
    for (const TResourceEntry& entry : resources_) {
        // The first match wins: of two entries of one type whose names differ only in letter case,
        // the later is never found.
        if (SameText(entry.Name, name) && SameText(entry.Type, type)) return &entry;
    }
    return nullptr;
}

HICON LoadIcon(const TResourceModule& module, std::string_view name) {
    return module.FindResource(name, RT_GROUP_ICON);
}

namespace {

// Runs before the stream's base is constructed, so a missing resource raises EResNotFound and no
// stream comes to exist.
std::string ResourceData(const TResourceModule& module, std::string_view name,
                         std::string_view type) {
    const TResourceEntry* entry = module.FindResource(name, type);
    if (!entry) throw EResNotFound("Resource " + std::string(name) + " not found");
    return std::string(entry->Data);
}

}  // namespace

TResourceStream::TResourceStream(const TResourceModule& module, std::string_view name,
                                 std::string_view type)
    : TMemoryStream(ResourceData(module, name, type)) {}

std::size_t TResourceStream::Write(const void*, std::size_t) {
    throw EStreamError("Can't write to a read-only resource stream");
}

}  // namespace classlib
