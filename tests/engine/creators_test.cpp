// The creators answer the IDE from their fields, and hand every source request to OnSource
// with the names the IDE passes, not their own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/creators.h"
#include "platform/ui/scripted_ui.h"

namespace {

using ::testing::ElementsAre;

// One recorded source request: First is the leading boolean the callback received, and Names holds
// the string arguments joined with commas, so "U", "F" and "A" become "U,F,A".
struct Request {
    bool First;
    std::string Names;
};

TEST(Creators, FileNamesAreThePartsRunTogether) {
    ui::TScriptedUserInterface ui;
    TAutoModuleCreator module(nullptr, nullptr, ui);
    TAutoFileCreator file(nullptr, nullptr);
    EXPECT_EQ(module.GetFileName(), ".cpp");
    EXPECT_EQ(module.GetIntfName(), ".h");
    EXPECT_EQ(file.GetFileName(), "");

    module.Dir = "/out/";
    module.Unit = "Main";
    EXPECT_EQ(module.GetFileName(), "/out/Main.cpp");
    EXPECT_EQ(module.GetIntfName(), "/out/Main.h");
    // Nothing inserts a separator, so Dir has to end with its own slash: "/out" and "Main" run
    // together as "/outMain.cpp".
    module.Dir = "/out";
    EXPECT_EQ(module.GetFileName(), "/outMain.cpp");
    file.Dir = "d/";
    file.Unit = "Notes";
    file.Suffix = ".txt";
    EXPECT_EQ(file.GetFileName(), "d/Notes.txt");
    EXPECT_EQ(file.GetFormName(), "");
    EXPECT_EQ(file.GetAncestorName(), "");
}

TEST(Creators, SourceRequestsDifferOnlyInTheirFirstArgument) {
    ui::TScriptedUserInterface ui;
    std::vector<Request> requests;
    // The module creator and the file creator share this callback. It appends to requests in call
    // order, which is what lets the checks below pick out each call by its index.
    auto onModule = [&](bool header, const std::string& unit, const std::string& form,
                        const std::string& ancestor) {
        requests.push_back({header, unit + "," + form + "," + ancestor});
        return std::string("text");
    };
    TAutoModuleCreator module(onModule, nullptr, ui);
    // A unit name of the creator's own, set so that the check on "U,F,A" fails if the field leaks
    // into the request in place of the argument.
    module.Unit = "Ignored";
    EXPECT_EQ(module.NewModuleSource("U", "F", "A"), "text");
    module.NewIntfSource("U", "F", "A");
    TAutoFileCreator file(onModule, nullptr);
    file.NewModuleSource("U2", "", "");
    TAutoProjectCreator project(
        [&](bool option, const std::string& name) {
            requests.push_back({option, name});
            return std::string();
        },
        nullptr, ui);
    project.NewProjectSource("P");
    project.NewOptionSource("P");
    // Stops the test on a wrong count, because the indexing up to requests[4] would otherwise read
    // past the end of the vector.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_FALSE(requests[0].First);
    EXPECT_TRUE(requests[1].First);
    EXPECT_EQ(requests[0].Names, requests[1].Names);
    EXPECT_EQ(requests[0].Names, "U,F,A");
    EXPECT_FALSE(requests[2].First);
    EXPECT_FALSE(requests[3].First);
    EXPECT_TRUE(requests[4].First);
    EXPECT_EQ(requests[4].Names, "P");
}

// Five calls give three boxes. NewProjectResource shows its box again on the second call and the
// module's FormCreated shows one, while the file creator, which is given no user interface, and
// NewDefaultModule add none.
TEST(Creators, ResourceAndFormCallbacksShowTheirBoxes) {
    ui::TScriptedUserInterface ui;
    TAutoProjectCreator project(nullptr, nullptr, ui);
    TAutoModuleCreator module(nullptr, nullptr, ui);
    TAutoFileCreator file(nullptr, nullptr);
    project.NewProjectResource(nullptr);
    project.NewProjectResource(nullptr);
    module.FormCreated(nullptr);
    file.FormCreated(nullptr);
    project.NewDefaultModule();
    std::vector<std::string> boxes;
    // Caption and text are joined so that one ordered comparison covers both.
    for (const auto& box : ui.Boxes) boxes.push_back(box.Caption + ": " + box.Text);
    EXPECT_THAT(boxes, ElementsAre("Title: Checked my module interface",
                                   "Title: Checked my module interface",
                                   "Title: Checked my form interface"));
}

}  // namespace
