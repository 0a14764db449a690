// How a form keeps a picture: the graphic's class name behind the name's length, then the
// bytes of its file. Scripts, the designer, the form view and the capture all read and write
// it through these two.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/classlib/graphics.h"

namespace ide {

struct TPicture {
    std::string ClassName;  // TIcon or TBitmap
    std::string Bytes;      // the picture's file
};

std::string PictureData(const classlib::TGraphic& graphic);
// The picture data holds, or none for data that is empty or holds no class name whole.
std::optional<TPicture> ReadPictureData(std::string_view data);

}  // namespace ide
