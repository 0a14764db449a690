// An edit's text and view without a screen: lines firstVisible to firstVisible + fullyVisible - 1
// lie wholly inside the client area; the lines above have a negative y, the next one is cut off.
// Every line shows all its columns unless shownColumns says otherwise.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "colormemo/colorlayout.h"

class FakeLines : public TMemoLines {
  public:
    FakeLines(std::vector<std::string> lines, int firstVisible, int fullyVisible)
        : lines_(std::move(lines)), firstVisible_(firstVisible), fullyVisible_(fullyVisible) {}

    int LineCount() const override { return static_cast<int>(lines_.size()); }
    int LineIndex(int line) const override {
        int offset = 0;
        for (int i = 0; i < line; ++i) offset += static_cast<int>(Line(i).size()) + 2;
        return offset;
    }
    int LineLength(int line) const override { return static_cast<int>(Line(line).size()); }
    int LineFromChar(int offset) const override {
        int line = 0;
        while (line + 1 < LineCount() && LineIndex(line + 1) <= offset) ++line;
        return line;
    }
    bool LineFullyVisible(int line) const override {
        return line >= firstVisible_ && line < firstVisible_ + fullyVisible_;
    }
    void AppendLineText(int line, std::string& out) const override {
        ++linesRead;
        out += Line(line);
    }
    TColumns ShownColumns(int line) const override {
        const auto shown = shownColumns.find(line);
        return shown != shownColumns.end() ? shown->second : TMemoLines::ShownColumns(line);
    }

    // The whole text with CR LF line ends, for reading spans back.
    std::string Text() const {
        std::string text;
        for (const std::string& line : lines_) text += line + "\r\n";
        return text;
    }

    mutable int linesRead = 0;
    std::map<int, TColumns> shownColumns;

  private:
    const std::string& Line(int line) const { return lines_[static_cast<std::size_t>(line)]; }

    std::vector<std::string> lines_;
    int firstVisible_;
    int fullyVisible_;
};
