// The code switches of the creating commands: "bBody+bOther-" switches bBody on and bOther off
// for as long as the command runs.
#include "engine/zedodir.h"

// Each piece runs up to and including the next sign; text after the last sign is no piece.
void TZedoDirerator::ParseCodeFlags(std::string_view code) {
    CodeFlags.Clear();
    for (std::size_t sign; (sign = code.find_first_of("+-")) != std::string_view::npos;) {
        CodeFlags.Add(std::string(code.substr(0, sign + 1)));
        code.remove_prefix(sign + 1);
    }
}
