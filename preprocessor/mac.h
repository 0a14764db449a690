// The macro preprocessor: turns a macro text into output lines, one line per NextLine call.
//
// Plain text passes through, a %key% reference is replaced through the lookup handler (or the
// macro's own definitions), %% directives define keys and open and close conditional sections,
// and every fault becomes an inline marker beginning with "<-" instead of an exception.
// Expansion is lazy: NextLine scans no further than the end of the line it returns, so a value
// the caller changes between two calls shows in the next line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/streams.h"
#include "preprocessor/key_index.h"
#include "preprocessor/line_end.h"
#include "preprocessor/stop_finder.h"

// Sets found and value when the caller knows key; TMac passes found false and value empty.
using TMacLookupEvent =
    std::function<void(const std::string& key, bool& found, std::string& value)>;
// Told the "***undefined-KEY***" text of a key nobody knows.
using TMacErrorEvent = std::function<void(const std::string& message)>;
// Told each fault marker that reaches the output, as it is written and without its line end;
// a marker that goes into an open %%ldef capture, or is dropped in switched-off text, is not.
using TMacMarkerEvent = std::function<void(std::string_view marker)>;

// One definition; a key has one record, which its newest definition rewrites.
struct tagDefine {
    std::string key;
    std::string value;
    std::unique_ptr<tagDefine> next;  // the next older record
};

// One open conditional section.
struct tagIfLevel {
    bool Active;                       // output enabled inside this section
    char Tag;                          // '_' when the directive carried none
    std::unique_ptr<tagIfLevel> Next;  // the enclosing section
};

class SpanReader;  // the directives' cursor over a span's text

class TMac {
  public:
    // Does not read source; the first NextLine reads all of it. source must outlive the TMac.
    TMac(classlib::TStream* source, TMacLookupEvent lookup, TMacErrorEvent error,
         TMacMarkerEvent marker = nullptr);
    ~TMac();
    TMac(const TMac&) = delete;
    TMac& operator=(const TMac&) = delete;

    // Stores the next output line, without its line end, and returns true; once every line
    // has been delivered returns false, leaving line untouched, and keeps returning false.
    // A NUL byte in the text ends it. A failing read of the source propagates.
    bool NextLine(std::string& line);
    // The same line as a view, valid until the next call: for a caller that copies each line
    // on into output of its own, so that a line taken whole from the macro is copied once.
    bool NextLine(std::string_view& line);
    // Appends the lines NextLine would deliver, each followed by CR LF: at least one, and more
    // until out holds until bytes or every line is out; false once every line is out. For a
    // caller that acts on no line before the next is expanded, as one that only writes the
    // expansion: the scan goes on past each line end, writing the line straight into out, so
    // that no line is handed out one call at a time. DeliveredLine gives the line the last
    // one began on.
    bool AppendLines(std::string& out, std::size_t until);

    // The line map, so that a fault, or a click on an output line, can point at the macro line
    // it came from. Lines are numbered from 1 and end at each LF, as the scan ends them.
    //
    // The line on which the line last delivered by NextLine began: the macro line where its
    // first text was written. A line made by a reference, or of text written while an %%ldef
    // capture was open, begins on the line of that reference or text; a line that a
    // directive's marker opens begins on the directive's line. A line that spans several macro
    // lines (directive lines between its pieces take their line ends with them) gives the
    // first of them. 0 before the first line is delivered.
    int DeliveredLine() const { return Delivered; }
    // The line the scan is on. Inside a handler, the line of the reference or directive that
    // called it; once the text is used up, its last line.
    int ScanLine() const { return Line; }

  private:
    // What a reference in switched-off text expands to, and how an unknown key's text begins.
    static constexpr std::string_view kSwitchedOff = "dont-care";
    static constexpr std::string_view kUndefinedPrefix = "***undefined-";
    // A condition whose value begins so counts as unknown: the undefined text without its
    // dash, so that a handler's value written that way is taken as unknown too.
    static constexpr std::string_view kUnknownCondition = "***undefined";
    static_assert(kUndefinedPrefix.starts_with(kUnknownCondition));
    // An open %%ldef takes the text of this many line ends; past them text is output again.
    static constexpr int kCapturedLineEnds = 3;

    // Where delivery stands: loading, the scan, then the steps that close the text down, each
    // followed by handing out what it completed, and at last the end.
    enum class TPhase {
        Unloaded,          // the source is not read yet
        Scanning,          // lines come from the scan until the text is used up
        EndingSpan,        // a span still open at the end is ended as a line
        DrainingSpan,      //   and what it completed is delivered
        EndingText,        // plain text still open at the end is ended as a line
        DrainingText,      //
        EndingCapture,     // output is switched on; an open %%ldef gets its marker
        DrainingCapture,   //
        EndingSections,    // open sections get their marker, and the last line is ended
        DrainingSections,  //
        DeliveringRest,    // whatever is left unended is the last line
        Releasing,         // the text is let go
        Finished,          // NextLine answers false from now on
    };

    // Scanning and delivery.
    enum class TStep {
        Line,      // a line is handed out
        SinkFull,  // the scan paused, as AppendLines has written enough
        Finished,  // every line is out
    };
    inline TStep Deliver(std::string_view& line);  // the phases, for NextLine and AppendLines
    void Load();
    inline bool TakeWholeTextLine(std::string_view& line);  // the first step of delivery
    void Scan();
    // Counts the one LF the scan steps past; ended tells whether the text before it ended an
    // output line. A line that runs on across the LF counts it, so that where it began is
    // known when it ends without noting anything for each piece of text it is given. The CR
    // before the LF stays with the text (see line_end.h).
    void PassLineEnd(bool ended) {
        ++Line;
        if (!ended && !CurLine.empty()) ++CurLineBreaks;
    }
    // Where the line being ended began; the LFs it ran on across are not counted again.
    int TakeLineOrigin() {
        const int origin = Line - CurLineBreaks;
        CurLineBreaks = 0;
        return origin;
    }
    // Hands out the oldest completed line, if there is one.
    bool Drain(std::string_view& line) {
        if (PendingCount == 0) return false;
        const TPendingLine& pending = Pending[PendingHead];
        line = pending.Owned ? line_end::TrimmedForDelivery(pending.Text) : pending.View;
        Delivered = pending.Origin;
        ++PendingHead;
        if (--PendingCount == 0) PendingHead = 0;
        return true;
    }
    // The text ends at a NUL, or where it ends: nothing at or after at is ever scanned.
    void EndTextAt(std::size_t at) { Text = Text.substr(0, at); }
    // A TPhase that delivers lines: drains them, then moves on to the next phase.
    bool DrainThen(TPhase next, std::string_view& line) {
        if (Drain(line)) return true;
        Phase = next;
        return false;
    }
    inline void DoSpan(std::string_view text, bool atLineStart, bool lineEnd);  // the scan's alone
    void EmitUnrecognized(std::string_view text);

    // The directives; DoDirective returns false when text starts with no directive word.
    bool DoDirective(std::string_view text, bool atLineStart, bool lineEnd);
    // False for a span no directive word can begin, as most references are: the first letters
    // of the words in DoDirective.
    static bool MayBeDirective(char first) {
        return first == 'd' || first == 'e' || first == 'i' || first == 'l';
    }
    void AbandonCapture(std::string_view marker);  // ends the open capture with marker
    // Reads the key after a definition's word, or writes badKey and the rest and returns false.
    // The key is a view into the span: only an %%ldef that opens its capture keeps it, in
    // DefKey, since that is the only key read once its directive is done.
    bool ReadKey(SpanReader& span, std::string_view& key, std::string_view badKey, bool lineEnd);
    void DoDefine(std::string_view text, bool lineEnd);
    void DoLdef(std::string_view text, bool atLineStart, bool lineEnd);
    void DoEndLdef(std::string_view text, bool lineEnd);
    void DoIfDef(std::string_view text, std::size_t wordLength, bool positive);
    void DoIfEq(std::string_view text, std::size_t wordLength, bool positive);
    void DoEndIf(std::string_view text);

    // What the directives build on.
    // Replaces to's text by from, which must not lie inside to. Cheaper than assign, which
    // checks for that overlap first, for the short keys and values copied on every reference.
    static void Overwrite(std::string& to, std::string_view from) {
        to.clear();
        to.append(from.data(), from.size());
    }
    // True when text reached the output: false when it went into an %%ldef capture or was
    // dropped in switched-off text.
    bool Emit(std::string_view text, bool lineEnd) {
        if (Defining) return EmitCaptured(text, lineEnd);
        if (!Active) return false;
        EmitOut(text, lineEnd);
        return true;
    }
    // Emit while an %%ldef capture is open.
    bool EmitCaptured(std::string_view text, bool lineEnd);
    void EmitOut(std::string_view text, bool lineEnd) {
        if (lineEnd) {
            EndLine(text);
        } else {
            CurLine += text;
        }
    }
    // Appends the line text ends to the completed lines, or to the sink while there is one.
    void EndLine(std::string_view text);
    inline void EndLineInSink(std::string_view text);
    // After a line end: a line waits to be handed out, or the sink has taken enough.
    bool ScanMustPause() const { return PendingCount != 0 || SinkFull; }
    // True when text lies in the macro's text, which outlives every line delivered from it.
    bool IsMacroText(std::string_view text) const {
        const auto at = reinterpret_cast<std::uintptr_t>(text.data());
        const auto begin = reinterpret_cast<std::uintptr_t>(Text.data());
        return at >= begin && at + text.size() <= begin + Text.size();
    }
    void EmitMarker(std::string_view marker, bool lineEnd);
    // The value stays valid until the next Lookup or Define.
    std::string_view Lookup(std::string_view key);
    void Define(std::string_view key, std::string_view value);
    inline void Expand(std::string_view key);  // the scan's alone
    // A condition's key looked up, with the marker for an unknown one; "dont-care" when off.
    std::string_view ConditionValue(std::string_view key);
    void IfDef(bool positive, char tag, std::string_view key);
    void IfEq(bool positive, char tag, std::string_view value, std::string_view key);
    void PushLevel(bool condition, char tag);
    void PopLevel();
    void EndIf(char tag);

    classlib::TStream* Source;
    TMacLookupEvent OnLookup;
    TMacErrorEvent OnError;
    TMacMarkerEvent OnMarker;
    std::unique_ptr<tagIfLevel> IfStack;
    // Closed levels kept for the next section to open, so that sections cost no allocation.
    std::unique_ptr<tagIfLevel> FreeLevels;
    bool Active = true;
    bool Defining = false;
    std::string DefKey;
    std::string DefValue;
    int DefLines = 0;
    std::unique_ptr<tagDefine> Defines;
    // The record of each key, so that a macro with many definitions looks up in constant time.
    TKeyIndex<tagDefine*> NewestDefine;
    // What the lookup handler is handed, kept so that a reference allocates nothing once these
    // have grown to the longest key and value.
    std::string LookupKey;
    std::string LookupValue;
    // Completed lines not yet delivered: a queue whose slots keep their storage, so that a
    // steady stream of lines allocates nothing.
    struct TPendingLine {
        std::string Text;       // the line's bytes, when it was put together or made here
        std::string_view View;  // the line as delivered, when it is a piece of the macro's text
        // The line is Text, whose bytes move when the queue grows: it is seen as delivered only
        // when it is handed out.
        bool Owned;
        int Origin;  // the macro line it began on
    };
    std::vector<TPendingLine> Pending;
    std::size_t PendingHead = 0;
    std::size_t PendingCount = 0;
    // Where AppendLines has completed lines written while it runs, and how much it wants.
    std::string* Sink = nullptr;
    std::size_t SinkUntil = 0;
    // Whether the sink holds SinkUntil bytes: set as each line is written to it, since working
    // it out at every line end the scan passes costs more.
    bool SinkFull = false;
    std::string CurLine;
    int Line = 1;           // the macro line of Cursor
    int CurLineBreaks = 0;  // LFs that CurLine's text has run on across
    int Delivered = 0;      // the origin of the line NextLine delivered last
    TPhase Phase = TPhase::Unloaded;
    std::unique_ptr<char[]> Buffer;  // the whole text and a NUL, when copied from the source
    // The text, in Buffer or the source; cut at its first NUL once the scan reaches it.
    std::string_view Text;
    TStopFinder Stops;
    std::size_t Cursor = 0;
    bool AtLineStart = true;
    bool InPercent = false;
    bool SpanAtLineStart = false;
    std::size_t SpanStart = 0;
    bool InText = false;
    std::size_t TextStart = 0;
};

// Expands the whole of source: every line NextLine delivers, each followed by CR LF.
// lineOrigins, when given, is made to hold the DeliveredLine of each of those lines, in order.
std::string ExpandMacro(classlib::TStream* source, TMacLookupEvent lookup, TMacErrorEvent error,
                        std::vector<int>* lineOrigins = nullptr);
