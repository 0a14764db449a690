// Settings values keep their types: a value of the wrong type reads as missing.
#include <gtest/gtest.h>

#include <QSettings>
#include <QStringList>

#include "editor/Tamblo_settings.h"

namespace {

// Writes raw values through QSettings and reads them back through TEditorSettings, which works
// because both use the same store. The fixture empties that store before each test, and sync
// passes the values on before the reader is created.
class SettingsTest : public ::testing::Test {
  protected:
    SettingsTest() { store.clear(); }
    QSettings store{QStringLiteral("Brakka"), QStringLiteral("Tamblo")};
};

TEST_F(SettingsTest, StringsMissingReadEmptyAndOtherTypesFail) {
    store.setValue("name", "/a/b.mac");
    store.setValue("list", QStringList{"a", "b"});
    store.sync();
    const TEditorSettings settings;
    EXPECT_EQ(settings.ReadString("name"), QString("/a/b.mac"));
    // A missing string reads as empty, while a list reads as nullopt, so a caller can tell the two
    // apart. ReadInteger makes no such difference.
    EXPECT_EQ(settings.ReadString("missing"), QString());
    EXPECT_EQ(settings.ReadString("list"), std::nullopt);
}

TEST_F(SettingsTest, IntegersMustBeThereAndFitIn32Bits) {
    store.setValue("good", 221);
    store.setValue("negative", "-40");
    store.setValue("word", "wide");
    // This is 2 to the power of 32, one more than 32 bits can hold. Digits stored as text, like
    // "-40" above, are accepted.
    store.setValue("huge", "4294967296");
    store.setValue("list", QStringList{"1", "2"});
    store.sync();
    const TEditorSettings settings;
    EXPECT_EQ(settings.ReadInteger("good"), 221);
    EXPECT_EQ(settings.ReadInteger("negative"), -40);
    EXPECT_EQ(settings.ReadInteger("word"), std::nullopt);
    EXPECT_EQ(settings.ReadInteger("huge"), std::nullopt);
    EXPECT_EQ(settings.ReadInteger("list"), std::nullopt);
    EXPECT_EQ(settings.ReadInteger("missing"), std::nullopt);
}

TEST_F(SettingsTest, WrittenValuesReadBack) {
    TEditorSettings settings;
    settings.WriteString("fnmac", "/p/demo.mac");
    settings.WriteInteger("left", -7);
    const TEditorSettings again;
    EXPECT_EQ(again.ReadString("fnmac"), QString("/p/demo.mac"));
    EXPECT_EQ(again.ReadInteger("left"), -7);
}

}  // namespace
