// The colour rules of a macro text: directive lines, %key% references and script commands. The
// editor's macro pane and the about window's language summary both use them.
#pragma once

class TDrawRules;

// Appends the three macro rules to rules, in the order they apply.
void AddMacroRules(TDrawRules& rules);
