/*
 * Builds the starting set of component modules, each a name with its class names, and tells by a
 * search through the installed modules whether a class is among them.
 */
#include "platform/ide/component_library.h"

namespace ide {

// Names must match in case as well: TTimer is found and ttimer is not. A class listed by two
// modules does no harm, as the first match ends the search.
bool TComponentLibrary::Installs(std::string_view className) const {
    for (const TInstalledModule& module : modules_) {
        for (const std::string& name : module.ComponentClasses) {
            if (name == className) return true;
        }
    }
    return false;
}

// The library is returned by value, so modules installed into one result do not show up in
// another.
TComponentLibrary TComponentLibrary::Standard() {
    TComponentLibrary library;
    library.Install({"StdComponents",
                     {"TForm", "TMainMenu", "TPopupMenu", "TLabel", "TEdit", "TMemo", "TButton",
                      "TCheckBox", "TRadioButton", "TListBox", "TComboBox", "TScrollBar", "TTimer",
                      "TGroupBox", "TRadioGroup", "TPanel"}});
    library.Install({"AdditionalComponents",
                     {"TBitBtn", "TSpeedButton", "TMaskEdit", "TStringGrid", "TDrawGrid", "TImage",
                      "TShape", "TBevel", "TScrollBox", "TSplitter"}});
    library.Install(
        {"Win32Components",
         {"TTabControl", "TPageControl", "TTabSheet", "TImageList", "TRichEdit", "TTrackBar",
          "TProgressBar", "TUpDown", "TTreeView", "TListView", "TStatusBar", "TToolBar"}});
    library.Install(
        {"DialogComponents", {"TOpenDialog", "TSaveDialog", "TFontDialog", "TColorDialog"}});
    return library;
}

}  // namespace ide
