// Answers the editor's dialogs and questions from a script, records what was asked, and plays the
// frame that a window manager draws.
#pragma once

#include <gtest/gtest.h>

#include <QMargins>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <optional>
#include <vector>

#include "tamblo/Tamblo_ui.h"

class TScriptedUi : public TEditorUi {
  public:
    struct TFileRequest {
        const TFileDialog* dialog;
        QString fileName;
        QString initialDir;
    };
    struct TQuestion {
        QString text;
        QString caption;
    };

    // Each dialog takes the next answer; nothing means the user cancelled.
    std::deque<std::optional<QString>> fileAnswers;
    std::deque<TAnswer> answers;
    std::deque<std::optional<int>> lineAnswers;  // for Go to line; nothing: cancelled

    std::vector<TFileRequest> fileRequests;
    std::vector<TQuestion> questions;
    std::vector<QString> errors;
    std::vector<QString> opened;
    struct TLineRequest {
        int current;
        int lineCount;
    };
    std::vector<TLineRequest> lineRequests;

    // The frame a window manager adds, told as one under X tells it: only once the window is on
    // screen, and with no move or resize. Nothing: the frame the platform itself tells.
    std::optional<QMargins> playedFrame;
    bool frameToldBeforeShown = false;  // as platforms that frame the window themselves do

    std::optional<QString> ChooseFile(QWidget*, const TFileDialog& dialog, const QString& fileName,
                                      const QString& initialDir) override {
        fileRequests.push_back({&dialog, fileName, initialDir});
        if (fileAnswers.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return std::nullopt;
        }
        const std::optional<QString> answer = std::move(fileAnswers.front());
        fileAnswers.pop_front();
        return answer;
    }

    TAnswer AskYesNoCancel(QWidget*, const QString& text, const QString& caption) override {
        questions.push_back({text, caption});
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return TAnswer::Cancel;
        }
        const TAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // Takes the next answer too: Yes is true, anything else false.
    bool AskYesNo(QWidget* parent, const QString& text, const QString& caption) override {
        return AskYesNoCancel(parent, text, caption) == TAnswer::Yes;
    }

    void ShowError(QWidget*, const QString& message) override { errors.push_back(message); }

    std::optional<int> AskLineNumber(QWidget*, int current, int lineCount) override {
        lineRequests.push_back({current, lineCount});
        if (lineAnswers.empty()) {
            ADD_FAILURE() << "unexpected Go to line";
            return std::nullopt;
        }
        const std::optional<int> answer = lineAnswers.front();
        lineAnswers.pop_front();
        return answer;
    }
    void ShellOpen(QWidget*, const QString& target) override { opened.push_back(target); }

    QMargins FrameMargins(const QWidget& window) override {
        const QWindow* handle = window.windowHandle();
        if (!playedFrame) return handle ? handle->frameMargins() : QMargins();
        const bool told = frameToldBeforeShown || (handle && handle->isExposed());
        return told ? *playedFrame : QMargins();
    }
};
