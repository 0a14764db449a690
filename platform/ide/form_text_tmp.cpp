// TEMPORARY local stand-in (not committed)
#include "platform/ide/form_text.h"
#include "platform/vcl/exceptions.h"
#include "platform/vcl/strings.h"
namespace ide {
namespace {
// Appends one object depth first: its header, its properties, its children through a recursive
// call, then its closing end. The depth d sets the indentation, so at d = 1 the object and end
// lines get two spaces and the properties four.
void W(const TFormObject& o, int d, std::string& out) {
  std::string in(d * 2, ' ');
  out += in + "object " + o.Name + ": " + o.ClassName + "\r\n";
  for (auto& p : o.Properties) { out += in + "  " + p.Name + " = ";
    if (p.Value.Kind == TFormValue::TKind::String) out += "'" + p.Value.Text + "'"; else if (p.Value.Kind == TFormValue::TKind::Integer) out += std::to_string(p.Value.Integer); else out += p.Value.Text; out += "\r\n"; }
  for (auto& c : o.Children) W(c, d + 1, out);
  out += in + "end\r\n";
}
}
std::string WriteFormText(const TFormObject& root) { std::string out; W(root, 0, out); return out; }
TFormObject ReadFormText(std::string_view text) {
  // The stack holds the objects still open, innermost last; done receives the root once its end is
  // met.
  vcl::TStringList lines; lines.SetText(text); std::vector<TFormObject> stack; TFormObject done; bool have = false;
  for (int i = 0; i < lines.Count(); ++i) { std::string l(lines.Strings(i)); l.erase(0, l.find_first_not_of(' '));
    // For "object Form1: TForm1" the colon is at 12, so the name is the 5 characters from 7 and
    // the class starts at 14.
    if (l.starts_with("object ")) { auto c = l.find(": "); stack.push_back({l.substr(7, c - 7), l.substr(c + 2), {}, {}}); }
    else if (l == "end") { if (stack.empty()) throw vcl::EParserError("bad"); auto o = std::move(stack.back()); stack.pop_back(); if (stack.empty()) { done = std::move(o); have = true; } else stack.back().Children.push_back(std::move(o)); }
    else if (!l.empty()) { auto e = l.find(" = "); if (e == std::string::npos || stack.empty()) throw vcl::EParserError("line " + std::to_string(i+1) + ": bad");
      std::string v = l.substr(e + 3); TFormValue val = v.starts_with("'") ? TFormValue::OfString(v.substr(1, v.size() - 2)) : (isdigit(v[0]) || v[0]=='-') ? TFormValue::OfInteger(std::stoll(v)) : TFormValue::OfIdentifier(v);
      stack.back().Properties.push_back({l.substr(0, e), val}); } }
  // Text that never closes a root, or ends with an object still open, is refused.
  if (!have || !stack.empty()) throw vcl::EParserError("bad form text");
  return done;
}
}
