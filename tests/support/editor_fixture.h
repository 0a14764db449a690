// An editor buffer of the IDE with an editor interface over it, for the tests of the editor and
// of what is built on it. Every test ends by checking that it gave back every interface the IDE
// handed out: readers, writers and views as much as the editor itself.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ide/edit_buffer.h"
#include "platform/ide/editor.h"

class EditorTest : public ::testing::Test {
  protected:
    // A fresh buffer holding text, unmodified, and an editor over it in place of the last.
    void Open(std::string text) {
        if (Editor) Editor->Release();
        Buffer = std::make_shared<ide::TEditBuffer>("Unit1.cpp", std::move(text), false);
        Editor = ide::NewEditorInterface(Buffer, Count);
    }

    void TearDown() override {
        if (Editor) Editor->Release();
        Editor = nullptr;
        EXPECT_EQ(Count->Live(), 0) << "an interface the IDE handed out was never given back";
    }

    std::shared_ptr<ide::TInterfaceCount> Count = std::make_shared<ide::TInterfaceCount>();
    std::shared_ptr<ide::TEditBuffer> Buffer;
    ide::TIEditorInterface* Editor = nullptr;
};
