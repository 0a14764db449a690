// What a paint of colours draws, decided without a screen: the scanned region of the text, the
// spans of the hot spots, tabs, caret line, rules and selection, their merge into runs, and the
// pieces in which each run is drawn. The control supplies the edit's text and geometry through
// TMemoLines and draws the pieces; everything here is a plain function of those inputs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "colormemo/colorrules.h"
#include "colormemo/hotspot.h"
#include "colormemo/keydescr.h"

// The edit's text as the paint reads it. Offsets count each line break as CR LF; a line's text
// holds one 8-bit character per position.
class TMemoLines {
  public:
    virtual ~TMemoLines() = default;
    virtual int LineCount() const = 0;
    // Offset of the line's first character.
    virtual int LineIndex(int line) const = 0;
    // Characters of the line, its line break not counted.
    virtual int LineLength(int line) const = 0;
    virtual int LineFromChar(int offset) const = 0;
    // The line's first character lies inside the client area and the line's height fits above
    // its bottom edge.
    virtual bool LineFullyVisible(int line) const = 0;
    // Appends the line's characters, without its line break.
    virtual void AppendLineText(int line, std::string& out) const = 0;

    // The columns of a line that the client area shows: from first up to end, exclusive. A line
    // shown up to its end shows its line break too. Unless the view cuts lines, all of them.
    struct TColumns {
        int first = 0;
        int end = 0;
    };
    virtual TColumns ShownColumns(int line) const { return {0, LineLength(line)}; }
};

struct TPaintInput {
    bool caretLineOnly = false;
    int firstVisibleLine = 0;
    int selStart = 0;  // offset
    int selLength = 0;
    bool wantTabs = false;
    bool redrawAlways = false;
    TColor background = clWindow;
    TColor fontColor = clWindowText;
};

// The lines a paint scans: from startLine (fromPos its first character) to endOffset, exclusive.
struct TPaintRegion {
    int startLine = 0;
    int fromPos = 0;
    int endOffset = 0;

    bool operator==(const TPaintRegion&) const = default;
};

// keyMaxHeight: the first rule's KeyMaxHeight, 1 when there is no rule.
TPaintRegion FindPaintRegion(const TMemoLines& lines, const TPaintInput& input, int keyMaxHeight);

// How a run is drawn.
enum class TRunKind : std::uint8_t {
    Hidden,       // selection and tabs: the edit's own rendering stays
    Text,         // plain text in the run's colour
    Keyword,      // handed to the keyword drawing event when there is one
    Delimiter,    // a solid block of the run's colour
    HotSpotText,  // underlined when the hot spot says so
};
// keyDrawing: the control has a keyword drawing event.
TRunKind KindOf(const TKeyDescr& run, bool keyDrawing);

// One stretch of a run inside one line, drawn at the position of its first character.
struct TDrawPiece {
    int line = 0;
    int column = 0;
    int length = 0;
    TRunKind kind = TRunKind::Text;

    bool operator==(const TDrawPiece&) const = default;
};

// The buffers of the paints of one control, kept and grown from paint to paint.
class TColorLayout {
  public:
    TColorLayout();

    // Finds the region, reads its text, collects the spans and merges and cuts them into runs
    // over the columns shown, so that a long line costs its reading and its scans, while the runs
    // and cells are no more than the view holds. rules is prepared first; rules may be empty.
    void Compute(const TMemoLines& lines, const TPaintInput& input, TDrawRules& rules,
                 const THotSpot& hotSpot);

    const TPaintRegion& Region() const { return region_; }
    // The region's text, terminated at its end.
    std::string_view Text() const { return std::string_view(text_).substr(0, textLength_); }
    // After Compute: the runs over the shown columns, in order. A run is cut where the view cuts
    // its line.
    const TKeyDescrList& Runs() const { return spans_; }
    // The pieces in which run is drawn: a run reaching over lines as plain text line by line,
    // any other by its kind, less a final line break. Pieces are empty of line breaks.
    void Pieces(const TKeyDescr& run, bool keyDrawing, std::vector<TDrawPiece>& out) const;

  private:
    void ReadRegion(const TMemoLines& lines);
    void CollectSpans(const TMemoLines& lines, const TPaintInput& input, TDrawRules& rules,
                      const THotSpot& hotSpot);
    void MergeIntoRuns();
    void CoverCells(const TKeyDescr& span);
    int RegionLineOf(int offset) const;

    struct TCell {
        TColor color;
        std::uint8_t zOrder;
        std::uint8_t isKey;
        bool covered;
    };

    TPaintRegion region_;
    std::string text_;
    std::size_t textLength_ = 0;
    std::vector<int> lineStarts_;  // offsets of the region's lines
    std::vector<int> lineLengths_;
    std::vector<TShownStretch> shown_;     // what the view shows of the region, in order
    std::vector<std::size_t> firstCells_;  // where the cells of each shown stretch begin
    TKeyDescrList spans_;
    std::vector<TCell> cells_;  // grown, never shrunk
    std::vector<TKeyDescr> runs_;
};
