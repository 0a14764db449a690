// resource_compiler LIST OUTPUT: turns the resource list of the package into a C++ source
// holding every resource as a constant table, so that the resources travel inside the library.
// With --svg it turns one icon's art into the picture the desktop shows for the program.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "icon_art.h"
#include "version_info.h"

namespace {

// One finished entry of the list: data holds the converted bytes, not the source text they came
// from.
struct Resource {
    std::string type;
    std::string name;
    std::string data;
};

// Binary mode keeps every byte as stored. An empty file gives an empty string, since only a failed
// open is refused.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// ASCII text as UTF-16, low byte first; anything else is refused rather than mis-encoded.
std::string Utf16(std::string_view text) {
    // "AB" becomes the bytes 41 00 42 00, with no byte order mark and no terminating zero.
    std::string wide;
    for (char c : text) {
        // The cast is needed where char is signed: a byte such as 0xC3 would be negative there and
        // pass the test.
        if (static_cast<unsigned char>(c) >= 0x80) throw std::runtime_error("utf16: ASCII only");
        wide += c;
        wide += '\0';
    }
    return wide;
}

std::string Data(std::string_view source, const std::filesystem::path& folder) {
    // Only the first colon splits, so later ones belong to the rest: "utf16:a:b" converts "a:b".
    const std::size_t colon = source.find(':');
    const std::string_view kind = source.substr(0, colon);
    // Without a colon the rest must be set empty by hand, because npos + 1 wraps to 0 and would
    // select the whole source.
    const std::string_view rest = colon == std::string_view::npos ? "" : source.substr(colon + 1);
    if (kind == "file") return ReadFile(folder / rest);
    if (kind == "icon") return IconFromArt(ReadFile(folder / rest));
    if (kind == "bitmap") return BitmapFromArt(ReadFile(folder / rest));
    if (kind == "utf16") return Utf16(rest);
    if (kind == "version") return VersionInfo(rest);
    throw std::runtime_error("unknown source " + std::string(source));
}

std::vector<Resource> ReadList(const std::filesystem::path& listPath) {
    std::istringstream lines(ReadFile(listPath));
    std::vector<Resource> resources;
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Skipped lines still advance number, so errors give the line as an editor shows it.
        if (line.empty() || line.starts_with('#')) continue;
        std::istringstream fields(line);
        Resource resource;
        std::string source;
        // Skipping the blanks here lets getline take the remainder whole, inner spaces included. A
        // line with fewer than three fields leaves source empty and is refused below.
        fields >> resource.type >> resource.name >> std::ws;
        std::getline(fields, source);
        if (source.empty()) {
            throw std::runtime_error(listPath.string() + ":" + std::to_string(number) +
                                     ": expected TYPE NAME SOURCE");
        }
        try {
            // Paths in the list are relative to the list's own folder, not to the current
            // directory.
            resource.data = Data(source, listPath.parent_path());
        } catch (const std::exception& e) {
            // Conversion errors don't know where they arose, so the list's path and line are put
            // in front.
            throw std::runtime_error(listPath.string() + ":" + std::to_string(number) + ": " +
                                     e.what());
        }
        resources.push_back(std::move(resource));
    }
    return resources;
}

// A string literal of any bytes: three-digit octal escapes cannot run into the next character.
std::string Literal(std::string_view bytes) {
    std::string literal = "\"";
    int column = 0;
    for (unsigned char c : bytes) {
        // Room for a backslash, three digits and the ending null. As c is unsigned, the largest
        // value, 255, prints as \377 and fits.
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\%03o", c);
        literal += escape;
        // After 24 bytes the literal is closed and reopened on the next line; the compiler joins
        // the pieces. Data of exactly 24 bytes ends in an empty piece, which adds nothing.
        if (++column == 24) {
            literal += "\"\n        \"";
            column = 0;
        }
    }
    return literal + "\"";
}

std::string Source(const std::vector<Resource>& resources) {
    std::string out =
        "// Made by resource_compiler from the package's resource list; edit that instead.\n"
        "#include \"expert/package_resources.h\"\n\n"
        "using namespace std::string_view_literals;\n\n"
        "namespace {\n\n"
        "constexpr classlib::TResourceEntry kResources[] = {\n";
    for (const Resource& resource : resources) {
        // The sv suffix takes the length from the literal itself, so zero bytes inside the data
        // don't cut it short.
        out += "    {\"" + resource.type + "\", \"" + resource.name + "\",\n        " +
               Literal(resource.data) + "sv},\n";
    }
    out +=
        "};\n\n"
        "}  // namespace\n\n"
        "std::span<const classlib::TResourceEntry> PackageResources() { return kResources; }\n";
    return out;
}

// The whole file or none: written beside the target, then renamed over it.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path temporary = path.string() + ".part";
    {
        // The inner block closes the stream before the rename.
        std::ofstream file(temporary, std::ios::binary);
        file << text;
        // Flushing brings out write errors still hidden in the buffer, and throwing here leaves
        // the old target untouched.
        if (!file.flush()) throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, path);
}

}  // namespace

int main(int argc, char** argv) {
    const bool svg = argc == 4 && std::string_view(argv[1]) == "--svg";
    if (argc != 3 && !svg) {
        std::fputs(
            "usage: resource_compiler LIST OUTPUT.cpp\n"
            "       resource_compiler --svg ICON_ART OUTPUT.svg\n",
            stderr);
        return 2;
    }
    try {
        if (svg) {
            WriteFile(argv[3], SvgFromArt(ReadFile(argv[2])));
        } else {
            // The list is read and converted in full before WriteFile is entered, so a bad entry
            // leaves no output behind.
            WriteFile(argv[2], Source(ReadList(argv[1])));
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "resource_compiler: %s\n", e.what());
        return 1;
    }
}
