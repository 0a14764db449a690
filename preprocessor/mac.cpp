#include "preprocessor/mac.h"

#include "preprocessor/line_end.h"

namespace {

const char kUnfinishedLine[] = "<-UNFINISHED LINE->";
const char kUnrecognized[] = "<-UNRECOGNIZED COMMAND ON SINGLE-LINE ";
const char kUndefinedSuffix[] = "***";

}  // namespace

TMac::TMac(classlib::TStream* source, TMacLookupEvent lookup, TMacErrorEvent error,
           TMacMarkerEvent marker)
    : Source(source),
      OnLookup(std::move(lookup)),
      OnError(std::move(error)),
      OnMarker(std::move(marker)) {}

TMac::~TMac() {
    // Unlinked one record at a time: a million nested sections or definitions must not recurse.
    while (IfStack) IfStack = std::move(IfStack->Next);
    while (FreeLevels) FreeLevels = std::move(FreeLevels->Next);
    while (Defines) Defines = std::move(Defines->next);
}

// Most lines of most macros are plain text: such a line is handed out as it stands in the
// macro, without the scan's steps and the queue of completed lines. Text that runs into a span
// starts the line the scan then goes on with; anything else is left to the scan.
inline bool TMac::TakeWholeTextLine(std::string_view& line) {
    if (Cursor >= Text.size()) return false;
    const char first = Text[Cursor];
    if (first == '%' || first == line_end::kFeed || first == '\0') return false;
    if (Defining) return false;  // an open capture counts every line it stays open for
    // Between two lines the scan leaves none waiting and none begun, and output on; these
    // are checked all the same, as a line handed out past them would be silently wrong.
    if (!Active || PendingCount != 0 || !CurLine.empty()) return false;
    const std::size_t stop = Stops.Next(Cursor + 1);
    if (stop == Stops.End()) return false;
    const std::string_view run = Text.substr(Cursor, stop - Cursor);
    if (Text[stop] != line_end::kFeed) {
        EmitOut(run, false);
        Cursor = stop;
        AtLineStart = false;
        return false;
    }
    line = line_end::TrimmedForDelivery(run);
    Delivered = Line;
    ++Line;
    Cursor = stop + 1;
    AtLineStart = true;
    return true;
}

bool TMac::NextLine(std::string& line) {
    std::string_view view;
    if (!NextLine(view)) return false;
    line.assign(view.data(), view.size());
    return true;
}

bool TMac::NextLine(std::string_view& line) {
    return Deliver(line) == TStep::Line;
}

bool TMac::AppendLines(std::string& out, std::size_t until) {
    // The sink is let go however this ends, a failing read included, so that a NextLine
    // after it queues its lines again.
    struct TSinkScope {
        TMac& mac;
        ~TSinkScope() {
            mac.Sink = nullptr;
            mac.SinkFull = false;
        }
    } scope{*this};
    Sink = &out;
    SinkUntil = until;
    SinkFull = false;
    std::string_view line;
    do {
        // A plain line first, without a call: most lines of most macros are one.
        if (Phase == TPhase::Scanning && TakeWholeTextLine(line)) {
            line_end::AppendWithLineEnd(out, line);
            continue;
        }
        switch (Deliver(line)) {
            case TStep::Line:
                line_end::AppendWithLineEnd(out, line);
                break;
            case TStep::SinkFull:
                return true;
            case TStep::Finished:
                return false;
        }
    } while (out.size() < until);
    return true;
}

inline TMac::TStep TMac::Deliver(std::string_view& line) {
    for (;;) {
        switch (Phase) {
            case TPhase::Unloaded:
                Load();
                Phase = TPhase::Scanning;
                break;
            case TPhase::Scanning:
                if (TakeWholeTextLine(line)) return TStep::Line;
                Scan();
                if (Drain(line)) return TStep::Line;
                // The scan stops short of the end only with a line pending or the sink full.
                if (SinkFull) return TStep::SinkFull;
                Phase = TPhase::EndingSpan;
                break;
            case TPhase::EndingSpan:
                if (InPercent) {
                    InPercent = false;
                    DoSpan(line_end::WithReturn(Text.substr(SpanStart)), SpanAtLineStart, true);
                }
                Phase = TPhase::DrainingSpan;
                break;
            case TPhase::DrainingSpan:
                if (DrainThen(TPhase::EndingText, line)) return TStep::Line;
                break;
            case TPhase::EndingText:
                if (InText) {
                    InText = false;
                    Emit(line_end::WithReturn(Text.substr(TextStart)), true);
                }
                Phase = TPhase::DrainingText;
                break;
            case TPhase::DrainingText:
                if (DrainThen(TPhase::EndingCapture, line)) return TStep::Line;
                break;
            case TPhase::EndingCapture:
                Active = true;
                if (Defining) {
                    Defining = false;
                    EmitMarker("<-DEFINE " + DefKey + " WAS NOT ENDDEF'D->", true);
                }
                Phase = TPhase::DrainingCapture;
                break;
            case TPhase::DrainingCapture:
                if (DrainThen(TPhase::EndingSections, line)) return TStep::Line;
                break;
            case TPhase::EndingSections:
                if (IfStack) {
                    std::string marker = "<-IFS OUTSTANDING: ";
                    while (IfStack) {
                        marker += IfStack->Tag;
                        marker += ' ';
                        IfStack = std::move(IfStack->Next);
                    }
                    marker += "->";
                    EmitMarker(marker, true);
                }
                // Ends whatever is left as a line: the output always closes with one more line.
                Emit(line_end::WithReturn({}), true);
                Phase = TPhase::DrainingSections;
                break;
            case TPhase::DrainingSections:
                if (DrainThen(TPhase::DeliveringRest, line)) return TStep::Line;
                break;
            case TPhase::DeliveringRest:
                Phase = TPhase::Releasing;
                // Delivered as it stands: what is left was never ended, so has no line end.
                if (!CurLine.empty()) {
                    Delivered = TakeLineOrigin();
                    line = CurLine;
                    return TStep::Line;
                }
                break;
            case TPhase::Releasing:
                Text = {};
                Buffer.reset();
                Phase = TPhase::Finished;
                break;
            case TPhase::Finished:
                return TStep::Finished;
        }
    }
}

void TMac::Load() {
    Source->Seek(0, classlib::TSeekOrigin::soBeginning);
    // Scanned in place where the source's contents cannot change under the scan, else copied.
    // Either way the text ends at its first NUL, which the scan finds where it stops anyway:
    // a text is never searched for one ahead of its first line.
    Text = Source->UnchangingContents();
    if (!Text.data()) {
        std::size_t length = 0;
        Buffer = Source->ReadText(length);
        Text = std::string_view(Buffer.get(), length);
    }
    Stops = TStopFinder(Text);
    Cursor = 0;
    AtLineStart = true;
    InPercent = SpanAtLineStart = InText = false;
}

inline void TMac::Expand(std::string_view key) {
    if (!Active) {
        // Switched-off text is not looked up, so it reports nothing; the placeholder matters
        // only to an open one-line definition.
        Emit(kSwitchedOff, false);
        return;
    }
    Emit(Lookup(key), false);
}

// Inline in the scan, as it runs for every span; its rarer paths are calls of their own.
inline void TMac::DoSpan(std::string_view text, bool atLineStart, bool lineEnd) {
    const auto isComment = [](char c) { return c == 'c' || c == ' '; };
    if (lineEnd) {
        if (!atLineStart) {
            EmitMarker(kUnfinishedLine, true);
        } else if (!text.empty() && !line_end::IsReturn(text.front()) && !isComment(text.front()) &&
                   !DoDirective(text, true, true)) {
            EmitUnrecognized(text);
        }
        return;
    }
    if (text.empty()) {
        Emit("%", false);
    } else if (!isComment(text.front()) &&
               !(MayBeDirective(text.front()) && DoDirective(text, atLineStart, false))) {
        Expand(text);
    }
}

// Runs until one more output line is complete (while AppendLines writes the lines, until it has
// enough) or the text is used up. Between two stops the scan jumps from one '%' or LF to the
// next: nothing else changes its state. Where it stands is held in locals and stored when it
// returns, as no handler called between stops reads it; a run or span that the text's end
// leaves open is all that outlives the call, for the phases that end the text. Only what
// reaches a line end can complete a line, and no step completes more than one, so the scan
// stops there once a line waits or the sink is full, with nothing of a next line begun, and is
// never called with one waiting.
void TMac::Scan() {
    const char* const text = Text.data();
    const std::size_t size = Text.size();
    std::size_t at = Cursor;
    bool lineStart = AtLineStart;
    while (at < size) {
        const char c = text[at];
        if (c == line_end::kFeed) {
            PassLineEnd(Emit(std::string_view(), true));
            ++at;
            lineStart = true;
            if (ScanMustPause()) break;
            continue;
        }
        if (c == '\0') {
            EndTextAt(at);
            break;
        }
        if (c != '%') {
            const std::size_t stop = Stops.Next(at + 1);
            if (stop == Stops.End()) {
                InText = true;
                TextStart = at;
                lineStart = false;
                at = stop;
                EndTextAt(stop);
                break;
            }
            const std::string_view run(text + at, stop - at);
            if (text[stop] == line_end::kFeed) {
                PassLineEnd(Emit(run, true));
                lineStart = true;
                at = stop + 1;
                if (ScanMustPause()) break;
                continue;
            }
            Emit(run, false);
            lineStart = false;
            at = stop;  // the '%' that opens the span after the run
        }
        std::size_t start = at + 1;
        if (start < size && text[start] == '%') ++start;
        const std::size_t stop = Stops.Next(start);
        if (stop == Stops.End()) {
            InPercent = true;
            SpanStart = start;
            SpanAtLineStart = lineStart;
            lineStart = false;
            at = stop;
            EndTextAt(stop);
            break;
        }
        const bool lineEnd = text[stop] == line_end::kFeed;
        DoSpan(std::string_view(text + start, stop - start), lineStart, lineEnd);
        at = stop + 1;
        lineStart = lineEnd;
        if (lineEnd) {
            PassLineEnd(false);  // after the span: its handlers see its own line
            if (ScanMustPause()) break;
        }
    }
    Cursor = at;
    AtLineStart = lineStart;
}

// Apart from DoSpan, so that the span's common paths need no room for building a marker.
void TMac::EmitUnrecognized(std::string_view text) {
    if (text.size() >= 2) text = line_end::WithoutReturn(text);
    std::string marker = kUnrecognized;
    marker += text;
    marker += "->";
    EmitMarker(marker, true);
}

bool TMac::EmitCaptured(std::string_view text, bool lineEnd) {
    if (lineEnd) ++DefLines;
    if (DefLines <= kCapturedLineEnds) {
        DefValue += line_end::WithoutReturn(text);
        return false;
    }
    if (!Active) return false;
    EmitOut(text, lineEnd);
    return true;
}

// The line as Drain would hand it out, written where AppendLines wants it.
inline void TMac::EndLineInSink(std::string_view text) {
    Delivered = TakeLineOrigin();
    if (CurLine.empty()) {
        line_end::AppendWithLineEnd(*Sink, line_end::TrimmedForDelivery(text));
    } else {
        CurLine += text;
        line_end::AppendWithLineEnd(*Sink, line_end::TrimmedForDelivery(CurLine));
        CurLine.clear();
    }
    SinkFull = Sink->size() >= SinkUntil;
}

// Apart from Emit, which runs for every piece of text, so that a piece that ends no line pays
// nothing for the queue of completed lines.
void TMac::EndLine(std::string_view text) {
    if (Sink) {
        EndLineInSink(text);
        return;
    }
    const std::size_t slot = PendingHead + PendingCount;
    if (slot == Pending.size()) Pending.emplace_back();
    TPendingLine& pending = Pending[slot];
    pending.Origin = TakeLineOrigin();
    pending.Owned = true;
    if (!CurLine.empty()) {
        CurLine += text;
        pending.Text.swap(CurLine);
        CurLine.clear();
    } else if (IsMacroText(text)) {
        // A line that is one piece of the macro is handed out from the macro, never copied.
        pending.Owned = false;
        pending.View = line_end::TrimmedForDelivery(text);
    } else {
        // A marker or a value may be gone before the line is delivered.
        Overwrite(pending.Text, text);
    }
    ++PendingCount;
}

// Apart from Emit, so that text that is no marker pays nothing for telling markers.
void TMac::EmitMarker(std::string_view marker, bool lineEnd) {
    if (Emit(marker, lineEnd) && OnMarker) OnMarker(line_end::WithoutReturn(marker));
}

std::string_view TMac::Lookup(std::string_view key) {
    if (OnLookup) {
        bool found = false;
        Overwrite(LookupKey, key);
        LookupValue.clear();
        OnLookup(LookupKey, found, LookupValue);
        if (found) return LookupValue;
    }
    if (tagDefine* const* record = NewestDefine.Find(key)) return (*record)->value;
    LookupValue.assign(kUndefinedPrefix);
    LookupValue += key;
    LookupValue += kUndefinedSuffix;
    if (OnError) OnError(LookupValue);
    return LookupValue;
}

void TMac::Define(std::string_view key, std::string_view value) {
    // Only the newest record of a key is ever read, so a redefinition takes over the record:
    // a macro that redefines one key a million times holds one record, not a million.
    if (tagDefine** record = NewestDefine.Find(key)) {
        Overwrite((*record)->value, value);
        return;
    }
    auto record = std::make_unique<tagDefine>();
    record->key.assign(key);
    record->value.assign(value);
    record->next = std::move(Defines);
    Defines = std::move(record);
    NewestDefine.Add(Defines->key, Defines.get());
}

std::string ExpandMacro(classlib::TStream* source, TMacLookupEvent lookup, TMacErrorEvent error,
                        std::vector<int>* lineOrigins) {
    TMac mac(source, std::move(lookup), std::move(error));
    std::string result;
    // Most of a macro is usually text passed through: room for that saves regrowing the result.
    if (const std::int64_t size = source->Size(); size > 0)
        result.reserve(static_cast<std::size_t>(size));
    if (!lineOrigins) {
        mac.AppendLines(result, std::string::npos);
        return result;
    }
    lineOrigins->clear();
    std::string_view line;
    while (mac.NextLine(line)) {
        line_end::AppendWithLineEnd(result, line);
        lineOrigins->push_back(mac.DeliveredLine());
    }
    return result;
}
