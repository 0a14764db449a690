#include "platform/ide/component_library.h"

namespace ide {

TComponentLibrary TComponentLibrary::Standard() {
    TComponentLibrary library;
    library.Install({"StdComponents",
                     {"TForm", "TMainMenu", "TPopupMenu", "TLabel", "TEdit", "TMemo", "TButton",
                      "TCheckBox", "TRadioButton", "TListBox", "TComboBox", "TScrollBar",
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
