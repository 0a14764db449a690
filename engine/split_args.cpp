// The argument splitter every command uses.
#include "engine/zedodir.h"

// Items end at commas outside double quotes. Quotes only switch quoting and are not copied;
// "\\" gives a backslash and "\"" a quote, any other backslash stays. Spaces wait until
// something else follows them in the item, so that an item loses the spaces around it but keeps
// those inside; a quote that opens drops the waiting ones, one that closes keeps them.
void TZedoDirerator::SplitArgs(classlib::TStringList& list, std::string_view text) {
    list.Clear();
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        std::string item;
        std::size_t held = 0;  // spaces waiting to be written
        bool quoted = false;
        const auto flush = [&] {
            item.append(held, ' ');
            held = 0;
        };
        while (at < text.size()) {
            const char c = text[at++];
            if (c == ',' && !quoted) break;
            if (c == '"') {
                quoted = !quoted;
                if (quoted) {
                    held = 0;
                } else {
                    flush();
                }
            } else if (c == '\\' && at < text.size() && (text[at] == '\\' || text[at] == '"')) {
                flush();
                item += text[at++];
            } else if (c == ' ') {
                ++held;
            } else {
                flush();
                item += c;
            }
        }
        list.Add(std::move(item));
    }
}
