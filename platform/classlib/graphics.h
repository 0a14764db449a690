// Pictures as the class library holds them: an icon or a bitmap, kept as the bytes of its file
// so that a form can store it and read it back unchanged.
#pragma once

#include <string>
#include <string_view>

#include "platform/classlib/resources.h"

namespace classlib {

class TGraphic {
  public:
    virtual ~TGraphic() = default;
    // Raises EInvalidGraphic naming the file when it cannot be read or is not of this kind.
    void LoadFromFile(const std::string& path);
    // The bytes of the picture's file, empty for an empty picture.
    const std::string& Data() const { return data_; }
    bool Empty() const { return data_.empty(); }
    virtual const char* ClassName() const = 0;

  protected:
    // Whether bytes are a whole picture of this kind.
    virtual bool Fits(std::string_view bytes) const = 0;
    std::string data_;
};

class TIcon : public TGraphic {
  public:
    const char* ClassName() const override { return "TIcon"; }
    // Takes the module's icon resource of that name; false when it has none, the icon left as
    // it was.
    bool LoadFromResource(const TResourceModule& module, std::string_view name);

  protected:
    bool Fits(std::string_view bytes) const override;
};

class TBitmap : public TGraphic {
  public:
    const char* ClassName() const override { return "TBitmap"; }
    // Raises EResNotFound when the module has no bitmap resource of that name.
    void LoadFromResourceName(const TResourceModule& module, std::string_view name);

  protected:
    bool Fits(std::string_view bytes) const override;
};

}  // namespace classlib
