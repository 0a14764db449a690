// Settings values keep their types: a value of the wrong type reads as missing.
#include <gtest/gtest.h>

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/classlib/exceptions.h"
#include "platform/os/settings.h"

namespace {

// Checks os::TSettings against the QSettings store behind it. The fixture empties that store
// before each of its tests, which then put values in through QSettings or through TSettings and
// read them with a TSettings made afterwards. The last test goes without the fixture and points
// the user settings at a path where nothing can be saved, to see a write fail.
class SettingsTest : public ::testing::Test {
  protected:
    SettingsTest() { store.clear(); }
    QSettings store{QStringLiteral("Brakka"), QStringLiteral("Tamblo")};
    const QString application = QStringLiteral("Tamblo");
};

TEST_F(SettingsTest, StringsMissingReadEmptyAndOtherTypesFail) {
    store.setValue("name", "/a/b.mac");
    store.setValue("list", QStringList{"a", "b"});
    // Pending values are written out before the reader is made, so the reads do not hang on when
    // QSettings would save by itself.
    store.sync();
    const os::TSettings settings(application);
    EXPECT_EQ(settings.ReadString("name"), QString("/a/b.mac"));
    EXPECT_EQ(settings.ReadString("missing"), QString());
    // A missing string reads as empty, so nullopt here means a value is there but is no string.
    EXPECT_EQ(settings.ReadString("list"), std::nullopt);
}

TEST_F(SettingsTest, IntegersMustBeThereAndFitIn32Bits) {
    store.setValue("good", 221);
    store.setValue("negative", "-40");
    store.setValue("word", "wide");
    // 2^32, one past the unsigned 32-bit range: cut to its low 32 bits it would read as 0, not as
    // missing.
    store.setValue("huge", "4294967296");
    store.setValue("list", QStringList{"1", "2"});
    store.sync();
    const os::TSettings settings(application);
    EXPECT_EQ(settings.ReadInteger("good"), 221);
    EXPECT_EQ(settings.ReadInteger("negative"), -40);
    EXPECT_EQ(settings.ReadInteger("word"), std::nullopt);
    EXPECT_EQ(settings.ReadInteger("huge"), std::nullopt);
    EXPECT_EQ(settings.ReadInteger("list"), std::nullopt);
    EXPECT_EQ(settings.ReadInteger("missing"), std::nullopt);
}

TEST_F(SettingsTest, WrittenValuesReadBack) {
    os::TSettings settings(application);
    settings.WriteString("fnmac", "/p/demo.mac");
    settings.WriteInteger("left", -7);
    const os::TSettings again(application);
    EXPECT_EQ(again.ReadString("fnmac"), QString("/p/demo.mac"));
    EXPECT_EQ(again.ReadInteger("left"), -7);
}

}  // namespace

namespace {

// Settings kept under a path that cannot be a folder, since a file stands where the folder
// would go: a store that refuses writes, whoever runs the test.
class UnwritableSettings {
  public:
    UnwritableSettings() {
        QFile blocker(dir_.filePath(QStringLiteral("file")));
        blocker.open(QIODevice::WriteOnly);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           dir_.filePath(QStringLiteral("file/config")));
    }
    ~UnwritableSettings() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           qEnvironmentVariable("XDG_CONFIG_HOME"));
    }

  private:
    QTemporaryDir dir_;
};

TEST(SettingsStore, AWriteTheStoreRefusesRaisesNamingTheValue) {
    // Must come before settings: setPath does not affect QSettings objects that already exist.
    const UnwritableSettings refusing;
    os::TSettings settings(QStringLiteral("Zedodir"));
    try {
        settings.WriteString(QStringLiteral("Custom"), QStringLiteral("*BuiltIn"));
        FAIL() << "no exception";
    } catch (const classlib::Exception& e) {
        EXPECT_EQ(e.Message(), "Failed to set data for 'Custom'");
    }
}

}  // namespace
