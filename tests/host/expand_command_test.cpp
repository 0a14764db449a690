// quorvex expand as a user runs it: a process, its output bytes and its exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <filesystem>

#include "platform/classlib/streams.h"
#include "support/process.h"

namespace {

using testing_support::RunProcess;
using testing_support::TempDir;

// Starts the quorvex binary as a child process with the expand subcommand and checks its exit
// status, standard output and standard error. A test writes its macro and key files into dir,
// which is new for each test, and passes their paths to Expand. The Expand that takes plain text
// wraps it in a ProcessSetup and hands on to the other, which puts the subcommand in front of the
// arguments. Tests that need a working folder, a memory limit or endless input fill in the setup
// themselves. The statuses told apart are 0 for done, 1 for a file or memory failure, 2 for wrong
// usage and 3 for faults under --strict.
class ExpandCommand : public testing::Test {
  protected:
    testing_support::ProcessResult Expand(std::vector<std::string> args,
                                          const std::string& stdinText = "") {
        testing_support::ProcessSetup setup;
        setup.stdinText = stdinText;
        // The type of the second argument picks the overload: a ProcessSetup goes to the one
        // below, so this is no recursion.
        return Expand(std::move(args), setup);
    }
    testing_support::ProcessResult Expand(std::vector<std::string> args,
                                          const testing_support::ProcessSetup& setup) {
        args.insert(args.begin(), "expand");
        return RunProcess(QUORVEX_PATH, args, setup);
    }
    TempDir dir;
};

TEST_F(ExpandCommand, KeysFileAndDefinesInOrderOfPrecedence) {
    // The line ends are mixed on purpose: CRLF, a lone LF and a lone CR each end a key line. Of
    // the two lines for b the first counts, and e keeps all that follows its first equals sign,
    // x=y.
    const std::string keys = dir.Write("k.key", "a=from file\r\nb=file b\nb=second b\re=x=y\r\n");
    const std::string macro = dir.Write("m.mac", "%%define d macro\r\n%a%|%b%|%e%|%d%\r\n");
    const auto plain = Expand({"-k", keys, macro});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "from file|file b|x=y|macro\r\n\r\n");

    // The last -D for a wins over the earlier one and over the key file, wherever -k stands among
    // them. A -D without a value makes d empty, and that holds even against the macro's own
    // %%define, so the line ends in a bare bar.
    const auto overridden = Expand({"-D", "a=one", "-k", keys, "-D", "a=two", "-D", "d", macro});
    EXPECT_EQ(overridden.status, 0);
    EXPECT_EQ(overridden.out, "two|file b|x=y|\r\n\r\n");
}

// The name is matched with its equals sign against the start of a line, not against what stands
// before the first one: a=b finds a=b=c and gives c.
TEST_F(ExpandCommand, KeyHoldingEqualsSignMatchesLinePrefix) {
    const std::string keys = dir.Write("k.key", "a=b=c\r\n");
    const auto result = Expand({"-k", keys, "-"}, "%a=b%\r\n");
    EXPECT_EQ(result.out, "c\r\n\r\n");
}

TEST_F(ExpandCommand, StandardInputIsReadForDash) {
    // The LF comes out as CRLF. The last line has no end of its own and still gets one, and one
    // more CRLF closes the expansion, as it does after a text that ends in a line end.
    const auto result = Expand({"-D", "who=you", "-"}, "hi %who%\nline two");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "hi you\r\nline two\r\n\r\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(ExpandCommand, TwoDashesEndTheOptions) {
    dir.Write("-d.mac", "file -d\r\n");
    testing_support::ProcessSetup setup;
    // The macro has to be named by a relative path, as only then does the argument begin with a
    // dash and look like an option; so the child must start in the folder that holds it.
    setup.folder = dir.Path();
    setup.stdinText = "from standard input";
    const auto dashed = Expand({"--", "-d.mac"}, setup);
    EXPECT_EQ(dashed.status, 0) << dashed.err;
    EXPECT_EQ(dashed.out, "file -d\r\n\r\n");
    const auto dash = Expand({"-D", "a=1", "--", "-"}, setup);  // "-" is standard input still
    EXPECT_EQ(dash.out, "from standard input\r\n\r\n");
}

TEST_F(ExpandCommand, FaultsAreMarkersNotErrors) {
    // An unknown key and an %%endif without its %%ifdef each leave a marker in the output. Without
    // --strict that is all that tells of them: the status stays 0 and standard error stays empty.
    const auto result = Expand({"-"}, "%nokey%\r\n%%endif\r\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "***undefined-nokey***\r\n<-EXTRA END _ NO IFS->\r\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(ExpandCommand, StrictTellsEachFaultUnderItsLineAndEndsWithThree) {
    const std::string macro = dir.Write("faults.mac",
                                        "ok %known%\r\n"
                                        "a %zz% b\r\n"
                                        "%%ifdef nokey\r\n"
                                        "%%endif\r\n"
                                        "%%ifdef off\r\n"
                                        "%%bogus\r\n"  // switched off: no marker is written
                                        "%%endif\r\n"
                                        "%%bogus\r\n");
    const auto plain = Expand({"-D", "known=1", "-D", "off", macro});
    const auto strict = Expand({"--strict", "-D", "known=1", "-D", "off", macro});
    EXPECT_EQ(strict.status, 3);
    EXPECT_EQ(strict.out, plain.out);
    EXPECT_EQ(strict.out,
              "ok 1\r\n"
              "a ***undefined-zz*** b\r\n"
              "<-UNKNOWN COND nokey-><-UNRECOGNIZED COMMAND ON SINGLE-LINE bogus->\r\n"
              "\r\n");
    EXPECT_EQ(strict.err, macro + ":2: ***undefined-zz***\n" +          //
                              macro + ":3: ***undefined-nokey***\n" +   //
                              macro + ":3: <-UNKNOWN COND nokey->\n" +  //
                              macro + ":8: <-UNRECOGNIZED COMMAND ON SINGLE-LINE bogus->\n");
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "");

    const auto clean = Expand({"--strict", "-D", "known=1", "-"}, "ok %known%\r\n");
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.err, "");
    const auto fromInput = Expand({"--strict", "-"}, "\r\n%%endif\r\n");
    EXPECT_EQ(fromInput.status, 3);
    EXPECT_EQ(fromInput.err, "/dev/stdin:2: <-EXTRA END _ NO IFS->\n");
}

TEST_F(ExpandCommand, OutputFileGetsTheWholeExpansionInsteadOfStandardOutput) {
    // The old text has 26 bytes and the new one 10, so a file written over without being cut short
    // would show the old tail.
    const std::string target = dir.Write("out.txt", "an older and longer text\r\n");
    const auto written = Expand({"-o", target, "-D", "who=you", "-"}, "hi %who%\n");
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(classlib::ReadWholeFile(target), "hi you\r\n\r\n");

    // Faults do not hold the file back: it gets the whole expansion, markers included, and the
    // status is 3 all the same.
    const auto strict = Expand({"--strict", "-o", target, "-"}, "%nokey%\n");
    EXPECT_EQ(strict.status, 3);
    EXPECT_EQ(strict.err, "/dev/stdin:1: ***undefined-nokey***\n");
    EXPECT_EQ(classlib::ReadWholeFile(target), "***undefined-nokey***\r\n\r\n");

    const std::string nowhere = dir.Path() + "/no/such/folder/out.txt";
    const auto failed = Expand({"-o", nowhere, "-"}, "x\n");
    EXPECT_EQ(failed.status, 1);
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix. The system's reason after the colon is left open.
    EXPECT_EQ(failed.err.rfind("quorvex expand: Cannot write file " + nowhere + ": ", 0), 0u)
        << failed.err;
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

// A device is written in place, never replaced by a file; a FIFO is refused without waiting
// for a reader.
TEST_F(ExpandCommand, OutputToWhatIsNoRegularFile) {
    const std::string fifo = dir.Path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // /dev/null takes whatever is written, while /dev/full can be opened but fails its writes for
    // want of space, so the second row shows that an error met while writing reaches the user.
    const struct {
        std::string Target;
        int Status;
        std::string Err;
    } kCases[] = {
        {"/dev/null", 0, ""},
        {"/dev/full", 1, "quorvex expand: Cannot write file /dev/full: No space left on device\n"},
        {fifo, 1, "quorvex expand: Cannot write file " + fifo + ": it is a FIFO\n"},
    };
    for (const auto& c : kCases) {
        const auto result = Expand({"-o", c.Target, "-"}, "x\n");
        EXPECT_EQ(result.status, c.Status) << c.Target;
        EXPECT_EQ(result.err, c.Err);
        EXPECT_FALSE(std::filesystem::is_regular_file(c.Target)) << c.Target << " was replaced";
    }
}

TEST_F(ExpandCommand, OutputIsByteForByte) {
    // One line of 252 different bytes: 1 to 255 without the percent sign, LF and CR, which have a
    // meaning of their own. 0 is left out because a NUL ends the text. The bytes above 127 would
    // show up a change of encoding.
    std::string macro;
    for (int c = 1; c < 256; ++c) {
        if (c != '%' && c != '\n' && c != '\r') macro += static_cast<char>(c);
    }
    const auto result = Expand({dir.Write("bytes.mac", macro)});
    EXPECT_EQ(result.out, macro + "\r\n\r\n");
}

TEST_F(ExpandCommand, UnreadableFilesExitOneNamingTheFile) {
    const std::string missing = dir.Path() + "/missing.mac";
    const std::string macro = dir.Write("m.mac", "x\r\n");
    struct Row {
        std::vector<std::string> args;
        std::string named;
    };
    // The third row names a folder as the macro file; that must fail like a missing file and not
    // pass for an empty one.
    const Row rows[] = {
        {{missing}, missing},
        {{"-k", dir.Path() + "/missing.key", macro}, dir.Path() + "/missing.key"},
        {{dir.Path()}, dir.Path()},
    };
    for (const Row& row : rows) {
        const auto result = Expand(row.args);
        EXPECT_EQ(result.status, 1) << row.named;
        EXPECT_EQ(result.out, "") << row.named;
        EXPECT_NE(result.err.find(row.named), std::string::npos) << result.err;
        // The first line end is also the last byte, so there is exactly one line. An empty text
        // would pass here too, as npos equals 0 - 1, which is why the check above for the name is
        // needed.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    }
}

// Memory enough for any of these runs, but not for holding what follows a NUL or input that
// never ends: a run that tries fails at once instead of taking the machine's memory.
constexpr std::size_t kDataLimit = std::size_t{64} << 20;

TEST_F(ExpandCommand, ANulEndsTheTextAndWhatFollowsIsNeverRead) {
    const std::string sparse = dir.Write("sparse.mac", "hello");
    // The hole reads as zeros and takes up next to no disk space. At 4 GiB the file is 64 times
    // the memory limit, so reading on past the first NUL cannot succeed.
    std::filesystem::resize_file(sparse, std::uintmax_t{4} << 30);  // all hole after "hello"
    const std::string macro = dir.Write("m.mac", "[%k%]");
    struct Row {
        std::vector<std::string> args;
        std::string out;
    };
    // A file that starts with a NUL counts as empty, not as unreadable: as a macro it gives just
    // the closing CRLF, and as a key file it leaves k undefined, still with status 0.
    const Row rows[] = {
        {{"/dev/zero"}, "\r\n"},
        {{sparse}, "hello\r\n\r\n"},
        {{"-k", "/dev/zero", macro}, "[***undefined-k***]\r\n\r\n"},
    };
    testing_support::ProcessSetup setup;
    setup.dataLimit = kDataLimit;
    for (const Row& row : rows) {
        const auto result = Expand(row.args, setup);
        EXPECT_EQ(result.status, 0) << row.args.front() << ": " << result.err;
        EXPECT_EQ(result.out, row.out) << row.args.front();
        EXPECT_EQ(result.err, "") << row.args.front();
    }
}

TEST_F(ExpandCommand, AnExpansionLargerThanMemoryIsWrittenAsItIsMade) {
    // A short macro whose expansion outgrows the memory the run has: only output written as
    // it is made, not gathered whole first, fits.
    const std::string value(std::size_t{1} << 20, 'v');
    const std::string keys = dir.Write("big.key", "big=" + value + "\r\n");
    std::string macro;
    // 96 references to a value of 1 MiB make 96 MiB, more than the 64 MiB limit, while the value
    // alone fits well. Whoever raises the limit must raise this count with it.
    constexpr int kReferences = 96;
    for (int i = 0; i < kReferences; ++i) macro += "%big%\r\n";
    testing_support::ProcessSetup setup;
    setup.dataLimit = kDataLimit;
    const auto result = Expand({"-k", keys, dir.Write("m.mac", macro)}, setup);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Each line is the value and its CRLF, and one CRLF closes the whole: 96 * 1048578 + 2 =
    // 100663490 bytes.
    ASSERT_EQ(result.out.size(), kReferences * (value.size() + 2) + 2);
    EXPECT_EQ(result.out.substr(0, value.size() + 2), value + "\r\n");
}

TEST_F(ExpandCommand, EndlessInputEndsWithOneLineNamingIt) {
    const std::string macro = dir.Write("m.mac", "x\r\n");
    struct Row {
        std::vector<std::string> args;
        std::string err;
    };
    // The same endless input is read once as the macro and once as the key file; the two messages
    // differ in how they name it.
    const Row rows[] = {
        {{"-"}, "quorvex expand: standard input: out of memory after "},
        {{"-k", "/dev/stdin", macro}, "quorvex expand: Cannot read file /dev/stdin: out of memory"},
    };
    testing_support::ProcessSetup setup;
    setup.stdinText = "y\n";  // as from yes
    // The text above is then sent over and over, so the child never sees the end of its input.
    setup.endlessStdin = true;
    setup.dataLimit = kDataLimit;
    for (const Row& row : rows) {
        const auto result = Expand(row.args, setup);
        EXPECT_EQ(result.status, 1) << row.err;
        // Nothing comes out although the lines read so far could be expanded: the input is read to
        // its end before the first output.
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind(row.err, 0), 0u) << result.err;
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    }
}

TEST_F(ExpandCommand, UsageErrorsExitTwo) {
    const std::string macro = dir.Write("m.mac", "x\r\n");
    // No macro, two macros, three options without their value, an unknown option, and -k and -o
    // given twice, where -D may be repeated. The files named for -k exist, so the repeat alone is
    // at fault.
    const std::vector<std::vector<std::string>> rows = {
        {},
        {macro, macro},
        {"-k"},
        {"-D"},
        {"-o"},
        {"--bogus", macro},
        {"-k", macro, "-k", macro, macro},
        {"-o", dir.Path() + "/a", "-o", dir.Path() + "/b", macro},
    };
    for (const auto& args : rows) {
        const auto result = Expand(args);
        EXPECT_EQ(result.status, 2) << testing::PrintToString(args);
        EXPECT_EQ(result.out, "");
        // One line saying what was wrong, and where the usage is: not the whole of it.
        EXPECT_TRUE(result.err.starts_with("quorvex expand: ")) << result.err;
        EXPECT_TRUE(result.err.ends_with("\nTry 'quorvex expand --help'.\n")) << result.err;
        // One line end closes the message and one the hint, so a usage text printed in full would
        // fail here.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
    }
}

TEST_F(ExpandCommand, HelpPrintsUsage) {
    const auto result = Expand({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("usage: quorvex expand [-k KEYSFILE] [-D key=value]... [--strict] "
                              "[-o FILE] MACROFILE|-"),
              std::string::npos);
    // The help has to tell that a NUL ends the text, since nothing in a run's output or status
    // shows it.
    EXPECT_NE(result.out.find("NUL"), std::string::npos);
}

}  // namespace
