/*
 * Runs one macro against the console: the source of answers is settled first, then the values, the
 * user interface and the IDE are built as locals and lent to the engine by address. Exceptions
 * from reading the answers or from the run end here as text on standard error and a result of 1.
 */
#include "expert/headless_run.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "engine/zedodir.h"
#include "expert/package_module.h"
#include "platform/ide/ide.h"
#include "platform/ui/console_ui.h"
#include "platform/vcl/exceptions.h"
#include "platform/vcl/streams.h"
#include "platform/vcl/strings.h"

namespace {

std::unique_ptr<ui::TConsoleAnswers> Answers(const char* answersFile) {
    // A given file wins even when standard input is a terminal.
    if (answersFile) return ui::AnswersFromText(vcl::ReadWholeFile(answersFile), stderr);
    if (::isatty(STDIN_FILENO)) return ui::AnswersFromTerminal(stdin, stdout);
    return ui::NoAnswers();
}

}  // namespace

int QuorvexHeadlessRun(const QuorvexHeadlessRequest* request) {
    std::unique_ptr<ui::TConsoleAnswers> answers;
    try {
        answers = Answers(request->answersFile);
    } catch (const vcl::Exception& e) {
        std::fprintf(stderr, "quorvex run: answers file: %s\n", e.Message().c_str());
        return 1;
    }
    vcl::TStringList values;
    for (int i = 0; i < request->valueCount; ++i) values.Add(request->values[i]);

    // The interface takes ownership of the answers, so the local pointer is empty from here on.
    ui::TConsoleUserInterface userInterface(stdout, stderr, std::move(answers),
                                            request->silent != 0);
    ide::TIde ide;
    const TEngineHost engineHost{&userInterface, &ide, &PackageModule()};
    try {
        RunMacro(engineHost, request->macro, request->macro, &values);
    } catch (const vcl::Exception& e) {
        std::fprintf(stderr, "An exception occurred in the expert\n%s: %s\n", e.ClassName(),
                     e.Message().c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "An exception occurred in the expert\n%s\n", e.what());
        return 1;
    }
    return 0;
}
