/*
 * Checks the resources carried by PackageModule and what the engine makes of the built-in macro.
 * The PackageResources tests fetch raw bytes through Resource and decode numbers with Read16 and
 * Read32. The BuiltInTest tests go on to run the BUILTIN resource in an engine, or expand it as
 * source text, and look at the boxes, values or text that result.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine_fixture.h"
#include "platform/classlib/exceptions.h"

namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;

// Compared byte for byte with the resource, so the trailing blanks on the first line and the CRLF
// endings matter. The doubled backslashes put a literal \r\n escape in the macro text, which the
// message box later shows as a real line break.
const char kBuiltIn[] =
    "%%               \r\n"
    "%% ABOUT ZEDODIR\r\n"
    "%% This is just a simple welcome script\r\n"
    "%%\r\n"
    "%%\r\n"
    "%%\r\n"
    "%%ifdefS xScript\r\n"
    "%%\r\n"
    "--MessageBox (\"This is a simple script embedded as a resource inside the package.\\r\\n"
    "Just to show that it's working!\",\"Welcome to Quorvex!\",MB_OK,bxProceed)\r\n"
    "%%\r\n"
    "%%endifS\r\n";

// Reads two bytes, low one first: 0x34 0x12 gives 0x1234. The casts keep bytes of 0x80 and above
// from turning negative where char is signed. There is no bounds check, so callers check the size
// first.
unsigned Read16(std::string_view data, std::size_t at) {
    const unsigned low = static_cast<unsigned char>(data[at]);
    const unsigned high = static_cast<unsigned char>(data[at + 1]);
    return low | high << 8;
}

unsigned Read32(std::string_view data, std::size_t at) {
    return Read16(data, at) | Read16(data, at + 2) << 16;
}

// A missing resource is recorded as a failure and gives an empty view, so the caller carries on.
// The ASSERT macros cannot be used here because they return from the function without a value.
std::string_view Resource(std::string_view name, std::string_view type) {
    const classlib::TResourceEntry* entry = PackageModule().FindResource(name, type);
    if (!entry) ADD_FAILURE() << "no resource " << name;
    return entry ? entry->Data : std::string_view();
}

TEST(PackageResources, BuiltInIsTheWelcomeMacroFoundInAnyLetterCase) {
    EXPECT_EQ(Resource("BUILTIN", classlib::RT_RCDATA), std::string_view(kBuiltIn));
    EXPECT_EQ(Resource("BUILTIN", classlib::RT_RCDATA).size(), 284u);
    // Compares addresses rather than contents: both spellings must lead to the same stored data.
    EXPECT_EQ(Resource("builtin", "rcdata").data(),
              Resource("BUILTIN", classlib::RT_RCDATA).data());
    // The type is part of the key, so an existing name under another type is not found.
    EXPECT_EQ(PackageModule().FindResource("BUILTIN", classlib::RT_GROUP_ICON), nullptr);
    EXPECT_THROW(classlib::TResourceStream(PackageModule(), "NOSUCH", classlib::RT_RCDATA),
                 classlib::EResNotFound);
}

TEST(PackageResources, IconsAreOne32By32ImageOf16Colours) {
    for (const char* name : {"QUORVEX", "MAINICON"}) {
        const std::string_view icon = Resource(name, classlib::RT_GROUP_ICON);
        // The sum is the file header, one directory entry, the bitmap header, 16 palette entries
        // of 4 bytes, 32 rows of 16 bytes at 4 bits a pixel, and 32 mask rows of 4 bytes, 766 in
        // all. The image therefore starts at 6 + 16 = 22.
        ASSERT_EQ(icon.size(), 6u + 16 + 40 + 64 + 512 + 128) << name;
        EXPECT_EQ(Read16(icon, 2), 1u) << name;  // an icon, with one image
        EXPECT_EQ(Read16(icon, 4), 1u) << name;
        EXPECT_EQ(static_cast<unsigned char>(icon[6]), 32u) << name;
        EXPECT_EQ(static_cast<unsigned char>(icon[7]), 32u) << name;
        EXPECT_EQ(static_cast<unsigned char>(icon[8]), 16u) << name;
        EXPECT_EQ(Read16(icon, 12), 4u) << name;       // bits a pixel
        EXPECT_EQ(Read32(icon, 18), 22u) << name;      // where the image starts
        EXPECT_EQ(Read32(icon, 22 + 8), 64u) << name;  // colour rows and mask rows
    }
    EXPECT_NE(Resource("QUORVEX", classlib::RT_GROUP_ICON),
              Resource("MAINICON", classlib::RT_GROUP_ICON));
}

TEST(PackageResources, DescriptionAndVersion) {
    const std::string text = "Automated code and project generation";
    std::string wide;
    // Each character is followed by a zero byte, which for this ASCII text is UTF-16 with the low
    // byte first. No terminator is added.
    for (char c : text) wide += std::string{c, '\0'};
    EXPECT_EQ(Resource("DESCRIPTION", classlib::RT_RCDATA), wide);

    const std::string_view version = Resource("1", classlib::RT_VERSION);
    ASSERT_EQ(version.size(), 52u);
    EXPECT_EQ(Read32(version, 0), 0xFEEF04BDu);
    // Each version takes two 32-bit values with two parts in each, the upper half first:
    // 0x00010000 is 1.0, and the zero after it is 0.0.
    EXPECT_EQ(Read32(version, 8), 0x00010000u);  // file version 1.0.0.0
    EXPECT_EQ(Read32(version, 12), 0u);
    EXPECT_EQ(Read32(version, 16), 0x00010000u);  // product version 1.0.0.0
    EXPECT_EQ(Read32(version, 20), 0u);
}

using BuiltInTest = EngineTest;

TEST_F(BuiltInTest, RunningItShowsTheWelcomeBox) {
    auto engine = NewEngine("*BuiltIn", "*BuiltIn");
    engine->Run();
    ASSERT_EQ(UI.Boxes.size(), 1u);
    EXPECT_EQ(UI.Boxes[0].Caption, "Welcome to Quorvex!");
    EXPECT_EQ(UI.Boxes[0].Text,
              "This is a simple script embedded as a resource inside the package.\r\n"
              "Just to show that it's working!");
    EXPECT_EQ(UI.Boxes[0].Flags, ui::MB_OK);
    EXPECT_FALSE(UI.Boxes[0].IsError);
    // The macro's last argument, bxProceed, is the key under which the answer to the box can be
    // looked up after the run.
    EXPECT_EQ(Value(*engine, "bxProceed"), "IDOK");
}

TEST_F(BuiltInTest, AsSourceItIsOneEmptyLine) {
    classlib::TResourceStream text(PackageModule(), "BUILTIN", classlib::RT_RCDATA);
    // The lookup knows xScript alone and gives it an empty value. Even so, the MessageBox command
    // inside the ifdefS block stays out of the expanded text.
    const auto lookup = [](const std::string& key, bool& found, std::string& value) {
        found = key == "xScript";
        value.clear();
    };
    EXPECT_EQ(ExpandMacro(&text, lookup, nullptr), "\r\n");
}

TEST_F(BuiltInTest, AnUnknownResourceEndsTheRun) {
    EXPECT_THROW(NewEngine("*NoSuchMacro", "*NoSuchMacro")->Run(), classlib::EResNotFound);
    EXPECT_TRUE(UI.Boxes.empty());
}

TEST_F(BuiltInTest, TheExpertPathIsTheFolderOfTheLibrary) {
    EXPECT_THAT(PackageModule().FileName(), EndsWith("/libQuorvex.so"));
    auto engine = NewEngine("*BuiltIn", "*BuiltIn");
    const std::string& file = PackageModule().FileName();
    // The expected folder has no trailing slash, as the cut falls before the last one:
    // "/a/libQuorvex.so" gives "/a". The key is available without calling Run.
    EXPECT_EQ(Value(*engine, "xExpertPath"), file.substr(0, file.rfind('/')));
}

}  // namespace
