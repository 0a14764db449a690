// Form text written and read for forms of growing size: the time per component must not grow
// with the number of components on the form.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ide/form_text.h"

namespace {

// A form of panels, each holding a button and a memo with the values a designed form carries.
ide::TFormObject Form(std::int64_t components) {
    using ide::TFormValue;
    ide::TFormObject form{"Form1", "TForm1", {{"Caption", TFormValue::OfString("Form1")}}, {}};
    // Three components go into each turn, the form itself not counted, and the division drops a
    // remainder: 300 gives 100 panels and 300 components, 1000 gives 333 panels and 999.
    for (std::int64_t i = 0; i < components / 3; ++i) {
        const std::string n = std::to_string(i);
        // The values differ in kind so that each goes its own way through the writer and reader;
        // the apostrophe in the caption is also the mark that quotes strings in form text.
        ide::TFormObject button{"Button" + n,
                                "TButton",
                                {{"Left", TFormValue::OfInteger(8)},
                                 {"Caption", TFormValue::OfString("It's &OK " + n)},
                                 {"Font.Style", TFormValue::OfSet({"fsBold", "fsItalic"})},
                                 {"OnClick", TFormValue::OfIdentifier("Button" + n + "Click")}},
                                {}};
        // A tab, a line end and a run of 100 letters bring in control characters and a long
        // string.
        ide::TFormObject memo{
            "Memo" + n,
            "TMemo",
            {{"Lines.Strings", TFormValue::OfStringList({"first line", "second\tline " + n})},
             {"Hint", TFormValue::OfString(std::string(100, 'h') + "\r\n")}},
            {}};
        // Both children are moved from here, so neither may be used after this statement.
        form.Children.push_back(ide::TFormObject{"Panel" + n,
                                                 "TPanel",
                                                 {{"Align", TFormValue::OfIdentifier("alTop")}},
                                                 {std::move(button), std::move(memo)}});
    }
    return form;
}

// The form is built before the loop, so only the writing and the release of the text are timed.
// Each pass writes the same form, so the last size holds for all.
void BM_WriteFormText(benchmark::State& state) {
    const ide::TFormObject form = Form(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = ide::WriteFormText(form);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// The input comes from WriteFormText, so a change to the writer also changes what is measured
// here.
void BM_ReadFormText(benchmark::State& state) {
    const std::string text = ide::WriteFormText(Form(state.range(0)));
    for (auto _ : state) {
        const ide::TFormObject form = ide::ReadFormText(text);
        benchmark::DoNotOptimize(form.Children.size());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// Range adds the powers of ten between its ends: 300, 1000, 10000 and 30000.
BENCHMARK(BM_WriteFormText)
    ->RangeMultiplier(10)
    ->Range(300, 30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReadFormText)
    ->RangeMultiplier(10)
    ->Range(300, 30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
