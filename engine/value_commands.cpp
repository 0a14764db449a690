// The commands that set and ask for values, show message boxes and test what is at hand.
#include "engine/zedodir.h"

namespace {

// The flags of the buttons texts --MessageBox accepts; no other text and no combination.
bool MessageBoxFlags(std::string_view buttons, unsigned& flags) {
    static const struct {
        std::string_view Text;
        unsigned Flags;
    } kButtons[] = {
        {"MB_OK", ui::MB_OK},
        {"MB_OKCANCEL", ui::MB_OKCANCEL},
        {"MB_YESNOCANCEL", ui::MB_YESNOCANCEL},
        {"MB_YESNO", ui::MB_YESNO},
    };
    for (const auto& button : kButtons) {
        if (buttons == button.Text) {
            flags = button.Flags;
            return true;
        }
    }
    return false;
}

// Every backslash-letter pair of escape as the character code stands for.
void ReplaceEscape(std::string& text, char letter, char code) {
    std::string replaced;
    replaced.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == letter) {
            replaced += code;
            ++i;
        } else {
            replaced += text[i];
        }
    }
    text = std::move(replaced);
}

}  // namespace

void TZedoDirerator::DoSetVal(const std::string& args) {
    classlib::TStringList items;
    SplitArgs(items, args);
    if (items.Count() != 2) {
        ReportError("Bad SetVal command");
        return;
    }
    SetVal(items.Strings(0), items.Strings(1));
}

void TZedoDirerator::DoGetVals(const std::string& args) {
    classlib::TStringList keys;
    SplitArgs(keys, args);
    classlib::TStringList values;
    for (int i = 0; i < keys.Count(); ++i) {
        const std::string& key = keys.Strings(i);
        std::string value;
        if (!Values.Find(key)) {
            // Every asked key exists afterwards, so that later lines can test it unreported.
            Values.Set(key, "");
        } else {
            KeyLookup(key, nullptr, value);
        }
        values.Add(std::move(value));
    }
    Host.UI->EditValues(keys, values);
    // However the dialog was closed, what it holds counts; a row whose key the user renamed to
    // no known value is dropped.
    for (int row = 0; row < keys.Count(); ++row) {
        Values.Replace(keys.Strings(row), values.Strings(row));
    }
}

void TZedoDirerator::DoMessageBox(const std::string& args) {
    classlib::TStringList items;
    SplitArgs(items, args);
    if (items.Count() == 3) items.Add("");
    if (items.Count() != 4) {
        ReportError("MessageBox: need 4 arguments " + args);
        return;
    }
    std::string body = items.Strings(0);
    const std::string& title = items.Strings(1).empty() ? CallPath : items.Strings(1);
    const std::string& buttons = items.Strings(2);
    const std::string& key = items.Strings(3);
    unsigned flags = 0;
    if (!MessageBoxFlags(buttons, flags)) {
        ReportError("MessageBox incorect button argument " + buttons);
        return;
    }
    ReplaceEscape(body, 'r', '\r');
    ReplaceEscape(body, 'n', '\n');
    const int answer = Host.UI->MessageBox(body, title, flags);
    if (!key.empty()) {
        SetVal(key, answer == ui::IDOK ? "IDOK" : answer == ui::IDYES ? "IDYES" : "");
    }
}

void TZedoDirerator::DoIsFormValid(const std::string& args) {
    SetVal(args, BoolText(Context->CurForm != nullptr));
}

void TZedoDirerator::DoIsComponentValid(const std::string& args) {
    SetVal(args, BoolText(Context->CurComponent != nullptr));
}

void TZedoDirerator::DoIsProjectValid(const std::string& args) {
    SetVal(args, BoolText(Context->ProjectOpen));
}

void TZedoDirerator::DoIsComponentInstalled(const std::string& args) {
    classlib::TStringList items;
    SplitArgs(items, args);
    if (items.Count() != 2) {
        ReportError("IsComponentInstalled: expecting TComponent,key but got " + args);
        return;
    }
    ide::TIToolServices& tools = *Host.ToolServices;
    std::string module;
    bool found = false;
    for (int m = 0; !found && m < tools.GetModuleCount(); ++m) {
        for (int c = 0; !found && c < tools.GetComponentCount(m); ++c) {
            if (tools.GetComponentName(m, c) == items.Strings(0)) {
                found = true;
                module = tools.GetModuleName(m);
            }
        }
    }
    SetVal(items.Strings(1), module);
}
