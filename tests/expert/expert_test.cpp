// The expert as the IDE sees it: its answers, its registration, and Execute with the chooser
// closed each way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "expert/Quorvex.h"
#include "expert/Quorvex_demo.h"
#include "expert/package_module.h"
#include "platform/classlib/exceptions.h"
#include "platform/ide/ide.h"
#include "platform/os/disk_file_system.h"
#include "platform/ui/scripted_ui.h"
#include "support/modal.h"
#include "support/process.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing_support::WhenModal;

// An expert is registered with a stand-alone IDE object, executed while a callback plays the user
// in its modal chooser, and judged by the message boxes the scripted user interface recorded. The
// callback has to be in place before Execute, which does not return until the chooser is closed.
// Later tests register an expert that counts its live instances, to pin down who owns it when
// registration succeeds, fails or is nested. Whatever a test did, no IDE interface may still be
// held when it ends.
class ExpertTest : public ::testing::Test {
  protected:
    // This body runs before the members are destroyed, so Experts still holds its expert here: the
    // expert itself must not keep an interface between calls.
    ~ExpertTest() override { EXPECT_EQ(Ide.LiveInterfaces(), 0); }

    // The one expert the package registers.
    ide::TIExpert& Registered() {
        // Registers on first use only, so repeated calls within a test give the same expert.
        // Experts owns it, and the reference is good for as long as Experts lives.
        if (Experts.Experts().empty()) Experts.RegisterFrom(&Register);
        return *Experts.Experts().front();
    }

    // Executes the expert while playing the user in its chooser: type macro, then close.
    void ExecuteChoosing(const QString& macro, std::function<void(TQuorvexDemo&)> close) {
        // Set up ahead of Execute, since the code after that call runs only once the chooser has
        // closed. The macro and the closing action are captured by value.
        const auto played = WhenModal<TQuorvexDemo>([macro, close](TQuorvexDemo& chooser) {
            chooser.cbCustom->lineEdit()->selectAll();
            QTest::keyClicks(chooser.cbCustom->lineEdit(), macro);
            close(chooser);
        });
        Registered().Execute();
        // A chooser that never appeared would also leave no boxes, so without this check the cases
        // that expect none would pass for the wrong reason.
        EXPECT_TRUE(*played) << "the chooser never came up";
    }

    // Declaration order matters: Ide is built from Dir, and Experts takes the addresses of Ide and
    // UI. Being last, Experts is built after them and destroyed before them.
    ui::TScriptedUserInterface UI;
    testing_support::TempDir Dir;
    ide::TIde Ide{Dir.Path(), os::DiskFileSystem()};
    ide::TLibraryExperts Experts{{&Ide, &UI, &os::DiskFileSystem()}};
};

TEST_F(ExpertTest, AnswersTheIdeAsAProjectExpertOnThePageNew) {
    ide::TIExpert& expert = Registered();
    EXPECT_EQ(expert.GetName(), "Quorvex");
    EXPECT_FALSE(expert.GetAuthor().empty());
    EXPECT_EQ(expert.GetComment(), "For making file-new experts");
    EXPECT_EQ(expert.GetPage(), "New");
    EXPECT_EQ(expert.GetStyle(), ide::esProject);
    // The number is checked beside the name, so reordering the enumeration fails here.
    EXPECT_EQ(int(expert.GetStyle()), 2);
    EXPECT_EQ(expert.GetState(), ide::TExpertState({ide::esEnabled}));
    EXPECT_FALSE(expert.GetState().Contains(ide::esChecked));
    EXPECT_EQ(expert.GetIDString(), "DOLMERE.QUORVEX");
    EXPECT_EQ(expert.GetMenuText(), "Quorvex");
    EXPECT_EQ(expert.GetVersion(), 3);
}

TEST_F(ExpertTest, TheGlyphIsThePackagesQuorvexIcon) {
    const classlib::HICON glyph = Registered().GetGlyph();
    // LoadIcon gives null for an unknown name, so two missing icons would compare equal below;
    // this rules that out first.
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph, classlib::LoadIcon(PackageModule(), "quorvex"));
    EXPECT_NE(glyph, classlib::LoadIcon(PackageModule(), "MAINICON"));
    EXPECT_EQ(glyph, Registered().GetGlyph());  // loaded once, handed out every time
    EXPECT_EQ(classlib::LoadIcon(PackageModule(), "NOSUCHICON"), nullptr);
}

TEST_F(ExpertTest, LoadingThePackageRegistersItsOneExpert) {
    Experts.LoadPackage(PackageModule().FileName());
    ASSERT_EQ(Experts.Experts().size(), 1u);
    EXPECT_EQ(Experts.Experts().front()->GetIDString(), "DOLMERE.QUORVEX");
}

// The chooser the expert shows lists the macros the build put where an install puts them.
TEST_F(ExpertTest, TheChooserListsTheSampleMacrosThatShipWithThePackage) {
    QStringList items;
    const auto played = WhenModal<TQuorvexDemo>([&items](TQuorvexDemo& chooser) {
        for (int i = 0; i < chooser.cbCustom->count(); ++i) items << chooser.cbCustom->itemText(i);
        // Closing without running keeps any macro from starting; only the list is of interest. It
        // was copied just before, while the chooser still existed.
        chooser.close();
    });
    Registered().Execute();
    ASSERT_TRUE(*played) << "the chooser never came up";
    // Contains lets further sample macros be added without breaking this test.
    EXPECT_THAT(items, Contains(QStringLiteral("*BuiltIn")));
    EXPECT_THAT(items, Contains(QStringLiteral(MACRO_FOLDER "/console.mac")));
    EXPECT_THAT(items, Contains(QStringLiteral(MACRO_FOLDER "/welcome.mac")));
}

// How the chooser is left, and whether the macro then runs.
struct TCloseCase {
    const char* how;
    std::function<void(TQuorvexDemo&)> close;
    bool runs;
};

TEST_F(ExpertTest, OnlyZedoDirRunsTheChoice) {
    const TCloseCase cases[] = {
        {"ZedoDir", [](TQuorvexDemo& d) { QTest::mouseClick(d.btnRun, Qt::LeftButton); }, true},
        {"its mnemonic", [](TQuorvexDemo& d) { QTest::keyClick(&d, Qt::Key_D, Qt::AltModifier); },
         true},
        {"the close box", [](TQuorvexDemo& d) { d.close(); }, false},
        {"Escape", [](TQuorvexDemo& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
    };
    for (const TCloseCase& c : cases) {
        // The cases share one scripted user interface, so boxes from the case before must be
        // dropped before counting.
        UI.Boxes.clear();
        // The same runnable choice is typed in every case, the cancelled ones included, so a
        // missing box can be put down to the way of closing and not to an empty choice.
        ExecuteChoosing(QStringLiteral("*BuiltIn"), c.close);
        if (c.runs) {
            ASSERT_EQ(UI.Boxes.size(), 1u) << c.how;
            EXPECT_EQ(UI.Boxes[0].Caption, "Welcome to Quorvex!") << c.how;
            EXPECT_FALSE(UI.Boxes[0].IsError) << c.how;
        } else {
            EXPECT_TRUE(UI.Boxes.empty()) << c.how;
        }
    }
}

TEST_F(ExpertTest, TheChosenTextIsTheMacroAndTheCallPath) {
    // The undefined key is replaced by a marker, so "%nosuchkey%" is reported as
    // "***undefined-nosuchkey***", while the caption carries the typed path unchanged.
    const std::string macro = Dir.Write("faulty.mac", "%nosuchkey%\r\n");
    ExecuteChoosing(QString::fromStdString(macro),
                    [](TQuorvexDemo& d) { QTest::mouseClick(d.btnRun, Qt::LeftButton); });
    ASSERT_EQ(UI.Boxes.size(), 1u);
    EXPECT_EQ(UI.Boxes[0].Caption, "Error in " + macro);
    EXPECT_EQ(UI.Boxes[0].Text, "***undefined-nosuchkey***");
}

TEST_F(ExpertTest, AnExceptionEndingTheRunIsOneBoxAndExecuteReturns) {
    // The macro would show a box of its own if it ran, so the single error box checked below also
    // proves that it did not.
    const std::string gone = Dir.Write("gone.mac", "--MessageBox=never shown\r\n");
    const struct {
        QString macro;
        std::function<void(TQuorvexDemo&)> close;
    } cases[] = {
        {QStringLiteral("*NoSuchResource"),
         [](TQuorvexDemo& d) { QTest::mouseClick(d.btnRun, Qt::LeftButton); }},
        {QString::fromStdString(gone),
         [&gone](TQuorvexDemo& d) {
             // The file must still exist at the click, or the button would be off. The click
             // closes the chooser, but Execute has not yet gone on to open the macro, so removing
             // the file now makes the run itself fail. The other case needs no such timing, as any
             // name after an asterisk can be run.
             QTest::mouseClick(d.btnRun, Qt::LeftButton);
             std::remove(gone.c_str());  // gone by the time the run opens it
         }},
    };
    for (const auto& c : cases) {
        UI.Boxes.clear();
        ExecuteChoosing(c.macro, c.close);
        ASSERT_EQ(UI.Boxes.size(), 1u) << c.macro.toStdString();
        EXPECT_EQ(UI.Boxes[0].Text, "An exception occurred in the expert");
        EXPECT_EQ(UI.Boxes[0].Caption, "Error");
        EXPECT_TRUE(UI.Boxes[0].IsError);
    }
}

// An expert that counts itself, for what the IDE does with the reference it holds.
class TCountedExpert : public TQuorvex {
  public:
    // The counter is held by reference and is touched again in the destructor, so it must outlive
    // the expert.
    explicit TCountedExpert(int& alive, const ide::TPackageServices& services)
        : TQuorvex(services), alive_(alive) {
        ++alive_;
    }
    ~TCountedExpert() override { --alive_; }

  private:
    int& alive_;
};

TEST_F(ExpertTest, TheIdeHoldsEachExpertUntilItGoes) {
    int alive = 0;
    const ide::TPackageServices services = Experts.Services();
    // Registration takes over the new object even when it throws; the caller has no pointer left
    // to delete. The count goes to 1 in the constructor and must be back at 0 afterwards.
    EXPECT_THROW(ide::RegisterLibraryExpert(new TCountedExpert(alive, services)),
                 classlib::Exception);
    EXPECT_EQ(alive, 0) << "an expert no IDE takes is released";
    EXPECT_THROW(ide::RegisteringServices(), classlib::Exception);
    {
        ide::TLibraryExperts held(services);
        // The registering function is a lambda without captures, so it reaches this test's locals
        // through static pointers. They are set just before the call and used only during it.
        static int* counter = nullptr;
        static const ide::TPackageServices* lent = nullptr;
        counter = &alive;
        lent = &services;
        held.RegisterFrom([] {
            EXPECT_EQ(ide::RegisteringServices().ToolServices, lent->ToolServices);
            ide::RegisterLibraryExpert(new TCountedExpert(*counter, ide::RegisteringServices()));
        });
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(held.Experts().size(), 1u);
    }
    // The expert stayed alive after registering returned, and goes when its holder leaves the
    // block above.
    EXPECT_EQ(alive, 0);
}

// Registering lasts as long as Register runs, however it ends; a registration inside another
// hands the outer one back when it ends.
TEST_F(ExpertTest, RegisteringEndsWithRegister) {
    const ide::TPackageServices services = Experts.Services();
    ide::TLibraryExperts outer(services);
    static ide::TLibraryExperts* inner = nullptr;
    // Static for two reasons: the lambda uses it without a capture, and the expert held by outer
    // still counts down in it while this test's locals are destroyed.
    static int registered = 0;
    ide::TLibraryExperts nested(services);
    inner = &nested;
    outer.RegisterFrom([] {
        // The inner registration adds nothing and ends at once. If its end left no registration
        // current, the next line would throw; if inner stayed current, the expert would land in
        // nested.
        inner->RegisterFrom([] {});
        ide::RegisterLibraryExpert(new TCountedExpert(registered, ide::RegisteringServices()));
    });
    EXPECT_EQ(outer.Experts().size(), 1u);
    EXPECT_TRUE(nested.Experts().empty());
    // The exception must pass through to the caller and still end the registration, which the next
    // two checks show by finding none current.
    EXPECT_THROW(outer.RegisterFrom([] { throw classlib::Exception("raised"); }),
                 classlib::Exception);
    EXPECT_THROW(ide::RegisteringServices(), classlib::Exception);
    int alive = 0;
    EXPECT_THROW(ide::RegisterLibraryExpert(new TCountedExpert(alive, services)),
                 classlib::Exception);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(outer.Experts().size(), 1u);
}

TEST_F(ExpertTest, APackageThatCannotBeLoadedOrHasNoRegisterIsNamed) {
    const std::string missing = Dir.Path() + "/libMissing.so";
    // EXPECT_THROW checks only the type, and here the message has to name the library.
    try {
        Experts.LoadPackage(missing);
        FAIL() << "no exception";
    } catch (const classlib::Exception& e) {
        EXPECT_THAT(e.Message(), HasSubstr("Cannot load " + missing));
    }
    EXPECT_THROW(Experts.LoadPackage(PLATFORM_LIBRARY), classlib::Exception);
    EXPECT_TRUE(Experts.Experts().empty());
}

}  // namespace
