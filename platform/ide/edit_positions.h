// How the character and screen positions of an editor view map onto a buffer's text. Lines end
// at CR LF, a lone CR or a lone LF; after the last line end another, empty line begins.
#pragma once

#include <string_view>

#include "platform/ide/editor_interfaces.h"

namespace ide {

// The buffer offset of pos, as TIEditView::CharPosToPos gives it.
int OffsetOfCharPos(std::string_view text, TCharPos pos);
// The character at a screen position and the screen position of a character, as
// TIEditView::ConvertPos gives them: tabs expanded, a character of several UTF-8 bytes one
// column wide, and a character index counting bytes.
TCharPos CharPosOfEditPos(std::string_view text, TEditPos pos);
TEditPos EditPosOfCharPos(std::string_view text, TCharPos pos);

}  // namespace ide
