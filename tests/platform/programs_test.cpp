// Finding programs beside this one and on a search path, and starting them with an argument
// list that no shell cuts into words.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/classlib/exceptions.h"
#include "platform/os/programs.h"
#include "support/process.h"
#include "support/stand_in_program.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing_support::TempDir;

// Each test gets a fresh fixture, so the three folders start out empty every time and a program
// exists only where the test puts it.
class FindProgramTest : public ::testing::Test {
  protected:
    // Writes a small script and sets mode 0755 on it. Tests that want a file without the execute
    // bit call Write directly instead.
    std::string Executable(const TempDir& dir, const std::string& name) {
        const std::string path = dir.Write(name, "#!/bin/sh\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }
    TempDir first, second, third;
};

TEST_F(FindProgramTest, TheFirstFolderThenThePathInOrder) {
    Executable(second, "tamblo");
    Executable(third, "tamblo");
    // The first folder is still empty here, so the search goes on to the colon-separated list,
    // where the second folder comes before the third.
    EXPECT_EQ(os::FindProgram("tamblo", {first.Path(), second.Path() + ":" + third.Path()}),
              second.Path() + "/tamblo");
    // The same call now has to answer differently: a program in the first folder wins over both on
    // the path.
    Executable(first, "tamblo");
    EXPECT_EQ(os::FindProgram("tamblo", {first.Path(), second.Path() + ":" + third.Path()}),
              first.Path() + "/tamblo");
}

TEST_F(FindProgramTest, WhatIsNoExecutableFileIsPassedOver) {
    first.Write("tamblo", "not executable");
    // A folder with mode 0755 passes a bare check for execute permission, so the search must also
    // ask whether the entry is a regular file.
    std::filesystem::create_directory(second.Path() + "/tamblo");
    ::chmod((second.Path() + "/tamblo").c_str(), 0755);
    Executable(third, "tamblo");
    // The leading and doubled colons make empty entries, which must neither match nor end the
    // search before the third folder.
    EXPECT_EQ(os::FindProgram("tamblo", {first.Path(), "::" + second.Path() + "::" + third.Path()}),
              third.Path() + "/tamblo");
}

TEST_F(FindProgramTest, NothingFoundAndNoNameToLookFor) {
    Executable(first, "tamblo");
    EXPECT_EQ(os::FindProgram("tamblo", {"", ""}), std::nullopt);
    EXPECT_EQ(os::FindProgram("tamblo", {second.Path(), third.Path()}), std::nullopt);
    // An empty name joined to the first folder would name the folder itself, so it has to give
    // nothing.
    EXPECT_EQ(os::FindProgram("", {first.Path(), ""}), std::nullopt);
    // With the temporary folders side by side, this name joined to the second folder would lead
    // back to the program in the first. A name holding a path is therefore not found, even though
    // the file exists.
    EXPECT_EQ(
        os::FindProgram("../" + std::filesystem::path(first.Path()).filename().string() + "/tamblo",
                        {second.Path(), ""}),
        std::nullopt);
}

TEST(StartProgram, EachArgumentArrivesWholeSpacesAndShellCharactersAndAll) {
    TempDir dir;
    const std::string program = testing_support::WriteArgumentRecorder(dir, "editor");
    // A shell would split this at the spaces and the semicolon, expand $HOME, run the backquoted
    // part and strip the quotes, so any pass through one changes the recorded text.
    const std::string awkward = dir.Path() + "/my macros; rm -rf x/$HOME `x` \"q\" 'a b'.mac";
    os::StartProgram(program, {awkward, ""});
    // The argument count is recorded first, so "2" shows that the empty second argument was passed
    // on and not dropped.
    EXPECT_THAT(testing_support::RecordedArguments(dir),
                ::testing::Optional(ElementsAre("2", awkward, "")));
}

TEST(StartProgram, AProgramThatCannotStartRaisesNamingIt) {
    TempDir dir;
    const std::string missing = dir.Path() + "/no such editor";
    try {
        os::StartProgram(missing, {"/new"});
        FAIL() << "no exception";
    } catch (const classlib::Exception& e) {
        // The message must hold the whole path, including the space in its last part.
        EXPECT_THAT(e.Message(), HasSubstr("Cannot start " + missing));
    }
}

}  // namespace
