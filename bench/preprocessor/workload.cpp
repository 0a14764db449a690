/*
 * Builds the input text for the benchmark. GenerateWorkload puts a short prologue in front and
 * appends numbered blocks, plain or mixed, until the wanted size is reached; the blocks come from
 * templates whose numbers Fill inserts. The mixed templates do the same work in each dialect, so a
 * change to one belongs in all three. GeneratePathology builds its shapes directly, without
 * templates.
 */
#include "workload.h"

#include <string_view>

namespace bench {

namespace {

// The template with {0} replaced by the block number and {1} by its key number.
std::string Fill(std::string_view pattern, std::size_t n, std::size_t k) {
    // With n = 205 and k = 5, "k{1} {0}" becomes "k5 205". A brace that does not open a
    // three-character placeholder is copied as it stands, so the braces of ordinary code survive.
    std::string text;
    text.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}') {
            text += std::to_string(pattern[i + 1] == '0' ? n : k);
            // Together with the loop's own step this passes the whole placeholder.
            i += 2;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::string PlainBlock(Dialect dialect, std::size_t n) {
    const char* line = "    int variable_{0} = compute({0}) + other_value * 3; /* plain text */";
    return Fill(line, n, 0) + (dialect == Dialect::Quorvex ? "\r\n" : "\n");
}

std::string MixedBlock(Dialect dialect, std::size_t n) {
    // Key numbers repeat after 100 blocks, so block 205 defines k5 again and the set of keys stays
    // bounded however long the text grows.
    const std::size_t k = n % 100;
    switch (dialect) {
        case Dialect::Quorvex:
            return Fill(
                "%% comment line about block {0}\r\n"
                "%%define k{1} value {1}\r\n"
                "%%ifdef on\r\n"
                "text line with %k{1}% and %name% reference\r\n"
                "%%ifdef off\r\n"
                "hidden line %k{1}%\r\n"
                "%%ifdef on\r\n"
                "nested hidden\r\n"
                "%%endif\r\n"
                "%%endif\r\n"
                "plain line of code text int x = {0};\r\n"
                "%%endif\r\n",
                n, k);
        // The double close ends the two inner conditionals; the plain line after it still belongs
        // to the outer one, as in the other dialects.
        case Dialect::M4:
            return Fill(
                "m4_dnl comment line about block {0}\n"
                "m4_define(`k{1}', `value {1}')m4_dnl\n"
                "m4_ifelse(on, `1', `text line with k{1} and name reference\n"
                "m4_ifelse(off, `1', `hidden line k{1}\n"
                "m4_ifelse(on, `1', `nested hidden\n"
                "')')m4_dnl\n"
                "plain line of code text int x = {0};\n"
                "')m4_dnl\n",
                n, k);
        case Dialect::Cpp:
            return Fill(
                "/* comment line about block {0} */\n"
                "#define k{1} value {1}\n"
                "#ifdef on\n"
                "text line with k{1} and name reference\n"
                "#ifdef off\n"
                "hidden line k{1}\n"
                "#ifdef on\n"
                "nested hidden\n"
                "#endif\n"
                "#endif\n"
                "plain line of code text int x = {0};\n"
                "#endif\n",
                n, k);
    }
    return {};
}

std::string Prologue(Dialect dialect, Workload workload) {
    if (workload == Workload::Plain) return {};
    switch (dialect) {
        case Dialect::Quorvex:
            return "%%define off\r\n";
        case Dialect::M4:
            return "m4_define(`off', `0')m4_dnl\n";
        case Dialect::Cpp:
            // An undefined name already fails #ifdef; defining off, even as empty, would switch
            // its section on.
            return {};
    }
    return {};
}

}  // namespace

std::string GenerateWorkload(Dialect dialect, Workload workload, std::size_t size) {
    std::string text = Prologue(dialect, workload);
    text.reserve(size + 1024);
    // The loop ends only because each block adds text, so a new dialect needs a non-empty block.
    // The last block is kept whole and may pass size.
    for (std::size_t n = 0; text.size() < size; ++n) {
        text += workload == Workload::Plain ? PlainBlock(dialect, n) : MixedBlock(dialect, n);
    }
    return text;
}

std::string GeneratePathology(Pathology shape, std::size_t size) {
    std::string text;
    switch (shape) {
        case Pathology::OneLongLine:
            text.assign(size, 'a');
            break;
        case Pathology::PercentSigns:
            text.assign(size, '%');
            break;
        case Pathology::NestedSections:
            text.reserve(size + 16);
            while (text.size() < size) text += "%%ifdef k\r\n";
            break;
        case Pathology::OpenCapture:
            text = "%%ldef k\r\n";
            text.append(size, 'b');
            break;
    }
    return text;
}

}  // namespace bench
