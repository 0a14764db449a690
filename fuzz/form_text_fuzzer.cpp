// Any byte string is offered to the form-text reader. What it refuses it refuses with a message
// naming the line; what it takes, the writer writes, and the reader reads that back as it was
// and writes it again byte for byte.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/classlib/exceptions.h"
#include "platform/ide/form_text.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ide::TFormObject object;
    try {
        object = ide::ReadFormText(text);
    } catch (const classlib::EParserError& e) {
        Check(e.Message().starts_with("line "));
        return 0;
    }
    std::string written;
    ide::TFormObject again;
    try {
        written = ide::WriteFormText(object);
        again = ide::ReadFormText(written);
    } catch (const classlib::Exception&) {
        Check(false);
    }
    Check(again == object);
    Check(ide::WriteFormText(again) == written);
    return 0;
}
