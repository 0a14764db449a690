// The IDE's tool services: what experts and scripts may ask of the IDE and have it do.
#pragma once

#include <string>

namespace ide {

class TIToolServices {
  public:
    virtual ~TIToolServices() = default;

    // The file name of the open project, or the empty text when none is open.
    virtual std::string GetProjectName() = 0;

    // The installed modules, and for each the component classes it registers.
    virtual int GetModuleCount() = 0;
    virtual std::string GetModuleName(int index) = 0;
    virtual int GetComponentCount(int moduleIndex) = 0;
    virtual std::string GetComponentName(int moduleIndex, int componentIndex) = 0;
};

}  // namespace ide
