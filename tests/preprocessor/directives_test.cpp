// Definitions, one-line definitions, conditional sections and the markers of their faults.
#include <gtest/gtest.h>

#include "expansion_case.h"

namespace {

// EXPANSION_TABLE defines a test named Expands on the fixture it is given, so a table needs a
// fixture class of its own; two tables sharing one would define the same test twice.
class Definitions : public ExpansionTable {};

const ExpansionCase kDefinitions[] = {
    {"DefineWithoutValueIsEmpty",
     "%%define k\r\n%%ifdef k\r\nA\r\n%%endif\r\n%%ifndef k\r\nB\r\n%%endif\r\n",
     {},
     {"B", ""}},
    {"DefineWithoutSpace", "%%defineX 1\r\n", {}, {"<-BAD KEY X 1", ""}},
    {"DefineWithoutKey", "%%define   \r\nz\r\n", {}, {"<-BAD KEY ", "z", ""}},
    {"ReferenceBeginningWithDirectiveWord", "a%defined%b\r\n", {}, {"a<-BAD KEY db", ""}},
    {"DirectiveWordsAreLowerCaseOnly",
     "%%IFDEF k\r\n",
     {},
     {"<-UNRECOGNIZED COMMAND ON SINGLE-LINE IFDEF k->", ""}},
    {"LdefExpandsReferencesInItsLine",
     "%%ldef k\r\nval %r%!\r\n%%endldef k\r\n[%k%]\r\n",
     {{"r", "X"}},
     {"[val X!]", ""}},
    {"LdefInlineTakesRestOfLine", "%%ldef k%body\r\n%%endldef k\r\n%k%\r\n", {}, {"body", ""}},
    {"LdefPremature",
     "%%ldef k\r\n%%endldef k\r\n%k%\r\n",
     {},
     {"<-ENDDEF k PREMATURE->", "***undefined-k***", ""},
     1},
    {"LdefTooManyLinesStillDefines",
     "%%ldef k\r\none\r\ntwo\r\n%%endldef k\r\n[%k%]\r\n",
     {},
     {"<-ENDDEF k TOO MANY LINES :onetwo: lines=2->", "[onetwo]", ""}},
    {"LdefCaptureEndsAfterThreeLines",
     "%%ldef k\r\n1\r\n2\r\n3\r\n4\r\n%%endldef k\r\n%k%\r\n",
     {},
     {"4", "<-ENDDEF k TOO MANY LINES :123: lines=4->", "123", ""}},
    {"EndLdefWithoutKey",
     "%%ldef k\r\nbody\r\n%%endldef\r\n%k%\r\n",
     {},
     {"<-BAD ENDKEY ", "***undefined-k***", ""},
     1},
    {"EndLdefWithoutSpace", "%%endldefk\r\n", {}, {"<-BAD ENDKEY k", ""}},
    {"EndLdefNotDefining", "%%endldef k rest\r\n", {}, {"<-ENDDEF BUT NOT DEFINING->rest", ""}},
    {"EndLdefWrongKey", "%%ldef k\r\nv\r\n%%endldef j\r\n", {}, {"<-ENDDEF j BUT WANTED k->", ""}},
    {"LdefWithoutKey", "%%ldef\r\n", {}, {"<-BAD LKEY ", ""}},
    {"LdefWithValue", "%%ldef k v w\r\n", {}, {"<-BAD LDEF k HAD VALUE v w", ""}},
    {"LdefNotInColumnOne", "a%%ldef k%b\r\n", {}, {"a<-BAD LDEF k NOT ON OWN LINEb", ""}},
    {"DefineWhileCapturing",
     "%%ldef k\r\n%%define j 1\r\nx%j%\r\n",
     {},
     {"<-DEFINE, BUT PREVIOUS DEFINE k WAS NOT ENDDEF'D->x1", ""}},
    {"LdefWhileCapturing",
     "%%ldef k\r\n%%ldef j\r\nv\r\n%%endldef j\r\n%j%\r\n",
     {},
     {"<-LDEFINE, BUT PREVIOUS DEFINE k WAS NOT ENDDEF'D->v", ""}},
    {"UnterminatedLdefAtEnd", "%%ldef k\r\nbody", {}, {"<-DEFINE k WAS NOT ENDDEF'D->", ""}},
    {"LdefInSwitchedOffSectionCapturesButDefinesNothing",
     "%%ifdef e\r\n%%ldef k\r\n%r%\r\n%%endldef k\r\n%%endif\r\n%k%\r\n",
     {{"e", ""}},
     {"***undefined-k***", ""},
     1},
    {"LdefCapturesSwitchedOffReferenceAsPlaceholder",
     "%%ldef k\r\n<%%ifdef e%%r%%%endif%>\r\n%%endldef k\r\n%k%\r\n",
     {{"e", ""}},
     {"<dont-care>", ""}},
};

// A failing row is printed through operator<<, thus by its name alone.
EXPANSION_TABLE(Definitions, kDefinitions);

class Conditionals : public ExpansionTable {};

// The two rows that share this text differ only in the value of xScript. Objects in one source
// file are initialized in the order they are written, so both strings here are ready when the
// table copies them; moved to another source file they would lose that guarantee.
const std::string kScriptSection = "%%ifdefS xScript\r\nin\r\n%%endifS\r\nout\r\n";
// The same 300 characters go into the macro and into the row's keys, so the lookup succeeds only
// if the key arrives whole.
const std::string kLongKey(300, 'q');

// A known key with an empty value switches its section off silently, while a looked-up key that
// the row does not list gives a marker, one OnError call and hidden text. A faulty end also hides
// what follows: in TagMismatchKeepsSectionOpen A is shown, the untagged end is refused with a
// marker, B is dropped, and endifS then closes the section, so that C lands on the marker's line.
// After an extra end, text stays hidden until a later section brings its own condition.
const ExpansionCase kConditionals[] = {
    {"TaggedSectionOn", kScriptSection, {{"xScript", "true"}}, {"in", "out", ""}},
    {"TaggedSectionOff", kScriptSection, {{"xScript", ""}}, {"out", ""}},
    {"UnknownConditionKey",
     "%%ifdef nokey\r\nhidden\r\n%%endif\r\nshown\r\n",
     {},
     {"<-UNKNOWN COND nokey->shown", ""},
     1},
    {"IfEqIsCaseSensitive",
     "%%define k v\r\n%%ifeq k v\r\nA\r\n%%endif\r\n%%ifeq k V\r\nB\r\n%%endif\r\n"
     "%%ifneq k V\r\nC\r\n%%endif\r\n",
     {},
     {"A", "C", ""}},
    {"IfEqValueKeepsInnerSpaces", "%%ifeq k a b\r\nA\r\n%%endif\r\n", {{"k", "a b"}}, {"A", ""}},
    {"IfEqLongKey", "%%ifeq " + kLongKey + " v\r\nA\r\n%%endif\r\n", {{kLongKey, "v"}}, {"A", ""}},
    {"NestedSectionInOffSectionStaysOff",
     "%%ifdef e\r\n%%ifdef t\r\nA\r\n%%endif\r\nB\r\n%%endif\r\nC\r\n",
     {{"e", ""}, {"t", "1"}},
     {"C", ""}},
    {"OffSectionLooksNothingUp",
     "%%ifdef e\r\n%%ifdef nokey\r\n%%endif\r\n%%endif\r\nC\r\n",
     {{"e", ""}},
     {"C", ""}},
    {"TagMismatchKeepsSectionOpen",
     "%%ifdefS k\r\nA\r\n%%endif\r\nB\r\n%%endifS\r\nC\r\n",
     {{"k", "1"}},
     {"A", "<-ENDIF _, WANTED S->C", ""}},
    {"ExtraEndSwitchesOutputOff", "a\r\n%%endif\r\nb\r\n", {}, {"a", "<-EXTRA END _ NO IFS->"}},
    {"SectionAfterExtraEndTakesItsOwnCondition",
     "%%endif\r\nb\r\n%%ifdef k\r\nc\r\n%%endif\r\nd\r\n",
     {{"k", "1"}},
     {"<-EXTRA END _ NO IFS->c", "d", ""}},
    {"SectionsOutstandingAtEnd",
     "%%ifdefS k\r\n%%ifdef k\r\nx\r\n",
     {{"k", "1"}},
     {"x", "<-IFS OUTSTANDING: _ S ->", ""}},
    {"MalformedDirectiveInOffSectionIsSilent",
     "%%ifdef e\r\n%%define\r\n%%endldef\r\n%%endif\r\nz\r\n",
     {{"e", ""}},
     {"z", ""}},
    {"LetterAfterWordIsTheTag",
     "%%ifdefxScript\r\nA\r\n%%endifx\r\n",
     {{"Script", "1"}},
     {"A", ""}},
    {"InlineSections", "a%%ifdef e%b%%endif%c\r\n", {{"e", ""}}, {"ac", ""}},
    {"IfDefAloneLooksUpEmptyKey", "%%ifdef\r\nA\r\n%%endif\r\n", {}, {"<-UNKNOWN COND ->"}, 1},
};

EXPANSION_TABLE(Conditionals, kConditionals);

}  // namespace
