/*
 * Packs a graphic into one string and splits it again, the name's length kept in one byte that is
 * read back unsigned: TIcon is stored as 5, TIcon, then the picture's bytes.
 */
#include "platform/ide/picture_data.h"

namespace ide {

std::string PictureData(const classlib::TGraphic& graphic) {
    const std::string_view name = graphic.ClassName();
    return static_cast<char>(name.size()) + std::string(name) + graphic.Data();
}

std::optional<TPicture> ReadPictureData(std::string_view data) {
    if (data.empty()) return std::nullopt;
    const std::size_t nameLength = static_cast<unsigned char>(data.front());
    if (data.size() < 1 + nameLength) return std::nullopt;
    return TPicture{std::string(data.substr(1, nameLength)),
                    std::string(data.substr(1 + nameLength))};
}

}  // namespace ide
