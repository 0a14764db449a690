// The user interface the IDE window lends the experts: another one, with a call before each box
// and dialog, so that the window can bring its view up to date and what a run has made so far
// shows behind the box that asks about it.
#pragma once

#include <functional>

#include "platform/ui/user_interface.h"

class TFollowingUserInterface : public ui::TUserInterface {
  public:
    // inner outlives this object.
    explicit TFollowingUserInterface(ui::TUserInterface& inner) : inner_(inner) {}

    int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override {
        Follow();
        return inner_.MessageBox(text, caption, flags);
    }
    void ErrorBox(std::string_view text, std::string_view caption) override {
        Follow();
        inner_.ErrorBox(text, caption);
    }
    bool ShiftDown() override { return inner_.ShiftDown(); }
    void EditValues(classlib::TStringList& keys, classlib::TStringList& values) override {
        Follow();
        inner_.EditValues(keys, values);
    }

    // Called before each box and dialog, when set.
    std::function<void()> BeforeModal;

  private:
    void Follow() {
        if (BeforeModal) BeforeModal();
    }
    ui::TUserInterface& inner_;
};
